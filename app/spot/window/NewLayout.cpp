/*
 * Builds and runs a dialog in which rows, columns, spot shape, spot size and margins are typed,
 * with a live preview of the resulting spots beside the boxes. The current values live in
 * m_inputs: box edits are read into it, m_model turns it into spots, and RebuildPreview hands
 * those to the image view. TransferDataToWindow fills the controls and fits the sizes if needed,
 * and TransferDataFromWindow checks everything again before the values are accepted. Writing to
 * boxes from code is bracketed by m_writing, so that the text events this causes are not taken for
 * typing. Two small arrow windows next to the preview mark the width and height of the area.
 */
#include "app/spot/window/NewLayout.h"

#include "app/controls/CZyBTButton.h"
#include "app/controls/CZyCKBox.h"
#include "app/controls/CZyCMBox.h"
#include "app/controls/CZyGroupBox.h"
#include "app/controls/CZyRDButton.h"
#include "app/controls/RefusedInput.h"
#include "app/controls/TextResolution.h"
#include "app/controls/TextSource.h"
#include "app/controls/ZyEditBox.h"
#include "app/core/UserMessages.h"
#include "app/spot/window/NewLayoutImageView.h"
#include "extlibs/res/ResourceIds.h"
#include "extlibs/res/TextPlaceholder.h"

#include <wx/dcbuffer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zy {

namespace {

constexpr int kLayoutInvalid = res::IDS_LAYOUT_INVALID;
constexpr int kEnterNumberRange = res::IDS_ENTER_NUMBER_RANGE;
// Index order shared by the margin boxes, their labels, their units and the local margin arrays.
// Left and right are measured against the width, top and bottom against the height.
enum { kLeft = 0, kTop = 1, kRight = 2, kBottom = 3 };

// The floor of 96 keeps the dpi / 96 scale used in the layout at 1 or more, so the preview does
// not shrink below its nominal edge.
int Dpi(const wxWindow* w) {
    return std::max(96, w->GetDPI().y);
}

} // namespace

// ---- NewLayoutOffset ----

NewLayoutOffset::NewLayoutOffset(wxWindow* parent, int orientation)
    : wxWindow(parent, 1000, wxDefaultPosition, wxSize(40, 40)), m_orientation(orientation) {
    // wxAutoBufferedPaintDC requires this style; the paint handler then has to fill the whole
    // window itself, which it does with Clear.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &NewLayoutOffset::OnPaint, this);
}

// The area is in this window's own client pixels. Only its horizontal extent counts for
// orientation 0 and only its vertical extent for orientation 1.
void NewLayoutOffset::SetArea(const wxRect& area) {
    m_area = area;
    Refresh(false);
}

void NewLayoutOffset::OnPaint(wxPaintEvent&) {
    // drawn off screen, then copied
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(wxPen(*wxBLACK, 2));
    dc.SetTextForeground(*wxBLACK);
    // the letter stays clear of the arrow at any font size
    wxFont font = GetFont();
    // The arrow runs at half the height, so the letter gets the upper half less 3 pixels: a window
    // 40 high leaves 17. A taller font is reduced to that, but not below 6.
    const int room = size.y / 2 - 3;
    if (font.IsOk() && m_orientation == 0 && dc.GetTextExtent("H").y > room)
        font.SetPixelSize(wxSize(0, std::max(6, room)));
    dc.SetFont(font);
    const bool vertical = m_orientation == 1;
    const int from = vertical ? m_area.GetTop() : m_area.GetLeft();
    // GetBottom and GetRight name the last pixel inside the rectangle, so 1 is added to get the
    // end of the extent.
    const int to = vertical ? m_area.GetBottom() + 1 : m_area.GetRight() + 1;
    const int middle = (vertical ? size.x : size.y) / 2;
    const int centre = (from + to) / 2;
    if (vertical) {
        dc.DrawText("V", 0, centre);
        dc.DrawLine(middle, from, middle, to);
        // Each arrow head is two strokes, mirrored by side, reaching 10 pixels along the shaft and
        // 6 to either side of it.
        for (int side : {-1, 1}) {
            dc.DrawLine(middle, from, middle + 6 * side, from + 10);
            dc.DrawLine(middle, to, middle + 6 * side, to - 10);
        }
    } else {
        dc.DrawText("H", centre, 0);
        dc.DrawLine(from, middle, to, middle);
        for (int side : {-1, 1}) {
            dc.DrawLine(from, middle, from + 10, middle + 6 * side);
            dc.DrawLine(to, middle, to - 10, middle + 6 * side);
        }
    }
}

// ---- NewLayout ----

