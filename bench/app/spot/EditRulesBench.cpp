// The editing rules at their largest: 144 ranges, 2,500 spots.
#include "app/core/EvaluationConditionLists.h"
#include "app/core/SpotShapes.h"
#include "app/spot/SpotEditor.h"
#include "app/views/ImageViewState.h"

#include <benchmark/benchmark.h>

namespace {

using namespace zy;

// 144 ranges of 60 x 60 pixels on a 12 x 12 grid, one settings list of 25 records each.
void FillRanges(EvaluationCondition& c) {
    // Emptied first because the undo benchmark fills the same condition again on every iteration.
    c.rangeDef.ranges.clear();
    for (int i = 0; i < 144; ++i) {
        // Ranges start every 80 pixels and are 60 wide, which leaves gaps of 20. Range 13 is
        // column 1, row 1 and covers 90 to 149 both ways; the last one, 143, ends at 949 and so
        // stays inside 980.
        const int l = (i % 12) * 80 + 10, t = (i / 12) * 80 + 10;
        c.rangeDef.ranges.push_back(
            tagEvalRangeRect{std::int16_t(l), std::int16_t(t), std::int16_t(l + 59), std::int16_t(t + 59)});
    }
    c.spotLayout.layoutKind = 0;
    c.spotLayout.spots.clear();
    for (int s = 0; s < 25; ++s) {
        tagSpotData_define spot;
        // A 5 x 5 block at a pitch of 11, each spot 9 pixels wide. Spot 24 covers 44 to 52, which
        // still fits a 60-pixel range.
        SetSpotCorners(&spot, (s % 5) * 11, (s / 5) * 11, (s % 5) * 11 + 8, (s / 5) * 11 + 8, 1);
        c.spotLayout.spots.push_back(spot);
    }
    // One settings list per range, so this count has to follow the number of ranges above. The
    // call after it then brings the lists into agreement.
    c.advancedSettings.assign(144, {});
    MakeEvaluationConditionConsistent(c);
}

void BM_HitTest144Ranges(benchmark::State& state) {
    ImageViewState view;
    view.Layout(1020, 1020);
    view.SetToolMode(TOOL_EDIT_RANGES);
    EvaluationCondition c;
    FillRanges(c);
    EvaluationRangeEditor editor(view);
    editor.SetCondition(&c);
    // A press on no range: every range is tested, from the last to the first.
    for (auto _ : state) {
        // The editor is called directly, without mouse events reaching the view, so the button
        // state is set by hand around the press and the release.
        view.m_leftDown = 1;
        // The last range ends at 949, so 975 misses them all, with or without the added 20.
        editor.ButtonDown(20 + 975, 20 + 975, false);
        view.m_leftDown = 0;
        editor.ButtonUp(20 + 975, 20 + 975, false);
        // Cleared so that the next press starts from the same state as this one.
        editor.m_marqueeActive = 0;
    }
}
BENCHMARK(BM_HitTest144Ranges);

void BM_Move2500SelectedSpots(benchmark::State& state) {
    ImageViewState view;
    view.Layout(1020, 1020);
    view.SetToolMode(TOOL_EDIT_SPOTS);
    EvaluationCondition c;
    c.rangeDef.ranges = {tagEvalRangeRect{0, 0, 979, 979}};
    c.spotLayout.layoutKind = 0;
    for (int s = 0; s < 2500; ++s) {
        tagSpotData_define spot;
        // Spots of 10 pixels at a pitch of 15 run from 100 to 110 + 49 * 15 = 845, well inside the
        // range of 0 to 979.
        SetSpotCorners(&spot, 100 + (s % 50) * 15, 100 + (s / 50) * 15, 110 + (s % 50) * 15,
                       110 + (s / 50) * 15, 2);
        c.spotLayout.spots.push_back(spot);
    }
    MakeEvaluationConditionConsistent(c);
    SpotEditor editor(view);
    editor.SetCondition(&c);
    for (int s = 0; s < 2500; ++s)
        editor.SelectSpot(s);
    // The direction flips after each step, so the spots swing between two positions one pixel
    // apart. They never drift to the range's edge, where the limit would stop the move and change
    // what is measured.
    int dx = 1;
    // One key step moves the whole selection with the union kept inside the range.
    for (auto _ : state) {
        editor.ArrowKey(dx, 0);
        dx = -dx;
    }
}
BENCHMARK(BM_Move2500SelectedSpots)->Unit(benchmark::kMillisecond);

void BM_UndoExtractionOf144Ranges(benchmark::State& state) {
    ImageViewState view;
    view.Layout(1020, 1020);
    EvaluationCondition c;
    FillRanges(c);
    EvaluationRangeEditor editor(view);
    editor.SetCondition(&c);
    for (auto _ : state) {
        // Each undo needs a recorded extraction to take back, so that state is built again untimed
        // and only the undo itself is measured.
        state.PauseTiming();
        FillRanges(c);
        editor.SetManualMode(1);
        // Has to come before the ranges are overwritten, or the record would hold the replaced
        // ranges and not the ones to restore.
        editor.RecordRangesBeforeExtraction();
        c.rangeDef.ranges.assign(144, tagEvalRangeRect{0, 0, 9, 9});
        editor.SetManualMode(0);
        state.ResumeTiming();
        editor.UndoRangeEdit();
    }
}
BENCHMARK(BM_UndoExtractionOf144Ranges)->Unit(benchmark::kMillisecond);

} // namespace
