/*
 * Shows measurement parameters as a column of labels and read-only boxes inside a group frame.
 * LoadFromCondition copies the texts out of the measure condition into m_copied; RefreshTexts
 * turns that copy into row texts, writes it back to the instrument and fills the boxes. The
 * measure condition, facade, instrument and text source may each be null, and the step that needs
 * them is then left out. The constructor creates the children without positions, and LayoutRows
 * places them and sets the panel's height.
 */
#include "app/measure/window/Measureparam_Simple_Panel.h"

#include "app/controls/CZyGroupBox.h"
#include "app/controls/ZyEditBox.h"
#include "app/measure/InstrumentFacade.h"
#include "extlibs/res/ResourceIds.h"

#include <wx/dcbuffer.h>
#include <wx/stattext.h>

#include <algorithm>

namespace zy {

Measureparam_Simple_Panel::Measureparam_Simple_Panel(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                                     int width, Context context)
    : m_context(std::move(context)) {
    // wxAutoBufferedPaintDC requires this style. The background is then not erased beforehand, so
    // the paint handler has to clear the whole client area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, pos, wxSize(width, 100), wxBORDER_NONE);
    SetFont(parent->GetFont());
    m_group = new CZyGroupBox(this, kGroupId, wxString::FromUTF8(Text(res::IDS_PROP_GROUP_CONDITION)),
                              wxPoint(0, 0), GetClientSize());
    m_group->SetFilled(true);
    for (int row = 0; row < RowCount; ++row) {
        m_labels[row] = new wxStaticText(this, kLabelIds[row], wxString::FromUTF8(Text(kLabelStrings[row])));
        auto* value = new ZyEditBox(this, kValueIds[row]);
        value->SetMode(-1);
        value->BuildFilter();
        value->SetReadOnly(true);
        m_values[row] = value;
    }
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(this);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
    });
    LayoutRows();
}

// Gives an empty string when there is no text source or it has no text for the id, so callers need
// no check.
std::string Measureparam_Simple_Panel::Text(int stringId) const {
    if (m_context.texts)
        if (auto text = m_context.texts->String(static_cast<unsigned>(stringId))) return *text;
    return std::string();
}

// The offset can be ignored because the background is one plain white; the white pen keeps the
// rectangle's outline from showing.
void Measureparam_Simple_Panel::PaintBackground(wxDC& dc, const wxPoint&, const wxSize& size) {
    dc.SetPen(*wxWHITE_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(wxRect(size));
}

// Without a measure condition the last copy stays. On a page other than 2 only m_copied changes;
// the boxes and the instrument follow at the next RefreshTexts.
void Measureparam_Simple_Panel::LoadFromCondition() {
    if (m_context.measure == nullptr) return;
    m_copied = SimpleParameterTexts::FromCondition(*m_context.measure);
    if (m_context.currentPage && m_context.currentPage() == 2) RefreshTexts();
}

void Measureparam_Simple_Panel::RefreshTexts() {
    std::vector<ParameterChoice> shutters;
    if (m_context.facade)
        m_context.facade->ParameterLists().GetList(SimpleParameterTexts::ShutterList(m_copied.syncFlag),
                                                   shutters);
    const int kind = m_context.calibrationKind ? m_context.calibrationKind() : 0;
    const SimpleParameterTexts::Rows rows = SimpleParameterTexts::Make(
        m_copied, kind, [this](int id) { return Text(id); }, m_context.focusText, shutters);
    if (m_context.instrument) SimpleParameterTexts::WriteBack(m_copied, *m_context.instrument);
    // Entry n goes to box n, so the order here must match the rows of kLabelIds, kLabelStrings and
    // kValueIds.
    const std::string* texts[RowCount] = {&rows.lens,         &rows.focus,   &rows.sync,
                                          &rows.exposureMode, &rows.shutter, &rows.userCalibration,
                                          &rows.accumulation};
    for (int row = 0; row < RowCount; ++row)
        m_values[row]->SetValue(wxString::FromUTF8(*texts[row]));
    m_values[UserCalibration]->SetToolTipText(wxString::FromUTF8(rows.userCalibrationTip));
}

void Measureparam_Simple_Panel::LayoutRows() {
    m_group->SetSize(wxRect(wxPoint(0, 0), GetClientSize()));
    const wxRect inner = m_group->InnerRect();
    const int left = inner.GetLeft(), top = inner.GetTop(), right = inner.GetRight() + 1;
    // The 24 are three gaps of 8: before the label, between label and box, and after the box. An
    // inner width of 234 gives labels of 94 (94.5 cut) and boxes of 116.
    const int labelWidth = static_cast<int>(static_cast<float>(right - left - 24) * 0.45f);
    int y = top + 8;
    for (int row = 0; row < RowCount; ++row) {
        const int valueHeight = m_values[row]->GetSize().y;
        const int labelHeight = m_labels[row]->GetBestSize().y;
        const int valueLeft = left + 8 + labelWidth + 8;
        m_values[row]->SetSize(valueLeft, y, right - 8 - valueLeft, valueHeight);
        m_labels[row]->SetSize(left + 8, y + (valueHeight - labelHeight) / 2, labelWidth, labelHeight);
        y += std::max(valueHeight, labelHeight) + 8;
    }
    const int captionBottom = m_group->GetCaptionRect().GetBottom() + 1;
    const int height = captionBottom + (y - top) + 2;
    m_group->SetSize(right - left + 3, height);
    SetClientSize(GetClientSize().x, height);
    // The group covers the area of the rows, so it goes below its sibling controls.
    m_group->Lower();
}

} // namespace zy