NewLayout::NewLayout(wxWindow* parent, const TextSource* texts, UserMessages& messages,
                     const views::DrawingLibrary* drawing, int rangeCount, const PixelRect& area,
                     int imageSize, const wxImage& picture, const NewLayoutInputs& inputs)
    : ZyDialog(parent, kIdDialog, TextPlaceholder<res::IDS_NEW_LAYOUT_TITLE>, wxSize(800, 560), texts),
      m_model(rangeCount, area), m_inputs(inputs), m_messages(messages) {
    // The area's right and bottom are exclusive while the range uses inclusive ends: a right of
    // 100 becomes 99. This must be set before Build, which copies it into the preview's condition.
    m_areaRange = {area.left, area.top, area.right - 1, area.bottom - 1};
    Build(picture, imageSize, drawing);
    ApplyTexts();
    // Measures and moves the controls, so it can run only after Build has created them.
    LayoutControls();
    Centre();
}

NewLayout::~NewLayout() = default;

void NewLayout::Build(const wxImage& picture, int imageSize, const views::DrawingLibrary* drawing) {
    // boxes sized for "100.00" at the font in use
    m_boxWidth = std::max(64, GetTextExtent("100.00").x + 16);
    m_boxHeight = std::max(24, GetCharHeight() + 8);
    m_groups[0] = new CZyGroupBox(this, kIdCountGroup, TextPlaceholder<res::IDS_CORRECTION_COUNT>);
    m_groups[1] = new CZyGroupBox(this, kIdShapeGroup, TextPlaceholder<res::IDS_SIZE_AND_SHAPE>);
    m_groups[2] = new CZyGroupBox(this, kIdMarginGroup, TextPlaceholder<res::IDS_MARGINS>);
    auto label = [this](int id, const wxString& text) {
        auto* l = new wxStaticText(this, id, text);
        l->SetBackgroundColour(*wxWHITE);
        return l;
    };
    // Makes a box for unsigned whole numbers. The filter is built after the settings it depends
    // on; WriteMargins repeats that step when the margin boxes have to accept decimals.
    auto digits = [this](int id) {
        auto* box = new ZyEditBox(this, id, wxDefaultPosition, wxSize(m_boxWidth, m_boxHeight));
        box->SetMode(2);
        box->SetDecimalAllowed(false);
        box->SetSignAllowed(false);
        box->BuildFilter();
        box->SetRightAligned(true);
        return box;
    };
    m_countLabel = label(378, TextPlaceholder<res::IDS_CORRECTION_ROW_COLUMN>);
    m_times = label(379, TextPlaceholder<res::IDS_CORRECTION_TIMES>);
    m_rows = digits(kIdRows);
    m_columns = digits(kIdColumns);
    m_shapeLabel = label(917, TextPlaceholder<res::IDS_SHAPE_LABEL>);
    m_circle = new CZyRDButton(this, kIdCircle, TextPlaceholder<res::IDS_SHAPE_CIRCLE>);
    m_rectangle = new CZyRDButton(this, kIdRectangle, TextPlaceholder<res::IDS_SHAPE_RECTANGLE>);
    for (CZyRDButton* radio : {m_circle, m_rectangle}) {
        radio->LoadImages();
        // The radio has already changed its mark when this runs, which is why ChooseShape sets
        // both marks back if it refuses the change.
        radio->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent& event) {
            ChooseShape(event.GetId() == kIdCircle ? NewLayoutInputs::Circle : NewLayoutInputs::Rectangle);
        });
    }
    RadioRingNode* ring[2] = {m_circle, m_rectangle};
    RadioRingNode::LinkCycle(ring, 2);
    m_sizeTitle = label(918, TextPlaceholder<res::IDS_SHAPE_SIZE>);
    m_sizeLabel = label(kIdSizeLabel, TextPlaceholder<res::IDS_SHAPE_DIAMETER>);
    m_size = digits(kIdSize);
    m_widthLabel = label(kIdWidthLabel, TextPlaceholder<res::IDS_WIDTH>);
    m_width = digits(kIdWidth);
    m_modeLabel = label(919, TextPlaceholder<res::IDS_MARGIN_INPUT>);
    // The entry order matters: the selected index is used directly as marginMode and marginMode is
    // used as the selection, so pixels must stay first and fractions second.
    wxArrayString modes;
    modes.Add(wxString::FromUTF8(ExpandPlaceholders(TextPlaceholder<res::IDS_MARGIN_PIXELS>, Texts())));
    modes.Add(wxString::FromUTF8(ExpandPlaceholders(TextPlaceholder<res::IDS_MARGIN_FRACTIONS>, Texts())));
    m_mode = new CZyCMBox();
    m_mode->Create(this, kIdMarginMode, wxDefaultPosition, wxSize(140, 24), modes, wxCB_READONLY);
    m_mode->LoadImages(0);
    m_mode->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { ChooseMarginMode(m_mode->GetSelection()); });
    m_centres = new CZyCKBox(this, kIdCentres, TextPlaceholder<res::IDS_MARGINS_TO_CENTRES>);
    m_centres->LoadImages();
    // Unlike typed numbers, this choice goes straight into m_inputs and the preview without a
    // check. m_preview is created further down, but it is only used here once an event arrives.
    m_centres->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        m_inputs.marginsToCentres = m_centres->IsChecked();
        m_preview->m_marginsToCentres = m_inputs.marginsToCentres ? 1 : 0;
        RebuildPreview();
    });
    // These four arrays follow the kLeft, kTop, kRight, kBottom order. The label and unit ids are
    // not ascending, so sorting them would pair texts with the wrong boxes.
    const int marginIds[4] = {kIdMarginLeft, kIdMarginTop, kIdMarginRight, kIdMarginBottom};
    const int labelIds[4] = {920, 922, 921, 925};
    const char* labelTexts[4] = {TextPlaceholder<res::IDS_COORD_LEFT>, TextPlaceholder<res::IDS_COORD_TOP>,
                                 TextPlaceholder<res::IDS_COORD_RIGHT>,
                                 TextPlaceholder<res::IDS_COORD_BOTTOM>};
    const int unitIds[4] = {411, 408, 412, 410};
    for (int i = 0; i < 4; ++i) {
        m_marginLabels[i] = label(labelIds[i], labelTexts[i]);
        m_margins[i] = digits(marginIds[i]);
        m_units[i] = label(unitIds[i], wxString());
    }
    // the check box lies under the margins: Tab reaches it after them
    m_centres->MoveAfterInTabOrder(m_margins[3]);
    m_areaText = label(kIdAreaText, wxString());

    m_preview = new NewLayoutImageView(this, kIdPreview, drawing, Texts());
    m_preview->SetImageSize(imageSize);
    m_preview->m_dpi = Dpi(this);
    m_preview->State().m_overridesDisabled = 1;
    m_preview->SetImage(picture);
    // The condition holds one range with inclusive ends, whatever range count the model was given.
    // The coordinates are narrowed to 16 bits, so they must fit that size.
    m_previewCondition.rangeDef.ranges = {
        tagEvalRangeRect{std::int16_t(m_areaRange.left), std::int16_t(m_areaRange.top),
                         std::int16_t(m_areaRange.right), std::int16_t(m_areaRange.bottom)}};
    m_previewCondition.rangeDef.rangeCount = 1;
    m_previewCondition.spotLayout.layoutKind = 0;
    // RebuildPreview later changes this same member and then only refreshes the view, so the view
    // must go on reading it through this pointer.
    m_preview->Spots().SetCondition(&m_previewCondition);
    m_preview->SetToolMode(TOOL_NONE);
    m_guides[0] = new NewLayoutOffset(this, 0);
    m_guides[1] = new NewLayoutOffset(this, 1);

    // OK and Cancel: 100 pixels, wider when a caption needs it (the pictures stretched to it)
    const int buttonWidth =
        std::max(CaptionedButtonWidth(this, Expanded(TextPlaceholder<res::IDS_DIALOG_OK>), 100),
                 CaptionedButtonWidth(this, Expanded(TextPlaceholder<res::IDS_CANCEL>), 100));
    m_ok = AddButton(kIdOk, TextPlaceholder<res::IDS_DIALOG_OK>, wxDefaultPosition, buttonWidth);
    m_cancel = AddButton(kIdCancel, TextPlaceholder<res::IDS_CANCEL>, wxDefaultPosition, buttonWidth);
    // Text events are command events and travel up from the boxes to the dialog, so one handler
    // serves them all. Skip leaves the event available to other handlers.
    Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
        event.Skip();
        OnBoxChanged();
    });
    Bind(wxEVT_PAINT, &NewLayout::OnPaint, this);
}

