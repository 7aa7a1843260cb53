#pragma once

#include "extlibs/zy5kusba/SensorModel.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace zy5kcal {

// What to generate. The defaults give a complete identity set for the simulator's default
// instrument: a scene comes back as itself through the correction chain.
struct GeneratorOptions {
    std::string folder;        // calibration folder; the set goes to folder/serial/
    std::string lensTablePath; // where LenzType_Table.ini goes; empty: not written
    std::int32_t serial = 21000001;
    int lensCount = 5; // records of the lens type table (lens k has number k)
    std::vector<int> lenses{0, 1, 2, 3, 4};
    std::vector<int> ndSteps{0, 1, 2, 3, 4, 5, 6};
    std::vector<int> missingLenses;    // no files at all for these lenses
    std::vector<int> staleLenses;      // their "_ND6_Temp.CAL" carries staleTime
    std::time_t staleTime = 946684800; // 2000-01-01 00:00 UTC
    double countsPerUnit = 0.0;        // K of the sensor; 0: the simulator's default
    bool nonTrivial = false;           // vignetting, X/Z position shift and crosstalk
    bool userDefectMap = false;        // an all-good "_UDMap.Cal"
    bool force = false;                // regenerate even when the stamp says the set is there
};

// Parameters of the non-trivial mode: the forward model of the simulator's optics that the set
// undoes (README.md).
struct NonTrivialModel {
    using Optics = zy5k::NonTrivialOptics;
    static constexpr double kVignetting = Optics::kVignetting;
    static constexpr double kShiftX[2] = {Optics::kShiftX[0], Optics::kShiftX[1]}; // columns, rows
    static constexpr double kShiftZ[2] = {Optics::kShiftZ[0], Optics::kShiftZ[1]};
    static constexpr const double (&kCrosstalk)[3][3] = Optics::kCrosstalk;
    static double Vignetting(int row, int column) { return Optics::Vignetting(row, column); }
};

class CalibrationSetGenerator {
public:
    enum Result { Generated = 1, AlreadyThere = 0, Failed = -1 };

    explicit CalibrationSetGenerator(GeneratorOptions options);

    Result Run(std::string& error);

    // Text of the lens type table for lensCount lenses.
    static std::string LensTableText(int lensCount);
    // Text of the gain table: the inverse of the sensor's gains 1, 2, 4.
    static std::string GainTableText();
    // The folder a real installation uses: $XDG_DATA_HOME/zy2d/calibration, else
    // ~/.local/share/zy2d/calibration.
    static std::string DefaultCalibrationFolder();
    std::string InstrumentFolder() const;
    std::string StampText() const;

private:
    GeneratorOptions m_options;
};

} // namespace zy5kcal
