/*
 * Checks how a set of colour gamuts is stored in and loaded from an archive. The helpers build
 * sets in memory and pass them through one serializer that works in both directions, and the
 * results are compared with golden files byte for byte and field for field. Damaged input is made
 * by overwriting or cutting off golden bytes. It is read into a pre-filled set, which must come
 * out unchanged when the read throws.
 */
#include "app/core/ColorGamutSet.h"
#include "app/core/FileException.h"
#include "shared/archive/ArchiveException.h"

#include "app/core/GoldenFiles.h"

using zy::Archive;
using zy::ColorGamutSet;
using zy::tagColorGamut;

namespace {

// Differs from both golden sets in version, name and gamut list, so finding it intact after a
// failed read proves that no field was touched.
ColorGamutSet Sentinel() {
    ColorGamutSet s;
    s.version = 99;
    s.name = u"keep";
    s.gamutCount = 1;
    s.gamuts.resize(1);
    s.gamuts[0].name = u"old";
    return s;
}

// Takes a copy because the serializer wants a pointer to a set it may change; the caller's set
// stays as built.
std::vector<std::byte> Write(ColorGamutSet s) {
    return golden::Written([&](Archive& ar) { zy::SerializeColorGamutList(ar, &s); });
}

// Also expects the stream to be used up, so a reader that stops short fails here even if its
// fields look right.
ColorGamutSet Read(const std::vector<std::byte>& bytes) {
    ColorGamutSet s;
    Archive ar = Archive::ForLoading(bytes);
    zy::SerializeColorGamutList(ar, &s);
    EXPECT_EQ(0u, ar.Remaining());
    return s;
}

tagColorGamut Gamut(const char16_t* name, std::vector<tagPoint> points, const char16_t* calibrationName) {
    tagColorGamut g;
    g.name = name;
    // Must come before the move on the next line, which leaves the size of points unreliable.
    g.pointCount = static_cast<std::int16_t>(points.size());
    g.points = std::move(points);
    g.calibration.name = calibrationName;
    g.calibration.type = zy::UserCalibData::ColorGamut;
    return g;
}

ColorGamutSet TwoGamuts() {
    ColorGamutSet s;
    s.version = 1000001;
    s.name = u"Usercalib";
    s.gamutCount = 2;
    s.gamuts.push_back(Gamut(u"G1", {{0.64f, 0.33f}, {0.30f, 0.60f}, {0.15f, 0.06f}}, u"c1"));
    std::vector<tagPoint> ten;
    // Each sum is made in double and narrowed once, which fixes the exact float bits compared with
    // the golden file. The last point, i = 9, is (0.55, 0.47).
    for (int i = 0; i < 10; ++i)
        ten.push_back({float(0.1 + 0.05 * i), float(0.2 + 0.03 * i)});
    s.gamuts.push_back(Gamut(u"G2", ten, u"c2"));
    s.gamuts[1].calibration.white.measured = {200.5, 0.31, 0.33};
    s.gamuts[1].calibration.red.measured = {40.0, 0.64, 0.33};
    s.gamuts[1].calibration.green.measured = {150.0, 0.30, 0.60};
    s.gamuts[1].calibration.blue.measured = {10.0, 0.15, 0.06};
    return s;
}

} // namespace

TEST(ColorGamutSetTest, GoldenFilesReadAndWriteBackByteForByte) {
    const auto empty = golden::Read("ColorGamutSet.empty.ccl");
    // The version takes bytes 0 to 3, the empty name 4 to 7 and the 16-bit gamut count 8 and 9.
    // Later tests patch the version at 0 and the count at 8.
    ASSERT_EQ(10u, empty.size());
    EXPECT_EQ(empty, Write(ColorGamutSet{}));
    EXPECT_EQ(ColorGamutSet{}, Read(empty));

    const auto two = golden::Read("ColorGamutSet.two-gamuts.ccl");
    EXPECT_EQ(TwoGamuts(), Read(two));
    EXPECT_EQ(two, Write(TwoGamuts()));
}

