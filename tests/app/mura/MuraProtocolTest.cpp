/*
 * Pins the exact call sequence between the settings record, the evaluator and the results by means
 * of an engine that logs its setters and getters. The whole log is compared with a list, so a
 * missing, extra or reordered call fails. The getters return fixed numbers, which show from which
 * getter a field was filled. The progress position and the creation of the work folders are
 * checked on their own, without an engine.
 */
#include "app/mura/MuraProtocol.h"
#include "TestFolder.h"
#include "app/core/MuraSettingsRecord.h"
#include "app/mura/MuraProgressPosition.h"
#include "app/mura/RecordingMuraEngine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using RecorderEngine = zy::RecordingMuraEngine;

TEST(MuraProtocol, PushesEverySettingInTheEvaluatorsOrder) {
    // Fields not set here keep the record's defaults, so the expected list pins those defaults
    // too, though only to the six significant digits that the log prints.
    zy::MuraSettingsRecord s;
    s.TrimTop = 10;
    s.TrimBottom = 909;
    s.TrimLeft = 20;
    s.TrimRight = 819;
    s.OperationWidth = 300;
    s.OperationHeight = 200;
    s.OperationMedianFilter = 0;
    s.UseCommonValue = 0;
    RecorderEngine e;
    const std::string work = "/home/u/\xe8\xa9\x95\xe4\xbe\xa1/ZY-Mura"; // UTF-8, arrives whole
    zy::PushMuraSettings(e, s, work, 1700000000);
    // The area is derived from the trim: top and left go out unchanged, while bottom and right are
    // moved one past the inclusive edge, 909 + 1 = 910 and 819 + 1 = 820. The trim itself follows
    // with its inclusive values.
    const std::vector<std::string> expected = {
        "SetWorkFolder(" + work + ")",
        "SetOptionA(1)",
        "SetTime(1700000000)",
        "SetLEdgeThreshold(0.217346)",
        "SetCEdgeThreshold(0.869382)",
        "SetLBrightThreshold(0.3)",
        "SetLDarkThreshold(0.3)",
        "SetCDisparityThreshold(2)",
        "SetOperationHeight(200)",
        "SetOperationWidth(300)",
        "SetOperationDistance(1077.63)",
        "SetOperationMedianFilter(0)",
        "SetReferenceX(95.04)",
        "SetReferenceY(100)",
        "SetReferenceZ(108.89)",
        "SetUseCommonValue(0)",
        "SetGmevLEdgeArea(14.054)",
        "SetGmevLUnevenArea(1.3412)",
        "SetGmevLDiffMax(0.131448)",
        "SetGmevCEdgeArea(8.08481)",
        "SetGmevCUnevenArea(2.51288)",
        "SetGmevCMax(0.0100038)",
        "SetLevLEdgeArea(19.9221)",
        "SetLevLUnevenArea(1.90121)",
        "SetLevLDiffMax(0.186333)",
        "SetCevCEdgeArea(12.7571)",
        "SetCevCUnevenArea(3.96508)",
        "SetCevCMax(0.015785)",
        "SetOptionE(1)",
        "SetOptionF(1)",
        "SetOptionB(40)",
        "SetAreaTop(10)",
        "SetAreaBottom(910)",
        "SetAreaLeft(20)",
        "SetAreaRight(820)",
        "SetTrimTop(10)",
        "SetTrimBottom(909)",
        "SetTrimLeft(20)",
        "SetTrimRight(819)",
        "SetOptionC(1)",
        "SetOptionD(1)",
        "SetOptionG(1)",
    };
    EXPECT_EQ(e.calls, expected);
}

TEST(MuraProtocol, FetchesEveryResultInOrderIntoItsField) {
    RecorderEngine e;
    const zy::MuraResults r = zy::FetchMuraResults(e);
    const std::vector<std::string> expected = {
        "GetOverall3",     "GetOverall1",   "GetOverall2",    "GetLEdge1",        "GetLEdge2",
        "GetLEdge3",       "GetBright1",    "GetBright2",     "GetBright3",       "GetDark1",
        "GetDark2",        "GetDark3",      "GetUnevenL1",    "GetCEdge1",        "GetCEdge2",
        "GetCEdge3",       "GetDisparity1", "GetDisparity2",  "GetUnevenLPointB", "GetUnevenLPointA",
        "GetUnevenCPoint", "GetLEdgeArea",  "GetUnevenLArea", "GetMaxLDiff",      "GetCEdgeArea",
        "GetUnevenCArea",  "GetMaxC"};
    EXPECT_EQ(e.calls, expected);
    // Each double getter of the recorder returns a number of its own, so 18 in dark3 can only have
    // come from GetDark3.
    EXPECT_EQ(r.overall3, 3);
    EXPECT_EQ(r.overall1, 1);
    EXPECT_EQ(r.dark3, 18);
    EXPECT_EQ(r.disparity2, 24);
    EXPECT_EQ(r.maxC, 9);
    EXPECT_EQ(r.unevenLPointB.x, 1);
    EXPECT_EQ(r.unevenLPointA.y, 4);
    EXPECT_EQ(r.unevenCPoint.x, 5);
}

TEST(MuraProgressPosition, OnlyMovesForward) {
    zy::MuraProgressPosition p;
    EXPECT_TRUE(p.Advance(3));
    // A step back is refused and leaves the position at 3.
    EXPECT_FALSE(p.Advance(2));
    EXPECT_EQ(p.Position(), 3);
    EXPECT_TRUE(p.Advance(5));
    EXPECT_EQ(p.Position(), 5);
    // A position past the end is capped: 99 becomes 15, which still counts as a move forward from
    // 5.
    EXPECT_TRUE(p.Advance(99));
    EXPECT_EQ(p.Position(), 15);
}

TEST(MuraFolders, CreatesWhatIsMissingAndNamesAFolderThatCannotBeMade) {
    const TestFolder scratch("zy-mura-folders-");
    const auto base = scratch.Path();
    const auto work = base / u8"評価";
    // Only the output folder exists beforehand, so the call has to accept a folder that is already
    // there and still make the check folder.
    std::filesystem::create_directories(work / "output");
    std::filesystem::path failed;
    ASSERT_TRUE(zy::PrepareMuraFolders(work, failed));
    EXPECT_TRUE(std::filesystem::is_directory(work / "check"));

    // a plain file where the output folder should be
    const auto blocked = base / "blocked";
    std::filesystem::create_directories(blocked);
    { std::ofstream(blocked / "output") << "x"; }
    EXPECT_FALSE(zy::PrepareMuraFolders(blocked, failed));
    // The path handed back is the folder that failed, not the work folder above it.
    EXPECT_EQ(failed, blocked / "output");
}

} // namespace
