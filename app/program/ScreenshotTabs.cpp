/*
 * Steps a window through its view-mode tabs and hands each one to a photographing callback, using
 * a one-shot timer so that the event loop can lay out and draw in between. Start resets the
 * position and runs the first Step; a Step that has clicked something arms the timer, whose event
 * runs the next. m_clicked is the index of the tab now on show and m_next the one to try next,
 * both into TabIds. The run ends with the done callback when no enabled tab is left or no strip is
 * on screen.
 */
#include "app/program/ScreenshotTabs.h"

#include "app/controls/CZyTab.h"
#include "app/views/window/CObservationTabToolbarDlg.h"
#include "app/views/window/PseudoColorView.h"

#include <wx/window.h>

namespace zy {

namespace {

// Depth-first, first match wins. A hidden strip is passed over though its children are still
// searched, and IsShownOnScreen also needs the ancestors to be shown, so a strip on a hidden page
// does not match.
CObservationTabToolbarDlg* FindShownStrip(wxWindow* window) {
    if (auto* strip = dynamic_cast<CObservationTabToolbarDlg*>(window);
        strip != nullptr && strip->IsShownOnScreen())
        return strip;
    for (wxWindow* child : window->GetChildren())
        if (CObservationTabToolbarDlg* strip = FindShownStrip(child)) return strip;
    return nullptr;
}

PseudoColorView* FindShownPicture(wxWindow* window) {
    if (auto* picture = dynamic_cast<PseudoColorView*>(window);
        picture != nullptr && picture->IsShownOnScreen())
        return picture;
    for (wxWindow* child : window->GetChildren())
        if (PseudoColorView* picture = FindShownPicture(child)) return picture;
    return nullptr;
}

// A click as the mouse gives it: the sections run through the clicked point.
void ClickPicture(PseudoColorView* picture, double xShare, double yShare) {
    const wxSize size = picture->GetClientSize();
    // The shares are fractions of the client area: 0.5 and 0.8 of a 400 by 300 picture give the
    // point (200, 240).
    const wxPoint at(static_cast<int>(size.x * xShare), static_cast<int>(size.y * yShare));
    for (const wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
        wxMouseEvent mouse(type);
        mouse.SetPosition(at);
        mouse.SetEventObject(picture);
        if (type == wxEVT_LEFT_DOWN) mouse.SetLeftDown(true);
        picture->ProcessWindowEvent(mouse);
    }
}

} // namespace

ScreenshotTabs::ScreenshotTabs(wxWindow* frame, Photographer photographer, int settleMilliseconds)
    : m_frame(frame), m_photographer(std::move(photographer)), m_settleMilliseconds(settleMilliseconds) {
    m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Step(); });
}

ScreenshotTabs::~ScreenshotTabs() {
    m_timer.Stop();
}

const std::vector<int>& ScreenshotTabs::TabIds() {
    static const std::vector<int> ids{ObservationToolState::TabPseudoColor, ObservationToolState::TabSpot,
                                      ObservationToolState::TabCrossSection,
                                      ObservationToolState::TabChromaticity};
    return ids;
}

// The order is the tab's place in TabIds counted from 1, so (2, TabSpot) gives
// "main-tab2-spot.png" and a skipped tab leaves a gap in the numbers.
std::string ScreenshotTabs::PictureName(int order, int tabId) {
    const char* mode = tabId == ObservationToolState::TabPseudoColor    ? "pseudocolor"
                       : tabId == ObservationToolState::TabSpot         ? "spot"
                       : tabId == ObservationToolState::TabCrossSection ? "crosssection"
                       : tabId == ObservationToolState::TabChromaticity ? "chromaticity"
                                                                        : "tab";
    return "main-tab" + std::to_string(order) + "-" + mode + ".png";
}

CObservationTabToolbarDlg* ScreenshotTabs::ShownStrip(wxWindow* frame) {
    return frame != nullptr ? FindShownStrip(frame) : nullptr;
}

// The first Step runs inside this call, so with no strip or no enabled tab, done is called before
// Start returns.
void ScreenshotTabs::Start(std::function<void()> done) {
    m_done = std::move(done);
    m_next = 0;
    // No tab clicked yet, which keeps the first Step from taking a picture.
    m_clicked = -1;
    m_pointGiven = false;
    Step();
}

// Each step photographs the tab clicked in the step before, then clicks the next enabled one.
void ScreenshotTabs::Step() {
    CObservationTabToolbarDlg* strip = ShownStrip(m_frame);
    // The cross sections need a point: once the mode is laid out, a click below the picture's middle,
    // through the patches of a display under test.
    if (strip != nullptr && m_clicked >= 0 &&
        TabIds()[std::size_t(m_clicked)] == ObservationToolState::TabCrossSection && !m_pointGiven) {
        // Set before the search, so a missing picture view falls through to the photograph instead
        // of being tried again. After a click the Step returns, and the one after the next wait
        // takes the picture.
        m_pointGiven = true;
        if (PseudoColorView* picture = FindShownPicture(m_frame)) {
            ClickPicture(picture, 0.5, 0.8);
            m_timer.StartOnce(m_settleMilliseconds);
            return;
        }
    }
    if (strip != nullptr && m_clicked >= 0) {
        const std::string name = PictureName(m_clicked + 1, TabIds()[std::size_t(m_clicked)]);
        m_photographer(m_frame, name);
        m_pictures.push_back(name);
    }
    CZyTab* tab = nullptr;
    // Passes over ids the strip has no tab for and disabled tabs. m_next moves only past rejected
    // ones, so it still names the tab found when the loop ends.
    while (strip != nullptr && tab == nullptr && m_next < TabIds().size()) {
        tab = strip->Tab(TabIds()[m_next]);
        if (tab != nullptr && !tab->IsEnabled()) tab = nullptr;
        if (tab == nullptr) ++m_next;
    }
    if (tab == nullptr) {
        if (m_done) m_done();
        return;
    }
    // What the tab sends on a click.
    wxCommandEvent click(wxEVT_BUTTON, tab->GetId());
    click.SetEventObject(tab);
    tab->ProcessWindowEvent(click);
    // With m_next at 1, m_clicked becomes 1 and m_next 2: the next Step photographs this tab
    // before looking further.
    m_clicked = static_cast<int>(m_next++);
    m_timer.StartOnce(m_settleMilliseconds);
}

} // namespace zy
