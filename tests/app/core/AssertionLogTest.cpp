#include "app/core/AssertionLog.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace zy {
namespace {

TEST(AssertionLog, FormatNamesThePlace) {
    EXPECT_EQ(
        AssertionLog::Format("src/menu.cpp", 42, "Check", "IsCheckable()", "can't check this item"),
        "ZY-Q41w: assertion \"IsCheckable()\" failed in Check (src/menu.cpp:42): can't check this item");
    EXPECT_EQ(AssertionLog::Format("a.cpp", 7, "", "x", ""),
              "ZY-Q41w: assertion \"x\" failed in ? (a.cpp:7)");
}

// The installed handler writes the line and returns: the program goes on.
TEST(AssertionLog, InstalledAnAssertionIsALineOnStandardError) {
    const wxAssertHandler_t previous = AssertionLog::Install();
    testing::internal::CaptureStderr();
    const int line = __LINE__ + 1;
    wxFAIL_MSG("a check that failed");
    const std::string written = testing::internal::GetCapturedStderr();
    wxSetAssertHandler(previous);
    EXPECT_NE(written.find("AssertionLogTest.cpp:" + std::to_string(line) + ")"), std::string::npos)
        << written;
    EXPECT_NE(written.find(": a check that failed\n"), std::string::npos) << written;
}

// Every test executable's own handler: a wx assertion is a failure of the test that raised it.
TEST(AssertionLog, InTestsAnAssertionFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(wxFAIL_MSG("raised in a test"), "raised in a test");
}

} // namespace
} // namespace zy
