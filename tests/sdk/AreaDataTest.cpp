/*
 * Compares the areas that GetAreaData returns with values worked out from a fake instrument's
 * scene, either taken directly or computed by the colour library. A test shapes the scene, may
 * plant error or range marks in single pixels, measures, selects a kind of quantity with SetData
 * and then reads a rectangle. The order matters: marks go into the fake's data before Measure, and
 * SetData applies to the reads that follow it.
 */
#include "extlibs/Zy2DCalculateColor/Zy2DCalc.h"
#include "sdk/SdkFixture.h"
#include "sdk/SdkResultCodes.h"

#include <gtest/gtest.h>

#include <vector>

using namespace sdktest;

namespace {

// No scene value comes near it; it shows untouched output and also stands for a colour the library
// could not compute.
constexpr float Guard = -7.0f;

// X varies by column, Y by row and Z by both, so swapped planes, or rows taken for columns, change
// the result. At (10, 10) the values are 31, 33 and 34.
float SceneX(int, int c) {
    return 30.0f + 0.1f * float(c);
}
float SceneY(int r, int) {
    return 32.0f + 0.1f * float(r);
}
float SceneZ(int r, int c) {
    return 35.0f - 0.05f * float(r + c);
}

// A pixel's quantity straight from the colour library; Guard when it cannot compute one.
float FromLibrary(int kind, float X, float Y, float Z) {
    const float xyz[3] = {X, Y, Z};
    float o[3] = {0, 0, 0};
    int r = -1;
    // Neighbouring kinds share one library call and differ in the output they take: kind 4 takes
    // o[1] and 5 takes o[2], while 8 takes o[0] and 9 takes o[1].
    switch (kind) {
    case 4:
    case 5:
        r = Zy2DCalc_CalculateYxy(xyz, o);
        return r < 0 ? Guard : o[kind - 3];
    case 6:
    case 7:
        r = Zy2DCalc_CalculateYuvD(xyz, o);
        return r < 0 ? Guard : o[kind - 5];
    case 8:
    case 9:
        r = Zy2DCalc_CalculateTduv(xyz, o);
        return r < 0 ? Guard : o[kind - 8];
    case 10:
    case 11:
        r = Zy2DCalc_CalculateTduvJIS(xyz, o);
        return r < 0 ? Guard : o[kind - 10];
    case 12:
        r = Zy2DCalc_CalculateDominantWavelength(xyz, o);
        return r < 0 ? Guard : o[0] * o[2];
    case 13:
        r = Zy2DCalc_CalculateDominantWavelength(xyz, o);
        return r < 0 ? Guard : o[1];
    case 14:
        r = Zy2DCalc_CalculateEv(Y, o, 100.0f);
        return r < 0 ? Guard : o[0];
    default:
        return Guard;
    }
}

class AreaDataTest : public SdkEngineTest {
protected:
    void SetUp() override {
        SdkEngineTest::SetUp();
        fake::SetScene(SceneX, SceneY, SceneZ);
    }
    // plane is 0 for X, 1 for Y and 2 for Z.
    void Mark(int row, int column, int plane, float mark) {
        fake::S().xyz[std::size_t(plane) * P + At(row, column)] = mark;
    }
};

} // namespace

