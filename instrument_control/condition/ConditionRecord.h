#pragma once

#include "instrument_control/condition/ExposureCommands.h"
#include "instrument_control/condition/tagExposureInfo.h"
#include "shared/InstrumentCondition.h"
#include "shared/InstrumentProperty.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace zy {

// The library's one measurement condition with the exposure table derived from it, the flag that
// the dark-count table must be rebuilt, and the model variant of the connected instrument.
// No lock of its own: the controller replaces it only while no worker runs. The refresh flag is
// atomic because an ungated export reads it while the dark-count build may clear it.
class ConditionRecord {
public:
    // InitCondition: defaults, the free-running table of model variant 0, refresh flag set.
    ConditionRecord();

    static InstrumentCondition DefaultCondition();
    // Focus index range of a lens; false for a lens outside the table.
    static bool FocusRange(int lens, int& minimum, int& maximum);

    // 1 or the first failing field's code (ERR_CONDITION_MODE .. ERR_CONDITION_ROTATION).
    int ValidateCondition(const InstrumentCondition& candidate) const;
    // 1, ERR_CONDITION_MODE or ERR_CALIBRATION_FILE from the instrument's lens status byte.
    static int CheckLensAvailable(const InstrumentProperty& property, const InstrumentCondition& candidate);
    // Validates and stores; a changed synchronisation flags the dark counts and rebuilds the table.
    int ApplyCondition(const InstrumentCondition& candidate);
    // Rebuilds the table and pulls a row beyond its end back to the last row: 1 or
    // ERR_CONDITION_EXPOSURE_ROW.
    int RebuildExposureTable();
    // 1 when row lies in the table that the record's variant and lens give for that sync mode and
    // frequency, else ERR_INVALID_ARGUMENT.
    int IsExposureRowValid(int syncMode, int row, double frequency) const;
    // Sends the ND step, exposure A, gain A and the accumulation count of a row (-1: the
    // condition's row): 1 or the first failing command's code.
    int ApplyExposureRow(int row, ExposureCommands& commands) const;

    // Disable: the default fields, the reserved word kept; the table is not rebuilt.
    void ResetToDefaults();
    // Connect: a different variant is stored and the table rebuilt. True when it changed.
    bool SetModelVariant(std::uint16_t modelVariant);
    // The instrument's gain table (lens stem + "_GAIN.CAL") into every row: 1 or 0.
    int ApplyGainTable(const std::string& path);

    const InstrumentCondition& Condition() const { return m_condition; }
    InstrumentCondition& Condition() { return m_condition; }
    const std::vector<tagExposureInfo>& Table() const { return m_table; }
    int RowCount() const { return static_cast<int>(m_table.size()); }
    bool RefreshDarkCount() const { return m_refreshDarkCount.load() != 0; }
    void SetRefreshDarkCount(bool refresh) { m_refreshDarkCount.store(refresh ? 1 : 0); }
    std::uint16_t ModelVariant() const { return m_modelVariant; }

private:
    double TableFrequency() const;

    InstrumentCondition m_condition;
    std::vector<tagExposureInfo> m_table;
    std::atomic<std::uint8_t> m_refreshDarkCount{1};
    std::uint16_t m_modelVariant = 0;
};

} // namespace zy
