/*
 * Puts serialized spot and range blocks on the real system clipboard and reads them back, first
 * within one program, then in a second process, and last through the copy and paste of a
 * condition. TwoSpots() supplies the sample block that the first two tests and the malformed cases
 * start from. The clipboard is shared by the whole desktop session, so each test depends on what
 * was last put there. The cross-process test spawns this same executable, filtered to one child
 * test, and pumps events while it waits.
 */
#include "app/spot/window/PrivateClipboard.h"

#include "app/spot/window/ConditionClipboard.h"

#include "app/spot/EvalRangeClipboardBlock.h"
#include "app/spot/SpotClipboardBlock.h"
#include "gui/GuiTest.h"

#include <gtest/gtest.h>

#include <wx/clipbrd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// The environment handed to the child at spawn; POSIX leaves this declaration to the program.
extern char** environ;

using namespace zy;

namespace {

// The child test checks this content in the other process: two spots, four vertices in the first,
// and the name "Panel". Change them together.
SpotClipboardBlock TwoSpots() {
    SpotClipboardBlock block;
    tagSpotData_define polygon;
    polygon.shape = tagSpotData_define::Polygon;
    polygon.vertices = {{0, 0}, {40, 0}, {20, 30}, {5, 25}};
    polygon.vertexCount = 4;
    tagSpotAdvanceSettingSpot_define settings;
    settings.userCalib.name = u"Panel";
    block.spots.push_back({polygon, settings});
    tagSpotData_define circle;
    circle.vertices = {{50, 50}, {100, 100}};
    circle.vertexCount = 2;
    block.spots.push_back({circle, {}});
    return block;
}

// Runs this test program again as a second running program, keeping this one's events running so that
// it can hand over the clipboard; the child's exit code, -1 when it did not end in time.
int RunChildWhileServing(const char* filter) {
    std::string exe(4096, '\0');
    // readlink() adds no terminating zero, so the returned length decides the size of the path.
    const ssize_t n = readlink("/proc/self/exe", exe.data(), exe.size() - 1);
    if (n <= 0) return -1;
    exe.resize(std::size_t(n));
    char filterArg[256];
    std::snprintf(filterArg, sizeof filterArg, "--gtest_filter=%s", filter);
    char* argv[] = {exe.data(), filterArg, nullptr};
    // Set before the spawn, because the child gets its copy of environ at that moment. Without the
    // variable the child test would skip, which still exits with 0, and the calling test would
    // pass without having checked anything.
    setenv("ZY_CLIPBOARD_CHILD", "1", 1);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, environ);
    // Removed at once, so that the child test skips when it comes up in this process's own run.
    unsetenv("ZY_CLIPBOARD_CHILD");
    if (spawned != 0) return -1;
    int status = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            kill(pid, SIGKILL);
            // The blocking wait collects the killed child, which would otherwise stay behind as a
            // zombie.
            waitpid(pid, &status, 0);
            return -1;
        }
        // Pasting in the child needs an answer from this process, so the wait has to keep handling
        // events; a plain sleep here would leave the child without the data.
        guitest::Pump(10);
    }
    // A child ended by a signal has no exit code and counts as -1, like a timeout.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(PrivateClipboard, BlocksComeBackByFormatAndOpeningAPageClearsOnlyItsOwn) {
    PrivateClipboard spots(SpotClipboardBlock::kFormatName);
    PrivateClipboard ranges("ZY-41QW_EVAL_FORMAT");
    const std::vector<std::byte> bytes = TwoSpots().ToBytes();
    ASSERT_TRUE(spots.Put(bytes));
    EXPECT_TRUE(spots.Holds());
    EXPECT_FALSE(ranges.Holds());
    EXPECT_FALSE(ranges.Take());
    ranges.ClearIfHeld(); // another format: the block stays
    const auto back = spots.Take();
    ASSERT_TRUE(back);
    EXPECT_EQ(bytes, *back);
    spots.ClearIfHeld();
    EXPECT_FALSE(spots.Holds());
    EXPECT_FALSE(spots.Take());
}

