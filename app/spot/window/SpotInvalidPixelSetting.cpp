/*
 * Shows and edits the page of a SpotInvalidPixelModel: a switch, three plane buttons in a group
 * box and a threshold box. The constructor fills the controls from the model, then binds the
 * switch and the size event. A click on the switch goes to the model with the number in the box,
 * and the model's answer decides whether the box is refilled or a message appears. The selected
 * plane reaches the model in Commit, which tells the caller whether the page was accepted.
 */
#include "app/spot/window/SpotInvalidPixelSetting.h"

#include "app/controls/CZyCKBox.h"
#include "app/controls/CZyGroupBox.h"
#include "app/controls/CZyRDButton.h"
#include "app/controls/RefusedInput.h"
#include "app/controls/TextSource.h"
#include "app/controls/UserDecimal.h"
#include "app/controls/ZyDialog.h"
#include "app/controls/ZyEditBox.h"
#include "app/core/UserMessages.h"
#include "extlibs/res/ResourceIds.h"
#include "extlibs/res/TextPlaceholder.h"

#include <wx/dc.h>
#include <wx/stattext.h>

#include <cstdio>

namespace zy {

namespace {
constexpr int kMargin = 8;
constexpr int kEnterNumber = res::IDS_ENTER_NUMBER;
constexpr int kEnterNumberRange = res::IDS_ENTER_NUMBER_RANGE;
} // namespace

SpotInvalidPixelSetting::SpotInvalidPixelSetting(wxWindow* parent, SpotInvalidPixelModel& model,
                                                 const TextSource* texts, UserMessages& messages)
    : wxPanel(parent, 808), m_model(model), m_texts(texts), m_messages(messages) {
    SetBackgroundColour(*wxWHITE);
    const auto text = [texts](const char* placeholder) {
        return wxString::FromUTF8(ZyDialog::ExpandPlaceholders(placeholder, texts));
    };
    m_switch = new CZyCKBox(this, kIdSwitch, text(TextPlaceholder<res::IDS_SPOT_EXCLUDE_INVALID>));
    m_switch->LoadImages();
    m_group = new CZyGroupBox(this, kIdGroup, text(TextPlaceholder<res::IDS_SPOT_INVALID_PLANE>));
    m_planeLabel = new wxStaticText(this, kIdPlaneLabel, wxString());
    const char* planeTexts[] = {TextPlaceholder<res::IDS_SPOT_PLANE_Y>, TextPlaceholder<res::IDS_QUANTITY_X>,
                                TextPlaceholder<res::IDS_QUANTITY_Z>};
    for (int i = 0; i < 3; ++i) {
        m_planes[i] = new CZyRDButton(this, kIdPlaneY + i, text(planeTexts[i]));
        m_planes[i]->LoadImages();
    }
    RadioRingNode* ring[] = {m_planes[0], m_planes[1], m_planes[2]};
    RadioRingNode::LinkCycle(ring, 3);
    m_thresholdLabel =
        new wxStaticText(this, kIdThresholdLabel, text(TextPlaceholder<res::IDS_SPOT_THRESHOLD>));
    m_threshold = new ZyEditBox(this, kIdThreshold, wxDefaultPosition, wxSize(100, 24));
    m_threshold->SetMode(3);
    m_threshold->SetDecimalAllowed(true);
    m_threshold->SetSignAllowed(false);
    m_threshold->SetDecimals(SpotInvalidPixelModel::kDecimals);
    m_threshold->SetSeparator(UserDecimal::Separator());
    m_threshold->BuildFilter();
    m_threshold->SetRightAligned(true);

    m_switch->SetCheck(m_model.PageOn());
    const int plane = m_model.PagePlane();
    // A plane outside 0 to 2 would index past m_planes; it leaves the three buttons unchecked
    // here, and SelectedPlane then answers -1.
    if (plane >= 0 && plane <= 2) m_planes[plane]->SetCheck(1);
    m_threshold->SetNumber(m_model.StoredThreshold(), SpotInvalidPixelModel::kDecimals);
    Bind(wxEVT_CHECKBOX, &SpotInvalidPixelSetting::OnSwitch, this, kIdSwitch);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        LayoutControls();
    });
    LayoutControls();
    ShowEnableState();
}

