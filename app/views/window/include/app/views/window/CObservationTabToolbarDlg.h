#pragma once

#include "app/controls/BackgroundProvider.h"
#include "app/controls/CZyBGImage.h"
#include "app/controls/TextSource.h"
#include "app/views/ObservationPanel.h"
#include "app/views/ObservationToolState.h"

#include <wx/panel.h>

#include <functional>
#include <map>
#include <vector>

namespace zy {

class CZyButton;
class CZyCMBox;
class CZyTab;

// The strip across the top of a data view: four view-mode tabs over the main window's band picture,
// the tool and toggle buttons, the export and region lists and the quantity box. It edits the view's display
// settings through ObservationToolState and tells the view what to redo by posting observation operations.
class CObservationTabToolbarDlg : public wxPanel, public ObservationToolbar, public BackgroundProvider {
public:
    struct Services {
        std::function<std::string(int stringId)> text;
        UiLanguage language = UiLanguage::English;
        // Queues an operation to the view; false when the view is gone.
        std::function<bool(int operation, long value)> post;
        // Runs an operation on the view at once; the view's code (it shows its own failure).
        std::function<int(int operation, long value)> send;
        // Writes the display settings back into the project; its code.
        std::function<int()> store;
        // The error box for a code other than 0 and 6.
        std::function<void(int code)> showError;
        // Clears the chromaticity mask and sets the spot-mode flag for a view mode; its code.
        std::function<int(int mode)> applyViewMode;
        std::function<void()> editEvaluationCondition;
        // Runs the graph settings dialog; its scale-range reason after OK, none otherwise.
        std::function<std::optional<int>()> runGraphSettings;
        // Hands the keyboard on past the view (the strip's first control backwards); false when
        // nothing takes it, and the strip hands it to the panel's last control.
        std::function<bool(bool previous)> leaveView;
    };

    CObservationTabToolbarDlg(wxWindow* parent, ViewDisplaySettings* settings, Services services);

    // ObservationToolbar.
    int DoAction(int action) override;
    void UpdateEnabling(bool enable) override;
    void SyncToggleLooks() override;
    void ReleaseTools() override;
    int MoveFocus(bool previous) override;
    bool RegionModeChanged() const override { return m_state.RegionModeChanged(); }

    // Gives the keyboard to the current tab (last: to the quantity box, else the tab); false when
    // neither takes it.
    bool FocusEdge(bool last);
    int SelectViewMode(int mode);
    void SetEvaluationConditionFlag(int flag);
    ObservationToolState& State() { return m_state; }
    wxWindow* Control(int id) const;
    CZyTab* Tab(int id) const { return m_tabs.count(id) != 0 ? m_tabs.at(id) : nullptr; }

    void PaintBackground(wxDC& dc, const wxPoint& offset, const wxSize& size) override;
    // The width the view shows of the strip: the quantity box narrows to end inside it (down to room
    // for a short name beside its drop button) rather than lose its drop button past the edge.
    void FitToWidth(int width);

private:
    int Run(const ObservationToolState::Outcome& outcome);
    // Before a command of the strip: tells a refusal held for a field; then the command does not run
    // and the strip shows the choices that hold. True when one was told.
    bool RefusalTold();
    void RunAction(int action, const ObservationToolState::Inputs& inputs);
    void UpdateLooks();
    void LayoutControls();
    void FillLists();
    // The quantity box and the region list set from the display settings.
    void SelectStoredChoices();
    void OnListChoice(wxCommandEvent& event);
    void OnButton(wxCommandEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnCharHook(wxKeyEvent& event);
    // The tabs' band: from the strip's top left to the right and bottom edge of the last tab.
    wxRect TabBand() const;
    // The four tabs left to right, then the quantity box.
    std::vector<wxWindow*> TabStops() const;
    std::string Text(int id) const;

    ViewDisplaySettings* m_settings;
    Services m_services;
    ObservationToolState m_state;
    std::map<int, CZyTab*> m_tabs;
    std::map<int, CZyButton*> m_buttons;
    std::map<int, wxWindow*> m_separators;
    CZyCMBox* m_quantity = nullptr;
    CZyBGImage m_background;
    wxRect m_capturedBand; // the band the tabs took their pieces from
    int m_regionSelection = 0;
    int m_textDpi = 96;               // the tool row's lengths and pictures follow it
    int m_quantityWidth = 0;          // the quantity box's own width, for its longest name
    int m_fitWidth = 0;               // the width shown of the strip; 0: any
    std::vector<int> m_exportEntries; // what the export list holds
};

} // namespace zy
