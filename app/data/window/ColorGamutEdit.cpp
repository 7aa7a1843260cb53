/*
 * Edits one colour gamut: its name, its polygon of x and y points, and six calibration values. All
 * edits go to a private copy of the gamut, which is committed to the caller's set only when OK
 * passes every check. Point changes follow one path: the rules change the copy, the list is
 * emptied, and RefreshPoints rebuilds the rows, the diagram and the button states. The value cells
 * stay plain text until TransferDataFromWindow parses them. OK is enabled again or disabled after
 * each change to the name, the cells or the points.
 */
#include "app/data/window/ColorGamutEdit.h"

#include "app/controls/CZyBTButton.h"
#include "app/controls/CZyListCtrl.h"
#include "app/controls/RefusedInput.h"
#include "app/controls/TextResolution.h"
#include "app/controls/UserDecimal.h"
#include "app/core/UserMessages.h"
#include "app/data/GamutEditRules.h"
#include "app/data/window/CGamutCalChromaticityDiagram.h"
#include "extlibs/res/ResourceIds.h"
#include "extlibs/res/TextPlaceholder.h"
#include "shared/archive/ArchiveTextCodec.h"

#include <wx/dcbuffer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdio>

namespace zy {

namespace {

constexpr int kMargin = 16;
constexpr int kBox = 24;

// What a value box and the x and y boxes take while they are typed: digits, one decimal sign of the
// user's locale and at most four decimals, no sign (the range is checked at OK and Add point).
EditFilter CellFilter() {
    EditFilter::Settings settings;
    settings.mode = 1;
    settings.decimalAllowed = true;
    settings.decimals = 4;
    return EditFilter(settings, UserDecimal::Separator());
}

} // namespace

// target is copied into m_working, so cancelling needs no undo. The layout runs from top to
// bottom, with each position derived from the controls above it; moving or resizing one control
// shifts those below.
ColorGamutEdit::ColorGamutEdit(wxWindow* parent, const TextSource* texts, ColorGamutSet& set, int targetIndex,
                               const tagColorGamut& target, Services services)
    : ZyDialog(parent, wxID_ANY, TextPlaceholder<res::IDS_GAMUT_EDIT_TITLE>, wxSize(860, 520), texts),
      m_set(set), m_targetIndex(targetIndex), m_working(target), m_services(services),
      m_cellEdits(CellFilter(), [this] { UpdateOk(); }) {
    const int left = kMargin + 8;
    // Rows follow the font (taller at 144 dpi); at 96 dpi they keep the templates' places.
    const int textHeight = GetCharHeight();
    // A text height of 15 keeps the minimum of 24, while a height of 23 gives a box of 31.
    const int box = std::max(kBox, textHeight + 8);
    // the calibration cells as wide as the largest value needs with a box's frame and padding (about
    // 34 pixels in the toolkit's theme at 96 dpi, more at a higher resolution), the column as wide
    // as three of them
    const int cellWidth = std::max(84, GetTextExtent(GamutEditRules::kWidestValueText).x +
                                           36 * std::max(96, TextDpi(this)) / 96);
    // the cells right of the longer row label ("Measured", "Reference")
    int cellsLeft = 110;
    for (const char* label :
         {TextPlaceholder<res::IDS_SPOT_CALIB_MEASURED>, TextPlaceholder<res::IDS_SPOT_CALIB_REFERENCE>})
        cellsLeft =
            std::max(cellsLeft, GetTextExtent(wxString::FromUTF8(ExpandPlaceholders(label, texts))).x + 8);
    // Wide enough for the row labels and three cells with 6 pixel gaps, the last gap taken off
    // again. With labels at 110 and cells of 84 that is 110 + 3 * 90 - 6 = 374, so the minimum of
    // 380 applies.
    const int width = std::max(380, cellsLeft + 3 * (cellWidth + 6) - 6);
    // Top of a label that is vertically centred beside a box. For a box of 24 and text of 13 the
    // offset is 11 / 2 = 5; it never falls below 4.
    auto centred = [&](int rowTop) { return rowTop + std::max(4, (box - textHeight) / 2); };
    new wxStaticText(this, 971, TextPlaceholder<res::IDS_USERCAL_NAME>, wxPoint(left, centred(kMargin)));
    m_name = new wxTextCtrl(this, IdName, wxString(), wxPoint(left + 90, kMargin), wxSize(width - 90, box));
    m_name->SetMaxLength(50);

    const int rangeTop = std::max(kMargin + 40, kMargin + box + 12);
    new wxStaticText(this, 981, TextPlaceholder<res::IDS_GAMUT_RANGE>, wxPoint(left, rangeTop));
    const int listTop = std::max(kMargin + 60, rangeTop + textHeight + 6);
    m_points = new CZyListCtrl(this, IdPoints, wxPoint(left, listTop), wxSize(width, 170));
    // five and a half rows under the headings, as 170 pixels hold at 96 dpi, also at a larger font
    m_points->SetSize(wxSize(
        width, std::max(170, m_points->GetColLabelSize() + 11 * m_points->GetDefaultRowSize() / 2 + 4)));
    m_points->InsertColumn(
        0, wxString::FromUTF8(ExpandPlaceholders(TextPlaceholder<res::IDS_GAMUT_NUMBER>, texts)),
        width / 3 - 2, wxALIGN_CENTER);
    m_points->InsertColumn(
        1, wxString::FromUTF8(ExpandPlaceholders(TextPlaceholder<res::IDS_QUANTITY_SMALL_X>, texts)),
        width / 3 - 2, wxALIGN_CENTER);
    m_points->InsertColumn(
        2, wxString::FromUTF8(ExpandPlaceholders(TextPlaceholder<res::IDS_QUANTITY_SMALL_Y>, texts)),
        width / 3 - 2, wxALIGN_CENTER);

    // GetBottom() is the last pixel row inside the list, so 1 leads to the first row beneath it
    // and 10 is the gap.
    const int inputTop = m_points->GetRect().GetBottom() + 1 + 10;
    // the coordinate boxes as wide as a typed "0.0000" needs, their labels and the buttons after them
    const int coordinate = std::max(80, GetTextExtent("0.0000").x + 24);
    const int labelGap = std::max(16, GetTextExtent("x").x + 8);
    const int yLeft = left + labelGap + coordinate + 14, buttonsLeft = yLeft + labelGap + coordinate + 14;
    new wxStaticText(this, 983, "x", wxPoint(left, centred(inputTop)));
    m_x = new wxTextCtrl(this, IdX, wxString(), wxPoint(left + labelGap, inputTop), wxSize(coordinate, box));
    m_cellEdits.Filter(m_x);
    new wxStaticText(this, 984, "y", wxPoint(yLeft, centred(inputTop)));
    m_y = new wxTextCtrl(this, IdY, wxString(), wxPoint(yLeft + labelGap, inputTop), wxSize(coordinate, box));
    m_cellEdits.Filter(m_y);
    // Add and Delete as wide as the longer caption needs, each as high as its caption
    const int buttonWidth =
        std::max(CaptionedButtonWidth(this, Expanded(TextPlaceholder<res::IDS_GAMUT_ADD_POINT>), 100),
                 CaptionedButtonWidth(this, Expanded(TextPlaceholder<res::IDS_GAMUT_DELETE>), 100));
    CZyBTButton* add = AddButton(IdAddPoint, TextPlaceholder<res::IDS_GAMUT_ADD_POINT>,
                                 wxPoint(buttonsLeft, inputTop), buttonWidth);
    // The top is set again after creation, because the height follows the caption and the row
    // below is measured from this button's size.
    add->Move(buttonsLeft, inputTop);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { AddPoint(); }, IdAddPoint);
    // The largest of three distances keeps Delete clear of both the coordinate boxes and a taller
    // Add button. With box and button at 24 all three come to 32.
    const int deleteTop = inputTop + std::max({32, box + 8, add->GetSize().y + 8});
    CZyBTButton* remove = AddButton(IdDeletePoint, TextPlaceholder<res::IDS_GAMUT_DELETE>,
                                    wxPoint(buttonsLeft, deleteTop), buttonWidth);
    remove->Move(buttonsLeft, deleteTop);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { DeleteSelectedPoints(); }, IdDeletePoint);

    // calibration: row 0 measured, row 1 calibrated; columns Y, x, y
    const int headingTop = std::max(inputTop + 106, deleteTop + std::max(24, remove->GetSize().y) + 26);
    const int headers[] = {res::IDS_QUANTITY_LV, res::IDS_QUANTITY_SMALL_X, res::IDS_QUANTITY_SMALL_Y};
    // The heading's inset grows with the cell: 30 pixels for a cell of 84, 40 for one of 112.
    for (int c = 0; c < 3; ++c)
        new wxStaticText(
            this, wxID_ANY,
            wxString::FromUTF8(ExpandPlaceholders("{{" + std::to_string(headers[c]) + "}}", texts)),
            wxPoint(left + cellsLeft + c * (cellWidth + 6) + 30 * cellWidth / 84, headingTop));
    // the headings' text above the cells, the cells a box and a gap apart
    const int cellsTop = std::max(headingTop + 20, headingTop + textHeight + 4);
    const int pitch = std::max(30, box + 6);
    const int rowLabels[] = {80, 81};
    for (int r = 0; r < 2; ++r) {
        new wxStaticText(this, 978 + r, "{{" + std::to_string(rowLabels[r]) + "}}",
                         wxPoint(left, centred(cellsTop + r * pitch)));
        // The cells are stored row by row, so the calibrated x cell is 1 * 3 + 1 = 4. Both
        // transfer methods list their six values in this same order and have to change together
        // with it.
        for (int c = 0; c < 3; ++c) {
            wxTextCtrl* cell =
                new wxTextCtrl(this, wxID_ANY, wxString(),
                               wxPoint(left + cellsLeft + c * (cellWidth + 6), cellsTop + r * pitch),
                               wxSize(cellWidth, box), wxTE_RIGHT);
            m_cellEdits.Attach(cell);
            m_cells[std::size_t(r * 3 + c)] = cell;
        }
    }
    // The last term subtracts the frame's own top, which turns the bottom position into a height.
    // PaintBackground draws this rectangle.
    m_frame = wxRect(kMargin, kMargin - 8, width + 16, cellsTop + 2 * pitch + 8 - (kMargin - 8));

    // the diagram in the right half, zooming onto the polygon
    const int side = 400;
    m_diagram = new CGamutCalChromaticityDiagram(
        this, wxRect(m_frame.GetRight() + 1 + 96, kMargin + 8, side, side), services.drawing, true);
    // The height follows whichever reaches lower, the frame or the diagram with 60 pixels beneath
    // it, and then adds a button row of 24 with 10 above and below.
    SetClientSize(m_diagram->GetRect().GetRight() + 1 + 24,
                  std::max(m_frame.GetBottom(), m_diagram->GetRect().GetBottom() + 60) + 10 + 24 + 10);
    AddOkCancel(TextPlaceholder<res::IDS_DIALOG_OK>, TextPlaceholder<res::IDS_CANCEL>);

    m_name->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateOk(); });
    // The refresh is queued rather than run inside the event, so the grid has finished changing
    // its selection by the time the selected rows are counted.
    m_points->Bind(wxEVT_GRID_RANGE_SELECTED, [this](wxGridRangeSelectEvent& e) {
        e.Skip();
        CallAfter([this] {
            RefreshPoints();
            UpdateOk();
        });
    });
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(this);
        PaintBackground(dc, wxPoint(0, 0), GetClientSize());
    });
}

