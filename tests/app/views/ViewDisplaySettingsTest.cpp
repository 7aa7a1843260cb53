/*
 * Checks the display settings record of a view against the project it belongs to. Marks and lines
 * are entered in coordinates of the shown data, kept in the record in full-size coordinates as
 * well, and copied to the project, whose callback counts modifications. Storing writes the record
 * into the project's blocks and scales the origin up to full size; loading clamps what it reads
 * and leaves the origin in full size, for the view to scale down. Every call works through a
 * DisplaySettingsRef, which ties together the record, the two sizes and the project link.
 */
#include "app/views/ViewDisplaySettings.h"
#include "app/core/ProjectSettings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace zy {
namespace {

// With a full size of 980 and a data size of 490 the scale is 2. The ref and the link hold the
// addresses of the other members, so edits made through ref can be read directly in record,
// settings and modified.
struct Fixture : ::testing::Test {
    ProjectSettings settings;
    int modified = 0;
    DisplayProjectLink link{&settings, [this] { ++modified; }};
    ViewDisplaySettings record;
    DisplaySettingsRef ref{&record, 980, 490, &link};
};

using DisplaySettingsEdit = Fixture;
using DisplaySettingsProject = Fixture;

TEST_F(DisplaySettingsEdit, MarksKeepFullCoordinatesAndRefuseTheTwentyFirst) {
    ASSERT_EQ(AddPointMark(ref, 100, 37, 0x123456), 0);
    EXPECT_EQ(record.marks[0].fullX, 200);
    EXPECT_EQ(record.marks[0].fullY, 74);
    EXPECT_EQ(modified, 1);
    ASSERT_EQ(settings.display.marks.size(), 1u);
    EXPECT_EQ(settings.display.marks[0].x, 200);
    ref.dataSize = 196;
    // The scale is now 980 / 196 = 5, and the positions are derived from the full coordinates: 200
    // / 5 = 40, and 74 / 5 = 14.8 rounds to 15.
    ASSERT_EQ(UpdateMarkDisplayPositions(ref), 0);
    EXPECT_EQ(record.marks[0].imageX, 40);
    EXPECT_EQ(record.marks[0].imageY, 15);
    for (int i = 1; i < 20; ++i)
        ASSERT_EQ(AddPointMark(ref, i, i, 0), 0);
    const auto before = record.marks;
    // A full list is refused with 21 for marks and 22 for lines, and the record must stay the same
    // byte for byte.
    EXPECT_EQ(AddPointMark(ref, 1, 1, 0), 21);
    EXPECT_EQ(record.markCount, 20);
    EXPECT_EQ(std::memcmp(&before, &record.marks, sizeof before), 0);
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(AddTwoPointLine(ref, 1, 2, 3, 4, 0), 0);
    EXPECT_EQ(AddTwoPointLine(ref, 1, 2, 3, 4, 0), 22);
    EXPECT_EQ(settings.display.lineCount, 20);
}

TEST_F(DisplaySettingsEdit, MovesClampIntoTheImage) {
    ASSERT_EQ(AddPointMark(ref, 10, 10, 0), 0);
    // Each coordinate is held within 0 to 489: -5 becomes 0 and 2000 becomes 489, whose full
    // coordinate is 489 * 2 = 978.
    ASSERT_EQ(MovePointMark(ref, 0, -5, 2000), 0);
    EXPECT_EQ(record.marks[0].imageX, 0);
    EXPECT_EQ(record.marks[0].imageY, 489);
    EXPECT_EQ(record.marks[0].fullY, 978);
    EXPECT_EQ(MovePointMark(ref, 1, 0, 0), 7);
    ASSERT_EQ(AddTwoPointLine(ref, 0, 0, 1, 1, 0), 0);
    // The line is shifted as a whole: its end at 500 is 11 beyond 489, so both ends move left by
    // 11, 480 to 469 and 500 to 489. Clamping the far end alone would shorten the line.
    ASSERT_EQ(MoveTwoPointLine(ref, 0, 480, 10, 500, 20), 0);
    const TwoPointLine& l = record.lines[0];
    EXPECT_EQ(l.imageX1, 469);
    EXPECT_EQ(l.imageY1, 10);
    EXPECT_EQ(l.imageX2, 489);
    EXPECT_EQ(l.imageY2, 20);
    ASSERT_EQ(MoveTwoPointLine(ref, 0, -1, -1, 5, 6), 0); // first end unchanged
    EXPECT_EQ(l.imageX1, 469);
    EXPECT_EQ(l.imageX2, 5);
    EXPECT_EQ(l.fullY2, 12);
    // Without a full size there is no scale between the two coordinate systems, so moving and
    // adding both answer 4.
    ref.fullSize = 0;
    EXPECT_EQ(MoveTwoPointLine(ref, 0, 1, 1, 2, 2), 4);
    EXPECT_EQ(AddPointMark(ref, 1, 1, 0), 4);
}

// A view that stores what it has just loaded (a project opened with its data) changes nothing and
// leaves the project unmodified; a changed value marks it.
TEST_F(DisplaySettingsProject, StoringWhatWasLoadedDoesNotMarkTheProject) {
    record.tones = 64;
    record.zoom = 200;
    record.originX = 12;
    ASSERT_EQ(AddPointMark(ref, 100, 37, 0x123456), 0);
    ASSERT_EQ(StoreDisplaySettings(ref), 0);
    // Adding the mark and the first store have already reported changes; only what follows the
    // reload is to be counted.
    modified = 0;

    ViewDisplaySettings reopened;
    DisplaySettingsRef view{&reopened, 980, 490, &link};
    ASSERT_EQ(LoadDisplaySettings(view), 0);
    // as the view does: the stored origin scaled to the shown data
    reopened.originX /= 2;
    reopened.originY /= 2;
    ASSERT_EQ(StoreDisplaySettings(view), 0);
    EXPECT_EQ(modified, 0);

    reopened.tones = 128;
    ASSERT_EQ(StoreDisplaySettings(view), 0);
    EXPECT_EQ(modified, 1);
}

TEST_F(DisplaySettingsProject, StoreAndLoadRoundTrip) {
    record.rulersShown = 0;
    record.gridShown = 1;
    record.tones = 32;
    record.quantity = 7;
    record.colorMode = 1;
    record.referenceMode = 1;
    record.contoursShown = 1;
    record.zoom = 400;
    record.viewMode = 2;
    // The scale is 5 here, so the origin 30, 40 is stored as 150, 200.
    ref.dataSize = 196;
    record.originX = 30;
    record.originY = 40;
    ASSERT_EQ(StoreDisplaySettings(ref), 0);
    const DisplayMarks& d = settings.display;
    EXPECT_EQ(d.blockA.common, d.blockB.common);
    EXPECT_EQ(d.blockA.common, d.blockC.common);
    EXPECT_EQ(d.blockA.common, d.blockD.common);
    EXPECT_EQ(d.blockA.common.word2, 0); // rulers stored as they are
    EXPECT_EQ(d.blockA.word17, 1);       // the reference mode
    EXPECT_EQ(d.viewWord2, 150);
    EXPECT_EQ(d.viewWord3, 200);
    // One store reports one modification, however many values changed.
    EXPECT_EQ(modified, 1);

    ViewDisplaySettings loaded;
    DisplaySettingsRef back{&loaded, 980, 196, &link};
    ASSERT_EQ(LoadDisplaySettings(back), 0);
    EXPECT_EQ(loaded.rulersShown, 1); // forced on
    EXPECT_EQ(loaded.gridShown, 1);
    EXPECT_EQ(loaded.tones, 32);
    EXPECT_EQ(loaded.quantity, 7);
    EXPECT_EQ(loaded.colorMode, 1);
    EXPECT_EQ(loaded.colorModeMirror, 1);
    EXPECT_EQ(loaded.referenceMode, 1);
    EXPECT_EQ(loaded.contourButton, 1);
    EXPECT_EQ(loaded.zoom, 400);
    EXPECT_EQ(loaded.viewMode, 2);
    // Still the full-size value although this view shows 196 pixels.
    EXPECT_EQ(loaded.originX, 150);
    EXPECT_EQ(loaded.originY, 200);
}

TEST_F(DisplaySettingsProject, DamagedValuesLoadClamped) {
    DisplayMarks& d = settings.display;
    d.viewValue = 0.0f;
    d.blockA.common.colorCount = 1000;
    d.blockA.common.word1 = 99;
    d.blockA.common.word5 = 0;
    d.blockA.common.word6 = -3;
    d.blockA.common.word7 = 9;
    // NaN fails every ordered comparison, so limiting with less-than and greater-than alone could
    // let it through; it has to load as 0.
    d.blockA.common.value1 = std::numeric_limits<float>::quiet_NaN();
    d.blockA.contourLevels = 0;
    d.blockC.word18 = 77;
    d.blockD.chromaticityWord6 = -4;
    d.viewMode = 12;
    d.viewWord2 = -100;
    // A count above the limit of 20 loads as 0 marks, not as the first 20, even though the list
    // really holds 25.
    d.markCount = 25; // beyond the list: no entries copied
    d.marks.resize(25);
    d.lineCount = 2;
    // Line coordinates are clamped one by one into 0 to 979: -7 loads as 0 and 5000 as 979, while
    // the line itself is kept.
    d.lines = {{-7, 5000, 3, 4, 0x7F000000}, {1, 2, 3, 4, 5}};
    ASSERT_EQ(LoadDisplaySettings(ref), 0);
    EXPECT_EQ(record.zoom, 100);
    EXPECT_EQ(record.tones, 256);
    EXPECT_EQ(record.quantity, 14);
    EXPECT_EQ(record.gridPitch, 1);
    EXPECT_EQ(record.colorMode, 0);
    EXPECT_EQ(record.regionMode, 2);
    EXPECT_EQ(record.upperLimit, 0.0f);
    EXPECT_EQ(record.contourLevels, 2);
    EXPECT_EQ(record.numberFormat, 4);
    EXPECT_EQ(record.diagramGridPitch, 1);
    EXPECT_EQ(record.viewMode, 3);
    EXPECT_EQ(record.originX, 0);
    EXPECT_EQ(record.markCount, 0);
    ASSERT_EQ(record.lineCount, 2);
    EXPECT_EQ(record.lines[0].fullX1, 0);
    EXPECT_EQ(record.lines[0].fullY1, 979);
    // Zoom ends at 3200 at the top, while the 0 tested above loads as 100.
    d.viewValue = 1e9f;
    LoadDisplaySettings(ref);
    EXPECT_EQ(record.zoom, 3200);
    d.viewValue = 250.7f;
    LoadDisplaySettings(ref);
    EXPECT_EQ(record.zoom, 250); // truncated
}

TEST_F(DisplaySettingsProject, WithoutProjectOrSettingsRecord) {
    record.tones = 3;
    record.spots.push_back({1, 0, 0, 5, 5, 1});
    // A null link is a view without a project: loading succeeds with defaults but leaves the spots
    // alone. A link without a settings record is an error, code 1, for loading and storing.
    DisplaySettingsRef none{&record, 980, 980, nullptr};
    EXPECT_EQ(LoadDisplaySettings(none), 0);
    EXPECT_EQ(record.tones, 256); // defaults
    EXPECT_EQ(record.spots.size(), 1u);
    DisplayProjectLink empty;
    DisplaySettingsRef noRecord{&record, 980, 980, &empty};
    EXPECT_EQ(LoadDisplaySettings(noRecord), 1);
    EXPECT_EQ(StoreDisplaySettings(noRecord), 1);
}

} // namespace
} // namespace zy