// Finds an edit box by its window id; any id that is not one of the eight boxes gives nullptr.
ZyEditBox* NewLayout::Box(int id) const {
    for (ZyEditBox* box :
         {m_rows, m_columns, m_size, m_width, m_margins[0], m_margins[1], m_margins[2], m_margins[3]})
        if (box->GetId() == id) return box;
    return nullptr;
}

// Places everything by measured text sizes, working down the column and widening groupWidth as
// rows are added. The group frames and the dialog size come last because they need the final
// width. It runs once on construction and again from TransferDataToWindow, when the unit and area
// texts have been set.
void NewLayout::LayoutControls() {
    const int dpi = Dpi(this);
    const auto best = [](wxWindow* w) { return w->GetBestSize(); };
    const int origin = 9;
    // At 144 dpi the edge is one and a half times its nominal value. The guides keep a fixed
    // thickness of 40.
    const int edge = NewLayout::kPreviewEdge * dpi / 96;
    const int guide = 40;
    // The 48 pixels are the guides' own offset of 8 plus their thickness of 40, so they end
    // exactly where the preview begins.
    const wxPoint previewAt(origin + 48, origin + 48);
    m_preview->SetSize(previewAt.x, previewAt.y, edge, edge);
    m_guides[0]->SetSize(previewAt.x, origin + 8, edge, guide);
    m_guides[1]->SetSize(origin + 8, previewAt.y, guide, edge);
    m_areaText->SetSize(previewAt.x, previewAt.y + edge + 8, edge, -1);

    // The three groups in a column right of the preview.
    const int left = previewAt.x + edge + 16;
    const int pad = 12;
    // The widest of the four left-hand captions sets one column, so the controls of all three
    // groups start at the same x.
    int labelWidth = 0;
    for (wxWindow* w : {static_cast<wxWindow*>(m_countLabel), static_cast<wxWindow*>(m_shapeLabel),
                        static_cast<wxWindow*>(m_sizeTitle), static_cast<wxWindow*>(m_modeLabel)})
        labelWidth = std::max(labelWidth, best(w).x);
    int marginLabelWidth = 0, unitWidth = 0;
    for (int i = 0; i < 4; ++i) {
        marginLabelWidth = std::max(marginLabelWidth, best(m_marginLabels[i]).x);
        unitWidth = std::max(unitWidth, best(m_units[i]).x);
    }
    // units of both modes: measure the longest text they can show
    const std::string pixelUnit = "(" + std::string(TextPlaceholder<res::IDS_PIXEL_UNIT_SHORT>) + ")";
    for (const char* t : {TextPlaceholder<res::IDS_FRACTION_OF_WIDTH>,
                          TextPlaceholder<res::IDS_FRACTION_OF_HEIGHT>, pixelUnit.c_str()})
        unitWidth = std::max(unitWidth, GetTextExtent(wxString::FromUTF8(ExpandPlaceholders(t, Texts()))).x);
    // The size label switches between diameter and height. Measuring the height text as well keeps
    // room for it while the diameter is showing.
    const int sizeLabelWidth = std::max(
        {best(m_sizeLabel).x, best(m_widthLabel).x,
         GetTextExtent(wxString::FromUTF8(ExpandPlaceholders(TextPlaceholder<res::IDS_HEIGHT>, Texts()))).x});
    const int inner = left + pad;
    // Centres a control on a row as high as the edit boxes: a label 16 high in a row of 24 starts
    // 4 pixels down.
    const auto centreY = [this](wxWindow* w, int rowTop) {
        return rowTop + (m_boxHeight - w->GetBestSize().y) / 2;
    };

    // counts: "Row x Column" [rows] x [columns]
    int y = previewAt.y;
    const auto firstRow = [&](int group, int top) {
        return top + m_groups[group]->GetCaptionRect().GetBottom() + 1 + 6;
    };
    int row = firstRow(0, y);
    m_countLabel->Move(inner, centreY(m_countLabel, row));
    int x = inner + labelWidth + 8;
    m_rows->Move(x, row);
    m_times->Move(x + m_boxWidth + 6, centreY(m_times, row));
    m_columns->Move(x + m_boxWidth + 12 + best(m_times).x, row);
    // GetRight is the last pixel inside the box, hence the 1; the padding is then added and the
    // column's left edge taken off to get a width.
    int groupWidth = std::max(m_columns->GetRect().GetRight() + 1 + pad - left, 0);

    // size and shape
    const int shapeTop = row + m_boxHeight + 14;
    row = firstRow(1, shapeTop);
    m_shapeLabel->Move(inner, centreY(m_shapeLabel, row));
    x = inner + labelWidth + 8;
    m_circle->SetSize(x, centreY(m_circle, row), best(m_circle).x, -1);
    m_rectangle->SetSize(x + best(m_circle).x + 16, centreY(m_rectangle, row), best(m_rectangle).x, -1);
    groupWidth = std::max(groupWidth, m_rectangle->GetRect().GetRight() + 1 + pad - left);
    row += m_boxHeight + 8;
    m_sizeTitle->Move(inner, centreY(m_sizeTitle, row));
    m_sizeLabel->SetSize(x, centreY(m_sizeLabel, row), sizeLabelWidth, -1);
    m_size->Move(x + sizeLabelWidth + 6, row);
    row += m_boxHeight + 6;
    // The width row keeps its place even when a circle hides it, so ShowShape can switch shapes
    // without a new layout.
    m_widthLabel->SetSize(x, centreY(m_widthLabel, row), sizeLabelWidth, -1);
    m_width->Move(x + sizeLabelWidth + 6, row);
    groupWidth = std::max(groupWidth, m_width->GetRect().GetRight() + 1 + pad - left);

    // margins
    const int marginTop = row + m_boxHeight + 14;
    row = firstRow(2, marginTop);
    m_modeLabel->Move(inner, centreY(m_modeLabel, row));
    // as high as the edit boxes, wide enough for the longer choice beside the drop button
    int modeText = 0;
    for (unsigned i = 0; i < m_mode->GetCount(); ++i)
        modeText = std::max(modeText, m_mode->GetTextExtent(m_mode->GetString(i)).x);
    // The part of the combo box not covered by its item rectangle is taken as the drop button, and
    // is counted as at least one row height.
    const int dropButton = std::max(m_boxHeight, m_mode->GetSize().x - m_mode->ItemRect().width);
    // At 96 dpi, text 100 wide with a button of 24 gives 140, the minimum; text 130 wide gives
    // 170.
    m_mode->SetSize(inner + labelWidth + 8, row, std::max(modeText + 16 + dropButton, 140 * dpi / 96),
                    m_boxHeight);
    groupWidth = std::max(groupWidth, m_mode->GetRect().GetRight() + 1 + pad - left);
    row += m_boxHeight + 8;
    for (int i = 0; i < 4; ++i) {
        m_marginLabels[i]->SetSize(inner, centreY(m_marginLabels[i], row), marginLabelWidth, -1);
        m_margins[i]->Move(inner + marginLabelWidth + 8, row);
        m_units[i]->SetSize(inner + marginLabelWidth + 8 + m_boxWidth + 6, centreY(m_units[i], row),
                            unitWidth, -1);
        row += m_boxHeight + 6;
    }
    groupWidth = std::max(groupWidth, inner + marginLabelWidth + 8 + m_boxWidth + 6 + unitWidth + pad - left);
    m_centres->SetSize(inner, row + 2, best(m_centres).x, -1);
    groupWidth = std::max(groupWidth, m_centres->GetRect().GetRight() + 1 + pad - left);
    row = m_centres->GetRect().GetBottom() + 1 + 10;

    // Each following group starts 14 pixels below the last row of the one before. Ending the frame
    // 6 short of that leaves 8 pixels under the row and a gap of 6 between frames.
    m_groups[0]->SetSize(left, y, groupWidth, shapeTop - 6 - y);
    m_groups[1]->SetSize(left, shapeTop, groupWidth, marginTop - 6 - shapeTop);
    m_groups[2]->SetSize(left, marginTop, groupWidth, row - marginTop);

    const int width = left + groupWidth + 8 + 9;
    const int bottom = std::max(row, m_areaText->GetRect().GetBottom() + 1) + 12;
    // the buttons' band as high as they are (taller for a larger font)
    const wxSize button = m_ok->GetSize();
    // Buttons 24 high keep the band at its minimum of 40; buttons 30 high make it 46.
    SetClientSize(width, bottom + std::max(40, button.y + 16));
    // Both corners are inclusive, so 8 pixels stay free to the right of the panel, as on its left.
    // PaintBackground draws this rectangle.
    m_panel = wxRect(wxPoint(8, 8), wxPoint(width - 9, bottom - 1));
    // Both buttons were created with the same width, so the size of OK serves for both. The
    // offsets leave 20 pixels between them and 10 at the right edge.
    m_ok->Move(width - 2 * button.x - 30, bottom + 6);
    m_cancel->Move(width - button.x - 10, bottom + 6);
}