// Builds a placeholder such as "{{80}}" from the id and lets the dialog's text source expand it.
std::string ColorGamutEdit::Text(int stringId) const {
    return ExpandPlaceholders("{{" + std::to_string(stringId) + "}}", Texts());
}

void ColorGamutEdit::Show(int stringId, const std::string& text) {
    if (m_services.messages) m_services.messages->Show(stringId, text, MessageIcon::None);
}

// Fills the controls from the working copy. ChangeValue sends no text event, so the name box does
// not trigger UpdateOk and the state of OK has to be set explicitly at the end.
bool ColorGamutEdit::TransferDataToWindow() {
    m_name->ChangeValue(wxString::FromUTF8(ArchiveTextCodec::ToUtf8(m_working.name)));
    const UserCalibData::Color& c = m_working.calibration.white;
    // Same order as m_cells: the measured row first, then the reference row.
    const double values[] = {c.measured.lv,  c.measured.x,  c.measured.y,
                             c.reference.lv, c.reference.x, c.reference.y};
    for (std::size_t i = 0; i < 6; ++i)
        m_cellEdits.Show(m_cells[i], values[i]);
    RefreshPoints();
    UpdateOk();
    return true;
}

// Brings the list, the diagram and the two point buttons in line with m_working. It runs after
// point changes and also after mere selection changes.
void ColorGamutEdit::RefreshPoints() {
    // The stored count and the vector must agree; if they differ, nothing on screen is touched.
    if (m_working.pointCount < 0 || std::size_t(m_working.pointCount) != m_working.points.size()) return;
    const std::vector<int> selected = m_points->GetSelectedItems();
    // Rows are rebuilt only when their number differs from the number of points. On a selection
    // change the numbers match, so the rows stay; rebuilding them would throw away the selection
    // just made. Code that changes points empties the list first to force the rebuild.
    if (m_points->GetItemCount() != int(m_working.points.size())) {
        m_points->DeleteAllItems();
        for (std::size_t i = 0; i < m_working.points.size(); ++i) {
            const int row = m_points->InsertItem(int(i), wxString::Format("%d", int(i) + 1));
            m_points->SetItemText(row, 1, wxString::FromUTF8(ValueCellEdits::Text(m_working.points[i].x)));
            m_points->SetItemText(row, 2, wxString::FromUTF8(ValueCellEdits::Text(m_working.points[i].y)));
        }
    }
    m_diagram->SetGamutPolygon(m_working.points);
    if (wxWindow* add = FindWindow(IdAddPoint))
        add->Enable(m_working.points.size() < GamutEditRules::kMaxPoints);
    if (wxWindow* del = FindWindow(IdDeletePoint)) del->Enable(m_points->GetSelectedCount() > 0);
    // The axis labels are painted on the dialog itself, outside the diagram control, so a new
    // polygon requires the dialog to be repainted too.
    ZyDialog::Refresh(false);
}

