// Opening the evaluation-condition dialog on 980 x 980 data with two ranges of a 3 x 3 grid, the
// range plug-in bound as the program binds it: the goal is under 200 ms. Needs a display
// (xvfb-run -a -s "-screen 0 1920x1080x24" ./AppEvaluationConditionOpenBench); without one the
// benchmark is skipped.

#include "app/core/DataFile.h"
#include "app/core/ProjectSettings.h"
#include "app/core/SpotAdvanceSettingLists.h"
#include "app/core/SpotLayoutInstance.h"
#include "app/core/UserMessages.h"
#include "app/spot/EvalRangeSpotLibrary.h"
#include "app/spot/window/EvaluationConditionSetting.h"
#include "app/views/DrawingLibrary.h"
#include "platform/DynamicLibrary.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/init.h>

#include <vector>

namespace {

using namespace zy;

// wx started once; false without a display.
bool StartToolkit() {
    // The benchmark function may be entered several times in one process, but the toolkit can be
    // started only once, so the first result is kept. The argument array is static too and
    // outlives the call.
    static const bool started = [] {
        static int argc = 1;
        static char name[] = "AppEvaluationConditionOpenBench";
        static char* argv[] = {name, nullptr};
        // The application object has to be in place before wxEntryStart, which otherwise looks for
        // one registered by the application macros.
        wxApp::SetInstance(new wxApp);
        return wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
    }();
    return started;
}

// Answers every message with Ok at once and supplies no text, so no box can hold up the run
// waiting for a user.
class SilentMessages : public UserMessages {
public:
    std::optional<std::string> Text(int) override { return std::nullopt; }
    MessageAnswer Show(int, const std::string&, MessageIcon, MessageButtons) override {
        return MessageAnswer::Ok;
    }
};

// Handles the waiting events, then one round of idle work. The idle part matters: wx deletes
// destroyed top-level windows there.
void Pump() {
    while (wxTheApp->Pending())
        wxTheApp->Dispatch();
    wxTheApp->ProcessIdle();
}

void BM_OpenEvaluationConditionDialog980(benchmark::State& state) {
    if (!StartToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    platform::DynamicLibrary library;
    if (!library.Load("Zy2DEvalRange_Spot", reinterpret_cast<const void*>(&EvalRangeSpotLibrary::Bind))) {
        state.SkipWithError("no range library");
        return;
    }
    // The plug-in's functions are bound for the whole process, and the dialog's layout and spot
    // values depend on them, so this comes before any dialog is built.
    EvalRangeSpotLibrary::Bind(library);
    SpotLayoutInstance::BindLayoutCalculation(EvalRangeSpotLibrary::EntryPoints().gridLayout);
    ColorImage::BindSpotValuesCalculation(EvalRangeSpotLibrary::EntryPoints().spotValuesInvalidPixel);
    views::DrawingLibrary drawing;
    if (drawing.Load() != 0) {
        state.SkipWithError("no drawing library");
        return;
    }

    // Three planes in one block, one behind the other. The row term wraps at 980, so value
    // 960,400, the first of the second plane, is 40 again and all planes hold the same slope.
    std::vector<float> planes(3 * DataRecord::kPlaneValues);
    for (std::size_t i = 0; i < planes.size(); ++i)
        planes[i] = 40.0f + float(i % 980) * 0.05f + float((i / 980) % 980) * 0.04f;
    DataRecord data;
    // The edge length is stored in two places, and both are set to the same 980.
    data.size = 980;
    data.dataSettings.dataSize = 980;
    EvaluationCondition& ec = data.evaluationCondition;
    // Squares of 302 and 402 pixels, both corners included. Three spots of diameter 51 need 153
    // pixels in a row, so the grid fits either one.
    ec.rangeDef.ranges = {tagEvalRangeRect{100, 100, 401, 401}, tagEvalRangeRect{500, 500, 901, 901}};
    ec.rangeDef.rangeCount = 2;
    ec.spotLayout.layoutKind = 1;
    ec.spotLayout.rows = 3;
    ec.spotLayout.columns = 3;
    ec.spotLayout.diameter = 51;
    // Two ranges with nine spots each, matching the 3 x 3 grid above.
    ResetSpotAdvanceSettings(ec.advancedSettings, 2, 9);
    ProjectSettings settings;
    DataOutputSettings output;
    SilentMessages messages;

    for (auto _ : state) {
        // Built anew for each dialog because the constructor call moves it away.
        EvaluationConditionSetting::Services services;
        services.drawing = &drawing;
        services.output = &output;
        auto* dialog = new EvaluationConditionSetting(nullptr, std::move(services), messages, settings, data,
                                                      planes.data());
        dialog->Show();
        // Paints at once instead of waiting for the event loop, so the first painting counts as
        // part of opening.
        dialog->Update();
        // Closing is not timed. Destroy only schedules the deletion and Pump carries it out, so
        // dialogs do not pile up over the iterations.
        state.PauseTiming();
        dialog->Destroy();
        Pump();
        state.ResumeTiming();
    }
    // The library is a local and goes away on return, so the process-wide function pointers into
    // it are cleared first.
    ColorImage::BindSpotValuesCalculation(nullptr);
    SpotLayoutInstance::BindLayoutCalculation(nullptr);
    EvalRangeSpotLibrary::Unbind();
}
BENCHMARK(BM_OpenEvaluationConditionDialog980)->Unit(benchmark::kMillisecond);

} // namespace