void SpotInvalidPixelSetting::LayoutControls() {
    // The threshold box is the last control the constructor makes, so once it exists the others
    // can be placed too.
    if (m_threshold == nullptr) return;
    const wxSize client = GetClientSize();
    m_switch->SetSize(m_switch->GetBestSize());
    m_switch->Move(kMargin, kMargin);
    // GetBottom is the last pixel inside the rectangle, so 1 is added to reach the first free row.
    const int groupTop = m_switch->GetRect().GetBottom() + 1 + kMargin;
    m_group->SetSize(kMargin, groupTop, std::max(1, client.x - 2 * kMargin),
                     std::max(1, client.y - kMargin - groupTop));
    const wxRect caption = m_group->GetCaptionRect();
    const int inner = kMargin + 16;
    // The caption's rectangle is taken relative to the group box, hence groupTop is added before
    // stepping below it.
    int y = groupTop + caption.GetBottom() + 1 + kMargin;
    m_planeLabel->SetSize(inner, y, 0, 0);
    int x = inner;
    for (CZyRDButton* radio : m_planes) {
        radio->SetSize(radio->GetBestSize());
        radio->Move(x, y);
        x += radio->GetSize().x + kMargin;
    }
    y += m_planes[0]->GetSize().y + kMargin + 4;
    const wxSize label = m_thresholdLabel->GetBestSize();
    m_threshold->Move(inner + label.x + kMargin, y);
    // Centres the label on the box's height: a 24-pixel box and a 16-pixel label put the label 4
    // pixels lower than the box.
    m_thresholdLabel->SetSize(inner, y + (m_threshold->GetSize().y - label.y) / 2, label.x, label.y);
}

// The switch itself stays enabled, since it is the control that changes what ControlsEnabled
// answers.
void SpotInvalidPixelSetting::ShowEnableState() {
    const bool on = m_model.ControlsEnabled();
    for (CZyRDButton* radio : m_planes)
        radio->Enable(on);
    m_threshold->Enable(on);
}

// An empty result means the box's text gave no number, which the model receives as such instead of
// a misleading 0.
std::optional<double> SpotInvalidPixelSetting::BoxNumber() const {
    double value = 0.0;
    if (!m_threshold->GetNumber(value)) return std::nullopt;
    return value;
}

// The index follows the order of planeTexts, the same one that PagePlane uses when the page is
// filled; -1 means no button is checked.
int SpotInvalidPixelSetting::SelectedPlane() const {
    for (int i = 0; i < 3; ++i)
        if (m_planes[i]->GetCheck() == 1) return i;
    return -1;
}

// Picks one of two texts, and the range text alone is filled with the two limits. A missing text
// becomes an empty message, which is shown without formatting. The focus goes to the threshold box
// after the message.
void SpotInvalidPixelSetting::ShowRangeMessage(bool notANumber) {
    const int id = notANumber ? kEnterNumber : kEnterNumberRange;
    std::string message = m_messages.Text(id).value_or(std::string());
    if (!notANumber && !message.empty()) {
        // the library's text takes exactly two floating-point conversions (checked when it is read)
        char buffer[512];
        // snprintf cuts the result to 511 characters and a terminating zero, so a long text cannot
        // overrun the buffer.
        std::snprintf(buffer, sizeof buffer, message.c_str(), SpotInvalidPixelModel::kMinThreshold,
                      SpotInvalidPixelModel::kMaxThreshold);
        message = buffer;
    }
    m_messages.Show(id, message, MessageIcon::Warning);
    FocusRefusedInput(m_threshold);
}

void SpotInvalidPixelSetting::OnSwitch(wxCommandEvent&) {
    const SpotInvalidPixelModel::Click click = m_model.CheckClicked(m_switch->IsChecked(), BoxNumber());
    if (click == SpotInvalidPixelModel::Click::RestoreBox)
        m_threshold->SetNumber(m_model.StoredThreshold(), SpotInvalidPixelModel::kDecimals);
    else if (click == SpotInvalidPixelModel::Click::NotANumber)
        ShowRangeMessage(true);
    // Must follow CheckClicked, because the enabled state is read back from the model and not from
    // the switch.
    ShowEnableState();
}

// Returns true for Ok alone. NotANumber and OutOfRange also show their message; another refusal
// returns false without one.
bool SpotInvalidPixelSetting::Commit() {
    using C = SpotInvalidPixelModel::Commit;
    const C result = m_model.CommitPage(m_switch->IsChecked(), BoxNumber(), SelectedPlane());
    if (result == C::NotANumber || result == C::OutOfRange) ShowRangeMessage(result == C::NotANumber);
    return result == C::Ok;
}

void SpotInvalidPixelSetting::PaintBackground(wxDC& dc, const wxPoint&, const wxSize& size) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(wxPoint(0, 0), size);
}

} // namespace zy