// m_writing makes OnBoxChanged ignore the text events of SetValue. Without it, the first write
// would read the old text of the boxes not yet written back into m_inputs.
void NewLayout::WriteCounts() {
    m_writing = true;
    m_rows->SetValue(wxString::Format("%d", m_inputs.rows));
    m_columns->SetValue(wxString::Format("%d", m_inputs.columns));
    m_writing = false;
}

void NewLayout::WriteSizes() {
    m_writing = true;
    const bool circle = m_inputs.shape == NewLayoutInputs::Circle;
    // One box serves two values: the diameter of a circle or the height of a rectangle. The width
    // box is filled even while hidden.
    m_size->SetValue(wxString::Format("%d", circle ? m_inputs.diameter : m_inputs.rectHeight));
    m_width->SetValue(wxString::Format("%d", m_inputs.rectWidth));
    m_writing = false;
}

// Sets each box's filter for the current mode before writing its value, so that fractions may
// carry a decimal point. In pixel mode the value is cut, not rounded: 12.7 is written as 12.
void NewLayout::WriteMargins() {
    m_writing = true;
    const bool fractions = m_inputs.marginMode == NewLayoutInputs::Fractions;
    const float values[4] = {m_inputs.marginLeft, m_inputs.marginTop, m_inputs.marginRight,
                             m_inputs.marginBottom};
    for (int i = 0; i < 4; ++i) {
        ZyEditBox* box = m_margins[i];
        box->SetDecimalAllowed(fractions);
        box->SetDecimals(fractions ? 2 : 0);
        box->BuildFilter();
        if (fractions)
            box->SetNumber(values[i], 2);
        else
            box->SetValue(wxString::Format("%d", int(values[i])));
    }
    m_writing = false;
}

