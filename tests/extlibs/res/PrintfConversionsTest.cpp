/*
 * Runs a table of printf formats through PrintfConversions and compares the argument lists. A text
 * without arguments gives an empty list, while an unusable format gives nullopt.
 */
#include "extlibs/res/PrintfConversions.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* text;
    std::optional<std::string> conversions;
};

// Conversions taking the same argument type share a name, so %x counts as u. A star takes an int
// of its own: "%*d" gives "d d".
TEST(PrintfConversions, NamesTheArgumentsAFormatTakes) {
    const Case cases[] = {
        {"Ready", ""},
        {"100%% done", ""},
        {"%s: %s %s: %d", "s s s d"},
        {"%s: %dx%d", "s d d"},
        {"%i and %u %x %X %o", "d u u u u"},
        {"%.4f %lf %e %G %a", "f f f f f"},
        {"%-10s|%+05d|% d|%#x", "s d d u"},
        {"%ld %lld %hd %zu %Lf", "ld lld hd zu Lf"},
        {"%*d and %.*f", "d d d f"},
        {"%c %p", "c p"},
        {"ends in %", std::nullopt},
        {"%y", std::nullopt},
        {"%n", std::nullopt},
        {"%1$s", std::nullopt},
        {"%5", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(zy::res::PrintfConversions(c.text), c.conversions);
    }
}

} // namespace
