/*
 * Builds the settings page of the chromaticity diagram and keeps its controls in step with a page
 * model that holds the values and their rules. Control events pass the user's input to m_model,
 * and ShowModel writes the model's state back to the controls. Fill loads a settings record into
 * the model, Validate checks the input, FixUp leads the user to a refused field, and Collect hands
 * the values over. m_filling is set while the code itself writes to the controls, so that the
 * pitch box does not take such text as typed.
 */
#include "app/views/window/CChromaticityDiagram.h"

#include "app/controls/CListCtrlEx.h"
#include "app/controls/CZyCKBox.h"
#include "app/controls/CZyGroupBox.h"
#include "app/controls/CZyRDButton.h"
#include "app/controls/UserDecimal.h"
#include "app/controls/ZyEditBox.h"
#include "extlibs/res/ResourceIds.h"

#include <wx/dcclient.h>
#include <wx/stattext.h>

namespace zy {

namespace {

void SetUpNumberBox(ZyEditBox* box, int decimals) {
    box->SetMode(1);
    box->SetDecimalAllowed(true);
    box->SetSignAllowed(true);
    box->SetDecimals(decimals);
    box->BuildFilter();
    box->SetRightAligned(true);
}

} // namespace

CChromaticityDiagram::CChromaticityDiagram(wxWindow* parent, const GraphSettingsServices& services)
    : GraphSettingsPageWindow(parent, services), m_model(static_cast<char>(UserDecimal::Separator())) {
    m_model.SetChangeReport([this] { ReportChange(); });
    const auto at = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
    const auto size = [this](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };
    const auto text = [this](int id, const char* fallback) { return wxString::FromUTF8(Text(id, fallback)); };

    new CZyGroupBox(this, 654, text(res::IDS_DIAGRAM_SPACE_GROUP, "Color space"), at(7, 4), size(110, 34));
    m_xy = new CZyRDButton(this, 490, text(res::IDS_DIAGRAM_XY, "xy"), at(14, 20), size(40, 12));
    m_uv = new CZyRDButton(this, 491, text(res::IDS_DIAGRAM_UV, "u'v'"), at(62, 20), size(45, 12));
    m_xy->LoadImages();
    m_uv->LoadImages();
    m_xy->SetNext(m_uv);
    m_uv->SetNext(m_xy);

    new CZyGroupBox(this, 655, text(res::IDS_DIAGRAM_DISPLAY_GROUP, "Display"), at(124, 4), size(150, 66));
    m_spaceShown = new CZyCKBox(this, 492, text(res::IDS_DIAGRAM_SPACE_SHOWN, "Show color space"),
                                at(131, 18), size(136, 12));
    m_gridShown =
        new CZyCKBox(this, 493, text(res::IDS_DIAGRAM_GRID_SHOWN, "Show grid"), at(131, 33), size(136, 12));
    m_spaceShown->LoadImages();
    m_gridShown->LoadImages();
    new wxStaticText(this, 990, text(res::IDS_GRAPH_GRID_PITCH, "Grid pitch"), at(131, 52));
    m_pitch = new ZyEditBox(this, 991, at(200, 49), size(60, 14));
    SetUpNumberBox(m_pitch, 3);

    new CZyGroupBox(this, 1000, text(res::IDS_DIAGRAM_COLOR_GROUP, "Color"), at(7, 42), size(110, 28));
    new wxStaticText(this, 1002, text(res::IDS_DIAGRAM_RANGE_COLOR, "Range color"), at(14, 55));
    m_swatch = new ColorSwatchButton(this, 1001, at(80, 53), size(28, 11));
    // Tab reads the left column down before the right one
    m_swatch->MoveAfterInTabOrder(m_uv);

    new CZyGroupBox(this, 994, text(res::IDS_DIAGRAM_RANGE_GROUP, "Range selection"), at(7, 74),
                    size(267, 64));
    m_rangeFixed =
        new CZyCKBox(this, 995, text(res::IDS_DIAGRAM_RANGE_FIXED, "Fix range"), at(14, 88), size(120, 12));
    m_rangeFixed->LoadImages();
    m_table = new CListCtrlEx(this, 997, at(14, 103), size(253, 30));
    // One editor box serves the four columns. It stays hidden until a cell edit opens.
    m_cellEditor = new ZyEditBox(this, 998, wxDefaultPosition, size(40, 12));
    m_cellEditor->Hide();
    SetUpNumberBox(m_cellEditor, 4);
    // Integer division: a client width of 253 gives four columns of 63 and leaves 1 pixel over.
    const int columnWidth = m_table->GetClientSize().x / 4;
    const int headers[] = {res::IDS_LINE_COL_X1, res::IDS_LINE_COL_Y1, res::IDS_LINE_COL_X2,
                           res::IDS_LINE_COL_Y2};
    const char* fallbacks[] = {"X1", "Y1", "X2", "Y2"};
    for (int c = 0; c < 4; ++c) {
        m_table->InsertColumn(c, text(headers[c], fallbacks[c]), columnWidth, wxALIGN_RIGHT);
        // The first callback runs when a cell edit opens and loads the model's text; the second
        // runs when it ends and takes the typed text over.
        m_table->SetColumnEditor(
            c,
            [this](ListExEditModel::CellEditArgs& a) {
                m_cellEditor->SetValue(wxString::FromUTF8(m_model.CellEditText(a.column)));
                m_cellEditor->TextCtrl()->SelectAll();
                return 1;
            },
            [this](ListExEditModel::CellEditArgs& a) {
                if (a.flag == 0) return 0; // Escape keeps the cell
                // The typed text goes through the model and the cell then shows the model's own
                // text for it, so that the table and the model agree after an edit.
                m_model.CellEdited(a.column, m_cellEditor->GetValue().utf8_string());
                *a.text = wxString::FromUTF8(m_model.CellText(a.column));
                return 1;
            },
            m_cellEditor);
    }
    m_table->SubclassHeader();
    m_table->EnableGridLines(true);
    m_table->InsertItem(0, "");
    m_table->SetItemUserValue(0, 0);
    // the page asks for room for what it holds: its dialog units grow with the text resolution
    wxRect used;
    for (wxWindow* child : GetChildren())
        if (child->IsShown()) used.Union(child->GetRect());
    const wxPoint margin = at(7, 4);
    // GetRight and GetBottom name the last pixel inside the rectangle, hence the + 1: a child at x
    // 10 that is 5 wide has GetRight 14 and needs 15 pixels before the margin. The hidden cell
    // editor was left out of the union.
    SetMinSize(wxSize(used.GetRight() + 1 + margin.x, used.GetBottom() + 1 + margin.y));

    m_xy->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { m_model.SetColorSpace(0); });
    m_uv->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { m_model.SetColorSpace(1); });
    m_spaceShown->Bind(wxEVT_CHECKBOX,
                       [this](wxCommandEvent&) { m_model.SetSpaceShown(m_spaceShown->IsChecked()); });
    m_gridShown->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        // The pitch text is handed over before the switch, so that the model handles the switch
        // with what the box holds now.
        m_model.TypePitch(m_pitch->GetValue().utf8_string());
        m_model.SetGridShown(m_gridShown->IsChecked());
        // SetValue raises wxEVT_TEXT, which would send the text straight back to TypePitch; the
        // flag stops that. It is cleared before ShowModel, which then reads the box again.
        m_filling = true;
        m_pitch->SetValue(wxString::FromUTF8(m_model.PitchText())); // the last valid pitch, when needed
        m_filling = false;
        ShowModel();
    });
    m_pitch->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (!m_filling) m_model.TypePitch(m_pitch->GetValue().utf8_string());
    });
    m_rangeFixed->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        m_model.SetRangeFixed(m_rangeFixed->IsChecked());
        ShowModel();
    });
    // a click, Space or Return
    m_swatch->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ChangeColor(); });
}

