#pragma once

namespace zy {

// The message that carries an observation operation to the data view: operation in wParam,
// value in lParam.
inline constexpr int WM_OBSERVATION_COMMAND = 0x464;

// Operations of the data view's observation table; 21 and anything above 31 do nothing.
enum ObservationOperation : int {
    OBS_IMAGE_ZOOM_100 = 0,
    OBS_INVALIDATE_MARGINS = 1,
    OBS_REPAINT_IMAGE = 2,
    OBS_QUANTITY_CHANGED = 3,
    OBS_COPY_VIEW = 4,
    OBS_REGION_LIMITS_CHANGED = 5,
    OBS_REBUILD_PALETTE = 6,
    OBS_REGION_MODE_CHANGED = 7,
    OBS_REFILL_SPOT_LIST = 8,
    OBS_EXPORT_WHOLE_IMAGE = 9,
    OBS_EXPORT_RANGES = 10,
    OBS_EXPORT_VISIBLE_AREA = 11,
    OBS_EXPORT_RANGE_STATISTICS = 12,
    OBS_EXPORT_CROSS_SECTIONS = 13,
    OBS_EXPORT_SPOT_RESULTS = 14,
    OBS_LAYOUT_CROSS_SECTIONS = 15,
    OBS_CHROMATICITY_VISIBILITY = 16,
    OBS_REBUILD_CONTOURS = 17,
    OBS_SHOW_PANEL_PARTS = 18,
    OBS_ENABLE_TOOLBAR = 19,
    OBS_CHROMATICITY_ZOOM_100 = 20,
    OBS_UNUSED_21 = 21,
    OBS_SYNC_TOGGLE_BUTTONS = 22,
    OBS_REFRESH_CONTOURS = 23,
    OBS_TOOL_CHANGED = 24,
    OBS_TOOL_RELEASED = 25,
    OBS_TOGGLE_ZOOM_TARGET = 26,
    OBS_FOCUS_TOOLBAR_NEXT = 27,
    OBS_FOCUS_TOOLBAR_PREVIOUS = 28,
    OBS_FOCUS_PANEL_NEXT = 29,
    OBS_FOCUS_PANEL_PREVIOUS = 30,
    OBS_REPAINT_PANEL = 31,
};

inline constexpr int kShowWindowShow = 5; // the "show" command of operation 18

} // namespace zy
