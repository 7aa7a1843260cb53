/*
 * Turns quantity values into text with the decimals set for their type, and shows dashes for the
 * error and under-range markers. The format string and the finished text take their precision from
 * one function, so they agree.
 */
#include "app/core/ValueFormat.h"

#include "shared/PixelSentinels.h"

#include <algorithm>
#include <cstdio>

namespace zy {

namespace {

std::string FormatFixed(int decimals, double value) {
    // This call only measures the length, so a long number is not cut by a fixed buffer.
    const int size = std::snprintf(nullptr, 0, "%.*f", decimals, value);
    std::string text(static_cast<std::size_t>(std::max(size, 0)), '\0');
    std::snprintf(text.data(), text.size() + 1, "%.*f", decimals, value);
    return text;
}

} // namespace

int QuantityDecimals(unsigned type, const DataOutputSettings& settings) {
    const int decimals = type < static_cast<unsigned>(QuantityTypeCount) ? settings.decimals[type] : 2;
    // A stored value outside the range would make an undefined printf format.
    return std::clamp(decimals, 0, 15);
}

std::string GetQuantityFormat(unsigned type, const DataOutputSettings& settings) {
    return "%." + std::to_string(QuantityDecimals(type, settings)) + "f";
}

std::string FormatQuantityValue(unsigned type, float value, const DataOutputSettings& settings) {
    if (value == ErrorValue || value == UnderRangeValue) return "----";
    const int decimals = QuantityDecimals(type, settings);
    const std::string text = FormatFixed(decimals, static_cast<double>(value));
    const std::string zero = FormatFixed(decimals, 0.0);
    // A tiny negative value rounds to a signed zero: with 2 decimals -0.001 prints as "-0.00" and
    // is returned as "0.00".
    if (text == "-" + zero) return zero;
    return text;
}

} // namespace zy