// OK needs a name, at least three points, the fewest that make a polygon, and text in all six
// cells. Whether the cell text is a number in range is decided later, in TransferDataFromWindow.
bool ColorGamutEdit::OkEnabled() const {
    if (m_name->GetValue().empty() || m_working.points.size() < 3) return false;
    for (wxTextCtrl* cell : m_cells)
        if (cell->GetValue().empty()) return false;
    return true;
}

void ColorGamutEdit::UpdateOk() {
    if (wxWindow* ok = FindWindow(kIdOk)) ok->Enable(OkEnabled());
}

// Reads both boxes with the user's decimal sign. Text that cannot be parsed takes the same route
// as a value out of range, so the user sees one message for both. After a refusal the list stays
// as it was.
void ColorGamutEdit::AddPoint() {
    double x = 0, y = 0;
    const wchar_t sep = UserDecimal::Separator();
    const bool read = UserDecimal::Parse(m_x->GetValue().utf8_string(), sep, x) &&
                      UserDecimal::Parse(m_y->GetValue().utf8_string(), sep, y);
    const int result =
        read ? GamutEditRules::AddPoint(m_working, float(x), float(y)) : GamutEditRules::kPointOutOfRangeText;
    if (result != GamutEditRules::kOk) {
        std::string text = Text(result);
        if (result == GamutEditRules::kPointOutOfRangeText) {
            char buffer[512];
            std::snprintf(buffer, sizeof buffer, text.c_str(), 0.0001, 0.9999);
            text = buffer;
        }
        Show(result, text);
        FocusRefusedInput(m_x);
        return;
    }
    m_points->DeleteAllItems();
    RefreshPoints();
    UpdateOk();
}

