/*
 * Decides which tool of the observation panel is active, which controls are enabled, shown or
 * latched, and what each command changes in the shared display settings. DoAction,
 * GraphSettingsAccepted and SelectViewMode write to those settings and return an Outcome with a
 * result code, messages in posting order and a flag that asks for storing. The active tool is held
 * twice, as a number and as one look flag per button, and SetToolLooks brings the flags in line
 * with the number. The settings pointer may be null, so the public commands test it before they
 * use the helpers, which do not.
 */
#include "app/views/ObservationToolState.h"

#include "app/views/ViewDisplaySettings.h"

namespace zy {

namespace {

int Toggled(int flag) {
    return flag != 0 ? 0 : 1;
}

} // namespace

// Returns a pointer into the settings, so callers can both read and write the flag. A number that
// is none of the five tools gives null, so callers that dereference the result must pass a tool.
int* ObservationToolState::ToolFlag(int tool) const {
    switch (tool) {
    case ZoomIn:
        return &m_settings->zoomInButton;
    case ZoomOut:
        return &m_settings->zoomOutButton;
    case Pan:
        return &m_settings->panButton;
    case PointMark:
        return &m_settings->addMarkButton;
    case TwoPointLine:
        return &m_settings->addLineButton;
    default:
        return nullptr;
    }
}

// Sets at most one flag; NoTool matches none of the five and clears them all.
void ObservationToolState::SetToolLooks(int tool) {
    for (int each : {ZoomIn, ZoomOut, Pan, PointMark, TwoPointLine})
        *ToolFlag(each) = each == tool ? 1 : 0;
}

int ObservationToolState::ZoomPercent() const {
    // In view mode 3 the zoom commands can act on the diagram, and the limits are then judged by
    // its zoom instead of the picture's.
    if (m_settings->viewMode == 3 && m_settings->diagramIsZoomTarget != 0) return m_settings->diagramZoom;
    return m_settings->zoom;
}

// Mark and line tools do not depend on the zoom, so they are not reported as disabled.
bool ObservationToolState::ToolButtonDisabled(int tool) const {
    switch (tool) {
    case ZoomIn:
        return !IsControlEnabled(ButtonZoomIn);
    case ZoomOut:
        return !IsControlEnabled(ButtonZoomOut);
    case Pan:
        return !IsControlEnabled(ButtonPan);
    default:
        return false;
    }
}

bool ObservationToolState::IsControlEnabled(int control) const {
    if (m_settings == nullptr) return false;
    // The zoom buttons follow the strip's enabling too, so a disabled strip offers no zoom.
    switch (control) {
    case ButtonZoomIn:
        // At the largest zoom only zooming in is off; at the smallest, zooming out, 100% and
        // panning are off together, as they share the test below.
        return m_enabled && ZoomPercent() < kMaxZoom;
    case ButtonZoomOut:
    case ButtonZoom100:
    case ButtonPan:
        return m_enabled && ZoomPercent() > kMinZoom;
    case ButtonEvaluation:
        return m_enabled && m_evaluationConditionFlag != 0;
    default:
        return m_enabled;
    }
}

bool ObservationToolState::IsControlShown(int control) const {
    // Without settings the controls are shown as for view mode 0.
    const int mode = m_settings != nullptr ? m_settings->viewMode : 0;
    switch (control) {
    case ButtonContours:
        return mode == 0;
    case ButtonPointMark:
    case ButtonTwoPoint:
        return mode == 1;
    case ButtonColorShift:
    case SeparatorSpot:
    case ButtonEvaluation:
        return mode == 2;
    case ButtonDiagramSpots:
    case ButtonChromaticitySelection:
        return mode == 3;
    default:
        return true;
    }
}

bool ObservationToolState::IsLatched(int control) const {
    if (m_settings == nullptr) return false;
    const ViewDisplaySettings& s = *m_settings;
    // Tabs are settled first; any other control gives -1 here and goes on to the switch.
    if (const int mode = ViewModeOfTab(control); mode >= 0) return s.viewMode == mode;
    switch (control) {
    case ButtonPointer:
        // The pointer has no flag of its own and is latched while no tool is active.
        return s.tool == NoTool;
    case ButtonGrid:
        return s.gridShown != 0;
    case ButtonZoomIn:
        return s.zoomInButton != 0;
    case ButtonZoomOut:
        return s.zoomOutButton != 0;
    case ButtonPan:
        return s.panButton != 0;
    case ButtonGrey:
        // latched while the picture is grey: the mirror holds the colour mode (1 colour)
        return s.colorModeMirror == 0;
    case ButtonColorShift:
        return s.colorShiftButton != 0;
    case ButtonContours:
        return s.contourButton != 0;
    case ButtonPointMark:
        return s.addMarkButton != 0;
    case ButtonTwoPoint:
        return s.addLineButton != 0;
    case ButtonDiagramSpots:
        return s.spotsOnDiagram != 0;
    case ButtonChromaticitySelection:
        return s.diagramRangeSelection != 0;
    default:
        return false;
    }
}

// The position in this list is what DoAction receives as the export selection. Position 4
// therefore means key 4 in view mode 1 and key 5 in view mode 2.
std::vector<int> ObservationToolState::ExportEntries(int viewMode) {
    std::vector<int> keys{0, 1, 2, 3};
    if (viewMode == 1) keys.push_back(4);
    if (viewMode == 2) keys.push_back(5);
    return keys;
}

// The numbers are the cases of DoAction, so both must change together. Those of the five tools are
// also used there as tool numbers and have to match the constants in ToolFlag. Action 17 has no
// control in this table, and -1 is a number DoAction ignores.
int ObservationToolState::ActionOfControl(int control) {
    switch (control) {
    case ButtonPointer:
        return 0;
    case ButtonGrid:
        return 1;
    case ButtonZoomIn:
        return 2;
    case ButtonZoomOut:
        return 3;
    case ButtonZoom100:
        return 4;
    case ButtonPan:
        return 5;
    case ListExport:
        return 6;
    case ButtonCopy:
        return 7;
    case ButtonGraphSettings:
        return 8;
    case ButtonGrey:
        return 9;
    case ListRegion:
        return 10;
    case ButtonColorShift:
        return 11;
    case ButtonContours:
        return 12;
    case ButtonEvaluation:
        return 13;
    case ButtonPointMark:
        return 14;
    case ButtonTwoPoint:
        return 15;
    case ButtonDiagramSpots:
        return 16;
    case ButtonChromaticitySelection:
        return 18;
    case ComboQuantity:
        return 19;
    default:
        return -1;
    }
}

int ObservationToolState::ViewModeOfTab(int control) {
    switch (control) {
    case TabPseudoColor:
        return 0;
    case TabCrossSection:
        return 1;
    case TabSpot:
        return 2;
    case TabChromaticity:
        return 3;
    default:
        return -1;
    }
}

// Quantities 10 and 11 are not offered. The list is built on the first call and lives on, so the
// reference stays valid.
const std::vector<int>& ObservationToolState::OfferedQuantities() {
    static const std::vector<int> quantities{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 14};
    return quantities;
}

// Only the value 1 counts as shown. The settings must be present, which GraphSettingsAccepted
// checks before it calls this.
void ObservationToolState::SyncToggleLooks() {
    m_settings->colorShiftButton = m_settings->colorShiftShown == 1 ? 1 : 0;
    m_settings->contourButton = m_settings->contoursShown == 1 ? 1 : 0;
}

void ObservationToolState::ReleaseTools() {
    if (m_settings != nullptr) SetToolLooks(NoTool);
}

ObservationToolState::Outcome ObservationToolState::DoAction(int action) {
    return DoAction(action, Inputs{});
}

ObservationToolState::Outcome ObservationToolState::DoAction(int action, const Inputs& inputs) {
    Outcome out;
    // Missing settings give 4 and a missing parent gives 1; in both cases nothing has been
    // changed.
    if (m_settings == nullptr) {
        out.result = 4;
        return out;
    }
    if (!m_parentPresent) {
        out.result = 1;
        return out;
    }
    ViewDisplaySettings& s = *m_settings;
    // Remembered so that the end of the method can tell whether the tool or the range selection
    // changed, whichever action did it.
    const int toolOnEntry = s.tool;
    const int selectionOnEntry = s.diagramRangeSelection;
    auto post = [&out](int operation, long value = 0) { out.posts.push_back({operation, value}); };
    bool setLooks = true;

    switch (action) {
    case 0:
        s.tool = NoTool;
        break;
    case 1:
        s.gridShown = Toggled(s.gridShown);
        post(OBS_REPAINT_IMAGE);
        out.store = true;
        break;
    case 2:
    case 3:
    case 5:
    case 14:
    case 15: {
        // A second press on the same tool switches it off. With zoom in active, pressing pan sets
        // its flag and makes the tool 5, and SetToolLooks below then clears the zoom flag.
        int* flag = ToolFlag(action);
        *flag = Toggled(*flag);
        s.tool = *flag != 0 ? action : NoTool;
        break;
    }
    case 4:
        s.tool = NoTool;
        // The diagram's zoom is set here, while the picture's is left to the receiver of the
        // message.
        if (s.viewMode == 3 && s.diagramIsZoomTarget != 0) {
            s.diagramZoom = 100;
            post(OBS_CHROMATICITY_ZOOM_100);
        } else {
            post(OBS_IMAGE_ZOOM_100);
        }
        break;
    case 6: {
        const std::vector<int> entries = ExportEntries(s.viewMode);
        // The selection is checked against the list for the current view mode, so a position
        // outside it posts nothing.
        if (inputs.exportSelection < 0 || inputs.exportSelection >= static_cast<int>(entries.size())) break;
        switch (entries[static_cast<std::size_t>(inputs.exportSelection)]) {
        case 0:
            post(OBS_EXPORT_WHOLE_IMAGE);
            break;
        case 1:
            post(OBS_EXPORT_RANGES);
            break;
        case 2:
            post(OBS_EXPORT_VISIBLE_AREA);
            break;
        case 3:
            post(OBS_EXPORT_RANGE_STATISTICS);
            break;
        case 4:
            post(OBS_EXPORT_CROSS_SECTIONS);
            break;
        case 5:
            post(OBS_EXPORT_SPOT_RESULTS);
            break;
        default:
            break;
        }
        break;
    }
    case 7:
        post(OBS_COPY_VIEW);
        break;
    case 8:
        out.openGraphSettings = true;
        break;
    case 9:
        s.colorModeMirror = Toggled(s.colorModeMirror);
        // The mirror drives the button's look and the other field is the stored mode; both must
        // hold the same value.
        s.colorMode = static_cast<std::int16_t>(s.colorModeMirror);
        post(OBS_REBUILD_PALETTE);
        out.store = true;
        break;
    case 10: {
        int mode = inputs.regionSelection;
        // An unknown region mode falls back to 0.
        if (mode < 0 || mode > 2) mode = 0;
        const bool changed = mode != s.regionMode;
        s.regionMode = mode;
        // Outside region mode 1 every spot is checked again, so a choice made in mode 1 does not
        // last.
        if (mode != 1)
            for (SpotEntry& spot : s.spots)
                spot.checked = 1;
        // Posted even when the same mode is chosen again, but storing is asked for only after a
        // real change.
        post(OBS_REGION_MODE_CHANGED);
        out.store = changed;
        m_regionModeChanged = changed;
        break;
    }
    case 11:
        s.colorShiftButton = Toggled(s.colorShiftButton);
        // The button flag is toggled first and the shown flag copied from it, so a difference
        // between the two ends here.
        s.colorShiftShown = static_cast<std::int16_t>(s.colorShiftButton);
        post(OBS_REBUILD_PALETTE);
        out.store = true;
        break;
    case 12:
        s.contourButton = Toggled(s.contourButton);
        s.contoursShown = static_cast<std::int16_t>(s.contourButton);
        post(OBS_REBUILD_CONTOURS);
        out.store = true;
        break;
    case 13:
        out.editEvaluationCondition = true;
        break;
    case 16:
        s.spotsOnDiagram = Toggled(s.spotsOnDiagram);
        post(OBS_CHROMATICITY_VISIBILITY);
        out.store = true;
        break;
    case 17:
        s.diagramIsZoomTarget = Toggled(s.diagramIsZoomTarget);
        // Comes before the test below, because a disabled strip would make each zoom tool look
        // unavailable.
        m_enabled = true;
        // The other target may stand at a zoom limit. If panning is active on an enlarged picture
        // and the diagram is at its smallest zoom, the tool is dropped.
        if ((s.tool == ZoomIn || s.tool == ZoomOut || s.tool == Pan) && ToolButtonDisabled(s.tool)) {
            s.tool = NoTool;
            SetToolLooks(NoTool);
        }
        break;
    case 18:
        // Posts nothing itself; the comparison at the end sees the change and sends
        // OBS_TOOL_CHANGED.
        s.diagramRangeSelection = selectionOnEntry != 0 ? 0 : 1;
        out.store = true;
        break;
    case 19:
        setLooks = false;
        // Compared before it is stored, so a change of quantity is seen.
        if (!inputs.quantitySelection || *inputs.quantitySelection == s.quantity) return out;
        s.quantity = *inputs.quantitySelection;
        post(OBS_QUANTITY_CHANGED);
        out.store = true;
        break;
    default:
        setLooks = false;
        break;
    }
    if (setLooks) {
        switch (action) {
        case 0:
        case 2:
        case 3:
        case 4:
        case 5:
        case 14:
        case 15:
            // Runs after the switch has settled the tool, so the flags of the tools not chosen are
            // cleared in one place.
            SetToolLooks(s.tool);
            break;
        default:
            break; // the toggles' looks follow their flags
        }
    }
    // Comes last, so the receiver handles the action's own messages first, and is posted once even
    // if both values changed.
    if (s.tool != toolOnEntry || s.diagramRangeSelection != selectionOnEntry) post(OBS_TOOL_CHANGED);
    return out;
}

ObservationToolState::Outcome
ObservationToolState::GraphSettingsAccepted(int scaleRangeReason,
                                            const std::function<int(int operation, long value)>& send) {
    Outcome out;
    if (m_settings == nullptr) {
        out.result = 4;
        return out;
    }
    // The messages are sent through the given function, so an empty one is treated like a missing
    // parent.
    if (!m_parentPresent || !send) {
        out.result = 1;
        return out;
    }
    SyncToggleLooks();
    // Sent, not posted: a view that failed to take the new limits must not get the rest stored.
    if (send(OBS_REGION_LIMITS_CHANGED, scaleRangeReason) != 0) return out;
    // Updated only after the new limits were taken; any nonzero mode becomes 1, the value the grey
    // button's look is tested against.
    m_settings->colorModeMirror = m_settings->colorMode != 0 ? 1 : 0;
    if (send(OBS_CHROMATICITY_VISIBILITY, 0) != 0) return out;
    // Reached only when both messages returned 0, so a failure leaves the store flag as it was.
    out.store = true;
    return out;
}

ObservationToolState::Outcome
ObservationToolState::SelectViewMode(int mode, const std::function<int(int mode)>& applyToColorImage) {
    Outcome out;
    if (m_settings == nullptr) {
        out.result = 4;
        return out;
    }
    ViewDisplaySettings& s = *m_settings;
    // Choosing the current mode again does nothing and gives the default outcome, even without a
    // parent.
    if (mode == s.viewMode) return out;
    const int toolBefore = s.tool;
    // Written before the callback and the checks below, since IsControlShown and ZoomPercent read
    // the mode from the settings.
    s.viewMode = mode;
    out.store = true;
    // A missing callback counts as success. On a failure the new mode stays set and storing is
    // still asked for, but no messages are posted.
    if (const int code = applyToColorImage ? applyToColorImage(mode) : 0; code != 0) {
        out.result = code;
        return out;
    }
    if (!m_parentPresent) {
        out.result = 1;
        return out;
    }
    out.posts.push_back({OBS_LAYOUT_CROSS_SECTIONS, 0});
    out.posts.push_back({OBS_CHROMATICITY_VISIBILITY, 0});
    out.posts.push_back({OBS_SHOW_PANEL_PARTS, kShowWindowShow});
    out.posts.push_back({OBS_REFRESH_CONTOURS, 0});
    // The strip must be enabled before ToolButtonDisabled is asked, which would otherwise reject
    // the zoom tools whatever the zoom.
    m_enabled = true;

    int kept = NoTool;
    for (int tool : {ZoomIn, ZoomOut, Pan, PointMark, TwoPointLine}) {
        const int button = tool == ZoomIn      ? ButtonZoomIn
                           : tool == ZoomOut   ? ButtonZoomOut
                           : tool == Pan       ? ButtonPan
                           : tool == PointMark ? ButtonPointMark
                                               : ButtonTwoPoint;
        // Keeps the first pressed tool whose button exists in the new mode. The mark and line
        // buttons are shown in mode 1 only, so leaving it ends those tools; their flags stay set,
        // and a return to mode 1 can pick them up again.
        if (IsControlShown(button) && *ToolFlag(tool) != 0) {
            kept = tool;
            break;
        }
    }
    s.tool = kept;
    // With range selection on, a zoom tool that is at its limit in the new mode is released
    // together with its look.
    if (s.diagramRangeSelection == 1 && (kept == ZoomIn || kept == ZoomOut || kept == Pan) &&
        ToolButtonDisabled(kept)) {
        SetToolLooks(NoTool);
        s.tool = NoTool;
    }
    // Posted after the layout messages, and only if the tool differs from the one before the
    // switch.
    if (s.tool != toolBefore) out.posts.push_back({OBS_TOOL_CHANGED, 0});
    return out;
}

} // namespace zy
