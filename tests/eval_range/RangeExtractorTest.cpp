/*
 * Runs EvalRangeExtractor on made-up brightness planes and checks the rectangles, the number of
 * passes and the messages sent to the window. Most tests go through Extract, which runs on the
 * caller's thread and gathers the results before it releases the extractor; the later ones start a
 * worker to test cancelling, releasing and starting twice. A pixel counts as bright from a given
 * percentage of the plane's maximum on, and rectangles include their last row and column. An
 * extractor is created with new and given up with Release, after which it may not be touched.
 */
#include "SyntheticPanel.h"
#include "eval_range/EvalRangeExtractor.h"
#include "platform/MessageQueue.h"
#include "shared/PixelSentinels.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

using namespace zy;

namespace {

using namespace std::chrono_literals;

// What one run leaves behind: the rectangles found, the number of search passes, and the messages
// in the order they were sent.
struct ExtractionRun {
    std::vector<PixelRect> rects;
    int passes = 0;
    std::vector<zy::platform::Message> messages;
};

// Runs one extraction on the caller's thread and collects what the window would hear.
ExtractionRun Extract(const std::vector<float>& plane, int N, int columns, int rows, PixelRect search,
                      float percent = 30.0f, bool cancelFirst = false) {
    zy::platform::MessageQueue window;
    auto* extractor = new EvalRangeExtractor();
    // A cancel given before Start is remembered and ends the coming run early.
    if (cancelFirst) extractor->Cancel();
    // The last argument 0 asks for a run without a worker, so Start returns no thread and the work
    // is finished when it comes back.
    EXPECT_EQ(nullptr, extractor->Start(window.handle(), columns, rows, N, search.left, search.top,
                                        search.right, search.bottom, percent, plane.data(), 0));
    EXPECT_EQ(0, extractor->IsRunning());
    // The results are copied out here because the extractor is gone after Release.
    ExtractionRun run{extractor->GetRects(), extractor->GetCount(), window.Drain()};
    extractor->Release();
    return run;
}

// Flattens the messages into one list of numbers: a progress message becomes its progress value,
// any other its id. A complete run then reads 1, 10, WM_EVALRANGE_DONE.
std::vector<std::uint64_t> Ids(const std::vector<zy::platform::Message>& messages) {
    std::vector<std::uint64_t> ids;
    for (const zy::platform::Message& m : messages)
        ids.push_back(m.id == WM_EVALRANGE_PROGRESS ? m.wParam : m.id);
    return ids;
}

TEST(RangeExtractor, FindsTheDisplaysOfTurnedNoisyPanels) {
    struct Case {
        const char* name;
        SyntheticPanel panel;
    } cases[] = {
        // Displays spread evenly over the plane, as a test pattern shows them.
        {"3 x 4 grid turned 1.5 degrees with noise",
         {.N = 300,
          .rows = 3,
          .columns = 4,
          .originX = 12.5,
          .originY = 20,
          .width = 50,
          .height = 60,
          .pitchX = 75,
          .pitchY = 100,
          .angleDegrees = 1.5,
          .noise = 8.0f}},
        {"2 x 2 grid turned the other way",
         {.N = 200,
          .rows = 2,
          .columns = 2,
          .originX = 25,
          .originY = 25,
          .width = 60,
          .height = 60,
          .pitchX = 90,
          .pitchY = 90,
          .angleDegrees = -2.0,
          .noise = 5.0f}},
        {"a single display",
         {.N = 160,
          .rows = 1,
          .columns = 1,
          .originX = 30,
          .originY = 40,
          .width = 100,
          .height = 70,
          .noise = 3.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SyntheticPanel& p = c.panel;
        const ExtractionRun run =
            Extract(p.Plane(), p.N, p.columns, p.rows, PixelRect{0, 0, p.N - 1, p.N - 1});
        EXPECT_EQ(1, run.passes);
        // Fatal on purpose, because the loops below index the list by row and column.
        ASSERT_EQ(std::size_t(p.rows * p.columns), run.rects.size());
        for (int r = 0; r < p.rows; ++r)
            for (int k = 0; k < p.columns; ++k) {
                // The rectangles come back row by row, from left to right within a row, even when
                // the grid is turned.
                const PixelRect& found = run.rects[std::size_t(r * p.columns + k)];
                double cx, cy;
                p.Centre(r, k, cx, cy);
                SCOPED_TRACE(testing::Message() << "display " << r << "," << k);
                // Right is inclusive, so one is added before halving: 10 to 59 covers 50 pixels
                // and has its centre at 35.
                EXPECT_NEAR(cx, (found.left + found.right + 1) / 2.0, 3.0);
                EXPECT_NEAR(cy, (found.top + found.bottom + 1) / 2.0, 3.0);
                // The largest all-bright rectangle of a slightly turned display is a little smaller.
                EXPECT_GE(found.right - found.left + 1, int(p.width) - 6);
                // One pixel more than the true width is allowed for edges that fall between
                // pixels.
                EXPECT_LE(found.right - found.left + 1, int(p.width) + 1);
            }
        EXPECT_EQ((std::vector<std::uint64_t>{1, 10, WM_EVALRANGE_DONE}), Ids(run.messages));
    }
}

// The middle line of the search rectangle is y = (60 + 190) / 2 = 125, inside the squares at 100
// to 149. Within the search rectangle the first square starts at (20, 40), and adding the origin
// (20, 60) gives the expected (40, 100).
TEST(RangeExtractor, OneRowOfSquaresGivesInclusiveRectanglesInImageCoordinates) {
    const int N = 300;
    std::vector<float> plane(std::size_t(N) * N, 1.0f);
    for (int k = 0; k < 3; ++k)
        for (int y = 100; y < 150; ++y)
            for (int x = 40 + 80 * k; x < 90 + 80 * k; ++x)
                plane[std::size_t(y) * N + x] = 50.0f;
    // The search rectangle starts at (20, 60) and its middle line crosses the squares: results come back
    // shifted into the image.
    const ExtractionRun run = Extract(plane, N, 3, 1, PixelRect{20, 60, 299, 190});
    EXPECT_EQ(1, run.passes);
    const std::vector<PixelRect> expected = {{40, 100, 89, 149}, {120, 100, 169, 149}, {200, 100, 249, 149}};
    EXPECT_EQ(expected, run.rects);
}

// A line finds a patch of 10 pixels, but only one whose right - left and bottom - top (inclusive
// coordinates) reach 10, that is 11 pixels, is kept.
TEST(RangeExtractor, SmallestKeptSide) {
    struct Case {
        int width, height, squares;
        std::size_t found;
    } cases[] = {{9, 9, 1, 0},   {10, 10, 1, 0}, {11, 11, 1, 1}, {10, 30, 1, 0},
                 {30, 10, 1, 0}, {10, 10, 3, 0}, {11, 11, 3, 3}, {11, 10, 3, 0}};
    // The squares start at x = 10, 40 and 70 and hold 10 on a black plane, so 50 percent puts the
    // threshold at 5. A width of 11 runs from 10 to 20, a difference of 10, and is kept; a width
    // of 10 ends at 19 and is dropped. Both sides have to be long enough, which is why 10 x 30 and
    // 30 x 10 give nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.squares << " of " << c.width << " x " << c.height);
        const int N = 100;
        std::vector<float> plane(std::size_t(N) * N, 0.0f);
        for (int k = 0; k < c.squares; ++k)
            for (int y = 45; y < 45 + c.height; ++y)
                for (int x = 10 + 30 * k; x < 10 + 30 * k + c.width; ++x)
                    plane[std::size_t(y) * N + x] = 10.0f;
        const ExtractionRun run = Extract(plane, N, c.squares, 1, PixelRect{0, 0, N - 1, N - 1}, 50.0f);
        ASSERT_EQ(c.found, run.rects.size());
        for (std::size_t k = 0; k < run.rects.size(); ++k)
            EXPECT_EQ((PixelRect{10 + 30 * int(k), 45, 10 + 30 * int(k) + c.width - 1, 45 + c.height - 1}),
                      run.rects[k]);
    }
}

TEST(RangeExtractor, PlanesWithoutDisplays) {
    const int N = 64;
    struct Case {
        const char* name;
        std::vector<float> plane;
        float percent;
        std::size_t found;
    } cases[] = {
        // Sentinels never raise the maximum: the threshold stays 0 and nothing is bright.
        {"only sentinels", std::vector<float>(std::size_t(N) * N, zy::UnderRangeValue), 30.0f, 0},
        {"all negative", std::vector<float>(std::size_t(N) * N, -3.0f), 30.0f, 0},
        // Threshold 0: every non-negative pixel is bright, the whole plane is one range.
        {"percent 0 over a dim plane", std::vector<float>(std::size_t(N) * N, 0.5f), 0.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ExtractionRun run = Extract(c.plane, N, 1, 1, PixelRect{0, 0, N - 1, N - 1}, c.percent);
        EXPECT_EQ(c.found, run.rects.size());
        // A second pass runs only when the first finds fewer rectangles than expected. One is
        // expected here, so finding it ends the search after one pass.
        EXPECT_EQ(c.found == 1 ? 1 : 2, run.passes);
        // The messages are the same after one pass or two, so a listener cannot tell the number of
        // passes from them.
        EXPECT_EQ((std::vector<std::uint64_t>{1, 10, WM_EVALRANGE_DONE}), Ids(run.messages));
    }
}

// Covers the ways a run can end. A missing plane or a size of 0 ends at once with only the done
// message, a reversed rectangle stops after the first progress step, and a rectangle that is
// merely out of place runs through to the end. Refused input still sends an ending, so a window
// waiting for one is not left hanging.
TEST(RangeExtractor, EveryRunEndsWithExactlyOneDoneOrCancelled) {
    const SyntheticPanel panel{.N = 100, .rows = 1, .columns = 1, .width = 50, .height = 50};
    const std::vector<float> plane = panel.Plane();
    struct Case {
        const char* name;
        const float* plane;
        int N;
        PixelRect search;
        bool cancelFirst;
        std::vector<std::uint64_t> heard;
    } cases[] = {
        {"normal run", plane.data(), 100, {0, 0, 99, 99}, false, {1, 10, WM_EVALRANGE_DONE}},
        {"cancel before start", plane.data(), 100, {0, 0, 99, 99}, true, {1, WM_EVALRANGE_CANCELLED}},
        {"search rectangle beyond the plane",
         plane.data(),
         100,
         {150, 150, 400, 400},
         false,
         {1, 10, WM_EVALRANGE_DONE}},
        {"search rectangle before the plane",
         plane.data(),
         100,
         {-50, -50, 30, 30},
         false,
         {1, 10, WM_EVALRANGE_DONE}},
        {"reversed search rectangle", plane.data(), 100, {60, 60, 10, 10}, false, {1, WM_EVALRANGE_DONE}},
        {"no plane", nullptr, 100, {0, 0, 99, 99}, false, {WM_EVALRANGE_DONE}},
        {"no size", plane.data(), 0, {0, 0, 99, 99}, false, {WM_EVALRANGE_DONE}},
    };
    for (const Case& c : cases) {
        // The inline and the worker run must send the same messages in the same order.
        for (int threaded = 0; threaded <= 1; ++threaded) {
            SCOPED_TRACE(testing::Message() << c.name << (threaded ? " on a worker" : " inline"));
            zy::platform::MessageQueue window;
            auto* extractor = new EvalRangeExtractor();
            if (c.cancelFirst) extractor->Cancel();
            const void* thread = extractor->Start(window.handle(), 1, 1, c.N, c.search.left, c.search.top,
                                                  c.search.right, c.search.bottom, 30.0f, c.plane, threaded);
            // A thread is returned whenever a worker was asked for, even when the input leaves it
            // nothing to do.
            EXPECT_EQ(threaded == 1, thread != nullptr);
            std::vector<std::uint64_t> heard;
            // The time limit turns a missing ending into a failed comparison instead of a test
            // that hangs. The loop leaves at the first message that is not progress.
            while (auto m = window.Wait(5s)) {
                heard.push_back(m->id == WM_EVALRANGE_PROGRESS ? m->wParam : m->id);
                if (m->id != WM_EVALRANGE_PROGRESS) break;
            }
            // The running state has to be cleared before the ending is sent, or a window that
            // reacts to the message could still find the extractor busy.
            EXPECT_EQ(0, extractor->IsRunning());
            extractor->Release();
            // Checked after Release, when the worker has ended and can send nothing more, so a
            // second ending would be found here.
            EXPECT_FALSE(window.TryPop().has_value());
            EXPECT_EQ(c.heard, heard);
        }
    }
}

TEST(RangeExtractor, ClippedSearchRectangleStillFindsTheDisplay) {
    // Right and bottom beyond the plane are cut to its last pixel; left and top below 0 to 0.
    const SyntheticPanel panel{.N = 100, .originX = 10, .originY = 10, .width = 50, .height = 50};
    // The display covers 10 to 59 on both axes. Coordinates come back unshifted because the
    // clipped search rectangle starts at 0, not at -20.
    const ExtractionRun run = Extract(panel.Plane(), 100, 1, 1, PixelRect{-20, -20, 500, 500});
    EXPECT_EQ((std::vector<PixelRect>{{10, 10, 59, 59}}), run.rects);
}

TEST(RangeExtractor, SecondPassWhenTheFirstMissesAndScanLinesOfTheLastPass) {
    // Two rows expected, one present: the first pass falls short, the second one runs too.
    const SyntheticPanel panel{.N = 120,
                               .rows = 1,
                               .columns = 2,
                               .originX = 10,
                               .originY = 30,
                               .width = 40,
                               .height = 40,
                               .pitchX = 60};
    zy::platform::MessageQueue window;
    auto* extractor = new EvalRangeExtractor();
    const std::vector<float> plane = panel.Plane();
    // Runs without a window and without a worker: the results are read from the extractor itself.
    extractor->Start(0, 2, 2, 120, 0, 0, 119, 119, 30.0f, plane.data(), 0);
    EXPECT_EQ(2, extractor->GetCount());
    // The second pass cannot find the missing row either, and the two displays that are there are
    // still returned, once each.
    EXPECT_EQ(2u, extractor->GetRects().size());
    // Pass 1 uses 8 lines, step 15: line 15 is dark, so its neighbours are not tried; 30 finds both.
    ASSERT_GE(extractor->GetValues().size(), 3u);
    // Eight lines over 120 rows are 120 / 8 = 15 apart. The displays cover rows 30 to 69, so 15
    // misses them while 30 and 45 cross them. Both calls to GetValues must refer to the same
    // container, as the two iterators form one range.
    EXPECT_EQ((std::vector<std::int32_t>{15, 30, 45}),
              std::vector<std::int32_t>(extractor->GetValues().begin(), extractor->GetValues().begin() + 3));
    extractor->Release();
}

TEST(RangeExtractor, ReleaseWhileTheWorkerRunsIsSafe) {
    // One bright plane with a 12 x 12 grid expected: the search goes on for a while.
    const int N = 980;
    std::vector<float> plane(std::size_t(N) * N, 1.0f);
    // The growing pause of 0 to 4 milliseconds lets Release arrive at different moments of the
    // run.
    for (int i = 0; i < 5; ++i) {
        zy::platform::MessageQueue window;
        auto* extractor = new EvalRangeExtractor();
        ASSERT_NE(nullptr,
                  extractor->Start(window.handle(), 12, 12, N, 0, 0, N - 1, N - 1, 30.0f, plane.data(), 1));
        std::this_thread::sleep_for(std::chrono::milliseconds(i));
        extractor->Release(); // waits for the worker; it must not touch the object afterwards
        int endings = 0;
        // Release has waited for the worker, so the queue is complete and can be emptied without
        // waiting. Whether the run was cancelled or had already finished, one ending is expected.
        for (const zy::platform::Message& m : window.Drain())
            endings += m.id != WM_EVALRANGE_PROGRESS;
        EXPECT_EQ(1, endings);
    }
}

TEST(RangeExtractor, StartWhileRunningLeavesTheRunAlone) {
    const int N = 980;
    std::vector<float> plane(std::size_t(N) * N, 1.0f);
    zy::platform::MessageQueue window;
    auto* extractor = new EvalRangeExtractor();
    ASSERT_NE(nullptr,
              extractor->Start(window.handle(), 12, 12, N, 0, 0, N - 1, N - 1, 30.0f, plane.data(), 1));
    // The run may already be over on a fast machine, and then there is nothing to refuse. While it
    // goes on, a second Start returns null although a worker was asked for.
    if (extractor->IsRunning()) {
        EXPECT_EQ(nullptr, extractor->Start(window.handle(), 1, 1, N, 0, 0, 9, 9, 30.0f, plane.data(), 1));
    }
    extractor->Release();
}

} // namespace
