/*
 * Checks how evaluation areas are added, searched for and filled with measuring spots, with the
 * engine running on the fake control library. The fixture paints a two-colour image, measures it
 * and selects unbinned data. A test then stores areas or an automatic search condition, adds a
 * spot condition and calls CalculateSpotValue, which makes one row of results per area;
 * GetSpotValue and GetSpotArea read these rows by area and spot. The rows are lost when the areas
 * change, so a calculation has to come after the last change.
 */
#include "extlibs/Zy2DCalculateColor/Zy2DCalc.h"
#include "sdk/SdkFixture.h"
#include "sdk/SdkResultCodes.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

using namespace sdktest;

namespace {

// Two flat colours near the Planckian locus (about 6500 K and 3000 K): left and right half of the image.
constexpr float LeftXyz[3] = {47.52f, 50.0f, 54.45f};
// Y is 50 in both halves, so a spot taken from the wrong half shows up in the chromaticity and not
// in the luminance.
constexpr float RightXyz[3] = {54.08f, 50.0f, 19.68f};

// The colour changes at column 490 of 980. An area has to stay on one side of it, as columns 100
// to 199 and 600 to 699 do, for its spots to give one flat colour.
void TwoColorScene() {
    fake::SetScene([](int, int c) { return c < 490 ? LeftXyz[0] : RightXyz[0]; },
                   [](int, int c) { return c < 490 ? LeftXyz[1] : RightXyz[1]; },
                   [](int, int c) { return c < 490 ? LeftXyz[2] : RightXyz[2]; });
}

// Rectangles of 12 x 10 pixels, margins in pixels, not centred.
SdkSpotCondition SmallRectangles(std::int16_t rows, std::int16_t columns) {
    SdkSpotCondition c{};
    c.rows = rows;
    c.columns = columns;
    c.shape = 1;
    c.size = 10.0f;
    c.width = 12.0f;
    c.marginMode = 0;
    c.centring = 0;
    c.marginLeft = c.marginTop = c.marginRight = c.marginBottom = 5.0f;
    return c;
}

// What GetSpotValue should hand out for a flat colour: the colour library's values of it.
std::array<float, 3> Expected(int type, const float* xyz) {
    float o[3] = {0, 0, 0};
    switch (type) {
    case 0:
        return {xyz[0], xyz[1], xyz[2]};
    case 1:
        Zy2DCalc_CalculateYxy(xyz, o);
        return {o[0], o[1], o[2]};
    case 2:
        Zy2DCalc_CalculateYuvD(xyz, o);
        return {xyz[1], o[1], o[2]};
    case 3:
        Zy2DCalc_CalculateTduv(xyz, o);
        return {xyz[1], o[0], o[1]};
    case 4:
        Zy2DCalc_CalculateTduvJIS(xyz, o);
        return {xyz[1], o[0], o[1]};
    // The tests pass types 0 to 5, so this branch stands for type 5. The third output is
    // multiplied into the first, which fits three library outputs into the two places after the
    // luminance.
    default:
        Zy2DCalc_CalculateDominantWavelength(xyz, o);
        return {xyz[1], o[0] * o[2], o[1]};
    }
}

class EvaluationAreaTest : public SdkEngineTest {
protected:
    // SpotCalculationFailures calls this again in its loop, so it has to work more than once on
    // the same fixture.
    void SetUp() override {
        SdkEngineTest::SetUp();
        TwoColorScene();
        Measure();
        SetData(1, 0, 0);
    }
    // Corners are inclusive: 0, 0, 99, 99 is an area of 100 x 100 pixels. The code is returned
    // because refusals are tested as well.
    int Add(std::int16_t l, std::int16_t t, std::int16_t r, std::int16_t b) {
        const tagEvalRangeRect rect{l, t, r, b};
        return sdk->AddEvaluationArea(&rect);
    }
    // EXPECT is used because a fatal ASSERT can only stand in a function that returns void. After
    // a failed read the test goes on with rect, which starts as zeros.
    tagEvalRangeRect Area(int index) {
        tagEvalRangeRect rect{};
        EXPECT_EQ(RESULT_OK, sdk->GetEvaluationArea(index, &rect));
        return rect;
    }
    int Count() {
        int count = -1;
        EXPECT_EQ(RESULT_OK, sdk->GetEvaluationAreaCount(&count));
        return count;
    }
};

} // namespace

