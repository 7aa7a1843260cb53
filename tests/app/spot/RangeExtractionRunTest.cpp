/*
 * Plays the worker's part by hand to test how RangeExtractionRun starts an extractor, turns window
 * messages into outcomes and lets go of the extractor. The run gets its extractor from a factory;
 * the fake stores itself in a static so that the test can reach the object the run owns, set its
 * results and lower its running flag before sending a message. That static and the release counter
 * are shared by the tests, so a test that counts releases sets the counter to 0 first.
 */
#include "app/spot/RangeExtractionRun.h"

#include "shared/EvalRangeExtractorInterface.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace zy;

namespace {

// Records what the run asks of it; the worker is simulated by the test.
class FakeExtractor final : public EvalRangeExtractorInterface {
public:
    static inline FakeExtractor* last = nullptr;
    static inline int released = 0;

    std::vector<PixelRect> rects;
    std::vector<std::int32_t> values;
    int starts = 0, cancels = 0;
    int args[8] = {};
    platform::WindowHandle notify = 0;
    int running = 0;
    // While set, IsRunning answers 1 until Cancel was seen twice by it.
    int stopAfterChecks = 0;

    // Deletes the object itself; the private destructor leaves the run no other way to end it.
    // Clearing the static pointer keeps a later test from reaching a deleted fake.
    void Release() override {
        ++released;
        if (last == this) last = nullptr;
        delete this;
    }
    const void* Start(platform::WindowHandle n, int columns, int rows, int N, int left, int top, int right,
                      int bottom, float, const float*, int threaded) override {
        ++starts;
        notify = n;
        // The threshold and the plane are left out of the record, so the threaded flag follows
        // directly after the bottom edge.
        const int a[8] = {columns, rows, N, left, top, right, bottom, threaded};
        std::copy(a, a + 8, args);
        running = 1;
        return this;
    }
    void Cancel() override { ++cancels; }
    const std::vector<PixelRect>& GetRects() override { return rects; }
    int GetCount() override { return 1; }
    const std::vector<std::int32_t>& GetValues() override { return values; }
    int IsRunning() override {
        // The countdown moves only after a Cancel. With 3 set, two checks still answer 1 and the
        // third answers 0; with the default of 0 the first check after a Cancel already answers 0.
        if (running != 0 && cancels > 0 && --stopAfterChecks <= 0) running = 0;
        return running;
    }

private:
    ~FakeExtractor() = default;
};

EvalRangeExtractorInterface* MakeFake() {
    FakeExtractor::last = new FakeExtractor();
    return FakeExtractor::last;
}

// Columns and rows differ, so a swap of the two shows up in the recorded arguments. The area stays
// the same whatever the image size.
RangeExtractionRequest Request(int size) {
    RangeExtractionRequest r;
    r.countX = 3;
    r.countY = 2;
    r.imageSize = size;
    r.area = PixelRect{5, 6, 400, 300};
    return r;
}

} // namespace

TEST(RangeExtractionRun, StartsThreadedWithColumnsRowsAndTheInclusiveArea) {
    FakeExtractor::released = 0;
    {
        // The inner scope destroys the run before the release count is read; the fake pointer must
        // not be used beyond it.
        RangeExtractionRun run(MakeFake, Request(490));
        EXPECT_EQ(RangeExtractionRun::Outcome::Running, run.Start(77));
        FakeExtractor* fake = FakeExtractor::last;
        ASSERT_NE(nullptr, fake);
        EXPECT_EQ(77u, fake->notify);
        // The request's area excludes its right and bottom edges while the extractor takes them
        // inclusive: 400 and 300 become 399 and 299. Found rectangles are converted likewise, 110
        // and 220 to 109 and 219.
        const int expected[8] = {3, 2, 490, 5, 6, 399, 299, 1};
        EXPECT_TRUE(std::equal(expected, expected + 8, fake->args));
        EXPECT_EQ(RangeExtractionRun::Outcome::Running, run.OnMessage(WM_EVALRANGE_PROGRESS));
        fake->rects = {PixelRect{10, 20, 110, 220}, PixelRect{200, 20, 300, 220}};
        fake->running = 0;
        EXPECT_EQ(RangeExtractionRun::Outcome::Ok, run.OnMessage(WM_EVALRANGE_DONE));
        ASSERT_EQ(2u, run.FoundRanges().size());
        const tagEvalRangeRect& r = run.FoundRanges()[0];
        EXPECT_EQ((PixelRect{10, 20, 109, 219}), (PixelRect{r.left, r.top, r.right, r.bottom}));
        EXPECT_EQ((PixelRect{5, 6, 400, 300}), run.Area());
        // Later messages change nothing.
        EXPECT_EQ(RangeExtractionRun::Outcome::Running, run.OnMessage(WM_EVALRANGE_CANCELLED));
        EXPECT_EQ(0, FakeExtractor::released);
    }
    EXPECT_EQ(1, FakeExtractor::released);
}