// Brings the radios, the size label and the width row in line with m_inputs.shape, then writes the
// sizes stored for that shape.
void NewLayout::ShowShape() {
    const bool circle = m_inputs.shape == NewLayoutInputs::Circle;
    m_circle->SetCheck(circle ? 1 : 0);
    m_rectangle->SetCheck(circle ? 0 : 1);
    m_sizeLabel->SetLabel(wxString::FromUTF8(ExpandPlaceholders(
        circle ? TextPlaceholder<res::IDS_SHAPE_DIAMETER> : TextPlaceholder<res::IDS_HEIGHT>, Texts())));
    m_widthLabel->Show(!circle);
    m_width->Show(!circle);
    WriteSizes();
}

void NewLayout::SetUnitLabels() {
    const bool fractions = m_inputs.marginMode == NewLayoutInputs::Fractions;
    const std::string pixels =
        "(" + ExpandPlaceholders(TextPlaceholder<res::IDS_PIXEL_UNIT_SHORT>, Texts()) + ")";
    for (int i = 0; i < 4; ++i) {
        const std::string text =
            !fractions
                ? pixels
                : ExpandPlaceholders(i == kLeft || i == kRight ? TextPlaceholder<res::IDS_FRACTION_OF_WIDTH>
                                                               : TextPlaceholder<res::IDS_FRACTION_OF_HEIGHT>,
                                     Texts());
        m_units[i]->SetLabel(wxString::FromUTF8(text));
    }
}

