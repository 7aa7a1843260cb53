/*
 * Builds measurement files in memory with a storing Archive, writes them to a temporary folder and
 * reads them back through DataFile, checking both what arrives and what must stay as it was. Every
 * read goes into a Destination prefilled with -1, so a stray write shows up. Good files have to
 * match their source bytes, while damaged or missing ones have to return 0 and leave the buffer
 * alone.
 */
#include "instrument_control/measurement/DataFile.h"

#include "TestFolder.h"
#include "shared/archive/Archive.h"
#include "shared/archive/ArchiveFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using zy::control::DataFile;

namespace {

constexpr std::size_t kPlane = DataFile::kPlaneValues;

// The head of a saved measurement file with planes of side n whose values encode plane and index.
std::vector<std::byte> SavedFile(int n, bool planes = true) {
    zy::Archive a = zy::Archive::ForStoring();
    a.WriteInt32(7);
    a.WriteInt16(1);
    a.WriteString(u"panel");
    for (std::int16_t v : {2024, 5, 6, 12, 30, 15})
        a.WriteInt16(v);
    a.WriteInt16(static_cast<std::int16_t>(n));
    // Each value stays exact as a float: the largest, 2,960,399.25 for side 980, lies where
    // neighbouring floats are 0.25 apart.
    if (planes)
        for (int p = 0; p < 3; ++p)
            for (int i = 0; i < n * n; ++i)
                a.WriteFloat(p * 1e6f + i + 0.25f);
    a.WriteInt32(12345); // what follows the planes is not read
    return a.Bytes();
}

// No value from SavedFile is negative, so -1 marks a slot that was not written.
struct Destination {
    std::vector<float> values = std::vector<float>(3 * kPlane, -1.0f);
};

} // namespace

TEST(DataFile, ReadsPlanesOfEachSizeBitForBit) {
    TestFolder folder;
    for (int n : {980, 490, 1}) {
        SCOPED_TRACE(n);
        const auto bytes = SavedFile(n);
        const auto path = folder.Path() / "m.dzy";
        TestFolder::WriteBytes(path, bytes.data(), bytes.size());
        Destination d;
        ASSERT_EQ(1, DataFile::ReadDataFile(path.string(), d.values.data()));
        for (int p = 0; p < 3; ++p) {
            const float* plane = d.values.data() + p * kPlane;
            // Planes lie kPlane values apart in the destination whatever n is, but are packed in
            // the file. The offset counts back from the end: 4 bytes for the trailing integer,
            // then 3 - p planes.
            EXPECT_EQ(0,
                      std::memcmp(plane, bytes.data() + (bytes.size() - 4 - (3 - p) * std::size_t(n) * n * 4),
                                  std::size_t(n) * n * 4));
            EXPECT_EQ(p * 1e6f + 0.25f, plane[0]);
            if (std::size_t(n) * n < kPlane) {
                EXPECT_EQ(-1.0f, plane[std::size_t(n) * n]); // the rest untouched
            }
        }
    }
}

TEST(DataFile, RefusesDamagedFilesAndTouchesNothing) {
    TestFolder folder;
    const auto good = SavedFile(20);
    // Cutting 9 bytes removes the 4 of the trailing integer and 5 of the last plane.
    struct Case {
        const char* name;
        std::vector<std::byte> bytes;
    } cases[] = {
        {"empty", {}},
        {"header only", SavedFile(20, false)},
        {"cut inside the Z plane", std::vector<std::byte>(good.begin(), good.end() - 9)},
        {"cut inside the name", std::vector<std::byte>(good.begin(), good.begin() + 12)},
        {"N of 981", SavedFile(981, false)},
        {"N of 0", SavedFile(0)},
        {"negative N", SavedFile(-1000, false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = folder.Path() / "bad.dzy";
        TestFolder::WriteBytes(path, c.bytes.data(), c.bytes.size());
        Destination d;
        EXPECT_EQ(0, DataFile::ReadDataFile(path.string(), d.values.data()));
        // Even with two planes intact, nothing may be copied before the whole file proves
        // readable.
        EXPECT_EQ(std::vector<float>(3 * kPlane, -1.0f), d.values);
    }
    Destination d;
    EXPECT_EQ(0, DataFile::ReadDataFile("", d.values.data()));
    EXPECT_EQ(0, DataFile::ReadDataFile((folder.Path() / "missing.dzy").string(), d.values.data()));
    EXPECT_EQ(0, DataFile::ReadDataFile(folder.Str(), d.values.data())); // a folder
}

TEST(DataFile, ReadPlanesWithoutALoadingArchive) {
    DataFile file;
    EXPECT_EQ(0, file.ReadPlanes(nullptr));
    zy::Archive storing = zy::Archive::ForStoring();
    // A storing archive is accepted but yields no values.
    EXPECT_EQ(1, file.ReadPlanes(&storing));
    EXPECT_EQ(0, file.ValueCount());
}
