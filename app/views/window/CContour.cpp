/*
 * Edits the contour settings page: a box that shows or hides contours and a combo box for the
 * number of levels. User events go to the model, which holds the values and reports changes
 * through the page; the controls are then set from the model again. Fill loads a record into both,
 * and FixUp puts a corrected value back. The m_showing flag separates the page's own writes from
 * the user's.
 */
#include "app/views/window/CContour.h"

#include "app/controls/CZyCKBox.h"
#include "app/controls/CZyCMBox.h"
#include "app/controls/CZyGroupBox.h"
#include "extlibs/res/ResourceIds.h"

#include <wx/textctrl.h>

namespace zy {

CContour::CContour(wxWindow* parent, const GraphSettingsServices& services)
    : GraphSettingsPageWindow(parent, services) {
    // the rules report their changes through the page
    m_model.SetChangeReport([this] { ReportChange(); });
    m_frame = new CZyGroupBox(this, kIdFrame, WxText(res::IDS_GRAPH_CONTOUR_LEVELS, "Contour levels"));
    m_shown = new CZyCKBox(this, kIdShown, WxText(res::IDS_GRAPH_CONTOUR_SHOWN, "Show contours"));
    m_shown->LoadImages();
    m_shown->SetSize(m_shown->GetBestSize());
    wxArrayString items;
    for (const char* item : ContourPageModel::kItems)
        items.Add(item);
    m_levels = new CZyCMBox();
    m_levels->Create(this, kIdLevels, wxDefaultPosition, wxSize(Dip(100), Dip(24)), items, 0);
    m_levels->LoadImages(0);
    if (wxTextCtrl* edit = m_levels->GetTextCtrl()) edit->SetMaxLength(2);

    const int pad = Dip(8), line = Dip(24);
    m_frame->SetSize(pad, pad, Dip(300), Dip(100));
    const int top = pad + m_frame->GetCaptionRect().GetBottom() + Dip(8);
    m_shown->Move(pad + Dip(12), top + (line - m_shown->GetSize().y) / 2);
    m_levels->SetSize(pad + Dip(12), top + line + Dip(8), Dip(100), line);
    // Second sizing, now that the combo box is placed: with pad 8 and the combo's bottom at 100,
    // the height is 100 + 12 - 8 = 104. The first sizing was needed to get a caption rectangle.
    m_frame->SetSize(Dip(300), m_levels->GetRect().GetBottom() + Dip(12) - pad);

    Bind(
        wxEVT_CHECKBOX,
        [this](wxCommandEvent&) {
            if (m_showing) return;
            m_model.SetShown(m_shown->IsChecked());
            m_levels->Enable(m_model.LevelsEnabled());
        },
        kIdShown);
    Bind(
        wxEVT_TEXT,
        [this](wxCommandEvent&) {
            if (m_showing) return;
            // A text the model turns down is overwritten at once with the model's own text.
            if (!m_model.TypeLevels(m_levels->GetValue().utf8_string())) ShowLevels();
        },
        kIdLevels);
    Bind(
        wxEVT_COMBOBOX,
        [this](wxCommandEvent&) {
            if (!m_showing) m_model.SelectLevels(m_levels->GetSelection());
        },
        kIdLevels);
    Bind(
        wxEVT_COMBOBOX_CLOSEUP,
        [this](wxCommandEvent& e) {
            // Skipped so that the combo box still does its own work on closing.
            e.Skip();
            if (!m_showing) m_model.CloseUp();
        },
        kIdLevels);
}

void CContour::ShowLevels() {
    m_showing = true;
    m_levels->ChangeValue(wxString::FromUTF8(m_model.LevelsText()));
    m_levels->SetInsertionPointEnd();
    m_showing = false;
}

void CContour::Fill(const ViewDisplaySettings& record) {
    m_model.Fill(record);
    m_showing = true;
    m_shown->SetCheck(m_model.Shown() ? 1 : 0);
    m_showing = false;
    ShowLevels();
    m_levels->Enable(m_model.LevelsEnabled());
}

// The model corrects the value first, so ShowLevels writes the corrected text before it is
// selected.
void CContour::FixUp(int field, int code) {
    m_model.FixUp(field, code);
    ShowLevels();
    SelectAndFocus(m_levels);
}

} // namespace zy