TEST_F(AreaDataTest, RectangleIsCheckedAgainstTheBinnedImage) {
    // Both corners are inclusive. The image is 980 wide at binning 0, 490 at 1 and 196 at 2, so a
    // right edge of 195 passes at binning 2 and 196 fails. A rectangle whose right edge is not
    // beyond its left is refused too.
    struct Case {
        std::int16_t binning;
        tagEvalRangeRect rect;
        int expected;
    } cases[] = {
        {0, {10, 10, 19, 19}, RESULT_OK},          {0, {0, 0, 500, 500}, RESULT_OK},
        {1, {0, 0, 500, 500}, ERR_AREA_DATA_RECT}, {1, {0, 0, 489, 489}, RESULT_OK},
        {2, {0, 0, 195, 100}, RESULT_OK},          {2, {0, 0, 196, 100}, ERR_AREA_DATA_RECT},
        {0, {-1, 0, 10, 10}, ERR_AREA_DATA_RECT},  {0, {0, 0, 980, 10}, ERR_AREA_DATA_RECT},
        {0, {5, 0, 5, 10}, ERR_AREA_DATA_RECT},    {0, {0, 7, 10, 6}, ERR_AREA_DATA_RECT},
    };
    Measure();
    std::vector<float> out(P, Guard);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.binning << ": " << c.rect.left << "," << c.rect.top << ","
                                          << c.rect.right << "," << c.rect.bottom);
        SetData(1, c.binning);
        std::fill(out.begin(), out.end(), Guard);
        EXPECT_EQ(c.expected, sdk->GetAreaData(&c.rect, out.data()));
        if (c.expected != RESULT_OK) {
            EXPECT_EQ(Guard, out[0]) << "nothing written";
        }
    }
    // No Measure follows, so GetAreaData itself must notice that the fake has no data.
    fake::S().xyz.clear();
    const tagEvalRangeRect rect{0, 0, 9, 9};
    std::fill(out.begin(), out.end(), Guard);
    EXPECT_EQ(ERR_NO_DATA, sdk->GetAreaData(&rect, out.data()));
    EXPECT_EQ(Guard, out[0]) << "a failed acquisition writes nothing";
}

TEST_F(AreaDataTest, EveryKindAgainstTheColorLibrary) {
    Mark(12, 13, 0, Under); // X under-range, Z over-range: over-range wins
    Mark(12, 13, 2, Over);
    Mark(14, 15, 1, Under);
    Mark(16, 17, 0, Error);
    Mark(18, 11, 1, Over);
    // A value of 0 means that no mark applies and the library's result is expected, as for kind 14
    // at (12, 13), where only X and Z are marked.
    struct Marked {
        int row, column;
        float color;       // kinds 4..13
        float illuminance; // kind 14, which tests Y alone
    } marked[] = {{12, 13, Over, 0.0f}, {14, 15, Under, Under}, {16, 17, Error, 0.0f}, {18, 11, Over, Over}};
    Measure();
    const tagEvalRangeRect rect{10, 10, 19, 19};
    // One element past P, which no kind may write.
    std::vector<float> out(P + 1);
    for (std::int16_t kind = 0; kind <= 14; ++kind) {
        SCOPED_TRACE(kind);
        SetData(kind);
        std::fill(out.begin(), out.end(), Guard);
        ASSERT_EQ(RESULT_OK, sdk->GetAreaData(&rect, out.data()));
        for (int r = 10; r <= 19; ++r) {
            for (int c = 10; c <= 19; ++c) {
                // Row by row within the rectangle: (12, 13) is element 2 * 10 + 3 = 23.
                const std::size_t i = std::size_t(r - 10) * 10 + std::size_t(c - 10);
                const float X = fake::S().xyz[At(r, c)];
                const float Y = fake::S().xyz[P + At(r, c)];
                const float Z = fake::S().xyz[2 * P + At(r, c)];
                float expected = kind == 0 ? X : kind == 2 ? Z : kind <= 3 ? Y : FromLibrary(kind, X, Y, Z);
                for (const Marked& m : marked) {
                    const float mark = kind == 14 ? m.illuminance : m.color;
                    if (kind >= 4 && m.row == r && m.column == c && mark != 0.0f) expected = mark;
                }
                // Untouched output holds Guard, so an expected Guard would let a missing write
                // pass.
                ASSERT_NE(Guard, expected) << "the scene's pixels all have a colour";
                ASSERT_EQ(expected, out[i]) << r << "," << c;
            }
        }
        // Kinds 0 to 3 also clear the output after the 10 x 10 values, so their buffer needs room
        // for P values even for a small rectangle.
        if (kind <= 3) {
            EXPECT_EQ(0.0f, out[100]);
            EXPECT_EQ(0.0f, out[P - 1]);
        } else {
            EXPECT_EQ(Guard, out[100]) << "exactly w x h values";
        }
        EXPECT_EQ(Guard, out[P]);
    }
}

