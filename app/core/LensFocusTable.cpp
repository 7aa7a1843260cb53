/*
 * Maps a lens and focus index to a view angle, a label and a focus distance. Angles come from
 * fixed tables, while labels come from the callback given at construction, addressed by one
 * running id across the lenses. Distances are not stored: they are parsed from the label text, and
 * fractional positions are interpolated from neighbouring labels. Queries with an invalid lens and
 * index pair yield zero or an empty string.
 */
#include "app/core/LensFocusTable.h"

#include <charconv>
#include <cmath>
#include <utility>

namespace zy {

namespace {

constexpr int kFocusCounts[LensFocusTable::kLensCount] = {9, 6, 12, 1, 1};
// Lenses 3 and 4 have index 0 as their sole position, so the 1 here matches no valid index and
// IsLastFocusIndex returns 0 for it.
constexpr int kLastIndexRule[LensFocusTable::kLensCount] = {8, 5, 11, 1, 1};

constexpr double kAngles0[] = {22.17879107,      22.5196800120117, 22.8034462697173, 23.5136967343763,
                               23.9389727461364, 24.4593663052453, 24.7601806380006, 24.9969421664581};
constexpr double kAngles1[] = {39.8511613163686, 41.3212466002864, 42.7772456556377, 45.1746210627315,
                               46.969892547017};
constexpr double kAngles2[] = {7.37459153609276, 7.40795863376468, 7.43798794631609, 7.563892775352,
                               7.66446151584826, 7.74222657614677, 7.86579254446108, 7.95132750105469,
                               8.00834588141878, 8.09386599636314, 8.13377229873049};
constexpr double kAngles3[] = {6.52465877080586};
constexpr double kAngles4[] = {5.15314366053766};
constexpr const double* kAngles[LensFocusTable::kLensCount] = {kAngles0, kAngles1, kAngles2, kAngles3,
                                                               kAngles4};

bool IsValidPair(int lens, int focusIndex) {
    return lens >= 0 && lens < LensFocusTable::kLensCount && focusIndex >= 0 &&
           focusIndex < kFocusCounts[lens];
}

// Label ids run consecutively lens by lens, so lens 2 starts at kFirstLabelId + 9 + 6. Changing a
// count shifts the ids of all later lenses.
int FirstLabelId(int lens) {
    int id = LensFocusTable::kFirstLabelId;
    for (int l = 0; l < lens; ++l)
        id += kFocusCounts[l];
    return id;
}

// A leading number, with '.' or ',' as decimal separator; 0 when there is none.
double LeadingNumber(std::string text) {
    std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos) return 0.0;
    text = text.substr(start);
    for (char& ch : text)
        if (ch == ',') ch = '.';
    double value = 0.0;
    // from_chars ignores the locale and stops at the first character that doesn't fit, so trailing
    // text is harmless. It also accepts "inf" and "nan", hence the isfinite check.
    const auto result =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (result.ec != std::errc() || !std::isfinite(value)) return 0.0;
    return value;
}

bool IsDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

} // namespace

LensFocusTable::LensFocusTable(LabelSource labels) : m_labels(std::move(labels)) {}

int LensFocusTable::FocusCount(int lens) {
    return lens >= 0 && lens < kLensCount ? kFocusCounts[lens] : 0;
}

void LensFocusTable::ClampFocusDistanceIndex(int lens, int& focusIndex) {
    // An invalid index goes to 0, not to the nearest valid one.
    if (!IsValidPair(lens, focusIndex)) focusIndex = 0;
}

int LensFocusTable::IsLastFocusIndex(int lens, int focusIndex) {
    if (lens > 4) return 1;
    if (lens < 0) return 0;
    return focusIndex == kLastIndexRule[lens] ? 1 : 0;
}

double LensFocusTable::GetViewAngle(int lens, int focusIndex) {
    if (!IsValidPair(lens, focusIndex)) return 0.0;
    // The last position shares the angle of the first, so multi-position tables hold one entry
    // fewer than the focus count: lens 0, index 8 reads kAngles0[0].
    const int position = focusIndex == kFocusCounts[lens] - 1 ? 0 : focusIndex;
    return kAngles[lens][position];
}

double LensFocusTable::ParseFocusDistance(const std::string& label) {
    // Fractional labels give 0 so that they are not mistaken for their base distance;
    // GetFocusDistance relies on this to skip them as neighbours.
    if (label.find("m+") != std::string::npos) return 0.0;
    const std::size_t m = label.find('m');
    if (m == std::string::npos) return 0.0;
    return LeadingNumber(label.substr(0, m));
}

std::string LensFocusTable::Label(int lens, int focusIndex) const {
    if (!IsValidPair(lens, focusIndex) || !m_labels) return {};
    return m_labels(FirstLabelId(lens) + focusIndex);
}

// Takes the focus index before the lens, the reverse of the other methods.
std::string LensFocusTable::GetFocusDistanceText(int focusIndex, int lens, char decimalSeparator) const {
    std::string text = Label(lens, focusIndex);
    if (decimalSeparator != '.')
        for (char& ch : text)
            if (ch == '.') ch = decimalSeparator;
    return text;
}

double LensFocusTable::GetFocusDistance(int lens, int focusIndex) const {
    if (!IsValidPair(lens, focusIndex)) return 0.0;
    const std::string label = Label(lens, focusIndex);
    const double distance = ParseFocusDistance(label);
    if (distance != 0.0) return distance;
    const int last = kFocusCounts[lens] - 1;
    if (focusIndex == 0 || focusIndex == last) return 0.0;

    // A position between two labelled distances: "<base>m+k/d".
    const std::size_t plus = label.find("m+");
    // The length check keeps size() - 3 from wrapping around.
    if (plus == std::string::npos || label.size() < 3) return 0.0;
    const char kChar = label[label.size() - 3];
    const char dChar = label.back();
    if (!IsDigit(kChar) || !IsDigit(dChar) || dChar == '0') return 0.0;
    const double base = LeadingNumber(label.substr(0, plus));
    const double k = kChar - '0';
    const double d = dChar - '0';

    double previous = 0.0;
    // Walks back past labels without a plain distance to the nearest one that has it.
    for (int i = focusIndex - 1; i >= 0 && previous <= 0.0; --i)
        previous = ParseFocusDistance(Label(lens, i));
    if (previous <= 0.0) return 0.0;
    double next = 0.0;
    // Stops short of the last position, whose label is never used as a neighbour.
    for (int i = focusIndex + 1; i < last && next <= 0.0; ++i)
        next = ParseFocusDistance(Label(lens, i));
    // With "1.2m+1/3" between 1.2 and 1.5 this gives 1.2 + 0.3 / 3 * 1 = 1.3.
    if (next > 0.0) return base + (next - previous) / d * k;
    // With no later distance, the step is a fraction of the base itself: "3m+1/2" gives 3 + 1 *
    // 1.5 = 4.5.
    return base + k * (base / d);
}

} // namespace zy