TEST(ColorGamutSetTest, AnyVersionIsCarriedThrough) {
    for (std::int32_t version : {0, 2, -1, 999999, INT32_MAX}) {
        SCOPED_TRACE(version);
        const auto bytes = golden::Patched(golden::Read("ColorGamutSet.empty.ccl"), 0, version);
        const ColorGamutSet read = Read(bytes);
        EXPECT_EQ(version, read.version);
        EXPECT_EQ(bytes, Write(read));
    }
}

TEST(ColorGamutSetTest, ReadingReplacesTheSetOnlyWhenTheWholeSetWasRead) {
    ColorGamutSet read = Sentinel();
    Archive ar = Archive::ForLoading(golden::Read("ColorGamutSet.two-gamuts.ccl"));
    zy::SerializeColorGamutList(ar, &read);
    EXPECT_EQ(TwoGamuts(), read);

    // The second gamut's calibration block holds a refused type: nothing of the file is kept.
    auto bytes = golden::Read("ColorGamutSet.two-gamuts.ccl");
    // The 16-bit type sits directly ahead of the file's last 192 bytes. Counting from the end
    // avoids adding up the lengths of the names and point lists before it.
    const std::size_t typeOfSecondBlock = bytes.size() - 192 - 2;
    bytes = golden::Patched(bytes, typeOfSecondBlock, std::int16_t(5));
    // The good read above replaced the set, so it is filled again before the failing one.
    read = Sentinel();
    Archive bad = Archive::ForLoading(bytes);
    EXPECT_THROW(zy::SerializeColorGamutList(bad, &read), zy::FileException);
    EXPECT_EQ(Sentinel(), read);
}

TEST(ColorGamutSetTest, CountsAreCheckedAgainstTheFileBeforeAllocating) {
    struct Case {
        const char* what;
        std::size_t offset;
        std::int16_t value;
    };
    // Gamut count at 26, the first gamut's point count at 26 + 2 + 8.
    const Case cases[] = {
        {"gamut count 32767", 26, 32767}, {"gamut count 3", 26, 3}, {"point count 32767", 36, 32767}};
    // The file holds two gamuts, so even a count of 3 is one too many. Each case starts from a
    // fresh archive and a fresh sentinel set, since a throw leaves the archive part-way through.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto bytes = golden::Patched(golden::Read("ColorGamutSet.two-gamuts.ccl"), c.offset, c.value);
        ColorGamutSet read = Sentinel();
        Archive ar = Archive::ForLoading(bytes);
        EXPECT_THROW(zy::SerializeColorGamutList(ar, &read), zy::ArchiveException);
        EXPECT_EQ(Sentinel(), read);
    }
    // Counts of 0 or less read nothing and are kept.
    const auto negative = golden::Patched(golden::Read("ColorGamutSet.empty.ccl"), 8, std::int16_t(-4));
    const ColorGamutSet read = Read(negative);
    EXPECT_EQ(-4, read.gamutCount);
    EXPECT_TRUE(read.gamuts.empty());
    EXPECT_EQ(negative, Write(read));
}

TEST(ColorGamutSetTest, CountsAboveTheListsAreWrittenAsTheListLengths) {
    ColorGamutSet s = TwoGamuts();
    s.gamutCount = 5;
    // This list holds 3 points and the set 2 gamuts, so the 9 and the 5 come back as 3 and 2,
    // which makes the result equal to an unaltered set.
    s.gamuts[0].pointCount = 9;
    const ColorGamutSet back = Read(Write(s));
    EXPECT_EQ(TwoGamuts(), back);

    // A smaller count writes only that many, as held.
    s = TwoGamuts();
    s.gamutCount = 1;
    const ColorGamutSet first = Read(Write(s));
    ASSERT_EQ(1u, first.gamuts.size());
    EXPECT_EQ(TwoGamuts().gamuts[0], first.gamuts[0]);
}

TEST(ColorGamutSetTest, StreamEndingEarlyIsEndOfFileAndChangesNothing) {
    const auto bytes = golden::Read("ColorGamutSet.two-gamuts.ccl");
    // Tries every proper prefix, from no bytes to one byte short, so the cut falls inside each
    // field in turn.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        ColorGamutSet read = Sentinel();
        Archive ar = Archive::ForLoading(std::span(bytes.data(), length));
        EXPECT_THROW(zy::SerializeColorGamutList(ar, &read), zy::ArchiveException) << length;
        EXPECT_EQ(Sentinel(), read) << length;
    }
}
