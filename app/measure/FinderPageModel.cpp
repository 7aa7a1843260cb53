/*
 * Joins the finder page's controls to the measurement settings and keeps the finder stopped while
 * an instrument setting changes. Page events reach the instrument through m_helper or its facade,
 * with m_driver stopping and restarting the finder around them. Opening the page selects the
 * stored shutter row, then the rotation, and ends in RefreshSyncFrequency, which sends the
 * frequency, restarts the finder and resets the slider. The tab and tool logic sends nothing to
 * the instrument: it sets which close-up the driver feeds and which tool is active.
 */
#include "app/measure/FinderPageModel.h"

#include "app/core/MeasureCondition.h"
#include "app/measure/FinderDriver.h"
#include "app/measure/InstrumentFacade.h"
#include "app/measure/MeasurementParameterHelper.h"

#include <cstdio>

namespace zy {

namespace {

constexpr int kStringNotSynchronised = 17;
constexpr double kFreeRunningHertz = 60.0;

} // namespace

FinderPageModel::FinderPageModel(MeasurementParameterHelper& helper, FinderDriver& driver, Page& page)
    : m_helper(helper), m_driver(driver), m_page(page) {}

// A stored code outside 0 to 3 counts as 0, so the radio button and the instrument get the same
// valid value.
int FinderPageModel::RotationCode() const {
    const int code = m_helper.workingMeasure->rotation;
    return code >= 0 && code <= 3 ? code : 0;
}

int FinderPageModel::SelectShutterStopped() {
    m_driver.StopFinderAndPause();
    // With m_running false the driver drops frame events, even a fetch already queued, until
    // RestartFinder sets it again.
    m_driver.m_running = false;
    m_lastShutterResult = m_helper.SelectShutter(static_cast<std::int16_t>(*m_helper.shutterPosition));
    return m_lastShutterResult;
}

void FinderPageModel::OnPageShown() {
    // On failure the finder stays stopped, and neither the rotation nor the frequency is sent.
    if (SelectShutterStopped() != 1) {
        m_page.ShowError(m_lastShutterResult);
        m_page.CancelDialog();
        return;
    }
    m_page.SetSliderPosition(*m_helper.shutterPosition);
    const int code = RotationCode();
    m_page.SelectRotationRadio(code);
    m_helper.SetRotation(static_cast<std::int16_t>(code));
    // This also restarts the finder that SelectShutterStopped left stopped, so it has to come
    // last.
    RefreshSyncFrequency();
}

void FinderPageModel::OnBrightnessReleased(int p) {
    m_page.SetSliderPosition(p);
    if (p == *m_helper.shutterPosition) return;
    // The row's result is not shown: a refused row leaves the instrument's condition as it was.
    ChangeWithFinderRestart(
        m_driver, [&] { m_helper.SelectShutter(static_cast<std::int16_t>(p)); }, nullptr);
    *m_helper.shutterPosition = p;
    m_page.EnableApply();
}

void FinderPageModel::OnRotation(int code) {
    if (m_helper.workingCondition->rotation == code) return;
    ChangeWithFinderRestart(
        m_driver, [&] { m_helper.SetRotation(static_cast<std::int16_t>(code)); },
        [&] { m_page.EnableApply(); });
}

void FinderPageModel::OnSyncDialogEnded(bool ok, int syncFlag, double hertz) {
    if (!ok) return;
    MeasureCondition& measure = *m_helper.workingMeasure;
    const int oldFlag = measure.syncMode;
    const double oldHertz = measure.syncFrequency;
    measure.syncMode = static_cast<std::int16_t>(syncFlag);
    if (syncFlag == 1) measure.syncFrequency = hertz;
    // Compared before RefreshSyncFrequency, which may overwrite both fields with the
    // unsynchronised values.
    if (measure.syncMode != oldFlag || measure.syncFrequency != oldHertz) m_page.EnableApply();
    RefreshSyncFrequency();
}

void FinderPageModel::RefreshSyncFrequency() {
    MeasureCondition& measure = *m_helper.workingMeasure;
    if (measure.syncMode == 1 && IsSyncFrequency(measure.syncFrequency)) {
        char text[64];
        std::snprintf(text, sizeof text, "%.4f", measure.syncFrequency);
        m_page.SetSyncText(text);
    } else {
        // Written back to the working measure because the facade checks the frequency whatever the
        // flag is.
        measure.syncMode = 0;
        measure.syncFrequency = kFreeRunningHertz;
        m_page.SetSyncText(m_page.Text(kStringNotSynchronised));
    }
    m_driver.StopFinderAndPause();
    m_driver.m_running = false;
    m_helper.facade->SetSyncFrequency(measure.syncMode, measure.syncFrequency);
    if (!m_driver.RestartFinder()) m_page.CancelDialog();
    const int n = m_helper.RefreshShutterChoices();
    // Twelve choices give a range of 1 to 12; an empty list gives 0 to 1.
    if (n <= 1)
        m_page.SetSliderRange(n, 1);
    else
        m_page.SetSliderRange(1, n);
    m_page.SetSliderPosition(*m_helper.shutterPosition);
}

FinderPageModel::TabState FinderPageModel::OnTabChanged(int tab, int currentTool) {
    m_tab = tab == 1 ? 1 : 0;
    ++m_tabChangeCount;
    // The first change is the one the layout makes.
    if (m_tabChangeCount >= 2) m_page.EnableApply();
    SetFeeds(true);
    int tool = currentTool;
    // Tools 6 and 7 belong to tabs 0 and 1, so they are swapped with the tab; other tools are
    // kept.
    if (m_tab == 0 && tool == 7) tool = 6;
    if (m_tab == 1 && tool == 6) tool = 7;
    return {tool, m_tab == 0, m_tab == 1};
}

void FinderPageModel::SetFeeds(bool shown) {
    m_driver.m_feedCrossSection = shown && m_tab == 0;
    m_driver.m_feedFineTuning = shown && m_tab == 1;
}

// Pressing the button of the active zoom or pan tool again returns to the tab's own tool.
int FinderPageModel::ToolAfterButton(int button, int currentTool) const {
    switch (button) {
    case kTabTool:
        return TabTool();
    case kZoomIn:
        return currentTool != 0 ? 0 : TabTool();
    case kZoomOut:
        return currentTool != 1 ? 1 : TabTool();
    case kPan:
        return currentTool != 2 ? 2 : TabTool();
    case kWhole:
        return TabTool();
    default:
        return currentTool;
    }
}

FinderPageModel::ToolButtons FinderPageModel::Buttons(int tool, bool grid, float zoom) {
    ToolButtons b;
    b.tabPressed = tool == 6 || tool == 7;
    b.gridPressed = grid;
    b.zoomInPressed = tool == 0;
    b.zoomOutPressed = tool == 1;
    b.panPressed = tool == 2 && zoom > 1.0f;
    b.zoomInEnabled = zoom < 32.0f;
    b.zoomOutEnabled = b.wholeEnabled = b.panEnabled = zoom > 1.0f;
    return b;
}

// Drops a tool that the new zoom has made useless: zooming in ends at 32, while zooming out and
// panning need more than 1.
int FinderPageModel::ToolAfterZoomChange(int tool, float zoom) const {
    if ((tool == 0 && zoom >= 32.0f) || ((tool == 1 || tool == 2) && zoom <= 1.0f)) return TabTool();
    return tool;
}

} // namespace zy
