// main() of every test without windows: GoogleTest, with wx assertions failing the tests.
#include "support/ToolkitAssertions.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testsupport::FailOnToolkitAssertions();
    const int result = RUN_ALL_TESTS();
    return result != 0 || testsupport::ToolkitAssertionsOutsideTests() > 0 ? 1 : 0;
}
