/*
 * Brings the simulated instrument up against a freshly generated calibration set and supplies the
 * records that a page context points at. Start does this in a fixed order and then links the
 * parameter helper to the fixture's own members. FillContext hands out addresses of those members
 * and lambdas that capture the fixture, so a filled context must not be used after the fixture is
 * gone.
 */
#pragma once

#include "gui/GuiTest.h"

#include "app/controls/LanguageTexts.h"
#include "app/core/MeasureCondition.h"
#include "app/measure/FinderBuffers.h"
#include "app/measure/InstrumentFacade.h"
#include "app/measure/LinkedInstrumentSdk.h"
#include "app/measure/MeasureViewState.h"
#include "app/measure/MeasurementParameterHelper.h"
#include "app/res/LanguageLibrary.h"
#include "app/views/DrawingLibrary.h"
#include "extlibs/zy5kcal/CalibrationSetGenerator.h"
#include "extlibs/zy5kusba/Zy5kSim.h"
#include "platform/ProgramFolder.h"
#include "sdk/Zy2DSDK.h"

#include <wx/utils.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace zy {

// A calibration set of one serial with the first ND step only, written to folder.
inline void WriteCalibrationSet(const std::filesystem::path& folder, int serial) {
    zy5kcal::GeneratorOptions options;
    options.folder = folder.string();
    options.serial = serial;
    options.ndSteps = {0};
    options.force = true;
    std::string error;
    // A fatal assertion returns from this function alone, so the caller has to check for it, as
    // Start does with ASSERT_NO_FATAL_FAILURE.
    ASSERT_NE(zy5kcal::CalibrationSetGenerator(options).Run(error), zy5kcal::CalibrationSetGenerator::Failed)
        << error;
}

// What the finder and condition page tests share: a calibration set of one serial, the simulated
// instrument connected with the initial condition, the measurement dialog's working records and the
// page context's common fields.
class LivePageFixture : public ::testing::Test {
protected:
    // The process number in the folder name keeps test processes running side by side out of each
    // other's files.
    LivePageFixture(int serial, const std::string& folderName)
        : m_serial(serial),
          m_root(std::filesystem::temp_directory_path() / (folderName + std::to_string(::getpid()))) {}

    // Calibration, scenario, connection and working records; wrap in ASSERT_NO_FATAL_FAILURE.
    void Start(const std::string& scenario) {
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root);
        ASSERT_TRUE(m_language.LoadPath(platform::ProgramFolder() / "libres0409.so"));
        m_drawing.Load();
        Zy2DSDK_Disable();
        zy5ksim_reset();
        ASSERT_NO_FATAL_FAILURE(WriteCalibrationSet(m_root, m_serial));
        ASSERT_EQ(1, zy5ksim_load_scenario(scenario.c_str()));
        ASSERT_EQ(1, Zy2DSDK_Enable());
        ASSERT_EQ(1, Zy2DSDK_SetCalibrationFolderPath(m_root.string().c_str()));
        ASSERT_GE(m_facade.UpdateInstrumentList(), 1);
        ASSERT_EQ(1, Zy2DSDK_ConnectInstrument(0));
        // The connection above was made through the SDK call and not through the facade, so the
        // facade is told the index before it sends a condition.
        m_facade.SetConnectedIndex(0);
        ASSERT_EQ(1, m_facade.SendCondition(InstrumentFacade::InitialCondition()));

        // Copied after the initial condition was sent, so the working record starts from what the
        // facade then holds as current.
        m_working = m_facade.CurrentCondition();
        m_measure.exposureMode = 0;
        m_helper.facade = &m_facade;
        m_helper.workingCondition = &m_working;
        m_helper.workingMeasure = &m_measure;
        m_helper.shutterPosition = &m_position;
        m_helper.shutterCount = &m_count;
        m_helper.lastResult = &m_lastResult;
    }
    void TearDown() override {
        for (wxWindow* w : wxTopLevelWindows)
            w->Destroy();
        // Destroy on a top-level window only queues the deletion; pumping events lets it happen
        // while the SDK and the simulator are still up.
        guitest::Pump();
        Zy2DSDK_Disable();
        zy5ksim_reset();
        std::filesystem::remove_all(m_root);
    }
    // The records, texts and drawing library, and the calls counted by the fixture.
    template <class Context> void FillContext(Context& context) {
        context.helper = &m_helper;
        context.buffers = &m_buffers;
        context.texts = &m_texts;
        context.drawing = &m_drawing;
        context.showError = [this](int code) { m_errors.push_back(code); };
        context.cancelDialog = [this] { ++m_cancels; };
        context.enableApply = [this] { ++m_applies; };
        // Waits a tenth of the time asked for to keep tests short: 50 ms becomes 5, and anything
        // under 10 ms becomes 0 by integer division.
        context.sleep = [](int ms) { wxMilliSleep(static_cast<unsigned long>(ms / 10)); };
        context.viewState = &m_viewState;
    }

    int m_serial;
    std::filesystem::path m_root;
    LanguageLibrary m_language;
    LanguageTexts m_texts{m_language};
    views::DrawingLibrary m_drawing;
    LinkedInstrumentSdk m_sdk;
    // Built from m_sdk, so it has to stay declared after it, as m_texts does after m_language.
    InstrumentFacade m_facade{m_sdk};
    InstrumentCondition m_working{};
    MeasureCondition m_measure;
    std::int32_t m_position = 10, m_count = 0, m_lastResult = 1;
    MeasurementParameterHelper m_helper;
    FinderBuffers m_buffers;
    MeasureViewState m_viewState;
    std::vector<int> m_errors;
    int m_cancels = 0;
    int m_applies = 0;
};

} // namespace zy
