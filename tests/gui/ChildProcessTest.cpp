/*
 * Runs RunChild on real commands: a shell that writes to both streams and exits with 3, a sleep
 * cut off after 200 ms, and a path that does not exist.
 */
#include "gui/ChildProcess.h"

#include <gtest/gtest.h>

namespace {

TEST(ChildProcess, ReportsExitCodeOutputAndTimeout) {
    auto done = guitest::RunChild({"/bin/sh", "-c", "echo out; echo err >&2; exit 3"}, 5000);
    EXPECT_FALSE(done.timedOut);
    EXPECT_EQ(done.exitCode, 3);
    EXPECT_EQ(done.output, "out\nerr\n");

    auto hung = guitest::RunChild({"/bin/sh", "-c", "sleep 30"}, 200);
    EXPECT_TRUE(hung.timedOut);
    EXPECT_EQ(hung.exitCode, -1);

    auto missing = guitest::RunChild({"/nonexistent/program"}, 1000);
    EXPECT_EQ(missing.exitCode, -1);
}

} // namespace
