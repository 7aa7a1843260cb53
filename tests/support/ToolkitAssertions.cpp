/*
 * Turns failed wx assertions into GoogleTest failures. FailOnToolkitAssertions installs a handler
 * that prints each failure to stderr and records it with gtest. A failure raised while no test
 * runs is also counted, and main() reads that count after RUN_ALL_TESTS to decide the exit code.
 */
#include "support/ToolkitAssertions.h"

#include <wx/debug.h>
#include <wx/string.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>

namespace testsupport {

namespace {

std::atomic<int> g_assertions{0};

void FailTheTest(const wxString& file, int line, const wxString& function, const wxString& condition,
                 const wxString& message) {
    // inside a test gtest records the failure; outside one the run's result carries it
    if (testing::UnitTest::GetInstance()->current_test_info() == nullptr) ++g_assertions;
    // Kept in a named string so that place.c_str() stays valid for both the print and the gtest
    // record.
    const std::string place = file.utf8_string();
    std::fprintf(stderr, "wx assertion \"%s\" failed in %s (%s:%d): %s\n", condition.utf8_str().data(),
                 function.utf8_str().data(), place.c_str(), line, message.utf8_str().data());
    ADD_FAILURE_AT(place.c_str(), line) << "wx assertion \"" << condition.utf8_string() << "\" failed in "
                                        << function.utf8_string() << ": " << message.utf8_string();
}

} // namespace

void FailOnToolkitAssertions() {
    wxSetAssertHandler(&FailTheTest);
}

int ToolkitAssertionsOutsideTests() {
    return g_assertions.load();
}

} // namespace testsupport
