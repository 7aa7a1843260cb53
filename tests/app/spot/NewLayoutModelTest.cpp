/*
 * Drives NewLayoutModel with the grid calculation exported by the real range library, so the
 * expected pixels test model and library together. A test fills a NewLayoutInputs, asks CheckInput
 * for a code (0 when usable, negative for the kind of input refused), builds a preview through
 * BuildPreview or OnInputChanged, and reads the spots and whether they lie inside the area. The
 * suite's set-up has to bind the library before a model is made, because the model is handed the
 * function pointer found at that moment.
 */
#include "app/spot/NewLayoutModel.h"

#include "app/core/SpotShapes.h"
#include "app/spot/EvalRangeSpotLibrary.h"
#include "platform/DynamicLibrary.h"

#include <gtest/gtest.h>

using namespace zy;

namespace {

// The range library's own layout calculation, as the program binds it.
class NewLayoutModelTest : public ::testing::Test {
protected:
    // The library is a static local so that it outlives this function: the entry points bound from
    // it are called later, by the tests. IsLoaded keeps a repeated run of the suite in one process
    // from loading it again.
    static void SetUpTestSuite() {
        static platform::DynamicLibrary library;
        if (!library.IsLoaded())
            library.Load("Zy2DEvalRange_Spot", reinterpret_cast<const void*>(&EvalRangeSpotLibrary::Bind));
        EvalRangeSpotLibrary::Bind(library);
    }
    static SpotLayoutCalculation Calculation() { return EvalRangeSpotLibrary::EntryPoints().gridLayout; }
    static NewLayoutModel Model(const PixelRect& area, int ranges = 1) {
        return {ranges, area, Calculation()};
    }
};

constexpr PixelRect kWholeImage{0, 0, 980, 980};

} // namespace

TEST_F(NewLayoutModelTest, DefaultGridHasItsOuterCentres98PixelsFromTheEdges) {
    ASSERT_NE(nullptr, Calculation());
    NewLayoutModel model = Model(kWholeImage);
    NewLayoutInputs in;
    ASSERT_EQ(0, model.CheckInput(in));
    ASSERT_TRUE(model.BuildPreview(in));
    ASSERT_EQ(9u, model.Spots().size());
    const PixelRect first = GetSpotBounds(&model.Spots()[0], 1.0f);
    const PixelRect last = GetSpotBounds(&model.Spots()[8], 1.0f);
    // Spot bounds are inclusive: a diameter of 50 centred on 98 covers 73 to 122, hence the + 1
    // when the centre is taken back as (73 + 122 + 1) / 2. The default margin of 10 is a divisor:
    // 980 / 10 = 98.
    EXPECT_EQ((PixelRect{73, 73, 122, 122}), first);
    EXPECT_EQ(98, (first.left + first.right + 1) / 2);
    EXPECT_EQ(980 - 98, (last.left + last.right + 1) / 2);
    EXPECT_EQ(980 - 98, (last.top + last.bottom + 1) / 2);
    EXPECT_EQ(tagSpotData_define::Ellipse, model.Spots()[0].shape);
    EXPECT_TRUE(model.PreviewInside());
    // The block runs between the outer centres, 98 to 882, not between the outer edges of the
    // spots.
    EXPECT_EQ((PixelRect{98, 98, 882, 882}), model.BlockRect());
}

TEST_F(NewLayoutModelTest, InputCheckTestsRangesBeforeDividing) {
    const NewLayoutModel model = Model({0, 0, 200, 100}, 101);
    EXPECT_EQ(5, model.MaxCount());
    struct Case {
        const char* what;
        void (*edit)(NewLayoutInputs&);
        int expected;
    };
    // The code tells which input is at fault: -1 rows, -2 columns, -3 diameter, -4 rectangle
    // width, -5 rectangle height, -6 left or right margin, -7 top or bottom margin. A fraction
    // margin divides the side, so 0 must be refused before the division. Two margins of 2 take 200
    // / 2 = 100 pixels each and leave no width; margins of 10 leave 100 - 10 - 10 = 80 pixels of
    // height, too few for a diameter of 90.
    const Case cases[] = {
        {"defaults fit", [](NewLayoutInputs& i) { i.diameter = 10; }, 0},
        {"rows above the maximum", [](NewLayoutInputs& i) { i.rows = 6; }, -1},
        {"rows of 0", [](NewLayoutInputs& i) { i.rows = 0; }, -1},
        {"columns above the maximum", [](NewLayoutInputs& i) { i.columns = 6; }, -2},
        {"diameter above the height", [](NewLayoutInputs& i) { i.diameter = 101; }, -3},
        {"diameter below 3", [](NewLayoutInputs& i) { i.diameter = 2; }, -3},
        {"rectangle higher than the area", [](NewLayoutInputs& i) { i.shape = 2, i.rectHeight = 101; }, -5},
        {"rectangle wider than the area", [](NewLayoutInputs& i) { i.shape = 2, i.rectWidth = 201; }, -4},
        {"fraction left margin of 0", [](NewLayoutInputs& i) { i.diameter = 10, i.marginLeft = 0; }, -6},
        {"fraction top margin of 0", [](NewLayoutInputs& i) { i.diameter = 10, i.marginTop = 0; }, -7},
        {"fraction right margin of 101", [](NewLayoutInputs& i) { i.diameter = 10, i.marginRight = 101; },
         -6},
        {"margins crossing", [](NewLayoutInputs& i) { i.diameter = 10, i.marginLeft = 2, i.marginRight = 2; },
         -6},
        {"no room for the circle", [](NewLayoutInputs& i) { i.diameter = 90; }, -3},
        {"no room for the rectangle",
         [](NewLayoutInputs& i) { i.shape = 2, i.rectWidth = 170, i.rectHeight = 10; }, -4},
        {"pixel margins crossing",
         [](NewLayoutInputs& i) { i.diameter = 10, i.marginMode = 0, i.marginTop = 60, i.marginBottom = 41; },
         -7},
        {"pixel margin beyond the area",
         [](NewLayoutInputs& i) { i.diameter = 10, i.marginMode = 0, i.marginLeft = 201; }, -6},
    };
    for (const Case& c : cases) {
        // Inputs start from the defaults again for each case, so one edit cannot cause the code
        // expected of the next.
        NewLayoutInputs in;
        c.edit(in);
        EXPECT_EQ(c.expected, model.CheckInput(in)) << c.what;
    }
}

