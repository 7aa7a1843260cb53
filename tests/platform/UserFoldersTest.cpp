/*
 * Checks where the calibration folder lies for different settings of XDG_DATA_HOME and HOME,
 * changing the environment of the test process itself. Each case sets both variables for one loop
 * pass and puts the old values back at its end.
 */
#include "platform/UserFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        // Copied, since setenv may invalidate the pointer getenv returned.
        if (const char* old = std::getenv(name)) m_old = old;
        // Null clears the variable, which is a different case from an empty value.
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

} // namespace

TEST(UserFolders, FollowTheXdgRules) {
    // An empty or relative XDG_DATA_HOME counts as unset; if HOME is no absolute path either, the
    // result is empty.
    struct Case {
        const char* dataHome;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/data", "/home/u", "/data/zy2d/calibration"},
        {"relative/data", "/home/u", "/home/u/.local/share/zy2d/calibration"},
        {"", "/home/u", "/home/u/.local/share/zy2d/calibration"},
        {nullptr, "/home/u", "/home/u/.local/share/zy2d/calibration"},
        {nullptr, "relative", ""},
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dataHome ? c.dataHome : "(unset)") + " " + (c.home ? c.home : "(unset)"));
        ScopedEnv data("XDG_DATA_HOME", c.dataHome);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(zy::platform::DefaultCalibrationFolder().string(), c.expected);
    }
}
