#pragma once

// The calibration folder of the export tests: generated sets for the simulator's serial numbers,
// made once per test program, and the fixture that points the library at it.

#include "GeneratedCalibration.h"
#include "extlibs/zy5kusba/Zy5kSim.h"
#include "instrument_control/Zy2DControlExports.h"
#include "shared/ResultCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace fake {

inline const GeneratedCalibration& SimulatedCalibration() {
    // Made once per test program and removed at its exit (mapped files stay readable until unmapped).
    static GeneratedCalibration calibration;
    static const bool made = [] {
        for (std::int32_t serial : {21000001, 21000002, 21000003})
            calibration.Add(serial);
        return true;
    }();
    (void)made;
    return calibration;
}

inline std::vector<std::string> Transcript() {
    std::string text(1 << 16, '\0');
    const int length = zy5ksim_get_transcript(text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(std::min<int>(length, static_cast<int>(text.size()) - 1)));
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Each test starts disabled, with the default simulator and the generated calibration folder.
class SimulatedExports : public ::testing::Test {
protected:
    void SetUp() override {
        Zy2D_Disable();
        ASSERT_EQ(Zy2D_Enable(), zy::RESULT_OK);
        ASSERT_EQ(Zy2D_SetCalibrationFolderPath(SimulatedCalibration().Folder().c_str()), zy::RESULT_OK);
        Zy2D_Disable();
        zy5ksim_reset();
    }
    void TearDown() override {
        Zy2D_Disable();
        zy5ksim_reset();
    }
    // Enables, lists and connects instrument 0 of the scenario (nullptr: the default one).
    void Connect(const char* scenario = nullptr) {
        if (scenario != nullptr) {
            ASSERT_EQ(zy5ksim_load_scenario(scenario), 1);
        }
        ASSERT_EQ(Zy2D_Enable(), zy::RESULT_OK);
        Zy2D_UpdateInstrumentStatus();
        ASSERT_EQ(Zy2D_ConnectInstrument(0), zy::RESULT_OK);
    }
};

} // namespace fake