// Starts from a copy of m_inputs, so whatever is not read here, such as the shape, the margin mode
// and the sizes of the other shape, is carried over. A box that yields no number counts as 0:
// CheckRanges refuses that for counts, sizes and fractions, but accepts it as a margin in pixels.
NewLayoutInputs NewLayout::ReadBoxes() const {
    NewLayoutInputs in = m_inputs;
    const auto number = [](const ZyEditBox* box) {
        double v = 0.0;
        return box->GetNumber(v) ? v : 0.0;
    };
    in.rows = int(number(m_rows));
    in.columns = int(number(m_columns));
    // The shape comes from m_inputs, not from the radios. ChooseShape relies on this: the radios
    // have already switched while the boxes still hold the old shape's sizes.
    if (in.shape == NewLayoutInputs::Circle) {
        in.diameter = int(number(m_size));
    } else {
        in.rectHeight = int(number(m_size));
        in.rectWidth = int(number(m_width));
    }
    in.marginLeft = float(number(m_margins[kLeft]));
    in.marginTop = float(number(m_margins[kTop]));
    in.marginRight = float(number(m_margins[kRight]));
    in.marginBottom = float(number(m_margins[kBottom]));
    in.marginsToCentres = m_centres->IsChecked();
    return in;
}

// The order matters: the texts are set before LayoutControls measures them, the preview gets its
// size before its state is laid out and zoomed, and the guides need the zoomed position. AutoFit
// comes last, since it judges the preview just built.
bool NewLayout::TransferDataToWindow() {
    m_mode->SetSelection(m_inputs.marginMode);
    WriteCounts();
    ShowShape();
    // The corners are shown with inclusive ends, so the right and bottom printed are 1 less than
    // those held by the model.
    const int w = m_model.AreaWidth(), h = m_model.AreaHeight();
    m_areaText->SetLabel(wxString::Format(
        "%s\t(%d, %d)-(%d, %d) %s:%d %s:%d",
        wxString::FromUTF8(ExpandPlaceholders(TextPlaceholder<res::IDS_EXPORT_RANGES>, Texts())),
        m_model.Area().left, m_model.Area().top, m_model.Area().right - 1, m_model.Area().bottom - 1,
        wxString::FromUTF8(ExpandPlaceholders(TextPlaceholder<res::IDS_WIDTH>, Texts())), w,
        wxString::FromUTF8(ExpandPlaceholders(TextPlaceholder<res::IDS_HEIGHT>, Texts())), h));
    SetUnitLabels();
    LayoutControls();
    WriteMargins();
    m_centres->SetCheck(m_inputs.marginsToCentres ? 1 : 0);
    m_preview->m_marginsToCentres = m_inputs.marginsToCentres ? 1 : 0;
    // the preview shows the range; the guides mark its extent beside it
    m_preview->State().Layout(m_preview->GetClientSize().x, m_preview->GetClientSize().y);
    m_preview->ZoomToRect(m_model.Area().left, m_model.Area().top, m_model.Area().right,
                          m_model.Area().bottom);
    // the range in the preview's client pixels (view pixels are inside the preview's frame)
    const ImageViewState& s = m_preview->State();
    const PixelRect a = s.ImageToClientRect(m_model.Area().left, m_model.Area().top, m_model.Area().right,
                                            m_model.Area().bottom);
    // Each guide shares the preview's origin and length along its own axis, so the preview's
    // client coordinates can be used in the guide unchanged.
    const int ox = s.m_squareLeft + s.m_margin, oy = s.m_squareTop + s.m_margin;
    m_guides[0]->SetArea(wxRect(wxPoint(a.left + ox, 0), wxPoint(a.right + ox - 1, 39)));
    m_guides[1]->SetArea(wxRect(wxPoint(0, a.top + oy), wxPoint(39, a.bottom + oy - 1)));
    RebuildPreview();
    AutoFit();
    return true;
}

