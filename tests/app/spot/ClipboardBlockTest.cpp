#include "app/spot/EvalRangeClipboardBlock.h"
#include "app/spot/SpotClipboardBlock.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace zy;

namespace {

tagSpotAdvanceSettingSpot_define NamedRecord(const std::u16string& name) {
    tagSpotAdvanceSettingSpot_define r;
    r.invalidPixelOn = 1;
    r.invalidPixelPlane = 2;
    r.thresholdPercent = 12.5f;
    r.userCalibrationOn = 1;
    r.userCalib.name = name;
    r.userCalib.type = UserCalibData::Rgb;
    r.userCalib.red.measured.lv = 37.25;
    return r;
}

bool SameRecord(const tagSpotAdvanceSettingSpot_define& a, const tagSpotAdvanceSettingSpot_define& b) {
    return a.invalidPixelOn == b.invalidPixelOn && a.invalidPixelPlane == b.invalidPixelPlane &&
           a.thresholdPercent == b.thresholdPercent && a.userCalibrationOn == b.userCalibrationOn &&
           a.userCalib == b.userCalib;
}

tagSpotData_define Polygon(int vertices) {
    tagSpotData_define s;
    s.shape = tagSpotData_define::Polygon;
    s.spotFlag = 7;
    for (int i = 0; i < vertices; ++i)
        s.vertices.push_back({float(i) + 0.5f, float(2 * i)});
    s.vertexCount = static_cast<std::int16_t>(vertices);
    return s;
}

void PutInt32(std::vector<std::byte>& bytes, std::size_t at, std::int32_t v) {
    std::memcpy(&bytes[at], &v, 4);
}
void PutInt16(std::vector<std::byte>& bytes, std::size_t at, std::int16_t v) {
    std::memcpy(&bytes[at], &v, 2);
}

} // namespace

TEST(EvalRangeClipboardBlock, RecordTakes212PlusTwiceTheNameAndComesBackWhole) {
    EvalRangeClipboardBlock block;
    block.ranges = {{10, 20, 109, 119}, {200, 0, 299, 99}};
    block.settings = {{{NamedRecord(u"Panel"), NamedRecord(u"")}}, {{NamedRecord(u"\u6E2C\u5B9A"), {}}}};
    const std::vector<std::byte> bytes = block.ToBytes();
    // 4 + 2 x 8 + 4, then four records: 222 + 212 + 216 + 212.
    EXPECT_EQ(24u + 222 + 212 + 216 + 212, bytes.size());
    const auto back = EvalRangeClipboardBlock::FromBytes(bytes);
    ASSERT_TRUE(back);
    ASSERT_EQ(2u, back->ranges.size());
    EXPECT_EQ(109, back->ranges[0].right);
    EXPECT_EQ(299, back->ranges[1].right);
    ASSERT_EQ(2u, back->settings.size());
    EXPECT_EQ(u"Panel", back->settings[0].spots[0].userCalib.name);
    EXPECT_TRUE(SameRecord(block.settings[0].spots[0], back->settings[0].spots[0]));
    EXPECT_TRUE(SameRecord(block.settings[1].spots[0], back->settings[1].spots[0]));
    EXPECT_TRUE(SameRecord(block.settings[1].spots[1], back->settings[1].spots[1]));
}

TEST(EvalRangeClipboardBlock, MalformedBlocksAreRefusedWhole) {
    EvalRangeClipboardBlock block;
    block.ranges = {{10, 20, 109, 119}, {200, 0, 299, 99}};
    block.settings = {{{NamedRecord(u"Panel")}}, {{NamedRecord(u"ab")}}};
    const std::vector<std::byte> good = block.ToBytes();
    // Ranges at 4, the record count at 20, the first record at 24 (its name length at 38).
    struct Case {
        const char* what;
        void (*spoil)(std::vector<std::byte>&);
    };
    const Case cases[] = {
        {"truncated", [](std::vector<std::byte>& b) { b.pop_back(); }},
        {"trailing byte", [](std::vector<std::byte>& b) { b.push_back(std::byte{0}); }},
        {"empty", [](std::vector<std::byte>& b) { b.clear(); }},
        {"range count past the end", [](std::vector<std::byte>& b) { PutInt32(b, 0, 1000000); }},
        {"negative range count", [](std::vector<std::byte>& b) { PutInt32(b, 0, -1); }},
        {"record count not a multiple", [](std::vector<std::byte>& b) { PutInt32(b, 20, 3); }},
        {"record count past the end", [](std::vector<std::byte>& b) { PutInt32(b, 20, 0x7FFFFFFE); }},
        {"name longer than the block", [](std::vector<std::byte>& b) { PutInt32(b, 20 + 18, 0x40000000); }},
        {"negative name length", [](std::vector<std::byte>& b) { PutInt32(b, 20 + 18, -5); }},
        {"range outside the image", [](std::vector<std::byte>& b) { PutInt16(b, 8, 980); }},
        {"range upside down", [](std::vector<std::byte>& b) { PutInt16(b, 4, 110); }},
        {"plane out of range", [](std::vector<std::byte>& b) { PutInt16(b, 26, 3); }},
        {"calibration type out of range", [](std::vector<std::byte>& b) { PutInt16(b, 24 + 18 + 10, 9); }},
    };
    for (const Case& c : cases) {
        std::vector<std::byte> bytes = good;
        c.spoil(bytes);
        EXPECT_FALSE(EvalRangeClipboardBlock::FromBytes(bytes)) << c.what;
    }
    // An empty block is well formed; it pastes nothing.
    const auto none = EvalRangeClipboardBlock::FromBytes(EvalRangeClipboardBlock{}.ToBytes());
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->ranges.empty());
}

