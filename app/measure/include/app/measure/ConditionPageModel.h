#pragma once

#include "extlibs/res/ResourceIds.h"
#include "shared/PixelRect.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zy {

class FinderDriver;
struct MeasurementParameterHelper;

// The condition page's rules without its window: the lens's focus scale and index, the measuring
// area and its text, the toolbar's tools, and what showing and validating the page do to the
// working records. Nothing here is sent to the instrument except the rotation on show.
class ConditionPageModel {
public:
    // Toolbar buttons.
    enum Button {
        kAreaTool = 919,
        kGrid = 418,
        kZoomIn = 417,
        kZoomOut = 922,
        kWhole = 410,
        kPan = 411,
        kResetArea = 416
    };
    static constexpr int kAreaToolMode = 4;
    static constexpr int kWidthText = res::IDS_AREA_WIDTH;
    static constexpr int kHeightText = res::IDS_AREA_HEIGHT;
    static constexpr PixelRect kWholeImage{0, 0, 979, 979};

    // One tick of the focus scale: place in thousandths of the track, value (-1 unlabelled, 9999
    // the end label) and its printf format.
    struct Tick {
        int position;
        double value;
        const char* format;
    };
    struct FocusScale {
        int minimum = 0;
        int maximum = 0;
        std::vector<Tick> ticks;
        // Fixed focus: the slider stands at its middle position, disabled.
        bool fixed = false;
    };
    // The scale of a lens type 0..4 (anything else: lens 0's).
    static FocusScale FocusScaleFor(int lens);
    // The focus-distance index the page uses: 0 for the fixed-focus lenses 3 and 4.
    static int FocusIndexFor(int lens, int storedIndex);

    // "(l,t)-(r,b) <width>:w <height>:h" with the two label texts.
    static std::string AreaText(const PixelRect& area, const std::string& widthLabel,
                                const std::string& heightLabel);

    // The tool after a toolbar button (kWhole: after the zoom reset).
    static int ToolAfterButton(int button, int currentTool);
    struct ToolButtons {
        bool areaPressed = false, gridPressed = false, zoomInPressed = false, zoomOutPressed = false,
             panPressed = false;
        bool zoomInEnabled = false, zoomOutEnabled = false, wholeEnabled = false, panEnabled = false,
             resetAreaEnabled = false;
    };
    static ToolButtons Buttons(int tool, bool grid, float zoom, const PixelRect& area);
    // A zoom tool that cannot act any more gives the area tool.
    static int ToolAfterZoomChange(int tool, float zoom);

    // Nothing is owned; the helper points into the measurement dialog's working records.
    ConditionPageModel(MeasurementParameterHelper& helper, FinderDriver& driver);

    // Lens and focus index from the working records into the page and the working instrument
    // condition. The lens and index the page now holds.
    void LoadFromCondition();
    int Lens() const { return m_lens; }
    int FocusIndex() const { return m_focusIndex; }
    bool Loaded() const { return m_loaded; }
    void SetLoaded() { m_loaded = true; }

    // The focus slider was released on index; true when it changed (the page enables Apply). Nothing
    // is sent: the focus reaches the instrument with the whole condition at the measurement.
    bool OnFocusReleased(int index);

    // The area into both working records (user orientation; sending turns it).
    void TakeArea(const PixelRect& area);
    // True when the area was not the whole image (the page enables Apply).
    static bool ResetAreaChangesSomething(const PixelRect& area) { return !(area == kWholeImage); }

    // The page came into view: the finder stopped (200 ms), the working rotation sent when it
    // differs from the last one sent. The page then shows its finder driver, which starts it.
    void OnShown();
    // The page's values into the working condition: focus index and area.
    void TakeIntoCondition(const PixelRect& area);

private:
    MeasurementParameterHelper& m_helper;
    FinderDriver& m_driver;
    int m_lens = 0;
    int m_focusIndex = 0;
    bool m_loaded = false;
};

} // namespace zy
