#pragma once

#include "gui/ChildProcess.h"

#include <string>

// Window tests that lay their windows out again at 144 dpi do it in a child run of their own test
// program: the test display's fonts are set once per process.
namespace guitest {

// True in that child. The test display sets GDK_DPI_SCALE to 1, so only 1.5 marks the child.
bool At144DpiChild();

// "_144dpi" in the child, else empty: the suffix of its screenshots.
std::string DpiSuffix();

// In the child: the toolkit's font resolution, which no settings daemon sets under Xvfb. Unset,
// GDK_DPI_SCALE is not applied; set to 96, the scale of 1.5 makes it 144. Call before the first
// window is made.
void UseChildFontResolution();

// Runs this test program again with GDK_DPI_SCALE=1.5 and the given test filter.
ChildResult RunAt144Dpi(const std::string& gtestFilter, int timeoutMs = 60000);

} // namespace guitest