TEST_F(EvaluationAreaTest, AreasAddedByTheCaller) {
    // Binning 1 halves the image to 490 x 490. Clearing then builds the default area for that
    // size, so its last column and row are 489.
    SetData(1, 1);
    ASSERT_EQ(RESULT_OK, sdk->ClearEvaluationArea());
    ASSERT_EQ(1, Count());
    EXPECT_EQ(489, Area(0).right) << "whole binned image";
    EXPECT_EQ(489, Area(0).bottom);

    // The largest valid coordinate is 979, so 980 is refused. Equal top and bottom are refused
    // too, although inclusive corners would make that one row of pixels.
    struct Case {
        tagEvalRangeRect rect;
        int expected;
    } refused[] = {{{-1, 0, 10, 10}, ERR_AREA_RECT},
                   {{0, 0, 980, 10}, ERR_AREA_RECT},
                   {{0, 10, 10, 10}, ERR_AREA_RECT},
                   {{10, 0, 9, 10}, ERR_AREA_RECT}};
    for (const Case& c : refused) {
        EXPECT_EQ(c.expected, sdk->AddEvaluationArea(&c.rect));
    }
    EXPECT_EQ(1, Count()) << "refused rectangles leave the default area";

    ASSERT_EQ(RESULT_OK, Add(1, 2, 30, 40));
    ASSERT_EQ(1, Count()) << "the first area replaces the default one";
    EXPECT_EQ(30, Area(0).right);
    // The loop starts at 1 because one area is already there, and so brings the total to MaxAreas,
    // which is 144.
    for (int i = 1; i < EvaluationAreaManager::MaxAreas; ++i)
        ASSERT_EQ(RESULT_OK, Add(std::int16_t(i), 0, std::int16_t(i + 5), 5));
    EXPECT_EQ(ERR_AREA_COUNT, Add(0, 0, 5, 5)) << "145th";
    EXPECT_EQ(144, Count());
    tagEvalRangeRect rect{};
    EXPECT_EQ(ERR_AREA_INDEX, sdk->GetEvaluationArea(144, &rect));
    EXPECT_EQ(ERR_AREA_INDEX, sdk->GetEvaluationArea(-1, &rect));

    // Storing a condition with areaType 1 drops the 144 areas and leaves one. From then on the
    // areas come from the search, and adding by hand is refused.
    SdkAreaCondition automatic = EvaluationAreaManager::DefaultAreaCondition();
    automatic.areaType = 1;
    ASSERT_EQ(RESULT_OK, sdk->SetEvaluationAreaCondition(&automatic));
    EXPECT_EQ(ERR_AREA_TYPE, Add(0, 0, 5, 5));
    EXPECT_EQ(1, Count());
}