TEST(SpotClipboardBlock, SpotTakes218PlusVerticesPlusNameAndPolygonsKeepEveryVertex) {
    SpotClipboardBlock block;
    tagSpotData_define circle;
    circle.vertices = {{1.5f, 2.0f}, {51.5f, 52.0f}};
    circle.vertexCount = 2;
    block.spots.push_back({circle, NamedRecord(u"Panel")});
    block.spots.push_back({Polygon(7), {}});
    const std::vector<std::byte> bytes = block.ToBytes();
    EXPECT_EQ(4u + (218 + 16 + 10) + (218 + 56), bytes.size());
    const auto back = SpotClipboardBlock::FromBytes(bytes);
    ASSERT_TRUE(back);
    ASSERT_EQ(2u, back->spots.size());
    EXPECT_EQ(u"Panel", back->spots[0].settings.userCalib.name);
    EXPECT_TRUE(SameRecord(block.spots[0].settings, back->spots[0].settings));
    const tagSpotData_define& polygon = back->spots[1].spot;
    EXPECT_EQ(tagSpotData_define::Polygon, polygon.shape);
    EXPECT_EQ(7, polygon.spotFlag);
    ASSERT_EQ(7, polygon.vertexCount);
    ASSERT_EQ(7u, polygon.vertices.size());
    EXPECT_EQ(6.5f, polygon.vertices[6].x);
    EXPECT_EQ(12.0f, polygon.vertices[6].y);
}

TEST(SpotClipboardBlock, MalformedBlocksAreRefusedWhole) {
    SpotClipboardBlock block;
    block.spots.push_back({Polygon(3), NamedRecord(u"ab")});
    const std::vector<std::byte> good = block.ToBytes();
    // Spot at 4: shape 4, flag 6, count 8, vertices 10..33, settings from 34 (name length at 48).
    struct Case {
        const char* what;
        void (*spoil)(std::vector<std::byte>&);
    };
    const Case cases[] = {
        {"truncated", [](std::vector<std::byte>& b) { b.resize(b.size() - 3); }},
        {"trailing byte", [](std::vector<std::byte>& b) { b.push_back(std::byte{1}); }},
        {"spot count past the end", [](std::vector<std::byte>& b) { PutInt32(b, 0, 2); }},
        {"negative spot count", [](std::vector<std::byte>& b) { PutInt32(b, 0, -3); }},
        {"negative vertex count", [](std::vector<std::byte>& b) { PutInt16(b, 8, -1); }},
        {"vertex count past the end", [](std::vector<std::byte>& b) { PutInt16(b, 8, 30000); }},
        {"polygon of two vertices", [](std::vector<std::byte>& b) { PutInt16(b, 8, 2); }},
        {"unknown shape", [](std::vector<std::byte>& b) { PutInt16(b, 4, 9); }},
        {"name longer than the block", [](std::vector<std::byte>& b) { PutInt32(b, 48, 1000); }},
        {"vertex not a number", [](std::vector<std::byte>& b) { std::memset(&b[10], 0xFF, 4); }},
    };
    for (const Case& c : cases) {
        std::vector<std::byte> bytes = good;
        c.spoil(bytes);
        EXPECT_FALSE(SpotClipboardBlock::FromBytes(bytes)) << c.what;
    }
}
