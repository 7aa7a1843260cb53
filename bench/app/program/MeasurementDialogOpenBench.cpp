// Opening the measurement dialog (F2) through the program's composition root on the simulated
// instrument (time scale 0, a frame every 20 ms): from the command to the dialog's loop running with
// its first page shown and painted. Counters: prepare_ms, the command until the dialog enters its
// loop (the preparation and the dialog's construction); show_ms, from there until its loop runs
// (the first show of the dialog and its page). Needs a display
// (xvfb-run -a -s "-screen 0 1920x1080x24" ./AppMeasurementDialogOpenBench); without one it is
// skipped.

#include "app/controls/ZyDialog.h"
#include "app/core/CZy2DProject.h"
#include "app/core/CommandIds.h"
#include "app/frame/CommandRules.h"
#include "app/frame/window/CMainFrame.h"
#include "app/measure/window/MeasurementDialog.h"
#include "app/program/ProgramRoot.h"
#include "extlibs/zy5kcal/CalibrationSetGenerator.h"
#include "extlibs/zy5kusba/Zy5kSim.h"
#include "platform/ProgramFolder.h"
#include "sdk/Zy2DSDK.h"

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/docview.h>
#include <wx/init.h>
#include <wx/modalhook.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

using namespace zy;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kSerial = 21000001;

bool StartToolkit() {
    static const bool started = [] {
        static int argc = 1;
        static char name[] = "AppMeasurementDialogOpenBench";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp);
        return wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
    }();
    return started;
}

void Pump() {
    while (wxTheApp->Pending())
        wxTheApp->Dispatch();
    wxTheApp->ProcessIdle();
}

void Press(wxDialog& dialog, int id) {
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(dialog.FindWindow(id));
    dialog.GetEventHandler()->ProcessEvent(click);
}

// Each dialog that enters its loop is handed to `step` once the loop runs.
class DialogSteps : public wxModalDialogHook {
public:
    explicit DialogSteps(std::function<void(wxDialog&)> step) : m_step(std::move(step)) { Register(); }
    ~DialogSteps() override { Unregister(); }

protected:
    int Enter(wxDialog* dialog) override {
        entered = Clock::now();
        dialog->CallAfter([this, dialog] { m_step(*dialog); });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

public:
    Clock::time_point entered;

private:
    std::function<void(wxDialog&)> m_step;
};

ProgramOptions WriteSettings(const fs::path& root) {
    for (const char* folder : {"projects", "evaluation", "measurement", "usercalib", "mura"})
        fs::create_directories(root / folder);
    std::ofstream out(root / "settings.ini");
    out << "[AppSetting]\nLanguage=" << 0x0409 << "\nLocation=" << (root / "projects").string()
        << "\nCalibDataPath=" << (root / "calib").string()
        << "\nEvalCondPath=" << (root / "evaluation").string()
        << "\nMeasureCondPath=" << (root / "measurement").string()
        << "\nUserCalibPath=" << (root / "usercalib").string() << "\nMuraPath=" << (root / "mura").string()
        << "\nCreateFolder=1\n";
    out.close();
    ProgramOptions options;
    options.programFolder = platform::ProgramFolder();
    options.settingsPath = root / "settings.ini";
    options.versionTitle = "ZY-Q41w Ver.bench";
    // an unexpected box is printed and answered instead of waiting for a user
    options.printMessages = true;
    return options;
}

void BM_OpenMeasurementDialog(benchmark::State& state) {
    if (!StartToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    const fs::path root = fs::temp_directory_path() / ("zy_measure_open_bench_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "calib");
    zy5kcal::GeneratorOptions calibration;
    calibration.folder = (root / "calib").string();
    calibration.serial = kSerial;
    calibration.lenses = {0};
    calibration.force = true;
    std::string error;
    if (zy5kcal::CalibrationSetGenerator(calibration).Run(error) ==
        zy5kcal::CalibrationSetGenerator::Failed) {
        state.SkipWithError(("calibration set: " + error).c_str());
        return;
    }
    Zy2DSDK_Disable();
    zy5ksim_reset();
    zy5ksim_load_scenario("time_scale = 0\nvideo_frame_ms = 20\n[device]\nserial = 21000001\n");
    if (Zy2DSDK_Enable() != 1) {
        state.SkipWithError("SDK library not enabled");
        return;
    }
    {
        ProgramRoot program;
        if (!program.Build(WriteSettings(root))) {
            state.SkipWithError("program not built");
            return;
        }
        Zy2DSDK_SetCalibrationFolderPath(program.Settings().CalibDataPath.c_str());
        CMainFrame* frame = program.MainFrame();
        frame->SetSize(40, 40, 1200, 800);
        wxTheApp->SetTopWindow(frame);
        frame->Show();
        Pump();
        frame->Commands().Add(cmd::MaintenanceInfo, CommandRule::Always, [] {});
        {
            // a new project, then the one instrument connected
            DialogSteps ok([](wxDialog& dialog) { Press(dialog, ZyDialog::kIdOk); });
            frame->Dispatch(cmd::FileNew);
            frame->Dispatch(cmd::InstrumentConnect);
            Pump();
        }
        frame->PollConnectedFlag();
        if (Zy2DSDK_IsConnectInstrument() != kSerial || !frame->Commands().IsEnabled(cmd::MeasureDialog)) {
            state.SkipWithError("not connected");
        } else {
            double prepare = 0.0, show = 0.0;
            Clock::time_point start, up;
            DialogSteps steps([&](wxDialog& dialog) {
                if (dynamic_cast<MeasurementDialog*>(&dialog) == nullptr) return;
                dialog.Update();
                up = Clock::now();
                Press(dialog, ZyDialog::kIdCancel);
            });
            for (auto _ : state) {
                start = Clock::now();
                up = start;
                frame->Dispatch(cmd::MeasureDialog);
                const double whole = std::chrono::duration<double>(up - start).count();
                state.SetIterationTime(whole);
                prepare += std::chrono::duration<double, std::milli>(steps.entered - start).count();
                show += std::chrono::duration<double, std::milli>(up - steps.entered).count();
                Pump();
            }
            state.counters["prepare_ms"] = benchmark::Counter(prepare, benchmark::Counter::kAvgIterations);
            state.counters["show_ms"] = benchmark::Counter(show, benchmark::Counter::kAvgIterations);
        }
        // closed as the end of the main loop closes it, the project's changes discarded
        if (wxDocManager* docs = program.DocManager()) {
            for (wxDocument* document : docs->GetDocumentsVector())
                document->Modify(false);
            docs->CloseDocuments(true);
        }
        program.Project()->SetFrameMediator(nullptr);
        frame->Destroy();
        Pump();
        program.Shutdown();
    }
    Zy2DSDK_Disable();
    zy5ksim_reset();
    std::error_code ec;
    fs::remove_all(root, ec);
}
BENCHMARK(BM_OpenMeasurementDialog)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