TEST(RangeExtractionRun, NothingFoundGivesTheWholeImage) {
    RangeExtractionRun run(MakeFake, Request(490));
    run.Start(1);
    FakeExtractor::last->running = 0;
    EXPECT_EQ(RangeExtractionRun::Outcome::Ok, run.OnMessage(WM_EVALRANGE_DONE));
    ASSERT_EQ(1u, run.FoundRanges().size());
    const tagEvalRangeRect& r = run.FoundRanges()[0];
    // The fake has no rectangles, although its GetCount answers 1. One inclusive range, 0 to 489,
    // stands in, and the area changes from the requested part to the full 490 pixels.
    EXPECT_EQ((PixelRect{0, 0, 489, 489}), (PixelRect{r.left, r.top, r.right, r.bottom}));
    EXPECT_EQ((PixelRect{0, 0, 490, 490}), run.Area());
}

TEST(RangeExtractionRun, CancelSignalsEveryTimeAndTheRunEndsOnce) {
    RangeExtractionRun run(MakeFake, Request(980));
    run.Start(1);
    run.Cancel();
    run.Cancel();
    EXPECT_EQ(2, FakeExtractor::last->cancels);
    EXPECT_EQ(2, run.CancelSignals());
    // Cancel only asks; the run ends with the message that follows, and that message gives its
    // outcome once.
    EXPECT_FALSE(run.Ended());
    FakeExtractor::last->running = 0;
    EXPECT_EQ(RangeExtractionRun::Outcome::Cancel, run.OnMessage(WM_EVALRANGE_CANCELLED));
    EXPECT_EQ(RangeExtractionRun::Outcome::Running, run.OnMessage(WM_EVALRANGE_CANCELLED));
    EXPECT_EQ(RangeExtractionRun::Outcome::Running, run.OnMessage(WM_EVALRANGE_DONE));
    run.Cancel(); // after the end: no further signal
    EXPECT_EQ(2, run.CancelSignals());
}

TEST(RangeExtractionRun, WithoutExtractorTheRunEndsAtOnceAndAClosedRunWaitsForTheWorker) {
    RangeExtractionRun none(nullptr, Request(980));
    EXPECT_EQ(RangeExtractionRun::Outcome::Cancel, none.Start(1));
    // A factory that returns null is treated like a missing one: Start reports Cancel itself,
    // since no worker exists that could send a message.
    RangeExtractionRun nothing([]() -> EvalRangeExtractorInterface* { return nullptr; }, Request(980));
    EXPECT_EQ(RangeExtractionRun::Outcome::Cancel, nothing.Start(1));
    EXPECT_EQ(RangeExtractionRun::Outcome::Running, nothing.OnMessage(WM_EVALRANGE_DONE));

    // Closed while the worker runs: asked to stop, released only once the flag is down.
    FakeExtractor::released = 0;
    {
        RangeExtractionRun run(MakeFake, Request(980));
        run.Start(1);
        // No message arrives before the scope closes, so the destructor has to cancel and then
        // poll. Without the Cancel the countdown would not move and the flag would stay up.
        FakeExtractor::last->stopAfterChecks = 3;
    }
    EXPECT_EQ(1, FakeExtractor::released);
}
