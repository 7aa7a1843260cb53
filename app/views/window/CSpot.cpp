/*
 * Builds a settings page for three colours, two check boxes and a number format, and keeps the
 * controls in step with m_model. Fill loads a record into the model and copies the model's state
 * to the controls. User input goes the other way: the handlers bound in the constructor pass it to
 * the model, which reports changes through the callback to ReportChange. While m_showing is set,
 * check box and format events are ignored, so values written by the page do not come back as user
 * input.
 */
#include "app/views/window/CSpot.h"

#include "app/controls/CZyCKBox.h"
#include "app/controls/CZyCMBox.h"
#include "app/controls/CZyGroupBox.h"
#include "app/controls/ColorSwatchButton.h"
#include "extlibs/res/ResourceIds.h"

#include <wx/stattext.h>

namespace zy {

CSpot::CSpot(wxWindow* parent, const GraphSettingsServices& services)
    : GraphSettingsPageWindow(parent, services) {
    // the rules report their changes through the page
    m_model.SetChangeReport([this] { ReportChange(); });
    m_colorFrame = new CZyGroupBox(this, 650, WxText(res::IDS_GRAPH_FRAME_COLORS, "Frame colors"));
    const int labelIds[] = {res::IDS_GRAPH_SPOT_COLOR, res::IDS_GRAPH_CALIBRATED_COLOR,
                            res::IDS_GRAPH_INVALID_COLOR};
    const char* labelTexts[] = {"Spot:", "Calibrated spot:", "Invalid pixels:"};
    // The index i ties together the label, the swatch, the window id kIdSpotColor + i and the
    // model's Swatch value. The button handler and Fill rely on this numbering, so the three
    // arrays and the enum must keep the same order.
    for (int i = 0; i < 3; ++i) {
        m_labels[i] = new wxStaticText(this, 651 + i, WxText(labelIds[i], labelTexts[i]));
        m_swatches[i] =
            new ColorSwatchButton(this, kIdSpotColor + i, wxDefaultPosition, wxSize(Dip(48), Dip(18)));
    }
    m_invalidShown =
        new CZyCKBox(this, kIdInvalidShown, WxText(res::IDS_GRAPH_INVALID_SHOWN, "Show invalid pixels"));
    m_numberFrame = new CZyGroupBox(this, 999, WxText(res::IDS_GAMUT_NUMBER, ""));
    m_numbersShown = new CZyCKBox(this, kIdNumbersShown, WxText(res::IDS_GRAPH_SPOT_NUMBERS, ""));
    m_formatLabel = new wxStaticText(this, 1000, WxText(res::IDS_GRAPH_NUMBER_FORMAT, ""));
    wxArrayString formats;
    for (const std::string& item :
         SpotPageModel::FormatItems(Text(res::IDS_GRAPH_NUMBER_ALONE, ""), Text(res::IDS_GAMUT_NUMBER, "")))
        formats.Add(wxString::FromUTF8(item));
    m_format = new CZyCMBox();
    m_format->Create(this, kIdFormat, wxDefaultPosition, wxSize(Dip(100), Dip(24)), formats, wxCB_READONLY);
    m_format->LoadImages(0);
    for (CZyCKBox* box : {m_invalidShown, m_numbersShown}) {
        box->LoadImages();
        box->SetSize(box->GetBestSize());
    }

    const int pad = Dip(8), line = Dip(24), gap = Dip(6), width = Dip(320);
    // The height here is provisional: the frame needs a size before its caption rectangle can
    // place the first row. The final height follows once the rows are laid out.
    m_colorFrame->SetSize(pad, pad, width, Dip(100));
    int top = pad + m_colorFrame->GetCaptionRect().GetBottom() + Dip(6);
    for (int i = 0; i < 3; ++i) {
        m_labels[i]->Move(pad + Dip(12), top + (line - m_labels[i]->GetSize().y) / 2);
        m_swatches[i]->SetSize(pad + width - Dip(60), top + (line - Dip(18)) / 2, Dip(48), Dip(18));
        top += line + gap;
    }
    m_invalidShown->Move(pad + Dip(12), top + (line - m_invalidShown->GetSize().y) / 2);
    top += line + gap;
    // top is a page coordinate, so the frame's own offset comes off again. With Dip(n) equal to n,
    // four rows of 24 + 6 add 120, and the height becomes the caption's bottom + 6 + 120 + 4.
    m_colorFrame->SetSize(width, top + Dip(4) - pad);
    const int second = m_colorFrame->GetRect().GetBottom() + gap;
    m_numberFrame->SetSize(pad, second, width, Dip(100));
    top = second + m_numberFrame->GetCaptionRect().GetBottom() + Dip(6);
    m_numbersShown->Move(pad + Dip(12), top + (line - m_numbersShown->GetSize().y) / 2);
    top += line + gap;
    m_formatLabel->Move(pad + Dip(12), top + (line - m_formatLabel->GetSize().y) / 2);
    m_format->SetSize(pad + Dip(120), top, Dip(140), line);
    top += line + gap;
    m_numberFrame->SetSize(width, top + Dip(4) - second);

    // Bound without an id, so the index test has to drop buttons other than the three swatches. An
    // empty result from ChooseColor leaves both model and swatch as they were.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
        const int index = e.GetId() - kIdSpotColor;
        if (index < 0 || index > 2) return;
        const auto swatch = static_cast<SpotPageModel::Swatch>(index);
        if (const auto color = ChooseColor(m_model.Color(swatch))) {
            m_model.SetColor(swatch, *color);
            m_swatches[static_cast<std::size_t>(index)]->SetColorRef(*color);
        }
    });
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) {
        if (m_showing) return;
        if (e.GetId() == kIdInvalidShown) m_model.SetInvalidShown(m_invalidShown->IsChecked());
        if (e.GetId() == kIdNumbersShown) m_model.SetNumbersShown(m_numbersShown->IsChecked());
        UpdateEnables();
    });
    Bind(
        wxEVT_COMBOBOX,
        [this](wxCommandEvent&) {
            if (!m_showing) m_model.SelectFormat(m_format->GetSelection());
        },
        kIdFormat);
}

void CSpot::UpdateEnables() {
    m_swatches[SpotPageModel::SwatchInvalid]->Enable(m_model.InvalidSwatchEnabled());
    m_format->Enable(m_model.FormatEnabled());
    // a list switched back on shows the format it keeps
    m_showing = true;
    // Selecting the entry from code must not reach SelectFormat as a user's choice, hence the flag
    // around it.
    m_format->SetSelection(m_model.Format());
    m_showing = false;
}

void CSpot::Fill(const ViewDisplaySettings& record) {
    m_model.Fill(record);
    m_showing = true;
    for (int i = 0; i < 3; ++i)
        m_swatches[static_cast<std::size_t>(i)]->SetColorRef(
            m_model.Color(static_cast<SpotPageModel::Swatch>(i)));
    m_invalidShown->SetCheck(m_model.InvalidShown() ? 1 : 0);
    m_numbersShown->SetCheck(m_model.NumbersShown() ? 1 : 0);
    // Cleared before UpdateEnables, which raises and lowers the same flag itself; called any
    // earlier, it would end the guard before the remaining controls were set.
    m_showing = false;
    UpdateEnables();
}

} // namespace zy