TEST_F(EvaluationAreaTest, AreaConditionChecks) {
    const SdkAreaCondition base{1, 10, 20, 900, 800, 2, 3, 77, 40.0};
    struct Case {
        const char* what;
        void (*change)(SdkAreaCondition&);
        int expected;
    } cases[] = {
        {"valid", [](SdkAreaCondition&) {}, RESULT_OK},
        {"type 2", [](SdkAreaCondition& c) { c.areaType = 2; }, ERR_AREA_TYPE},
        {"bottom 980", [](SdkAreaCondition& c) { c.searchBottom = 980; }, ERR_AREA_RECT},
        {"left negative", [](SdkAreaCondition& c) { c.searchLeft = -1; }, ERR_AREA_RECT},
        {"top on bottom", [](SdkAreaCondition& c) { c.searchTop = 800; }, ERR_AREA_RECT},
        {"13 rows", [](SdkAreaCondition& c) { c.areaRows = 13; }, ERR_AREA_COUNT},
        {"0 columns", [](SdkAreaCondition& c) { c.areaColumns = 0; }, ERR_AREA_COUNT},
        {"percent above 100", [](SdkAreaCondition& c) { c.percent = 100.5; }, ERR_AREA_PERCENT},
        {"type 0 keeps the rest",
         [](SdkAreaCondition& c) { c = SdkAreaCondition{0, -5, -5, -5, -5, 99, 99, 0, -1.0}; }, RESULT_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(RESULT_OK, sdk->SetEvaluationAreaCondition(&base));
        SdkAreaCondition condition = base;
        c.change(condition);
        EXPECT_EQ(c.expected, sdk->SetEvaluationAreaCondition(&condition));
        SdkAreaCondition stored{};
        ASSERT_EQ(RESULT_OK, sdk->GetEvaluationAreaCondition(&stored));
        SdkAreaCondition expected = c.expected == RESULT_OK ? condition : base;
        // Type 0 is accepted without looking at the search fields, which is why -5 and 99 pass.
        // Only the type is taken over; the other fields keep their last valid values.
        if (condition.areaType == 0) {
            expected = base;
            expected.areaType = 0;
        }
        EXPECT_EQ(0, std::memcmp(&expected, &stored, sizeof stored));
    }
}

TEST_F(EvaluationAreaTest, SpotConditionChecksAgainstTheFirstArea) {
    ASSERT_EQ(RESULT_OK, Add(0, 0, 99, 99)); // W = H = 100
    const SdkSpotCondition defaults = EvaluationAreaManager::DefaultSpotCondition();
    struct Case {
        const char* what;
        void (*change)(SdkSpotCondition&);
        int expected;
    } cases[] = {
        {"defaults", [](SdkSpotCondition&) {}, RESULT_OK},
        {"50 x 50 with one area",
         [](SdkSpotCondition& c) {
             // 50 spots of 3 pixels would need 150 pixels side by side, more than the 100 there
             // are. The condition is still accepted, so the check does not demand that spots stay
             // apart.
             c.rows = c.columns = 50;
             c.size = 3;
         },
         RESULT_OK},
        {"0 rows", [](SdkSpotCondition& c) { c.rows = 0; }, ERR_SPOT_GRID},
        {"51 columns", [](SdkSpotCondition& c) { c.columns = 51; }, ERR_SPOT_GRID},
        {"shape 2", [](SdkSpotCondition& c) { c.shape = 2; }, ERR_SPOT_SHAPE},
        {"size below 3", [](SdkSpotCondition& c) { c.size = 2.5f; }, ERR_SPOT_SIZE},
        {"size above H", [](SdkSpotCondition& c) { c.size = 101.0f; }, ERR_SPOT_SIZE},
        {"width above W",
         [](SdkSpotCondition& c) {
             c.shape = 1;
             c.width = 101.0f;
         },
         ERR_SPOT_SIZE},
        {"size not a number", [](SdkSpotCondition& c) { c.size = std::nanf(""); }, ERR_SPOT_SIZE},
        {"margin mode 2", [](SdkSpotCondition& c) { c.marginMode = 2; }, ERR_SPOT_MARGIN_MODE},
        {"centring 2", [](SdkSpotCondition& c) { c.centring = 2; }, ERR_SPOT_CENTRING},
        {"divisor below 2", [](SdkSpotCondition& c) { c.marginTop = 1.5f; }, ERR_SPOT_MARGIN},
        {"pixels above 979",
         [](SdkSpotCondition& c) {
             // Margin mode 0 reads margins as pixels, where 979 is the limit. In the default mode
             // they are divisors of at least 2.
             c.marginMode = 0;
             c.marginLeft = 980.0f;
         },
         ERR_SPOT_MARGIN},
        {"no vertical room in pixels",
         [](SdkSpotCondition& c) {
             // As pixels, 45 + 45 leaves 10 of the 100 rows, too few for a spot of 20. The next
             // case does the same with divisors: 100 / 2 on both sides leaves 0 columns.
             c.marginMode = 0;
             c.size = 20;
             c.marginTop = c.marginBottom = 45;
         },
         ERR_SPOT_MARGIN},
        {"no horizontal room as divisors", [](SdkSpotCondition& c) { c.marginLeft = c.marginRight = 2; },
         ERR_SPOT_MARGIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(RESULT_OK, sdk->SetAlignedSpotCondition(&defaults));
        SdkSpotCondition condition = defaults;
        c.change(condition);
        EXPECT_EQ(c.expected, sdk->SetAlignedSpotCondition(&condition));
        SdkSpotCondition stored{};
        ASSERT_EQ(RESULT_OK, sdk->GetAlignedSpotCondition(&stored));
        EXPECT_EQ(0, std::memcmp(c.expected == RESULT_OK ? &condition : &defaults, &stored, sizeof stored));
    }

    // The grid allowed shrinks with the number of areas.
    for (int i = 1; i < 30; ++i)
        ASSERT_EQ(RESULT_OK, Add(0, 0, 99, 99));
    SdkSpotCondition grid = SmallRectangles(11, 10);
    // Eleven spots of 3 pixels with margins of 1 fit easily into 100 pixels, so only the limit on
    // the grid can refuse this condition. One area took 2500 spots; with 30 areas 110 are too many
    // and 100 are accepted.
    grid.size = grid.width = 3.0f;
    grid.marginLeft = grid.marginTop = grid.marginRight = grid.marginBottom = 1.0f;
    EXPECT_EQ(ERR_SPOT_GRID, sdk->SetAlignedSpotCondition(&grid)) << "30 areas, 11 x 10";
    grid.rows = 10;
    EXPECT_EQ(RESULT_OK, sdk->SetAlignedSpotCondition(&grid)) << "30 areas, 10 x 10";
}

TEST_F(EvaluationAreaTest, SpotValuesOfEachArea) {
    ASSERT_EQ(RESULT_OK, Add(100, 100, 199, 199));
    ASSERT_EQ(RESULT_OK, Add(600, 100, 699, 199));
    const SdkSpotCondition grid = SmallRectangles(2, 3);
    ASSERT_EQ(RESULT_OK, sdk->SetAlignedSpotCondition(&grid));
    SpotValue value{};
    EXPECT_EQ(ERR_NO_DATA, sdk->GetSpotValue(0, 0, &value)) << "before a calculation";

    // A second run must replace the rows of the first instead of adding to them; otherwise the
    // count would be 4.
    for (int run = 0; run < 2; ++run) {
        ASSERT_EQ(RESULT_OK, sdk->CalculateSpotValue());
        EXPECT_EQ(2u, sdk->Areas().SpotRowCount()) << "one row per area, also after a second run";
    }
    for (int row = 0; row < 2; ++row) {
        const float* color = row == 0 ? LeftXyz : RightXyz;
        for (int column = 0; column < 6; ++column) {
            for (std::int16_t type = 0; type <= 5; ++type) {
                SCOPED_TRACE(::testing::Message() << row << "," << column << " type " << type);
                value.type = type;
                ASSERT_EQ(RESULT_OK, sdk->GetSpotValue(row, column, &value));
                const std::array<float, 3> expected = Expected(type, color);
                for (int k = 0; k < 3; ++k)
                    EXPECT_FLOAT_EQ(expected[std::size_t(k)], value.value[k]) << k;
            }
            // Corners come as left, top, right, bottom with both ends included, so a 12 pixel spot
            // spans 11. They count from the area's own corner and lie within 0 to 99 even for the
            // area that starts at column 600.
            std::int16_t corners[4];
            ASSERT_EQ(RESULT_OK, sdk->GetSpotArea(row, column, corners));
            EXPECT_EQ(11, corners[2] - corners[0]) << "12 wide, relative to the area";
            EXPECT_EQ(9, corners[3] - corners[1]);
            EXPECT_LE(0, corners[0]);
            EXPECT_GE(99, corners[2]);
        }
    }

    struct Case {
        const char* what;
        int row, column;
        std::int16_t type;
        int expected;
    } cases[] = {
        {"type 6", 0, 0, 6, ERR_DATA_KIND},      {"row -1", -1, 0, 0, ERR_AREA_INDEX},
        {"row 2", 2, 0, 0, ERR_AREA_INDEX},      {"column 6", 1, 6, 0, ERR_SPOT_INDEX},
        {"column -1", 1, -1, 0, ERR_SPOT_INDEX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        value.type = c.type;
        EXPECT_EQ(c.expected, sdk->GetSpotValue(c.row, c.column, &value));
        if (c.expected != ERR_DATA_KIND) {
            std::int16_t corners[4];
            EXPECT_EQ(c.expected, sdk->GetSpotArea(c.row, c.column, corners));
        }
    }
    // A change of the areas drops the rows.
    ASSERT_EQ(RESULT_OK, Add(300, 300, 399, 399));
    value.type = 0;
    EXPECT_EQ(ERR_NO_DATA, sdk->GetSpotValue(0, 0, &value));
}

TEST_F(EvaluationAreaTest, AreasFoundInTheLuminancePlane) {
    // Three bright squares side by side on a dark field, crossed by the middle line of the search.
    const auto bright = [](int r, int c) {
        // c % 300 repeats the square at columns 100 to 179, 400 to 479 and 700 to 779. A fourth
        // would start at column 1000, outside the 980 columns.
        return r >= 450 && r < 530 && (c % 300) >= 100 && (c % 300) < 180;
    };
    fake::SetScene([=](int r, int c) { return bright(r, c) ? 95.0f : 0.9f; },
                   [=](int r, int c) { return bright(r, c) ? 100.0f : 1.0f; },
                   [=](int r, int c) { return bright(r, c) ? 105.0f : 1.1f; });
    Measure();
    SdkAreaCondition automatic = EvaluationAreaManager::DefaultAreaCondition();
    automatic.areaType = 1;
    automatic.areaColumns = 3;
    ASSERT_EQ(RESULT_OK, sdk->SetEvaluationAreaCondition(&automatic));
    const SdkSpotCondition one = SmallRectangles(1, 1);
    ASSERT_EQ(RESULT_OK, sdk->SetAlignedSpotCondition(&one));

    // The search runs as part of the calculation, so the found areas can be read only after it.
    ASSERT_EQ(RESULT_OK, sdk->CalculateSpotValue());
    ASSERT_EQ(3, Count());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const tagEvalRangeRect a = Area(i);
        EXPECT_EQ(100 + 300 * i, a.left);
        EXPECT_EQ(450, a.top);
        EXPECT_EQ(178 + 300 * i, a.right); // found ranges come back one pixel short
        EXPECT_EQ(528, a.bottom);
        SpotValue value{};
        ASSERT_EQ(RESULT_OK, sdk->GetSpotValue(i, 0, &value));
        EXPECT_FLOAT_EQ(100.0f, value.value[1]);
    }

    // Everything masked: nothing found, the whole image again.
    SetData(1, 0, 1, 100.0);
    EXPECT_EQ(ERR_NO_AREA_FOUND, sdk->CalculateSpotValue());
    // A search that finds nothing must not leave the three earlier areas behind, so the list goes
    // back to the single default area with last column 979.
    ASSERT_EQ(1, Count());
    EXPECT_EQ(979, Area(0).right);
    EXPECT_TRUE(sdk->Areas().IsDefaultArea());
}

// CalculateSpotValue has to check the fit again, because binning can shrink the image after an
// area or a search rectangle was accepted. The order of calls inside prepare matters for that. A
// failed calculation leaves no rows.
TEST_F(EvaluationAreaTest, SpotCalculationFailures) {
    struct Case {
        const char* what;
        void (*prepare)(SdkEngineTest&, SdkEngine&);
        int expected;
    } cases[] = {
        {"area beyond the binned image",
         [](SdkEngineTest&, SdkEngine& s) {
             const tagEvalRangeRect rect{0, 0, 900, 900};
             ASSERT_EQ(RESULT_OK, s.AddEvaluationArea(&rect));
             const SdkDataCondition binned{1, 1, 0, 1, 5.0};
             ASSERT_EQ(RESULT_OK, s.SetDataCondition(&binned));
         },
         ERR_AREA_RECT},
        {"default spots do not fit the 5 x 5 binned image",
         [](SdkEngineTest&, SdkEngine& s) {
             // Binning 2 joins 5 x 5 pixels and leaves 196 x 196. Clearing after that gives a
             // default area of this size, which the default spots do not fit into.
             const SdkDataCondition binned{1, 2, 0, 1, 5.0};
             ASSERT_EQ(RESULT_OK, s.SetDataCondition(&binned));
             ASSERT_EQ(RESULT_OK, s.ClearEvaluationArea());
         },
         ERR_SPOT_LAYOUT},
        {"search rectangle beyond the binned image",
         [](SdkEngineTest&, SdkEngine& s) {
             SdkAreaCondition automatic = EvaluationAreaManager::DefaultAreaCondition();
             automatic.areaType = 1;
             ASSERT_EQ(RESULT_OK, s.SetEvaluationAreaCondition(&automatic));
             const SdkDataCondition binned{1, 1, 0, 1, 5.0};
             ASSERT_EQ(RESULT_OK, s.SetDataCondition(&binned));
         },
         ERR_AREA_RECT},
        {"no measurement", [](SdkEngineTest&, SdkEngine&) { fake::S().xyz.clear(); }, ERR_NO_DATA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.prepare(*this, *sdk);
        EXPECT_EQ(c.expected, sdk->CalculateSpotValue());
        EXPECT_EQ(0u, sdk->Areas().SpotRowCount());
    }
}

TEST_F(EvaluationAreaTest, WithoutTheEvaluationRangeLibrary) {
    SdkEngine::Libraries libraries;
    libraries.evalRange = "Zy2DNoSuchEvalRange";
    // The new engine replaces the one from SetUp, so measuring and choosing the data have to be
    // repeated. Creating it works even though the named library cannot be loaded; the lack shows
    // when a layout or a search is needed.
    sdk = std::make_unique<SdkEngine>(fake::Functions(), "1", libraries);
    Measure();
    SetData(1, 0, 0);
    EXPECT_EQ(ERR_INVALID_ARGUMENT, sdk->CalculateSpotValue()) << "no layout";
    SdkAreaCondition automatic = EvaluationAreaManager::DefaultAreaCondition();
    automatic.areaType = 1;
    ASSERT_EQ(RESULT_OK, sdk->SetEvaluationAreaCondition(&automatic));
    EXPECT_EQ(ERR_NO_AREA_FOUND, sdk->CalculateSpotValue());
    EXPECT_EQ(1, Count());
}
