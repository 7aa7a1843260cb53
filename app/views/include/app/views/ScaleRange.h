#pragma once

#include "app/core/DataOutputSettings.h"
#include "app/views/ViewDisplaySettings.h"

#include "shared/PixelRect.h"

#include <optional>
#include <string>
#include <vector>

namespace zy {

// What the scale range reads of the colour image.
class ScaleRangeSource {
public:
    struct Region {
        float measuredMaximum = 0.0f, measuredMinimum = 0.0f;
        float upperLimit = 0.0f, lowerLimit = 0.0f;
        bool automaticUpper = false, automaticLower = false;
    };
    virtual ~ScaleRangeSource() = default;
    virtual int ImageWidth() const = 0;
    // Maximum and minimum of the displayed plane in the inclusive rectangle; false without a plane.
    virtual bool RectStatistics(const PixelRect& rect, float& maximum, float& minimum) const = 0;
    // The 1-based region; nullopt when there is none.
    virtual std::optional<Region> FindRegion(int number) const = 0;
    // The picture's visible image rectangle, right and bottom exclusive: 0 or the picture's error.
    virtual int VisibleRect(PixelRect& out) const = 0;
};

// What the panel's scale controls show: the two automatic boxes, the two limit edits, the slider.
struct ScaleControls {
    bool upperAutomatic = true, lowerAutomatic = true;
    std::string format = "%.2f";
    std::string upperText, lowerText;
    float sliderMin = 0.0f, sliderMax = 0.0f; // present bounds in, new bounds out
    std::vector<float> ticks;
    float thumbLow = 0.0f, thumbHigh = 0.0f;
    bool upperEditEnabled = false, lowerEditEnabled = false;
    bool boxesEnabled = false, sliderShown = false;
};

// The value range of the observation panel's scale: automatic range by region mode, the limits and
// their automatic flags, the slider's range and ticks, and the checks of typed limits.
class ScaleRange {
public:
    // Steps of UpdateScaleRange up to the store: 0, 7 for a checked entry without region, or the
    // picture's error for the visible area. Writes the flags, limits and automatic range into s.
    static int Update(ViewDisplaySettings& s, const ScaleRangeSource& source, int reason,
                      const DataOutputSettings& output, bool lastLabel, ScaleControls& controls);
    // Whether an update with this reason writes the settings back into the project.
    static bool Stores(int reason, bool suppressed) { return reason != 3 && !suppressed; }
    // which 0 both ends, 1 the low end, 2 the high end; automatic takes the automatic range.
    static void SetSliderRange(const ViewDisplaySettings& s, bool automatic, int which, bool lastLabel,
                               ScaleControls& controls);

    // The fractions of the range at which the scale's inner labels stand (k = 1 ...): equal steps for
    // colour counts that are multiples of 10 or 8 (or below 10), else steps of count / 8 colours,
    // where the eighth may not fit.
    static std::vector<double> LabelFractions(int colorCount);
    // Whether the eighth label of the count / 8 division may be left out when it does not fit.
    static bool HasOptionalEighth(int colorCount);
    // Slider ticks from low to high; the last is exactly high.
    static std::vector<float> Ticks(int colorCount, float low, float high, bool lastLabel);

    // A limit text as a number: the whole text must be a number ("-", "." or "1x" are not).
    static std::optional<double> ParseLimit(const std::string& text, char decimal = '.');
    // 0, 10 (a text is empty or no number), 12 (lower above upper), 13 (equal while the range is not
    // flat); upperFocus tells which edit gets the focus.
    static int ValidateLimits(const std::string& upper, const std::string& lower, bool flat, bool& upperFocus,
                              char decimal = '.');
    // A limit as its edit shows it; a sentinel or missing value leaves the edit empty.
    static std::string LimitText(int quantity, float value, const DataOutputSettings& output);
    // The string id of the warning for a validation code (358, 355, 356), 0 for none.
    static unsigned WarningId(int code);
};

} // namespace zy