void CChromaticityDiagram::Fill(const ViewDisplaySettings& record) {
    m_model.Fill(record);
    // The pitch box must take the new record's text before ShowModel runs. ShowModel begins by
    // reading that box into the model, so without this step the text of the earlier record would
    // replace the pitch just loaded.
    m_filling = true;
    m_pitch->SetValue(wxString::FromUTF8(m_model.PitchText()));
    m_filling = false;
    ShowModel();
}

void CChromaticityDiagram::ShowModel() {
    // the box may hold text the program put there without a change event
    if (!m_filling) m_model.TypePitch(m_pitch->GetValue().utf8_string());
    m_filling = true;
    m_xy->SetCheck(m_model.ColorSpace() == 0 ? 1 : 0);
    m_uv->SetCheck(m_model.ColorSpace() == 1 ? 1 : 0);
    m_spaceShown->SetCheck(m_model.SpaceShown() ? 1 : 0);
    m_gridShown->SetCheck(m_model.GridShown() ? 1 : 0);
    m_pitch->SetValue(wxString::FromUTF8(m_model.PitchText()));
    m_pitch->Enable(m_model.PitchEnabled());
    m_swatch->SetColorRef(m_model.RangeColor());
    m_rangeFixed->SetCheck(m_model.RangeFixed() ? 1 : 0);
    for (int c = 0; c < 4; ++c)
        m_table->SetItemText(0, c, wxString::FromUTF8(m_model.CellText(c)));
    EnableRangeTable();
    m_filling = false;
}

void CChromaticityDiagram::EnableRangeTable() {
    m_table->Enable(m_model.RangeTableEnabled());
    m_table->SetRowColors(0, 0xFFFFFFu, m_model.RangeTextColor());
}

void CChromaticityDiagram::ChangeColor() {
    const auto chosen = ChooseColor(m_model.RangeColor());
    // Without a chosen colour the model and the swatch stay as they are.
    if (!chosen) return;
    m_model.SetRangeColor(*chosen);
    ShowModel();
}

int CChromaticityDiagram::Validate(int& field) {
    // Input still in the controls is brought into the model before the check: an open cell edit is
    // ended and the pitch box is read once more. Otherwise the check would judge older values.
    if (m_table->GetModel().EditOpen()) m_table->EndCellEdit(1);
    m_model.TypePitch(m_pitch->GetValue().utf8_string());
    return m_model.Validate(field);
}

void CChromaticityDiagram::FixUp(int field, int code) {
    if (field == ChromaticityPageModel::kPitchField) {
        SelectAndFocus(m_pitch);
    } else if (field == ChromaticityPageModel::kRangeField && code >= 25 && code <= 28) {
        // Codes 25 to 28 stand for the four columns in order: code 27 opens column 27 - 25 = 2,
        // which is X2. The editor box is selected only if the edit did open.
        m_table->SetFocus();
        m_table->BeginCellEdit(0, code - 25);
        if (m_cellEditor->IsShown()) SelectAndFocus(m_cellEditor);
    }
}

int CChromaticityDiagram::Collect(ViewDisplaySettings& record, DisplaySettingsRef* holder) {
    // The pitch box is read again here, but an open cell edit is not ended. Validate does that, so
    // it has to run first for a half-typed cell to count.
    m_model.TypePitch(m_pitch->GetValue().utf8_string());
    return m_model.Collect(record, holder);
}

} // namespace zy
