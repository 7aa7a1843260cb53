/*
 * Turns a page and its validation code into a message description, and later into finished text.
 * GraphSettingsMessageFor picks the text id and the limits to quote, and
 * FormatGraphSettingsMessage puts those limits into the format string the caller has looked up for
 * that id.
 */
#include "app/views/GraphSettingsMessages.h"

#include "extlibs/res/ResourceIds.h"

#include <cstdio>
#include <vector>

namespace zy {
namespace {

GraphSettingsMessage Plain(int textId, bool error = false) {
    GraphSettingsMessage m;
    m.textId = textId;
    m.error = error;
    return m;
}

// Limits given as text appear exactly as written, so "0.001" keeps its digits whatever the format.
GraphSettingsMessage Texts(const char* a, const char* b, bool error = false) {
    GraphSettingsMessage m = Plain(res::IDS_GRAPH_VALUE_RANGE, error);
    m.args = GraphSettingsMessage::Args::Texts;
    m.text1 = a;
    m.text2 = b;
    return m;
}

GraphSettingsMessage Numbers(int textId, double a, double b) {
    GraphSettingsMessage m = Plain(textId, true);
    m.args = GraphSettingsMessage::Args::Numbers;
    m.number1 = a;
    m.number2 = b;
    return m;
}

} // namespace

// A code has meaning only together with its page: 11 quotes 2 to 256 for Tone but 2 to 32 for
// Contour. Unlisted codes give an empty message.
GraphSettingsMessage GraphSettingsMessageFor(GraphPage page, int code) {
    switch (page) {
    case GraphPage::Tone:
        switch (code) {
        case 10:
            return Plain(res::IDS_LIMIT_EMPTY);
        case 11:
            return Texts("2", "256");
        case 12:
            return Plain(res::IDS_LIMIT_ORDER);
        case 13:
            return Plain(res::IDS_LIMIT_EQUAL);
        case 23:
            return Texts("5", "100");
        default:
            return {};
        }
    case GraphPage::Contour:
        if (code == 10) return Plain(res::IDS_LIMIT_EMPTY);
        if (code == 11) return Texts("2", "32", true);
        return {};
    case GraphPage::ColorShift:
        switch (code) {
        case 10:
            return Plain(res::IDS_LIMIT_EMPTY);
        case 14:
        case 15:
            return Numbers(res::IDS_GAMUT_POINT_RANGE, 0.0001, 0.9999);
        case 16:
            return Numbers(res::IDS_GRAPH_RATIO_RANGE, 1.0, 100.0);
        case 17:
            return Numbers(res::IDS_GAMUT_POINT_RANGE, 0.0001, 1.0);
        default:
            return {};
        }
    case GraphPage::Chromaticity:
        if (code == 24) return Texts("0.001", "0.999");
        if (code >= 25 && code <= 28) return Texts("0.0001", "0.9999");
        return {};
    case GraphPage::Marks:
    case GraphPage::TwoPointLines:
    case GraphPage::Spot:
        return {};
    }
    return {};
}

// The mode is added to the first title id, so the four titles must have consecutive ids in mode
// order. Other modes give 0.
int GraphSettingsTitleId(int viewMode) {
    return viewMode >= 0 && viewMode <= 3 ? res::IDS_TAB_PSEUDO_COLOR + viewMode : 0;
}

std::string FormatGraphSettingsMessage(const GraphSettingsMessage& message, const std::string& format) {
    // Text without arguments skips printf, so a percent sign in it stays as it is.
    if (message.args == GraphSettingsMessage::Args::None) return format;
    auto print = [&](auto a, auto b) {
        // The first call only measures and the second writes, with one extra byte for the
        // terminator. The format must hold two string conversions for Texts or two floating-point
        // ones for Numbers, since the compiler cannot check it.
        const int n = std::snprintf(nullptr, 0, format.c_str(), a, b);
        // If printf rejects the format, the raw text is returned instead.
        if (n < 0) return format;
        std::vector<char> out(static_cast<std::size_t>(n) + 1);
        std::snprintf(out.data(), out.size(), format.c_str(), a, b);
        return std::string(out.data(), static_cast<std::size_t>(n));
    };
    if (message.args == GraphSettingsMessage::Args::Texts)
        return print(message.text1.c_str(), message.text2.c_str());
    return print(message.number1, message.number2);
}

} // namespace zy
