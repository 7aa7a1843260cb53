/*
 * Checks how a scenario describes hot pixels and how much extra signal they add to a frame. The
 * first test parses device keys into a list of blocks. The second passes hand-made blocks to
 * applyRaw and applyVideo over frames preset to a flat level, so a changed value can come from the
 * blocks alone.
 */
#include "extlibs/zy5kusba/HotPixels.h"
#include "extlibs/zy5kusba/Scenario.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zy5k;

TEST(HotPixelsTest, ScenarioKeysMakeBlocksAndGrids) {
    struct Case {
        const char* text;
        bool ok;
        // Counts list entries, not sensor pixels: the block of size 5 at 600,600 adds one, while a
        // grid of 3000 adds 3000.
        std::size_t pixels;
    } cases[] = {
        {"hot_pixels = 10,20,1,500", true, 1},
        {"hot_pixels = 10,20,1,500; 600,600,5,900", true, 2},
        {"hot_pixel_grid = 3000,500", true, 3000},
        {"hot_pixels = 999,999,2,500", false, 0}, // leaves the sensor
        {"hot_pixels = 10,20,0,500", false, 0},
        {"hot_pixels = 10,20,1", false, 0},
        {"hot_pixel_grid = 3845,500", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Scenario scenario;
        std::string error;
        EXPECT_EQ(Scenario::parse(std::string("[device]\nserial = 5\n") + c.text + "\n", scenario, error),
                  c.ok);
        if (c.ok) {
            EXPECT_EQ(scenario.devices[0].hotPixels.size(), c.pixels);
        }
    }
}

TEST(HotPixelsTest, ExtraDarkCurrentGrowsWithTimeAndGainAndClips) {
    const std::vector<HotPixelBlock> blocks = {{4, 6, 2, 300.0}};
    CaptureSettings settings;
    settings.filter = 4;
    settings.exposureUs = 1000000;
    settings.gainIndex = 1;
    settings.accumulation = 4;
    std::vector<std::int32_t> raw(SensorModel::kRawRows * SensorModel::kColumns, 4 * 240);
    HotPixels::applyRaw(blocks, settings, raw.data());
    // 300 per second * 1 s * gain 2 gives 600 extra per read, and a raw value is the sum of 4
    // reads.
    EXPECT_EQ(raw[4 * 1000 + 6], 4 * (240 + 600));
    EXPECT_EQ(raw[5 * 1000 + 7], 4 * (240 + 600));
    EXPECT_EQ(raw[5 * 1000 + 8], 4 * 240);
    EXPECT_EQ(raw[3 * 1000 + 6], 4 * 240);
    settings.gainIndex = 2;
    settings.exposureUs = 9000000;
    HotPixels::applyRaw({{4, 6, 1, 1000.0}}, settings, raw.data());
    // 1000 * 9 s * gain 4 is 36000 per read, so the limit applies per read and the sum stops at 4
    // times it.
    EXPECT_EQ(raw[4 * 1000 + 6], 4 * SensorModel::kMaxRead);

    // Video pixel (r, c) is sensor pixel (2r, 2c): of the block only (4, 6) shows.
    settings.gainIndex = 0;
    settings.exposureUs = 100000;
    std::vector<std::uint16_t> video(SensorModel::kVideoSize * SensorModel::kVideoSize, 200);
    HotPixels::applyVideo(blocks, settings, video.data());
    EXPECT_EQ(video[2 * 500 + 3], 230);
    EXPECT_EQ(video[2 * 500 + 4], 200);
    EXPECT_EQ(video[3 * 500 + 3], 200);
}
