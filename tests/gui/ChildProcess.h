#pragma once

#include <string>
#include <vector>

// Runs a program as a child process, for tests of the program's start-up: its exit code, what it wrote
// (standard output and error together) and whether it had to be killed after the time limit. The
// child inherits the test's pinned environment and display.
namespace guitest {

struct ChildResult {
    int exitCode = -1; // -1 when it did not exit by itself
    bool timedOut = false;
    std::string output;
};

ChildResult RunChild(const std::vector<std::string>& argv, int timeoutMs);

} // namespace guitest
