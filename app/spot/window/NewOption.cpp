/*
 * Asks for a diameter, a width and a height in whole pixels and keeps them in m_record. The
 * constructor creates the controls, applies their texts and only then lays them out, because
 * LayoutControls measures the captions. TransferDataToWindow fills the boxes from the record;
 * TransferDataFromWindow lets a copy of the record judge the typed numbers and takes the copy over
 * only if none is refused. A refusal shows a message and moves the focus to the box concerned.
 */
#include "app/spot/window/NewOption.h"

#include "app/controls/CZyBTButton.h"
#include "app/controls/CZyGroupBox.h"
#include "app/controls/RefusedInput.h"
#include "app/controls/TextSource.h"
#include "app/controls/ZyEditBox.h"
#include "app/core/UserMessages.h"
#include "extlibs/res/ResourceIds.h"
#include "extlibs/res/TextPlaceholder.h"

#include <wx/dcbuffer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cstdio>

namespace zy {

namespace {

constexpr int kEnterNumber = res::IDS_ENTER_NUMBER;
constexpr int kEnterNumberRange = res::IDS_ENTER_NUMBER_RANGE;
constexpr int kBoxWidth = 72;
constexpr int kBoxHeight = 24;
// The index order shared by the labels, boxes, units and the values of the record; the refused
// field is mapped onto it as well.
enum { kDiameter = 0, kWidth = 1, kHeight = 2 };

} // namespace

NewOption::NewOption(wxWindow* parent, const TextSource* texts, UserMessages& messages,
                     const NewShapeSizeRecord& record)
    : ZyDialog(parent, kIdDialog, TextPlaceholder<res::IDS_NEW_SHAPE_TITLE>, wxSize(300, 260), texts),
      m_record(record), m_messages(messages) {
    m_hint = new wxStaticText(this, kIdHint, TextPlaceholder<res::IDS_NEW_SHAPE_HINT>);
    m_frame = new CZyGroupBox(this, kIdSizeFrame, TextPlaceholder<res::IDS_SHAPE_SIZE>);
    m_circle = new CZyGroupBox(this, kIdCircleGroup, TextPlaceholder<res::IDS_SHAPE_CIRCLE>);
    m_rectangle = new CZyGroupBox(this, kIdRectangleGroup, TextPlaceholder<res::IDS_SHAPE_RECTANGLE>);
    // Width is labelled with text 94 and height with 95, as in every other dialog.
    const int labelIds[] = {kIdDiameterLabel, kIdWidthLabel, kIdHeightLabel};
    const char* labelTexts[] = {TextPlaceholder<res::IDS_SHAPE_DIAMETER>, TextPlaceholder<res::IDS_WIDTH>,
                                TextPlaceholder<res::IDS_HEIGHT>};
    const int boxIds[] = {kIdDiameter, kIdWidth, kIdHeight};
    const int unitIds[] = {kIdDiameterUnit, kIdWidthUnit, kIdHeightUnit};
    for (int i = 0; i < 3; ++i) {
        m_labels[i] = new wxStaticText(this, labelIds[i], labelTexts[i]);
        m_boxes[i] = new ZyEditBox(this, boxIds[i], wxDefaultPosition, wxSize(kBoxWidth, kBoxHeight));
        m_boxes[i]->SetMode(2); // digits only: no sign, no separator
        m_boxes[i]->SetDecimalAllowed(false);
        m_boxes[i]->SetSignAllowed(false);
        m_boxes[i]->BuildFilter();
        m_boxes[i]->SetRightAligned(true);
        m_units[i] = new wxStaticText(this, unitIds[i], TextPlaceholder<res::IDS_PIXEL_UNIT>);
    }
    m_ok =
        new CZyBTButton(this, kIdOk, TextPlaceholder<res::IDS_DIALOG_OK>, wxDefaultPosition, wxSize(100, 24));
    m_ok->LoadImages(0, 3271, 3272, 3273, 3274);
    m_cancel = new CZyBTButton(this, kIdCancel, TextPlaceholder<res::IDS_DIALOG_CANCEL>, wxDefaultPosition,
                               wxSize(100, 24));
    m_cancel->LoadImages(0, 3271, 3272, 3273, 3274);
    Bind(wxEVT_PAINT, &NewOption::OnPaint, this);
    ApplyTexts();
    LayoutControls();
    Centre();
}

// Gives null for an id that belongs to none of the three boxes.
ZyEditBox* NewOption::Box(int id) const {
    for (ZyEditBox* box : m_boxes)
        if (box->GetId() == id) return box;
    return nullptr;
}

// Works from the top down, each position following from the control placed above it.
// wxRect::GetBottom is the last pixel inside, hence the + 1 throughout: top 16 and height 20 give
// bottom 35, and the next free pixel is 36.
void NewOption::LayoutControls() {
    const auto best = [](wxWindow* w) { return w->GetBestSize(); };
    constexpr int inset = 8 + 8; // the white panel, then its own margin
    m_hint->SetSize(inset, inset, best(m_hint).x, -1);
    // One label width for all three rows keeps the boxes of both groups in a single column.
    int labelWidth = 0;
    for (wxWindow* label : m_labels)
        labelWidth = std::max(labelWidth, best(label).x);
    int unitWidth = 0;
    for (wxWindow* unit : m_units)
        unitWidth = std::max(unitWidth, best(unit).x);
    // Labels of 50 and units of 14 pixels give 50 + 8 + 72 + 6 + 14 = 150, so the groups need at
    // least 182 and the frame 214.
    const int rowWidth = labelWidth + 8 + kBoxWidth + 6 + unitWidth;
    int groupWidth = std::max({rowWidth + 2 * 16, best(m_circle).x + 32, best(m_rectangle).x + 32});
    const int frameWidth = std::max(groupWidth + 2 * 16, best(m_hint).x);
    // The groups fill the frame when the hint makes it wider.
    groupWidth = frameWidth - 2 * 16;

    const int frameTop = m_hint->GetRect().GetBottom() + 1 + 8;
    const int frameCaption = m_frame->GetCaptionRect().GetBottom() + 1;
    const auto placeRow = [&](int i, int x, int y) {
        // Centres the text on the box's height: a label 16 high starts 4 pixels below the box's
        // top.
        m_labels[i]->SetSize(x, y + (kBoxHeight - best(m_labels[i]).y) / 2, labelWidth, -1);
        m_boxes[i]->Move(x + labelWidth + 8, y);
        m_units[i]->SetSize(x + labelWidth + 8 + kBoxWidth + 6, y + (kBoxHeight - best(m_units[i]).y) / 2,
                            unitWidth, -1);
    };
    const int groupX = inset + 16;
    const int circleTop = frameTop + frameCaption + 4;
    const int circleRow = circleTop + m_circle->GetCaptionRect().GetBottom() + 1 + 6;
    placeRow(kDiameter, groupX + 16, circleRow);
    m_circle->SetSize(groupX, circleTop, groupWidth, circleRow + kBoxHeight + 10 - circleTop);
    // Reads the circle group's final rectangle, so that group must have its size by now.
    const int rectTop = m_circle->GetRect().GetBottom() + 1 + 8;
    const int widthRow = rectTop + m_rectangle->GetCaptionRect().GetBottom() + 1 + 6;
    placeRow(kWidth, groupX + 16, widthRow);
    placeRow(kHeight, groupX + 16, widthRow + kBoxHeight + 8);
    m_rectangle->SetSize(groupX, rectTop, groupWidth, widthRow + 2 * kBoxHeight + 8 + 10 - rectTop);
    const int frameBottom = m_rectangle->GetRect().GetBottom() + 1 + 12;
    // The frame is sized last because its height depends on where the rectangle group ends.
    m_frame->SetSize(inset, frameTop, frameWidth, frameBottom - frameTop);

    // OK and Cancel in the 40-pixel band under the white panel.
    const int width = inset + frameWidth + inset;
    const int panelBottom = frameBottom + 8;
    const int buttonsTop = panelBottom + 1 + 8;
    // Counted from the right edge: at a width of 400 Cancel starts at 290 and OK at 180.
    m_cancel->Move(width - 10 - 100, buttonsTop);
    m_ok->Move(width - 10 - 100 - 10 - 100, buttonsTop);
    SetClientSize(std::max(width, 230), panelBottom + 41);
    // Both corner points lie inside the rectangle. The client height less 41 is panelBottom again,
    // and 8 pixels stay free on the right.
    m_panel = wxRect(wxPoint(8, 8), wxPoint(GetClientSize().x - 9, GetClientSize().y - 41));
}

bool NewOption::TransferDataToWindow() {
    const float values[] = {m_record.diameter, m_record.width, m_record.height};
    for (int i = 0; i < 3; ++i)
        m_boxes[i]->SetValue(wxString::Format("%d", NewShapeSizeRecord::Shown(values[i])));
    return true;
}

bool NewOption::TransferDataFromWindow() {
    // A box whose text gives no number leaves its entry empty, so Take can tell that from a number
    // out of range.
    std::optional<double> numbers[3];
    for (int i = 0; i < 3; ++i) {
        double value = 0.0;
        if (m_boxes[i]->GetNumber(value)) numbers[i] = value;
    }
    // Take works on a copy, so a refusal leaves m_record as it was.
    NewShapeSizeRecord typed = m_record;
    const NewShapeSizeRecord::Refusal refusal = typed.Take(numbers[0], numbers[1], numbers[2]);
    if (refusal.field == NewShapeSizeRecord::Field::None) {
        m_record = typed;
        return true;
    }
    const int id = refusal.notANumber ? kEnterNumber : kEnterNumberRange;
    const std::optional<std::string> format = Texts() ? Texts()->String(unsigned(id)) : std::nullopt;
    std::string text;
    if (refusal.notANumber) {
        text = format.value_or("Please enter a number.");
    } else {
        // The library's text takes exactly two floating-point conversions (checked when it is built).
        char buffer[512];
        // A text too long for the buffer is cut at 511 bytes and still terminated.
        std::snprintf(buffer, sizeof buffer,
                      format.value_or("Please enter a number between %g and %g.").c_str(),
                      NewShapeSizeRecord::kMinSize, m_record.MaxSize());
        text = buffer;
    }
    m_messages.Show(id, text, MessageIcon::Warning);
    // Field values start at None, so 1 stands for box 0, the diameter; None has already returned
    // above.
    FocusRefusedInput(m_boxes[static_cast<int>(refusal.field) - 1]);
    return false;
}

// The offset is the dialog position that falls on the DC's origin: with an offset of (20, 30) the
// panel's corner at (8, 8) is drawn at (-12, -22).
void NewOption::PaintBackground(wxDC& dc, const wxPoint& offset, const wxSize& size) {
    ZyDialog::PaintBackground(dc, offset, size);
    dc.SetPen(wxPen(wxColour(0x99, 0x99, 0x99)));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(wxRect(m_panel.GetPosition() - offset, m_panel.GetSize()));
}

void NewOption::OnPaint(wxPaintEvent&) {
    // Buffered, so that the background and the panel on it reach the screen together.
    wxAutoBufferedPaintDC dc(this);
    PaintBackground(dc, wxPoint(0, 0), GetClientSize());
}

} // namespace zy
