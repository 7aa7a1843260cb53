#pragma once

// Calibration sets written by the simulator's generator into a temporary folder.

#include "TestFolder.h"
#include "extlibs/zy5kcal/CalibrationSetGenerator.h"

#include <gtest/gtest.h>

#include <string>

namespace fake {

// The calibration folder of a test with a lens type table of its own (as the program folder).
class GeneratedCalibration {
public:
    // A set for serial; options other than folder and serial are taken from base. The lens type
    // table goes into ProgramFolder() unless base says otherwise.
    void Add(std::int32_t serial, zy5kcal::GeneratorOptions base = Light()) {
        base.folder = m_folder.Str();
        base.serial = serial;
        if (base.lensTablePath.empty()) base.lensTablePath = ProgramFolder() + "/LenzType_Table.ini";
        std::filesystem::create_directories(ProgramFolder());
        std::string error;
        ASSERT_NE(zy5kcal::CalibrationSetGenerator(base).Run(error), zy5kcal::CalibrationSetGenerator::Failed)
            << error;
    }
    // Enough for the lens status, the gain table and the defect maps, quick to write.
    static zy5kcal::GeneratorOptions Light() {
        zy5kcal::GeneratorOptions options;
        options.ndSteps = {0};
        options.force = true;
        return options;
    }

    std::string Folder() const { return m_folder.Str(); }
    std::string ProgramFolder() const { return m_folder.Str() + "/program"; }
    std::string InstrumentPrefix(std::int32_t serial) const {
        return Folder() + "/" + std::to_string(serial) + "/" + std::to_string(serial);
    }

private:
    TestFolder m_folder;
};

} // namespace fake