TEST_F(NewLayoutModelTest, AnInvalidChangeKeepsThePreview) {
    NewLayoutModel model = Model(kWholeImage);
    NewLayoutInputs in;
    model.OnInputChanged(in);
    ASSERT_EQ(9u, model.Spots().size());
    in.diameter = 981;
    EXPECT_EQ(-3, model.CheckInput(in));
    // The refused diameter, one pixel more than the area's 980, must not reach the preview: the
    // nine spots of the last valid input stay.
    model.OnInputChanged(in);
    EXPECT_EQ(9u, model.Spots().size());
    EXPECT_FALSE(model.LayoutInvalid());
}

TEST_F(NewLayoutModelTest, MarginsSwitchBetweenFractionsAndPixels) {
    const NewLayoutModel model = Model(kWholeImage);
    NewLayoutInputs in;
    // The same division serves both ways: 980 / 10 = 98 pixels, and 980 / 98 = 10 again. A margin
    // of 0 has no quotient and stays 0.
    model.ConvertMargins(in, NewLayoutInputs::Pixels);
    EXPECT_EQ(98.0f, in.marginLeft);
    EXPECT_EQ(98.0f, in.marginBottom);
    model.ConvertMargins(in, NewLayoutInputs::Fractions);
    EXPECT_EQ(10.0f, in.marginLeft);
    EXPECT_EQ(0.0f, NewLayoutModel::ConvertMargin(0.0f, 980));
}

TEST_F(NewLayoutModelTest, AutoFitHalvesThenGrowsBy5WhileTheGridFits) {
    // 3 x 3 rectangles of 50 over 100 pixels with margins to the centres at a tenth: they overlap
    // the edges; halved to 25 they fit, and grow while they still do.
    NewLayoutModel model = Model({100, 100, 200, 200});
    NewLayoutInputs in;
    in.shape = NewLayoutInputs::Rectangle;
    model.OnInputChanged(in);
    ASSERT_FALSE(model.PreviewInside());
    model.AutoFit(in);
    EXPECT_EQ(in.rectWidth, in.rectHeight);
    EXPECT_EQ(0, in.rectWidth % 5);
    EXPECT_TRUE(model.PreviewInside());
    EXPECT_EQ(0, model.CheckInput(in));
    // The next size up does not fit.
    NewLayoutInputs bigger = in;
    bigger.rectWidth += 5;
    bigger.rectHeight += 5;
    // A fresh model, because one that already has a preview would keep it when the bigger size is
    // refused and so answer for the old size. Either a refusal or spots outside the area counts as
    // not fitting.
    NewLayoutModel probe = Model({100, 100, 200, 200});
    probe.OnInputChanged(bigger);
    EXPECT_FALSE(probe.CheckInput(bigger) == 0 && probe.PreviewInside());
    // A grid that already fits is left alone.
    NewLayoutInputs fitting;
    NewLayoutModel whole = Model(kWholeImage);
    whole.OnInputChanged(fitting);
    whole.AutoFit(fitting);
    EXPECT_EQ(50, fitting.diameter);
}

TEST_F(NewLayoutModelTest, NegativeMarginsAfterTheCentreCorrectionRoundAwayFromZero) {
    // 290 / 20 = 14.5 less half of 58 = -14.5, which becomes -15.
    NewLayoutModel model = Model({0, 0, 290, 290});
    NewLayoutInputs in;
    in.rows = in.columns = 1;
    in.shape = NewLayoutInputs::Rectangle;
    in.rectWidth = in.rectHeight = 58;
    in.marginLeft = in.marginTop = in.marginRight = in.marginBottom = 20.0f;
    ASSERT_TRUE(model.BuildPreview(in));
    // Rounding half up, or half to even, would give -14 here. The left edge at -15 lies outside
    // the area, which BuildPreview accepts and PreviewInside reports.
    EXPECT_EQ(-15.0f, model.Spots()[0].vertices[0].x);
    EXPECT_FALSE(model.PreviewInside());
}
