/*
 * Reduces a printf format to the list of argument types it takes, so that two texts can be
 * compared for the arguments they need. One pass walks each conversion in printf's own order
 * (flags, width, precision, length, letter) and gives up on the first one it does not accept.
 */
#include "extlibs/res/PrintfConversions.h"

#include <cstring>

namespace zy::res {

std::optional<std::string> PrintfConversions(std::string_view text) {
    std::string out;
    auto add = [&out](std::string_view arg) {
        if (!out.empty()) out += ' ';
        out += arg;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        if (++i >= text.size()) return std::nullopt;
        // "%%" prints a percent sign and takes no argument.
        if (text[i] == '%') continue;
        while (i < text.size() && std::strchr("-+ #0'", text[i]) != nullptr)
            ++i;
        // The star's int is passed before the value itself, so "%*d" gives "d d" and "%.*s" gives
        // "d s".
        if (i < text.size() && text[i] == '*') {
            add("d");
            ++i;
        } else {
            while (i < text.size() && text[i] >= '0' && text[i] <= '9')
                ++i;
        }
        // Digits before a '$' were an argument position and not a width.
        if (i < text.size() && text[i] == '$') return std::nullopt;
        if (i < text.size() && text[i] == '.') {
            ++i;
            if (i < text.size() && text[i] == '*') {
                add("d");
                ++i;
            } else {
                while (i < text.size() && text[i] >= '0' && text[i] <= '9')
                    ++i;
            }
        }
        std::string length;
        while (i < text.size() && std::strchr("hlLqjzt", text[i]) != nullptr)
            length += text[i++];
        // The text ended inside a conversion, as in "%5l".
        if (i >= text.size()) return std::nullopt;
        const char c = text[i];
        std::string kind;
        if (c == 'd' || c == 'i') {
            kind = "d";
        } else if (std::strchr("ouxX", c) != nullptr) {
            kind = "u";
        } else if (std::strchr("eEfFgGaA", c) != nullptr) {
            // %f and %lf both take a double.
            if (length == "l") length.clear();
            kind = "f";
        } else if (c == 'c' || c == 's' || c == 'p') {
            kind = std::string(1, c);
        } else {
            // %n ends up here with the unknown letters.
            return std::nullopt;
        }
        add(length + kind);
    }
    return out;
}

} // namespace zy::res
