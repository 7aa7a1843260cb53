/*
 * Works out the upper and lower limits of a value scale and everything the controls show for them:
 * slider ends, thumbs, ticks, texts and enabled states. Update takes the extremes of the data,
 * settles the limits in the settings, then fills the controls from those settings. SetSliderRange
 * keeps any slider end it is not told to move, so the ScaleControls object carries state from one
 * Update to the next. The parsing and validation functions work on typed limit texts and return
 * the codes that WarningId maps to message numbers.
 */
#include "app/views/ScaleRange.h"

#include "app/core/ValueFormat.h"

#include "shared/PixelSentinels.h"

#include <cfloat>
#include <charconv>

namespace zy {

namespace {

// A failed statistics call yields 0 for both extremes, which Update then handles as flat data.
void AutomaticRangeOfRect(const ScaleRangeSource& source, const PixelRect& rect, float& maximum,
                          float& minimum) {
    if (!source.RectStatistics(rect, maximum, minimum)) maximum = minimum = 0.0f;
}

} // namespace

// Returns 0 on success, 7 when a checked region cannot be found, or the nonzero code of
// VisibleRect. These error returns come before the first write to s or c, so a failure leaves
// settings and controls as they were.
int ScaleRange::Update(ViewDisplaySettings& s, const ScaleRangeSource& source, int reason,
                       const DataOutputSettings& output, bool lastLabel, ScaleControls& c) {
    float autoMax = 0.0f, autoMin = 0.0f;
    const int width = source.ImageWidth();
    // These pointers refer into s.spots, so that vector must not grow or shrink while they are in
    // use.
    std::vector<const SpotEntry*> checked;
    for (const SpotEntry& entry : s.spots)
        if (entry.checked != 0) checked.push_back(&entry);
    std::optional<ScaleRangeSource::Region> single;
    if (s.regionMode == 1) {
        bool any = false;
        for (const SpotEntry* entry : checked) {
            const std::optional<ScaleRangeSource::Region> region = source.FindRegion(entry->number);
            if (!region) return 7;
            // Set when exactly one region is checked; its own limits and flags then replace those
            // in the settings.
            if (checked.size() == 1) single = region;
            // A region with equal extremes is left out: regions of 5 to 5 and 20 to 30 give 20 to
            // 30. If no region remains, both extremes stay 0 and the scale counts as flat.
            if (region->measuredMaximum == region->measuredMinimum) continue;
            if (!any || region->measuredMaximum > autoMax) autoMax = region->measuredMaximum;
            if (!any || region->measuredMinimum < autoMin) autoMin = region->measuredMinimum;
            any = true;
        }
    } else if (s.regionMode == 2) {
        PixelRect visible{};
        if (const int code = source.VisibleRect(visible); code != 0) return code;
        AutomaticRangeOfRect(source, {visible.left, visible.top, visible.right - 1, visible.bottom - 1},
                             autoMax, autoMin);
    } else {
        AutomaticRangeOfRect(source, {0, 0, width, width}, autoMax, autoMin);
    }

    // This has to precede the block for a single region, whose stored flags take priority even
    // when reason is 0.
    if (reason == 0) s.upperLimitAutomatic = s.lowerLimitAutomatic = 1;
    float regionUpper = 0.0f, regionLower = 0.0f;
    if (single) {
        s.upperLimitAutomatic = single->automaticUpper ? 1 : 0;
        s.lowerLimitAutomatic = single->automaticLower ? 1 : 0;
        regionUpper = single->automaticUpper ? single->measuredMaximum : single->upperLimit;
        regionLower = single->automaticLower ? single->measuredMinimum : single->lowerLimit;
    }
    s.measuredMaximum = autoMax;
    s.measuredMinimum = autoMin;

    // A manual lower limit cannot stay at or above an automatic upper one. With a measured range
    // of 20 to 30 and a manual lower limit of 40, the upper becomes 30 and the lower turns
    // automatic at 20.
    if (s.upperLimitAutomatic != 0) {
        s.upperLimit = autoMax;
        if (s.lowerLimitAutomatic == 0 && s.upperLimit <= s.lowerLimit) {
            s.lowerLimitAutomatic = 1;
            s.lowerLimit = autoMin;
        }
    } else if (single) {
        s.upperLimit = regionUpper;
    }
    // The mirror case: a manual upper limit of 10 over the same 20 to 30 turns automatic at 30. It
    // cannot undo the step above, because that one fires only when the upper limit is automatic.
    if (s.lowerLimitAutomatic != 0) {
        s.lowerLimit = autoMin;
        if (s.upperLimitAutomatic == 0 && s.upperLimit <= s.lowerLimit) {
            s.upperLimitAutomatic = 1;
            s.upperLimit = autoMax;
        }
    } else if (single) {
        s.lowerLimit = regionLower;
    }
    c.upperAutomatic = s.upperLimitAutomatic != 0;
    c.lowerAutomatic = s.lowerLimitAutomatic != 0;

    const unsigned quantity = static_cast<unsigned>(s.quantity);
    c.format = GetQuantityFormat(quantity, output);
    c.upperText = LimitText(s.quantity, s.upperLimit, output);
    c.lowerText = LimitText(s.quantity, s.lowerLimit, output);

    const bool flat = autoMax == autoMin;
    if (flat) {
        // Even with the slider hidden, its ends and ticks are set from the limits, while the
        // thumbs keep their previous values.
        SetSliderRange(s, false, 0, lastLabel, c);
    } else {
        if (s.regionMode == 1) {
            // The slider spans the union of the limits and the automatic range.
            SetSliderRange(s, s.upperLimit <= autoMax, 2, lastLabel, c);
            // With a measured range of 20 to 30, limits of 10 to 40 give a slider of 10 to 40, and
            // limits of 22 to 28 give one of 20 to 30.
            SetSliderRange(s, s.lowerLimit >= autoMin, 1, lastLabel, c);
        } else if (reason == 1 || reason == 3) {
            // A data loaded (3) places the slider from both of its limits: by the flags alone a hand-set
            // limit kept the end of the slider's previous data, or its unplaced 0 to 100, and a drag
            // then set a limit from that scale.
            SetSliderRange(s, false, 0, lastLabel, c);
        } else if (reason == 4) {
            // Moves the low end alone; the high end stays where an earlier call left it. Reason 5
            // does the opposite.
            SetSliderRange(s, false, 1, lastLabel, c);
        } else if (reason == 5) {
            SetSliderRange(s, false, 2, lastLabel, c);
        } else if (c.upperAutomatic && c.lowerAutomatic) {
            SetSliderRange(s, false, 0, lastLabel, c);
        } else if (c.lowerAutomatic) {
            // With one automatic limit, only its end follows the data. With two manual limits no
            // branch matches and both ends are kept, subject to the two checks below.
            SetSliderRange(s, false, 1, lastLabel, c);
        } else if (c.upperAutomatic) {
            SetSliderRange(s, false, 2, lastLabel, c);
        }
        // A kept end the limit lies beyond (a slider that never showed it) would clamp the thumb.
        if (!c.upperAutomatic && s.upperLimit > c.sliderMax) SetSliderRange(s, false, 2, lastLabel, c);
        if (!c.lowerAutomatic && s.lowerLimit < c.sliderMin) SetSliderRange(s, false, 1, lastLabel, c);
        c.thumbHigh = s.upperLimit;
        c.thumbLow = s.lowerLimit;
    }
    c.upperEditEnabled = !c.upperAutomatic;
    c.lowerEditEnabled = !c.lowerAutomatic;
    c.boxesEnabled = !flat;
    c.sliderShown = !flat;
    // Flat data locks both edit fields, even for a limit that is manual.
    if (flat) c.upperEditEnabled = c.lowerEditEnabled = false;
    return 0;
}

// A value of 0 for which moves both ends, 1 the low end and 2 the high end; automatic picks the
// measured extreme instead of the limit. The ticks are rebuilt over both ends each time, since
// moving one end shifts the inner ticks too.
void ScaleRange::SetSliderRange(const ViewDisplaySettings& s, bool automatic, int which, bool lastLabel,
                                ScaleControls& c) {
    float low = c.sliderMin, high = c.sliderMax;
    if (which == 0 || which == 1) low = automatic ? s.measuredMinimum : s.lowerLimit;
    if (which == 0 || which == 2) high = automatic ? s.measuredMaximum : s.upperLimit;
    c.ticks = Ticks(s.tones, low, high, lastLabel);
    c.sliderMin = low;
    c.sliderMax = high;
}

// Gives the inner label positions as fractions of the scale, without the ends 0 and 1, which Ticks
// adds itself. The test for multiples of 10 comes first, so 40 tones are labelled in tenths, not
// eighths.
std::vector<double> ScaleRange::LabelFractions(int count) {
    std::vector<double> fractions;
    int steps = 0;
    if (count >= 10 && count % 10 == 0)
        steps = 10;
    else if (count == 8 || (count >= 10 && count % 8 == 0))
        steps = 8;
    else if (count == 9 || count >= 10) {
        // Integer division keeps each label on a tone boundary. For 255 tones perStep is 31, so
        // the labels run from 31/255 to 248/255 and the last lies close to the upper end.
        const int perStep = count / 8;
        for (int k = 1; k <= 8; ++k)
            fractions.push_back(double(perStep * k) / double(count));
        return fractions;
    } else {
        // Fewer than 8 tones get a label at each inner boundary; a count of 1 or less gives none.
        steps = count;
    }
    for (int k = 1; k < steps; ++k)
        fractions.push_back(double(k) / double(steps));
    return fractions;
}

// Must stay in step with the branches of LabelFractions: it is true for exactly the counts that
// take the perStep branch there, such as 9 or 255, and false for 7, 8, 16 or 20.
bool ScaleRange::HasOptionalEighth(int count) {
    const bool equalSteps = (count >= 10 && (count % 10 == 0 || count % 8 == 0)) || count == 8;
    return !equalSteps && (count == 9 || count >= 10);
}

std::vector<float> ScaleRange::Ticks(int count, float low, float high, bool lastLabel) {
    std::vector<float> ticks{low};
    const std::vector<double> fractions = LabelFractions(count);
    const bool optional = HasOptionalEighth(count);
    // The difference is taken in double because two floats of opposite sign can lie further apart
    // than a float can hold.
    const double span = double(high) - double(low);
    for (std::size_t k = 0; k < fractions.size(); ++k) {
        // Index 7 is the eighth and last fraction, so the break drops that one label. For 255
        // tones this leaves nine ticks, ends included, instead of ten.
        if (optional && k == 7 && !lastLabel) break;
        if (count >= 10 && count % 10 == 0)
            ticks.push_back(float(double(low) + span / 10.0 * double(k + 1)));
        else
            ticks.push_back(float(double(low) + span * fractions[k]));
    }
    ticks.push_back(high);
    return ticks;
}

// The whole text has to be a number: with a comma as decimal, "1,5" gives 1.5, while an empty text
// or trailing characters give no value.
std::optional<double> ScaleRange::ParseLimit(const std::string& text, char decimal) {
    std::string plain = text;
    for (char& ch : plain)
        if (ch == decimal) ch = '.';
    if (plain.empty()) return std::nullopt;
    const char* begin = plain.data();
    const char* end = begin + plain.size();
    // std::from_chars does not accept a leading plus sign, so it is skipped here.
    if (*begin == '+') ++begin;
    double value = 0.0;
    // The fixed format stops at an exponent, so "1e5" leaves characters unread and is rejected by
    // the next check.
    const auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::fixed);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// Returns 10 for an unreadable limit, 12 for reversed limits and 13 for equal ones, which are
// accepted only when flat is set. The upper text is judged first, and upperFocus turns false only
// when the lower text alone is unreadable.
int ScaleRange::ValidateLimits(const std::string& upper, const std::string& lower, bool flat,
                               bool& upperFocus, char decimal) {
    const std::optional<double> u = ParseLimit(upper, decimal);
    const std::optional<double> l = ParseLimit(lower, decimal);
    upperFocus = true;
    if (!u) return 10;
    if (!l) {
        upperFocus = false;
        return 10;
    }
    if (*l > *u) return 12;
    if (*l == *u && !flat) return 13;
    return 0;
}

// Sentinels, NoValue and NaN, the one value unequal to itself, give an empty text.
std::string ScaleRange::LimitText(int quantity, float value, const DataOutputSettings& output) {
    if (IsSentinel(value) || value == NoValue || value != value) return {};
    return FormatQuantityValue(static_cast<unsigned>(quantity), value, output);
}

unsigned ScaleRange::WarningId(int code) {
    return code == 10 ? 358u : code == 12 ? 355u : code == 13 ? 356u : 0u;
}

} // namespace zy