// Takes m_inputs as it stands and checks nothing; callers that need valid input test it first. The
// spot count is stored in 16 bits.
void NewLayout::RebuildPreview() {
    m_model.BuildPreview(m_inputs);
    m_previewCondition.spotLayout.spots = m_model.Spots();
    m_previewCondition.spotLayout.spotCount = std::int16_t(m_model.Spots().size());
    m_preview->m_blockRect = m_model.BlockRect();
    m_preview->m_rowCount = m_inputs.rows;
    m_preview->m_columnCount = m_inputs.columns;
    m_preview->Refresh(false);
}

// Leaves the sizes alone when the input is valid and the preview lies inside. Otherwise the model
// adjusts m_inputs, and only the size boxes are rewritten. PreviewInside concerns the last preview
// built, so RebuildPreview has to run before this.
void NewLayout::AutoFit() {
    if (m_model.CheckInput(m_inputs) == 0 && m_model.PreviewInside()) return;
    m_model.AutoFit(m_inputs);
    WriteSizes();
    RebuildPreview();
}

// Stores what is typed even when it is not valid, but rebuilds only if CheckInput returns 0. While
// a number is half typed, the preview keeps showing the last valid layout.
void NewLayout::OnBoxChanged() {
    if (m_writing || m_rows == nullptr) return;
    m_inputs = ReadBoxes();
    if (m_model.CheckInput(m_inputs) == 0) RebuildPreview();
}

// Tests the boxes in order and stops at the first value out of range, so one message appears at a
// time. The focus pointer is set only on failure; callers first restore their own control and then
// move the focus.
bool NewLayout::CheckRanges(const NewLayoutInputs& in, wxWindow** focus) const {
    const int w = m_model.AreaWidth(), h = m_model.AreaHeight();
    const bool fractions = in.marginMode == NewLayoutInputs::Fractions;
    struct Bound {
        ZyEditBox* box;
        double value, low, high;
    };
    const bool circle = in.shape == NewLayoutInputs::Circle;
    std::vector<Bound> bounds = {{m_rows, double(in.rows), 1, double(m_model.MaxCount())},
                                 {m_columns, double(in.columns), 1, double(m_model.MaxCount())}};
    if (circle) {
        // A circle has to fit the shorter side: an area 200 wide and 150 high allows diameters
        // from 5 to 150. A rectangle has each side checked against its own extent.
        bounds.push_back({m_size, double(in.diameter), 5, double(std::min(w, h))});
    } else {
        bounds.push_back({m_size, double(in.rectHeight), 5, double(h)});
        bounds.push_back({m_width, double(in.rectWidth), 5, double(w)});
    }
    const float margins[4] = {in.marginLeft, in.marginTop, in.marginRight, in.marginBottom};
    for (int i = 0; i < 4; ++i) {
        const double extent = i == kLeft || i == kRight ? w : h;
        bounds.push_back(
            {m_margins[i], double(margins[i]), fractions ? 2.0 : 0.0, fractions ? 100.0 : extent});
    }
    for (const Bound& b : bounds) {
        // Both limits are allowed values. With fractions, 2 and 100 pass while 1.5 is refused.
        if (b.value >= b.low && b.value <= b.high) continue;
        // The built-in wording is used when there is no text source or it lacks this string;
        // limits 5 and 150 then read "between 5 and 150".
        const std::optional<std::string> format =
            Texts() ? Texts()->String(unsigned(kEnterNumberRange)) : std::nullopt;
        char text[512];
        std::snprintf(text, sizeof text, format.value_or("Please enter a number between %g and %g.").c_str(),
                      b.low, b.high);
        m_messages.Show(kEnterNumberRange, text, MessageIcon::Warning);
        *focus = b.box;
        return false;
    }
    return true;
}