TEST(PrivateClipboard, ABlockCopiedHereIsPastedInAnotherRunningProgram) {
    PrivateClipboard spots(SpotClipboardBlock::kFormatName);
    // This process stays the owner of the block while the child runs, so the data must come across
    // the process border.
    ASSERT_TRUE(spots.Put(TwoSpots().ToBytes()));
    EXPECT_EQ(0, RunChildWhileServing("PrivateClipboardChild.TakesTheOtherProgramsBlock"));
    spots.ClearIfHeld();
}

TEST(PrivateClipboardChild, TakesTheOtherProgramsBlock) {
    if (std::getenv("ZY_CLIPBOARD_CHILD") == nullptr) GTEST_SKIP() << "run by the test above";
    // Nothing is put on the clipboard in this process, so a block found here can only come from
    // outside it.
    const auto bytes = PrivateClipboard(SpotClipboardBlock::kFormatName).Take();
    ASSERT_TRUE(bytes);
    const auto block = SpotClipboardBlock::FromBytes(*bytes);
    ASSERT_TRUE(block);
    ASSERT_EQ(2u, block->spots.size());
    EXPECT_EQ(4u, block->spots[0].spot.vertices.size());
    EXPECT_EQ(u"Panel", block->spots[0].settings.userCalib.name);
}

TEST(ConditionClipboard, RangesAndSpotsGoRoundAndMalformedBlocksChangeNothing) {
    EvaluationCondition condition;
    condition.rangeDef.ranges = {{0, 0, 99, 99}, {200, 200, 299, 299}};
    tagSpotData_define circle;
    circle.vertices = {{10, 10}, {30, 30}};
    circle.vertexCount = 2;
    condition.spotLayout.spots = {circle};
    ConditionClipboard ranges(ConditionClipboard::Kind::Ranges);
    ConditionClipboard spots(ConditionClipboard::Kind::Spots);
    // Index 1 is the second range. Its paste is appended as index 2 and shifted by 40, so left
    // goes from 200 to 240; the spot below moves from 10 to 50 in the same way.
    ASSERT_TRUE(ranges.Copy(condition, {1}));
    EXPECT_FALSE(spots.CanPaste(condition));
    ASSERT_EQ(1, ranges.Paste(condition, 980));
    EXPECT_EQ(240, condition.rangeDef.ranges[2].left);
    ASSERT_TRUE(spots.Copy(condition, {0}));
    EXPECT_FALSE(ranges.CanPaste(condition)); // the spot block replaced the range block
    ASSERT_EQ(1, spots.Paste(condition, 980));
    EXPECT_EQ(50.0f, condition.spotLayout.spots[1].vertices[0].x);

    // Blocks of our formats placed by any program: truncated, counts past the end, a negative
    // vertex count, a name longer than the block.
    std::vector<std::byte> good = TwoSpots().ToBytes();
    std::vector<std::vector<std::byte>> bad;
    bad.push_back(std::vector<std::byte>(good.begin(), good.end() - 7));
    // Each damaged block starts from a fresh copy of the good one, so that it carries one kind of
    // damage only.
    bad.push_back(good);
    bad.back()[0] = std::byte{0x7F};
    bad.push_back(good);
    bad.back()[8] = bad.back()[9] = std::byte{0xFF};
    bad.push_back(good);
    bad.back()[4 + 6 + 32 + 14 + 3] = std::byte{0x40};
    // Kept to compare against after each paste: a refused block must add neither a spot nor a
    // range.
    const EvaluationCondition before = condition;
    for (const std::vector<std::byte>& bytes : bad) {
        ASSERT_TRUE(PrivateClipboard(SpotClipboardBlock::kFormatName).Put(bytes));
        EXPECT_EQ(0, spots.Paste(condition, 980));
        // The same bytes go out under the range format too, where they are a block of the wrong
        // content as well as a damaged one.
        ASSERT_TRUE(PrivateClipboard(EvalRangeClipboardBlock::kFormatName).Put(bytes));
        EXPECT_EQ(0, ranges.Paste(condition, 980));
        EXPECT_EQ(before.spotLayout.spots.size(), condition.spotLayout.spots.size());
        EXPECT_EQ(before.rangeDef.ranges.size(), condition.rangeDef.ranges.size());
    }
    spots.ClearOnOpen();
    ranges.ClearOnOpen();
    EXPECT_FALSE(ranges.CanPaste(condition));
}
