#pragma once

#include "app/core/DataSettingsRecord.h"
#include "app/core/DisplayMarks.h"
#include "app/core/FileRefusal.h"
#include "app/core/MeasureCondition.h"
#include "app/measure/MeasurementParameterHelper.h"
#include "shared/InstrumentCondition.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <system_error>

namespace zy {

class InstrumentFacade;
class MeasurePage;
struct ProjectSettings;

// The part of the image the finder and condition pages show, shared by both.
struct ZoomPlacement {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
    int side = 0; // the view's side these pixels were taken at
};

// The dialog's window size after its fitting layout, then the desktop's work area.
struct WindowExtent {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t workLeft = 0;
    std::int32_t workTop = 0;
    std::int32_t workRight = 0;
    std::int32_t workBottom = 0;
};

struct ScreenRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

// The measurement dialog without its window: working copies of the project's measurement records,
// the page protocol, and what Start, Apply, Open and Save do. The project changes only at Apply and
// Start; Cancel leaves it as the last Apply did.
class MeasurementDialogModel {
public:
    enum Page { Finder = 0, Condition = 1, Perform = 2, PageCount = 3 };
    static constexpr int kMinimumHeight = 738;

    // getCondition: the library's current condition (1 when read); kept: the instrument object's
    // kept condition, refreshed when the library answers.
    MeasurementDialogModel(ProjectSettings& settings, int mode,
                           std::function<int(InstrumentCondition*)> getCondition, InstrumentCondition* kept);
    // The helper points into this object.
    MeasurementDialogModel(const MeasurementDialogModel&) = delete;
    MeasurementDialogModel& operator=(const MeasurementDialogModel&) = delete;

    // A page still to come answers as a page without objections.
    void SetPage(Page index, MeasurePage* page) { m_pages[index] = page; }

    // The page in front when the dialog is shown: the mode's page, else the stored last page; an
    // index the strip does not have leaves the finder page.
    int InitialPage() const {
        return m_initialPage >= 0 && m_initialPage < PageCount ? m_initialPage : Finder;
    }

    MeasureCondition& WorkingCondition() { return m_condition; }
    DisplayMarks::MeasurementPageState& WorkingPageState() { return m_pageState; }
    DataSettingsRecord& WorkingDataSettings() { return m_dataSettings; }
    const InstrumentCondition& WorkingInstrumentCondition() const { return m_instrument; }
    InstrumentCondition& WorkingInstrumentCondition() { return m_instrument; }
    std::int32_t& ShutterPosition() { return m_shutterPosition; }
    std::int32_t& ShutterCount() { return m_shutterCount; }
    std::int32_t& LastExposureResult() { return m_lastResult; }
    ZoomPlacement& Zoom() { return m_zoom; }
    // The kind (UserCalibData::Type) and path of the user calibration the condition page read.
    int& WorkingCalibrationKind() { return m_calibrationKind; }
    std::string& WorkingCalibrationText() { return m_calibrationText; }
    WindowExtent& Extent() { return m_extent; }
    // The pages' shared shutter and rotation sender over the working records; valid once bound.
    MeasurementParameterHelper& Helper() { return m_helper; }
    void BindFacade(InstrumentFacade* facade) { m_helper.facade = facade; }

    // Page switching: the step row reports its new and previous index.
    struct PageSwitch {
        bool backToCondition = false; // the condition page refused: select it again, nothing else
        int hide = -1;                // the page to hide
        bool refresh = false;         // tell the shown page to reload its controls
        int show = -1;
    };
    PageSwitch SwitchPage(int current, int previous);

    // Shift and Ctrl always go on to the page in front; Space only when the focus is not on a
    // button or an edit box, where it is that control's own key.
    enum class Key { Shift, Control, Space, Other };
    static bool ForwardsKeyToPage(Key key, bool focusOnButtonOrEdit);

    enum class StartResult { Started, StayOpen, ShowPerformPage, FocusNumberField };
    // currentPage: the page in front.
    StartResult Start(int currentPage);
    // True when applied (the caller disables Apply).
    bool Apply(int currentPage);
    // Before Open and Save offer a file: the finder's state collected, then the condition page
    // (reloading its calibration) and the perform page checked. 0 or the first page's code.
    int PrepareFileCommand();
    // After PrepareFileCommand: the file read into the working condition with the current lens kept
    // and the focus index clamped to it; the pages reload their files and controls, the page in front
    // (frontPage) last, so that the finder it restarts feeds its own view. 0 or
    // ConditionFile::kReadError (nothing changed) with why the file was refused.
    int Open(const std::string& path, int frontPage, FileRefusal* why = nullptr);
    int Save(const std::string& path, std::string& errorText, std::error_code* error = nullptr);

    // The first size of the pages: the main window's stored rectangle (when there is one) brought
    // onto the desktop, less the desktop's margins outside the work area; without one, the work area.
    // Never larger than the work area allows for the dialog around the pages (chrome: the dialog's
    // width and height beyond the pages).
    static std::array<int, 2> InitialPageSize(const std::optional<ScreenRect>& stored,
                                              const ScreenRect& desktop, const ScreenRect& workArea,
                                              std::array<int, 2> chrome);

    // The dialog's smallest window: the strip plus both file buttons and 24 pixels, 738 high.
    // The pages' size at opening: the first size, grown to the size that shows the largest page whole
    // as far as the most the work area leaves them (limit); never smaller than the first size.
    static std::array<int, 2> OpeningPageSize(std::array<int, 2> first, std::array<int, 2> whole,
                                              std::array<int, 2> limit) {
        std::array<int, 2> size = first;
        for (std::size_t i = 0; i < 2; ++i)
            if (whole[i] > size[i]) size[i] = std::max(size[i], std::min(whole[i], limit[i]));
        return size;
    }
    static std::array<int, 2> MinimumSize(int stripWidth, int fileButtonWidth) {
        return {stripWidth + 2 * fileButtonWidth + 24, kMinimumHeight};
    }

private:
    int ValidatePage(Page index, bool flag);
    void Collect();
    void Commit(int currentPage);

    ProjectSettings& m_settings;
    std::array<MeasurePage*, PageCount> m_pages{};
    MeasureCondition m_condition;
    DisplayMarks::MeasurementPageState m_pageState;
    DataSettingsRecord m_dataSettings;
    InstrumentCondition m_instrument{};
    int m_initialPage = 0;
    std::int32_t m_shutterPosition = 1;
    std::int32_t m_shutterCount = 0;
    std::int32_t m_lastResult = 0;
    ZoomPlacement m_zoom;
    int m_calibrationKind = 0;
    std::string m_calibrationText;
    WindowExtent m_extent;
    MeasurementParameterHelper m_helper;
    bool m_switchBack = false;
};

} // namespace zy
