/*
 * Runs an engine from the library over flat 980 x 980 planes in a scratch folder and checks the
 * outcome, the reported texts and positions, and the files left behind. The fixture acquires the
 * engine before each test and releases it afterwards. The report's callbacks append to the
 * fixture's vectors, which a test reads once the run has returned.
 */
#include "app/mura/MuraRun.h"
#include "TestFolder.h"
#include "app/core/MuraSettingsRecord.h"
#include "app/mura/MuraLibrary.h"
#include "extlibs/ZyMura/MuraEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// Each of the three planes holds one float per pixel, so all of them need this length.
constexpr std::size_t kPixels = 980u * 980u;

class MuraRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_engine = zy::MuraLibrary::Acquire();
        ASSERT_NE(m_engine, nullptr);
        m_report.status = [this](int id) { m_texts.push_back(id); };
        m_report.progress = [this](int p) { m_positions.push_back(p); };
    }
    void TearDown() override { zy::MuraLibrary::Release(m_engine); }

    zy::MuraEngine* m_engine = nullptr;
    // Must stay above m_base, whose initialiser calls Path() on it: members are built in the order
    // of their declaration.
    TestFolder m_scratch{"zy-mura-run-"};
    // a folder the run makes itself
    std::filesystem::path m_base = m_scratch.Path() / "base";
    zy::MuraRunReport m_report;
    std::vector<int> m_texts;
    std::vector<int> m_positions;
    zy::MuraSettingsRecord m_settings;
    // Each plane has one value throughout, so there is no unevenness to find, and the first test
    // expects an overall result near 0.
    std::vector<float> m_X = std::vector<float>(kPixels, 95.0f);
    std::vector<float> m_Y = std::vector<float>(kPixels, 100.0f);
    std::vector<float> m_Z = std::vector<float>(kPixels, 108.0f);
};

TEST_F(MuraRunTest, RunsInAJapaneseFolderCreatingWhatIsMissing) {
    const auto work = m_base / u8"ムラ評価";
    std::filesystem::create_directories(work / "output");
    const auto outcome = zy::ExecuteMuraRun(*m_engine, m_settings, work, m_X.data(), m_Y.data(), m_Z.data(),
                                            1700000000, m_report);
    ASSERT_EQ(outcome.kind, zy::MuraRunOutcome::Kind::Done);
    EXPECT_EQ(outcome.runResult, 0);
    EXPECT_TRUE(std::filesystem::is_directory(work / "check"));
    EXPECT_TRUE(std::filesystem::exists(work / "output" / "L_Edge.bmp"));
    // Both texts are reported once and in this order; a repeated status would fail the comparison.
    EXPECT_EQ(m_texts, (std::vector<int>{zy::kMuraPreparingText, zy::kMuraEvaluatingText}));
    ASSERT_FALSE(m_positions.empty());
    EXPECT_EQ(m_positions.back(), 15);
    EXPECT_NEAR(outcome.results.overall3, 0.0, 1e-6);
}

TEST_F(MuraRunTest, AFolderThatCannotBeMadeEndsTheRunAtOnce) {
    std::filesystem::create_directories(m_base);
    { std::ofstream(m_base / "file") << "x"; }
    std::vector<std::filesystem::path> reported;
    m_report.folderFailed = [&reported](const std::filesystem::path& folder) { reported.push_back(folder); };
    // The parent of the work folder is a plain file, so no directory can be made below it. The
    // callback and the outcome must both name that folder, and no progress may have been reported.
    const auto outcome = zy::ExecuteMuraRun(*m_engine, m_settings, m_base / "file" / "work", m_X.data(),
                                            m_Y.data(), m_Z.data(), 0, m_report);
    EXPECT_EQ(outcome.kind, zy::MuraRunOutcome::Kind::FolderFailed);
    EXPECT_EQ(outcome.failedFolder, m_base / "file" / "work");
    EXPECT_EQ(reported, std::vector<std::filesystem::path>{m_base / "file" / "work"});
    EXPECT_TRUE(m_positions.empty());
}

TEST_F(MuraRunTest, AnUnusableTrimFailsTheRun) {
    // Columns run from 0 to 979, so a right edge of 980 lies one past the last. The engine's
    // negative result is kept in the outcome.
    m_settings.TrimRight = 980;
    const auto outcome = zy::ExecuteMuraRun(*m_engine, m_settings, m_base / "w", m_X.data(), m_Y.data(),
                                            m_Z.data(), 0, m_report);
    EXPECT_EQ(outcome.kind, zy::MuraRunOutcome::Kind::RunFailed);
    EXPECT_LT(outcome.runResult, 0);
}

} // namespace
