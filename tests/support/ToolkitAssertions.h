#pragma once

// Every test executable: a failed wxWidgets assertion fails the test that raised it (and the run,
// when it comes outside a test), instead of printing a line nobody reads.
namespace testsupport {

void FailOnToolkitAssertions();
// Assertions raised outside any test (start-up, clean-up), which no test result holds.
int ToolkitAssertionsOutsideTests();

} // namespace testsupport
