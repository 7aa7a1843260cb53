#pragma once

#include <string>

namespace zy {

class FinderDriver;
struct MeasurementParameterHelper;

// The finder page's rules without its window: the shutter position (brightness), rotation and
// synchronisation choices, each sent while the finder runs by the restart rule, the page's opening
// sequence, the toolbar's tools and the two tabs. The window reaches it through Page.
class FinderPageModel {
public:
    class Page {
    public:
        virtual ~Page() = default;
        virtual void SetSliderRange(int minimum, int maximum) = 0;
        virtual void SetSliderPosition(int position) = 0;
        virtual void SelectRotationRadio(int code) = 0;
        virtual void SetSyncText(const std::string& text) = 0;
        virtual void EnableApply() = 0;
        virtual void CancelDialog() = 0;
        virtual void ShowError(int code) = 0;
        virtual std::string Text(int id) = 0;
    };

    // Toolbar buttons.
    enum Button { kTabTool = 917, kGrid = 407, kZoomIn = 408, kZoomOut = 920, kWhole = 409, kPan = 410 };

    FinderPageModel(MeasurementParameterHelper& helper, FinderDriver& driver, Page& page);

    // The page's first selection of the shutter (finder stopped, not restarted): its result.
    int SelectShutterStopped();
    // The measurement dialog brought the page to the front.
    void OnPageShown();
    // The slider was released at position p.
    void OnBrightnessReleased(int p);
    void OnRotation(int code);
    // The synchronisation dialog ended: ok, and its choice.
    void OnSyncDialogEnded(bool ok, int syncFlag, double hertz);
    void RefreshSyncFrequency();
    // The working condition's rotation as a radio code: 0..3, anything else 0.
    int RotationCode() const;

    // The tab tool: 6 on the cross-section tab, 7 on the fine-tuning tab.
    int TabTool() const { return m_tab == 0 ? 6 : 7; }
    int Tab() const { return m_tab; }
    struct TabState {
        int tool;
        bool showLine;
        bool fineTuningOverlay;
    };
    // A new tab opened; the view's tool and flags after it (the driver's feeds are set here).
    TabState OnTabChanged(int tab, int currentTool);
    // The feeds for the open tab while the page shows, none while it is hidden.
    void SetFeeds(bool shown);

    // The tool after a toolbar button (kWhole: after the zoom reset).
    int ToolAfterButton(int button, int currentTool) const;
    struct ToolButtons {
        bool tabPressed = false, gridPressed = false, zoomInPressed = false, zoomOutPressed = false,
             panPressed = false;
        bool zoomInEnabled = false, zoomOutEnabled = false, wholeEnabled = false, panEnabled = false;
    };
    static ToolButtons Buttons(int tool, bool grid, float zoom);
    // The tool after a zoom or pan change: a zoom tool that cannot act any more gives the tab tool.
    int ToolAfterZoomChange(int tool, float zoom) const;

    int m_lastShutterResult = 1;
    int m_tabChangeCount = 0;

private:
    MeasurementParameterHelper& m_helper;
    FinderDriver& m_driver;
    Page& m_page;
    int m_tab = 0;
};

} // namespace zy