TEST_F(AreaDataTest, MarksSurviveCalibrationRotationBinningAndMasking) {
    // 2 x 2 blocks of the turned image: block (0,0) keeps an error value, block (0,1) an over-range
    // and an under-range value, the dark block (1,0) falls below the mask threshold.
    fake::SetScene([](int, int) { return 40.0f; }, [](int, int) { return 50.0f; },
                   [](int, int) { return 45.0f; });
    // Rotation 2 puts input (r, c) at (979 - r, 979 - c).
    Mark(979, 979, 0, Error);
    Mark(979, 977, 1, Under); // turned to (0, 2): met first in block (0,1), column 2
    Mark(978, 976, 1, Over);  // turned to (1, 3)
    for (int r : {976, 977})
        for (int c : {978, 979})
            for (int p : {0, 1, 2})
                Mark(r, c, p, 1.0f); // turned to block (1,0)
    Measure(2, 1);
    const UserCalibrationData calibration = WhiteCalibration(2.0);
    ASSERT_EQ(RESULT_OK, sdk->SetUserCalibrationData(&calibration));

    SetData(0, 1, 1, 10.0);
    // Three columns by two rows: out[0] to out[2] are blocks (0,0) to (0,2), and out[3] is the
    // dark block (1,0).
    const tagEvalRangeRect rect{0, 0, 2, 1};
    std::vector<float> out(P);
    ASSERT_EQ(RESULT_OK, sdk->GetAreaData(&rect, out.data()));
    EXPECT_EQ(Error, out[0]);
    EXPECT_EQ(Under, out[1]) << "its Y is a mark, so the whole pixel is masked";
    EXPECT_EQ(80.0f, out[2]);
    EXPECT_EQ(Under, out[3]) << "below the threshold";
    EXPECT_EQ(80.0f, out[4]);

    SetData(1, 1, 1, 10.0);
    ASSERT_EQ(RESULT_OK, sdk->GetAreaData(&rect, out.data()));
    // Three calibrated values of 100 and one left at 50 average to 350 / 4 = 87.5.
    EXPECT_EQ(87.5f, out[0]) << "the marked pixel was left uncalibrated, not dropped";
    EXPECT_EQ(Under, out[1]);
    EXPECT_EQ(Under, out[3]);

    SetData(4, 1, 1, 10.0);
    ASSERT_EQ(RESULT_OK, sdk->GetAreaData(&rect, out.data()));
    EXPECT_EQ(Error, out[0]);
    EXPECT_EQ(Under, out[1]);
    EXPECT_EQ(Under, out[3]);
    EXPECT_EQ(FromLibrary(4, 80.0f, 100.0f, 90.0f), out[2]);

    // 5 x 5 binning without marks: plain means.
    fake::SetScene([](int r, int) { return float(r % 5); }, [](int, int c) { return float(c % 5) + 1.0f; },
                   [](int, int) { return 3.0f; });
    Measure(0, 0);
    SetData(0, 2);
    const tagEvalRangeRect all{0, 0, 195, 195};
    ASSERT_EQ(RESULT_OK, sdk->GetAreaData(&all, out.data()));
    // The rows of a block hold 0 to 4, whose mean is 2.
    EXPECT_EQ(2.0f, out[0]);
    EXPECT_EQ(2.0f, out[196 * 196 - 1]);
    EXPECT_EQ(0.0f, out[196 * 196]);
}

TEST_F(AreaDataTest, WithoutTheColorLibraryOnlyCopiesWork) {
    SdkEngine::Libraries libraries;
    libraries.color = "Zy2DNoSuchColourLibrary";
    sdk = std::make_unique<SdkEngine>(fake::Functions(), "1", libraries);
    Mark(10, 11, 2, Over);
    Measure();
    const tagEvalRangeRect rect{10, 10, 11, 11};
    std::vector<float> out(P);
    // Kind 1 needs no library. The computed kinds still return RESULT_OK but give Error, except
    // that the Z mark passes through for 4 and 8; kind 14 looks at Y alone and so misses it.
    for (std::int16_t kind : {1, 4, 8, 14}) {
        SCOPED_TRACE(kind);
        SetData(kind);
        ASSERT_EQ(RESULT_OK, sdk->GetAreaData(&rect, out.data()));
        EXPECT_EQ(kind == 1 ? SceneY(10, 10) : Error, out[0]);
        EXPECT_EQ(kind == 1 ? SceneY(10, 11) : kind == 14 ? Error : Over, out[1]);
    }
}
