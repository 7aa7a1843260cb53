/*
 * Lets the user pick one of two units with a pair of radio buttons inside a group box, kept in the
 * record as brightness: 1 for the first, 0 for the second. Each size event lays the page out anew
 * from the measured texts.
 */
#include "app/frame/window/OptionsUnitDlg.h"

#include "app/controls/CZyGroupBox.h"
#include "app/controls/CZyRDButton.h"
#include "app/controls/TextResolution.h"
#include "app/core/DpiScale.h"
#include "extlibs/res/ResourceIds.h"
#include "extlibs/res/TextPlaceholder.h"

#include <wx/dc.h>

namespace zy {

OptionsUnitDlg::OptionsUnitDlg(wxWindow* parent) : wxPanel(parent, 448) {
    SetBackgroundColour(*wxWHITE);
    // The group box's template id (61338) lies outside the toolkit's window ids; nothing looks it up.
    m_group = new CZyGroupBox(this, wxID_ANY, TextPlaceholder<res::IDS_LUMINANCE_UNIT>);
    m_first = new CZyRDButton(this, kIdFirstUnit, TextPlaceholder<res::IDS_UNIT_LUX>);
    m_second = new CZyRDButton(this, kIdSecondUnit, TextPlaceholder<res::IDS_UNIT_FOOTCANDLE>);
    m_first->LoadImages();
    m_second->LoadImages();
    RadioRingNode* ring[] = {m_first, m_second};
    // The count has to match the number of entries in the array.
    RadioRingNode::LinkCycle(ring, 2);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        LayoutControls();
    });
}

void OptionsUnitDlg::LayoutControls() {
    if (m_second == nullptr) return;
    const int dpi = TextDpi(this);
    const auto scaled = [dpi](int pixels) { return ScaleByDpi(pixels, dpi); };
    const wxRect area = wxRect(GetClientSize()).Deflate(scaled(8));
    // The group box gets its width first and its final height last, once the radio buttons below
    // its caption have been placed.
    m_group->SetSize(area.x, area.y, area.width, std::max(m_group->GetSize().y, 1));
    const wxRect caption = m_group->GetCaptionRect();
    for (CZyRDButton* radio : {m_first, m_second})
        radio->SetSize(radio->GetBestSize());
    const int radioHeight = m_first->GetSize().y;
    // The caption's rectangle is relative to the group box, so area.y is added. With area.y 8, a
    // caption bottom of 15 and radio buttons 20 high, they start at 32 and 60, and the group box
    // becomes 60 + 20 + 8 - 8 = 80 high.
    const int firstTop = area.y + caption.GetBottom() + 1 + scaled(8);
    const int secondTop = firstTop + radioHeight + scaled(8);
    m_first->Move(area.x + scaled(16), firstTop);
    m_second->Move(area.x + scaled(16), secondTop);
    m_group->SetSize(area.width, secondTop + radioHeight + scaled(8) - area.y);
}

// Any value other than 0 selects the first unit; ReadRecord then writes it back as 1.
void OptionsUnitDlg::ShowRecord(const OptionsRecord& record) {
    (record.brightness != 0 ? m_first : m_second)->SetCheck(1);
}

bool OptionsUnitDlg::FirstUnitChecked() const {
    return m_first->GetCheck() == 1;
}

void OptionsUnitDlg::ReadRecord(OptionsRecord& record) const {
    record.brightness = FirstUnitChecked() ? 1 : 0;
}

void OptionsUnitDlg::PaintBackground(wxDC& dc, const wxPoint&, const wxSize& size) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(GetBackgroundColour()));
    dc.DrawRectangle(wxPoint(0, 0), size);
}

} // namespace zy
