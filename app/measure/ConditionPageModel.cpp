/*
 * Holds the rules behind a page that edits lens focus, image area and the tools of a zoomable
 * finder image. The edited values live in the two working records of the helper, one for the
 * measurement and one for the instrument. LoadFromCondition fills the page state from the
 * measurement record, the change handlers update the instrument record, and TakeIntoCondition
 * writes focus and area back to the measurement record. The scale, text and tool functions work
 * only on their arguments.
 */
#include "app/measure/ConditionPageModel.h"

#include "app/core/MeasureCondition.h"
#include "app/measure/FinderDriver.h"
#include "app/measure/InstrumentSdk.h"
#include "app/measure/MeasurementParameterHelper.h"

#include <cstdio>

namespace zy {

namespace {

constexpr int kPauseMs = 200;

} // namespace

// Each entry gives a slider position from 0 to 1000, a value and the printf format for it; entries
// with -1 or 9999 have an empty format. The second number is the highest entry index, so it must
// change together with the table: 5 goes with six entries, 11 with twelve.
ConditionPageModel::FocusScale ConditionPageModel::FocusScaleFor(int lens) {
    switch (lens) {
    case 1:
        return {0,
                5,
                {{0, 0.2, "%1.2f"},
                 {200, -1, ""},
                 {400, 0.3, "%1.1f"},
                 {600, -1, ""},
                 {800, 1, "%1.0f"},
                 {1000, 9999, ""}},
                false};
    case 2:
        return {0,
                11,
                {{0, 0.9, "%1.1f"},
                 {91, -1, ""},
                 {182, 1, "%1.0f"},
                 {273, -1, ""},
                 {364, -1, ""},
                 {454, 1.5, "%1.1f"},
                 {545, -1, ""},
                 {636, -1, ""},
                 {727, 3, "%1.0f"},
                 {818, -1, ""},
                 {909, -1, ""},
                 {1000, 9999, ""}},
                false};
    case 3:
        return {0, 2, {{0, -1, ""}, {500, 0.5, "%1.1f"}, {1000, -1, ""}}, true};
    case 4:
        return {0, 2, {{0, -1, ""}, {500, 0.3, "%1.1f"}, {1000, -1, ""}}, true};
    default:
        return {0,
                8,
                {{0, 0.25, "%1.2f"},
                 {125, -1, ""},
                 {250, 0.3, "%1.1f"},
                 {375, -1, ""},
                 {500, 0.5, "%1.1f"},
                 {625, -1, ""},
                 {750, 1, "%1.0f"},
                 {875, -1, ""},
                 {1000, 9999, ""}},
                false};
    }
}

// Lenses 3 and 4 have a single labelled focus position, so any stored index becomes 0 for them.
// Other lenses pass the index through without a range check.
int ConditionPageModel::FocusIndexFor(int lens, int storedIndex) {
    return lens == 3 || lens == 4 ? 0 : storedIndex;
}

std::string ConditionPageModel::AreaText(const PixelRect& area, const std::string& widthLabel,
                                         const std::string& heightLabel) {
    char corners[64];
    std::snprintf(corners, sizeof corners, "(%d,%d)-(%d,%d)", area.left, area.top, area.right, area.bottom);
    char width[24];
    // Right and bottom belong to the area, hence the +1: left 10 and right 19 give a width of 10.
    std::snprintf(width, sizeof width, ":%d", area.right - area.left + 1);
    char height[24];
    std::snprintf(height, sizeof height, ":%d", area.bottom - area.top + 1);
    return std::string(corners) + " " + widthLabel + width + " " + heightLabel + height;
}

// Pressing the button of the active tool switches back to the area tool: zoom in gives 0 from tool
// 1, but kAreaToolMode from tool 0. An unknown button leaves the tool as it is.
int ConditionPageModel::ToolAfterButton(int button, int currentTool) {
    switch (button) {
    case kAreaTool:
    case kWhole:
        return kAreaToolMode;
    case kZoomIn:
        return currentTool != 0 ? 0 : kAreaToolMode;
    case kZoomOut:
        return currentTool != 1 ? 1 : kAreaToolMode;
    case kPan:
        return currentTool != 2 ? 2 : kAreaToolMode;
    default:
        return currentTool;
    }
}

ConditionPageModel::ToolButtons ConditionPageModel::Buttons(int tool, bool grid, float zoom,
                                                            const PixelRect& area) {
    ToolButtons b;
    b.areaPressed = tool == kAreaToolMode;
    b.gridPressed = grid;
    b.zoomInPressed = tool == 0;
    b.zoomOutPressed = tool == 1;
    b.panPressed = tool == 2 && zoom > 1.0f;
    // The limits 32 and 1 must match those in ToolAfterZoomChange, or a tool could stay active
    // with its button disabled.
    b.zoomInEnabled = zoom < 32.0f;
    b.zoomOutEnabled = b.wholeEnabled = b.panEnabled = zoom > 1.0f;
    b.resetAreaEnabled = !(area == kWholeImage);
    return b;
}

// Drops a tool that can do no more at this zoom: tool 0 at 32, tools 1 and 2 at 1.
int ConditionPageModel::ToolAfterZoomChange(int tool, float zoom) {
    if ((tool == 0 && zoom >= 32.0f) || ((tool == 1 || tool == 2) && zoom <= 1.0f)) return kAreaToolMode;
    return tool;
}

ConditionPageModel::ConditionPageModel(MeasurementParameterHelper& helper, FinderDriver& driver)
    : m_helper(helper), m_driver(driver) {}

void ConditionPageModel::LoadFromCondition() {
    const MeasureCondition& measure = *m_helper.workingMeasure;
    m_lens = measure.lens;
    m_focusIndex = FocusIndexFor(m_lens, measure.focusIndex);
    InstrumentCondition& condition = *m_helper.workingCondition;
    // The instrument record gets the adjusted index at once; the measurement record keeps its own
    // until TakeIntoCondition.
    condition.focusIndex = static_cast<std::int16_t>(m_focusIndex);
    condition.lens = static_cast<std::uint16_t>(m_lens);
}

bool ConditionPageModel::OnFocusReleased(int index) {
    if (index == m_focusIndex) return false;
    m_focusIndex = FocusIndexFor(m_lens, index);
    m_helper.workingCondition->focusIndex = static_cast<std::int16_t>(m_focusIndex);
    return true;
}

// Writes the area to both records, so they agree at once. The coordinates must fit 16 bits.
void ConditionPageModel::TakeArea(const PixelRect& area) {
    InstrumentCondition& condition = *m_helper.workingCondition;
    MeasureCondition& measure = *m_helper.workingMeasure;
    condition.areaLeft = measure.areaLeft = static_cast<std::int16_t>(area.left);
    condition.areaTop = measure.areaTop = static_cast<std::int16_t>(area.top);
    condition.areaRight = measure.areaRight = static_cast<std::int16_t>(area.right);
    condition.areaBottom = measure.areaBottom = static_cast<std::int16_t>(area.bottom);
}

void ConditionPageModel::OnShown() {
    m_driver.Sdk().StopFinder();
    // The running flag is cleared only after the stop call and this pause.
    m_driver.Sleep(kPauseMs);
    m_driver.m_running = false;
    m_helper.SetRotation(m_helper.workingMeasure->rotation);
}

// Only the measurement record is written; the instrument record already has the focus index from
// LoadFromCondition or OnFocusReleased.
void ConditionPageModel::TakeIntoCondition(const PixelRect& area) {
    MeasureCondition& measure = *m_helper.workingMeasure;
    measure.focusIndex = static_cast<std::int16_t>(m_focusIndex);
    measure.areaLeft = static_cast<std::int16_t>(area.left);
    measure.areaTop = static_cast<std::int16_t>(area.top);
    measure.areaRight = static_cast<std::int16_t>(area.right);
    measure.areaBottom = static_cast<std::int16_t>(area.bottom);
}

} // namespace zy
