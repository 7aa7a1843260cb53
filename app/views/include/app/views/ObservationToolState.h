#pragma once

#include "app/views/ObservationCommand.h"

#include <functional>
#include <optional>
#include <vector>

namespace zy {

struct ViewDisplaySettings;

// The tool block of a data view's display settings as the observation tab toolbar edits it: the
// toolbar's actions, its view-mode switch and the looks and enabling of its controls. The window
// posts the operations each step returns and stores the settings when asked; it computes nothing.
class ObservationToolState {
public:
    // Control ids of the strip; actions are the toolbar's own numbering.
    enum Control : int {
        TabPseudoColor = 128,
        TabCrossSection = 121,
        TabSpot = 132,
        TabChromaticity = 117,
        ButtonPointer = 131,
        ButtonGrid = 125,
        ButtonZoomIn = 123,
        ButtonZoomOut = 416,
        ButtonZoom100 = 116,
        ButtonPan = 127,
        ListExport = 122,
        ButtonCopy = 126,
        ButtonGraphSettings = 124,
        ButtonGrey = 119,
        ListRegion = 129,
        ButtonColorShift = 118,
        ButtonContours = 120,
        ButtonEvaluation = 665,
        ButtonPointMark = 462,
        ButtonTwoPoint = 463,
        ButtonDiagramSpots = 464,
        ButtonChromaticitySelection = 465,
        SeparatorSpot = 674,
        ComboQuantity = 155,
    };
    enum Tool : int { NoTool = 0, ZoomIn = 2, ZoomOut = 3, Pan = 5, PointMark = 14, TwoPointLine = 15 };
    static constexpr int kMinZoom = 100;
    static constexpr int kMaxZoom = 3200;

    struct Inputs {
        int exportSelection = -1;             // action 6: the export list's entry index
        int regionSelection = 0;              // action 10: the region list's selection
        std::optional<int> quantitySelection; // action 19: the combo's item data, none without a selection
    };
    struct Outcome {
        int result = 0;
        std::vector<ObservationCommand> posts; // in posting order
        bool store = false;                    // the settings go back into the project
        bool openGraphSettings = false;        // action 8: run the graph settings dialog
        bool editEvaluationCondition = false;  // action 13
    };

    explicit ObservationToolState(ViewDisplaySettings* settings) : m_settings(settings) {}

    // False while the parent view cannot be found: every posting action then fails with 1.
    void SetParentPresent(bool present) { m_parentPresent = present; }
    void SetEvaluationConditionFlag(int flag) { m_evaluationConditionFlag = flag; }
    bool RegionModeChanged() const { return m_regionModeChanged; }

    Outcome DoAction(int action);
    Outcome DoAction(int action, const Inputs& inputs);
    // The graph settings dialog closed with OK: the toggles follow the record, then send runs
    // operation 5 with the reason and, when it answers 0, 16; the settings are stored only when
    // both answered 0. send returns the view's code (the view shows its own failure).
    Outcome GraphSettingsAccepted(int scaleRangeReason,
                                  const std::function<int(int operation, long value)>& send);
    // A tab or SelectViewMode. applyToColorImage clears the mask and sets the spot-mode flag for the
    // new mode and returns its code; a failure skips the looks, posts and tool rules.
    Outcome SelectViewMode(int mode, const std::function<int(int mode)>& applyToColorImage);
    // Operation 25: the image reached a zoom limit; the sender has set the tool to 0.
    void ReleaseTools();
    // The toggles follow the display settings' 16-bit mirrors (after the graph settings dialog).
    void SyncToggleLooks();
    void UpdateEnabling(bool enable) { m_enabled = enable; }

    bool IsControlEnabled(int control) const;
    bool IsControlShown(int control) const;
    bool IsLatched(int control) const;
    // The zoom the zoom buttons act on, in percent.
    int ZoomPercent() const;
    // Keys of the export list's entries for a view mode (0 whole image ... 5 spot results).
    static std::vector<int> ExportEntries(int viewMode);
    // The action a button or list sends; -1 for a tab or an unknown id.
    static int ActionOfControl(int control);
    // The view mode of a tab; -1 for any other id.
    static int ViewModeOfTab(int control);
    // Quantities the combo offers, in order (T and Δuv after JIS are not offered).
    static const std::vector<int>& OfferedQuantities();

private:
    int* ToolFlag(int tool) const;
    void SetToolLooks(int tool);
    bool ToolButtonDisabled(int tool) const;

    ViewDisplaySettings* m_settings;
    bool m_parentPresent = true;
    bool m_enabled = false; // the strip starts disabled until data is shown
    int m_evaluationConditionFlag = 1;
    bool m_regionModeChanged = false;
};

} // namespace zy