// A null focus, or a window that is not an edit box, shows the message and leaves the focus alone.
void NewLayout::Refuse(wxWindow* focus) {
    const std::string text = Texts() ? Texts()->String(unsigned(kLayoutInvalid)).value_or("") : std::string();
    m_messages.Show(kLayoutInvalid, text, MessageIcon::Error);
    if (auto* box = dynamic_cast<ZyEditBox*>(focus)) FocusRefusedInput(box);
}

// Changes the shape only if the layout is not invalid and the current boxes are within range;
// otherwise the radios go back to the previous shape.
void NewLayout::ChooseShape(int shape) {
    const int previous = m_inputs.shape;
    auto restore = [&] {
        m_circle->SetCheck(previous == NewLayoutInputs::Circle ? 1 : 0);
        m_rectangle->SetCheck(previous == NewLayoutInputs::Circle ? 0 : 1);
    };
    if (m_model.LayoutInvalid()) {
        restore();
        Refuse(nullptr);
        return;
    }
    wxWindow* focus = nullptr;
    NewLayoutInputs in = ReadBoxes();
    if (!CheckRanges(in, &focus)) {
        restore();
        // the keys typed next mend the refused box, not the radio just clicked
        FocusRefusedInput(focus);
        return;
    }
    // The old shape's sizes are stored before the shape changes, so a diameter of 20 is back in
    // the box after a visit to the rectangle. ShowShape then writes the new shape's own sizes, and
    // the second read takes them as the boxes hold them.
    m_inputs = in;
    m_inputs.shape = shape;
    ShowShape();
    m_inputs = ReadBoxes();
    RebuildPreview();
    if (!m_model.PreviewInside()) AutoFit();
}

// Refusals put the combo box back to the mode in m_inputs. The range check runs against the old
// mode, since the boxes still hold numbers in the old unit.
void NewLayout::ChooseMarginMode(int mode) {
    if (m_model.LayoutInvalid()) {
        m_mode->SetSelection(m_inputs.marginMode);
        Refuse(nullptr);
        return;
    }
    if (mode == m_inputs.marginMode) return;
    wxWindow* focus = nullptr;
    NewLayoutInputs in = ReadBoxes();
    if (!CheckRanges(in, &focus)) {
        m_mode->SetSelection(m_inputs.marginMode);
        FocusRefusedInput(focus);
        return;
    }
    // The conversion gets the new mode separately while the inputs still carry the old one, so
    // marginMode must be changed only afterwards.
    m_model.ConvertMargins(in, mode);
    in.marginMode = mode;
    m_inputs = in;
    m_mode->SetSelection(mode);
    SetUnitLabels();
    WriteMargins();
    // WriteMargins silenced the text events, so the change is reported by hand. This also reads
    // the margins back as written, so m_inputs matches the digits on screen.
    OnBoxChanged();
}

// Nothing is tested at this stage; TransferDataFromWindow, which wxWidgets calls next when a
// dialog is accepted, does all the checking.
bool NewLayout::Validate() {
    return true;
}

// Checks in three stages: the range of each box, the model's check of the combined input, and
// whether the built spots lie inside. Returning false tells wxWidgets that the values were not
// accepted.
bool NewLayout::TransferDataFromWindow() {
    wxWindow* focus = nullptr;
    NewLayoutInputs in = ReadBoxes();
    if (!CheckRanges(in, &focus)) {
        FocusRefusedInput(focus);
        return false;
    }
    const int code = m_model.CheckInput(in);
    if (code != 0) {
        // Code -6 sends the focus to the left margin and -7 to the top margin; other codes show
        // only the message.
        Refuse(code == -6 ? m_margins[kLeft] : code == -7 ? m_margins[kTop] : nullptr);
        return false;
    }
    // RebuildPreview works from m_inputs, so the new values must be stored before the last check,
    // and they stay there even if it fails.
    m_inputs = in;
    RebuildPreview();
    if (!m_model.PreviewInside()) {
        Refuse(m_size);
        return false;
    }
    // the margins as the boxes show them: whole pixels, or fractions with two decimals
    WriteMargins();
    m_inputs = ReadBoxes();
    return true;
}

// The base background goes first, as the panel is drawn over it. Subtracting the offset lets the
// same drawing serve a target whose origin lies elsewhere in the dialog: at offset (20, 30) the
// panel corner (8, 8) lands at (-12, -22).
void NewLayout::PaintBackground(wxDC& dc, const wxPoint& offset, const wxSize& size) {
    ZyDialog::PaintBackground(dc, offset, size);
    dc.SetPen(wxPen(wxColour(0x99, 0x99, 0x99)));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(wxRect(m_panel.GetPosition() - offset, m_panel.GetSize()));
}

void NewLayout::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    PaintBackground(dc, wxPoint(0, 0), GetClientSize());
}

} // namespace zy