// The rules decide whether the selected points may go. If they refuse, their message is shown and
// the rows keep their selection for another try.
void ColorGamutEdit::DeleteSelectedPoints() {
    const int result = GamutEditRules::DeletePoints(m_working, m_points->GetSelectedItems());
    if (result != GamutEditRules::kOk) {
        Show(result, Text(result));
        return;
    }
    m_points->DeleteAllItems();
    RefreshPoints();
    UpdateOk();
}

// Runs when OK is pressed; returning false keeps the dialog open. Up to the commit only the
// working copy changes, so a refused attempt leaves the caller's set as it was and can be
// corrected.
bool ColorGamutEdit::TransferDataFromWindow() {
    m_working.name = ArchiveTextCodec::FromUtf8(m_name->GetValue().utf8_string());
    m_working.calibration.type = UserCalibData::ColorGamut;
    std::array<double, 6> values{};
    const wchar_t sep = UserDecimal::Separator();
    // A cell that cannot be parsed counts as 0.0, and the range check below then judges that value
    // like any other.
    for (std::size_t i = 0; i < 6; ++i)
        if (!UserDecimal::Parse(m_cells[i]->GetValue().utf8_string(), sep, values[i])) values[i] = 0.0;
    const int refused = GamutEditRules::FirstRefusedCell(values, 2);
    if (refused >= 0) {
        if (m_services.messages)
            m_services.messages->Show(GamutEditRules::kValueOutOfRangeText,
                                      Text(GamutEditRules::kValueOutOfRangeText), MessageIcon::Error);
        // The refused index counts in the order of m_cells, so 5 points at the last cell of the
        // reference row.
        m_cellEdits.Refused(m_cells[std::size_t(refused)]);
        return false;
    }
    UserCalibData::Color& c = m_working.calibration.white;
    c.measured = {values[0], values[1], values[2]};
    c.reference = {values[3], values[4], values[5]};
    // A missing engine is treated like a refusal, and the test comes first because the commit
    // dereferences the pointer. The commit receives the target index, which is -1 when the manage
    // dialog adds a new gamut.
    if (m_services.engine == nullptr ||
        GamutEditRules::CommitGamut(m_set, m_targetIndex, m_working, *m_services.engine) !=
            GamutEditRules::kOk) {
        if (m_services.messages)
            m_services.messages->Show(GamutEditRules::kSetRefusedText, Text(GamutEditRules::kSetRefusedText),
                                      MessageIcon::Error);
        return false;
    }
    return true;
}

// offset is the part of the dialog where the drawing begins; subtracting it keeps the frame in
// place when only a section is painted. The axis labels get no offset, so they are drawn only when
// it is zero.
void ColorGamutEdit::PaintBackground(wxDC& dc, const wxPoint& offset, const wxSize& size) {
    ZyDialog::PaintBackground(dc, offset, size);
    dc.SetPen(wxPen(wxColour(153, 153, 153), 1));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(wxRect(m_frame.GetPosition() - offset, m_frame.GetSize()));
    if (m_diagram != nullptr && offset == wxPoint(0, 0))
        m_diagram->DrawAxisLabels(dc, GamutDiagramView::Owner::EditDialog);
}

} // namespace zy
