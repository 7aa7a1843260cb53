#include "instrument_control/calibration/CalibrationFileSet.h"
#include "TestFolder.h"
#include "instrument_control/calibration/MappedFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace {

using zy::CalibrationFileSet;

constexpr int kRows = 37; // not a multiple of the chunk rows: the last chunk of a band is short
constexpr int kRowValues = 11;
constexpr int kValues = kRows * kRowValues;

std::vector<float> Plane(float base) {
    std::vector<float> values(kValues);
    for (int i = 0; i < kValues; ++i)
        values[i] = base + static_cast<float>(i);
    return values;
}

// Rewrites a file in place (same inode) with its modification time moved on, as a copy over it would.
void RewriteInPlace(const std::string& path, const std::vector<float>& values) {
    const auto before = std::filesystem::last_write_time(path);
    std::ofstream(path, std::ios::binary | std::ios::in | std::ios::out)
        .write(reinterpret_cast<const char*>(values.data()), std::streamsize(values.size() * sizeof(float)));
    std::filesystem::last_write_time(path, before + std::chrono::seconds(1));
}

struct Files {
    TestFolder folder;
    std::vector<std::string> paths;
    explicit Files(int count) {
        for (int k = 0; k < count; ++k) {
            paths.push_back((folder.Path() / ("F" + std::to_string(k) + ".CAL")).string());
            TestFolder::WriteValues(paths.back(), Plane(1000.0f * static_cast<float>(k)));
        }
    }
};

// What the chunks handed over: every value of every file, and how often each was seen.
struct Collected {
    std::mutex lock;
    std::vector<std::vector<float>> values;
    std::vector<int> seen = std::vector<int>(kValues, 0);
    explicit Collected(std::size_t files) : values(files, std::vector<float>(kValues, -1.0f)) {}
    CalibrationFileSet::Compute Compute() {
        return [this](std::size_t first, std::size_t count, const float* const* sources) {
            std::lock_guard guard(lock);
            for (std::size_t j = 0; j < count; ++j) {
                ++seen[first + j];
                for (std::size_t k = 0; k < values.size(); ++k)
                    values[k][first + j] = sources[k][j];
            }
        };
    }
};

} // namespace

// Every row reaches the computation once with the values of every file, on any number of threads,
// and a file longer than its layout is read to its layout only.
TEST(CalibrationFileSet, HandsEveryRowOfEveryFileOnceOnAnyThreadCount) {
    Files files(10);
    std::vector<float> longer = Plane(9000.0f);
    longer.resize(kValues + 5, -3.0f);
    TestFolder::WriteValues(files.paths[9], longer);
    for (const int threads : {1, 3, 8, 40}) {
        SCOPED_TRACE(threads);
        Collected got(files.paths.size());
        CalibrationFileSet set;
        ASSERT_TRUE(set.Run(files.paths, kRows, kRowValues, threads, got.Compute()));
        EXPECT_EQ(got.seen, std::vector<int>(kValues, 1));
        for (std::size_t k = 0; k < files.paths.size(); ++k)
            EXPECT_EQ(got.values[k], Plane(1000.0f * static_cast<float>(k))) << k;
        ASSERT_EQ(set.Identities().size(), files.paths.size());
        zy::MappedFile mapped;
        ASSERT_NE(mapped.MapReadOnly(files.paths[4], 4), nullptr);
        EXPECT_EQ(set.Identities()[4], mapped.FileIdentity());
    }
}

TEST(CalibrationFileSet, RefusesMissingShortOrUnnamedFilesAndTooManyFiles) {
    Files files(3);
    Collected got(3);
    CalibrationFileSet set;
    std::filesystem::resize_file(files.paths[1], kValues * sizeof(float) - 1);
    EXPECT_FALSE(set.Run(files.paths, kRows, kRowValues, 3, got.Compute()));
    EXPECT_TRUE(set.Identities().empty());
    std::filesystem::remove(files.paths[1]);
    EXPECT_FALSE(set.Run(files.paths, kRows, kRowValues, 3, got.Compute()));
    EXPECT_FALSE(set.Run({files.paths[0], ""}, kRows, kRowValues, 3, got.Compute()));
    EXPECT_EQ(got.seen, std::vector<int>(kValues, 0)); // refused before any read

    Files many(CalibrationFileSet::kMaxFiles + 1);
    EXPECT_FALSE(set.Run(many.paths, kRows, kRowValues, 3, Collected(many.paths.size()).Compute()));
}

// A file rewritten while the set is read is noticed after the reads: the whole set is read again and
// the computation ends with the new contents. One that never stops changing is refused.
TEST(CalibrationFileSet, AFileChangedWhileReadIsReadAgainOrRefused) {
    Files files(2);
    Collected got(2);
    const std::vector<float> renewed = Plane(-500.0f);
    bool rewritten = false;
    const auto compute = [&](std::size_t first, std::size_t count, const float* const* sources) {
        if (!rewritten) {
            RewriteInPlace(files.paths[1], renewed);
            rewritten = true;
        }
        got.Compute()(first, count, sources);
    };
    CalibrationFileSet set;
    ASSERT_TRUE(set.Run(files.paths, kRows, kRowValues, 1, compute));
    EXPECT_EQ(got.values[1], renewed);
    EXPECT_EQ(got.values[0], Plane(0.0f));
    EXPECT_TRUE(zy::MappedFile::HasIdentity(files.paths[1], set.Identities()[1]));

    int calls = 0;
    const auto restless = [&](std::size_t, std::size_t, const float* const*) {
        ++calls;
        RewriteInPlace(files.paths[0], Plane(static_cast<float>(calls)));
    };
    EXPECT_FALSE(set.Run(files.paths, kRows, kRowValues, 1, restless));
    EXPECT_EQ(calls, 4 * ((kRows + CalibrationFileSet::kChunkRows - 1) / CalibrationFileSet::kChunkRows));
}
