/*
 * Keeps the current measurement condition and the exposure table that belongs to it, and sends a
 * table row to the instrument. A candidate passes ValidateCondition before ApplyCondition stores
 * it; a change of synchronisation then rebuilds the table from the stored fields and marks the
 * dark counts for renewal. RebuildExposureTable and ApplyExposureRow both work on the stored
 * condition, so it has to be set before they are called.
 */
#include "instrument_control/condition/ConditionRecord.h"

#include "instrument_control/condition/ExposureTable.h"
#include "instrument_control/condition/GainTable.h"
#include "shared/ResultCodes.h"

#include <cfloat>
#include <cmath>

namespace zy {

namespace {

// The codes count down from ERR_CONDITION_MODE, one per checked field, and ValidateCondition
// returns them to its callers. Inserting an entry shifts those after it.
enum : std::int32_t {
    kFocus = ERR_CONDITION_MODE - 1,         // -1621
    kExposureMode = ERR_CONDITION_MODE - 2,  // -1622
    kExposureRow = ERR_CONDITION_MODE - 3,   // -1623
    kArea = ERR_CONDITION_MODE - 4,          // -1624
    kSyncFlag = ERR_CONDITION_MODE - 5,      // -1625
    kSyncFrequency = ERR_CONDITION_MODE - 6, // -1626
    kAccumulation = ERR_CONDITION_MODE - 7,  // -1627
    kFilterPairFlag = ERR_CONDITION_MODE - 8,
    kFilterPair = ERR_CONDITION_MODE - 9,
    kSmear = ERR_CONDITION_MODE - 10,
    kUserCalibration = ERR_CONDITION_MODE - 11,
};
// Stops the build if the shared rotation code no longer follows directly on the last local one.
static_assert(kUserCalibration - 1 == ERR_CONDITION_ROTATION);

struct FocusEntry {
    int lens, minimum, maximum;
};
// The entry with lens -1 ends the search in FocusRange and must stay last. Lenses 3 and 4 accept
// focus index 0 alone.
constexpr FocusEntry kFocusRanges[] = {{0, 0, 8}, {1, 0, 5}, {2, 0, 11}, {3, 0, 0}, {4, 0, 0}, {-1, -1, -1}};

} // namespace

InstrumentCondition ConditionRecord::DefaultCondition() {
    // Fields not set below keep their value-initialised state.
    InstrumentCondition c{};
    c.exposureMode = 1;
    c.syncFrequency = 60.0;
    c.exposureRow = 11;
    c.accumulation = 1;
    c.areaRight = 979;
    c.areaBottom = 979;
    c.filterPair = 1;
    return c;
}

ConditionRecord::ConditionRecord() : m_condition(DefaultCondition()) {
    RebuildExposureTable();
}

bool ConditionRecord::FocusRange(int lens, int& minimum, int& maximum) {
    for (const FocusEntry* e = kFocusRanges; e->lens != -1; ++e) {
        if (e->lens == lens) {
            minimum = e->minimum;
            maximum = e->maximum;
            return true;
        }
    }
    return false;
}

// The stored frequency counts only in sync mode 1; otherwise -1.0 tells the table builder that
// there is none. IsExposureRowValid applies the same rule to its arguments.
double ConditionRecord::TableFrequency() const {
    return m_condition.syncMode == 1 ? m_condition.syncFrequency : -1.0;
}

int ConditionRecord::IsExposureRowValid(int syncMode, int row, double frequency) const {
    // Built into a scratch vector, so that checking a row leaves m_table as it is.
    std::vector<tagExposureInfo> rows;
    const int count = ExposureTable::BuildExposureTable(rows, m_modelVariant, m_condition.lens,
                                                        syncMode == 1 ? frequency : -1.0);
    if ((syncMode == 0 || syncMode == 1) && row >= 0 && row <= count - 1) return RESULT_OK;
    return ERR_INVALID_ARGUMENT;
}

// Checks stop at the first failure. The sync flag and frequency come before the exposure row,
// although their codes come after it, because the row check builds a table from that frequency.
int ConditionRecord::ValidateCondition(const InstrumentCondition& c) const {
    if (c.lens > 4) return ERR_CONDITION_MODE;
    int minimum = 0, maximum = 0;
    if (!FocusRange(c.lens, minimum, maximum) || c.focusIndex < minimum || c.focusIndex > maximum)
        return kFocus;
    // The cast turns a negative value into a large one, -1 into 65535, so one comparison covers
    // both ends of the range. The checks below use the same trick.
    if (static_cast<std::uint16_t>(c.exposureMode) > 2) return kExposureMode;
    if (c.syncMode != 0 && c.syncMode != 1) return kSyncFlag;
    // Written so that NaN fails too: the table builder cannot take it.
    if (c.syncMode == 1 && !(c.syncFrequency >= 4.0 && c.syncFrequency <= 2000.0)) return kSyncFrequency;
    if (IsExposureRowValid(c.syncMode, c.exposureRow, c.syncFrequency) != RESULT_OK) return kExposureRow;
    if (c.accumulation == 0 || c.accumulation > 256) return kAccumulation;
    // Left and top must be strictly smaller than right and bottom. As the latter end at 979, the
    // former can reach 978 at most.
    if (c.areaLeft >= c.areaRight || c.areaTop >= c.areaBottom ||
        static_cast<std::uint16_t>(c.areaLeft) > 979 || static_cast<std::uint16_t>(c.areaTop) > 979 ||
        static_cast<std::uint16_t>(c.areaRight) > 979 || static_cast<std::uint16_t>(c.areaBottom) > 979)
        return kArea;
    if (c.singleFilter != 0 && c.singleFilter != 1) return kFilterPairFlag;
    if (static_cast<std::uint16_t>(c.filterPair) > 2) return kFilterPair;
    if (static_cast<std::uint16_t>(c.smearMode) > 2) return kSmear;
    if (c.userCalibration != 0 && c.userCalibration != 1) return kUserCalibration;
    if (static_cast<std::uint16_t>(c.rotation) > 3) return ERR_CONDITION_ROTATION;
    return RESULT_OK;
}

int ConditionRecord::CheckLensAvailable(const InstrumentProperty& property,
                                        const InstrumentCondition& candidate) {
    // Also guards the index into the five status bytes below.
    if (candidate.lens > 4) return ERR_CONDITION_MODE;
    switch (property.lensStatus[candidate.lens]) {
    case 1:
        return ERR_CALIBRATION_FILE;
    case 2:
        return ERR_CONDITION_MODE;
    default:
        return RESULT_OK;
    }
}

int ConditionRecord::ApplyCondition(const InstrumentCondition& candidate) {
    const int valid = ValidateCondition(candidate);
    if (valid != RESULT_OK) return valid;
    // Copied before the store, since the comparison below needs the old sync settings and the
    // rebuild reads the new ones from m_condition.
    const InstrumentCondition previous = m_condition;
    m_condition = candidate;
    // A new frequency matters only while sync mode 1 is on: going from 60 to 50 Hz there triggers
    // a rebuild, but in mode 0 the table does not depend on it.
    const bool syncChanged = previous.syncMode != candidate.syncMode ||
                             (candidate.syncMode == 1 &&
                              std::fabs(previous.syncFrequency - candidate.syncFrequency) > DBL_EPSILON);
    if (syncChanged) {
        m_refreshDarkCount = 1;
        RebuildExposureTable();
    }
    return RESULT_OK;
}

int ConditionRecord::RebuildExposureTable() {
    const int count =
        ExposureTable::BuildExposureTable(m_table, m_modelVariant, m_condition.lens, TableFrequency());
    // With 10 rows, a stored row 11 becomes row 9. With an empty table the last row would be -1,
    // which the validity check refuses, so the stored row stays and the error is returned.
    if (m_condition.exposureRow > count - 1) {
        if (IsExposureRowValid(m_condition.syncMode, count - 1, m_condition.syncFrequency) != RESULT_OK)
            return kExposureRow;
        m_condition.exposureRow = static_cast<std::int16_t>(count - 1);
    }
    return RESULT_OK;
}

int ConditionRecord::ApplyExposureRow(int row, ExposureCommands& commands) const {
    if (row == -1) row = m_condition.exposureRow;
    // Callers pass the validated condition row or an index below the count; anything else is
    // refused rather than read past the table.
    if (row < 0 || row >= RowCount()) return ERR_INVALID_ARGUMENT;
    const tagExposureInfo& info = m_table[static_cast<std::size_t>(row)];
    // If either reset command fails, result still holds ERR_DEVICE_FST and that is what the caller
    // gets. The commands run in a fixed order and the first failure ends the sequence; settings
    // already sent are not taken back.
    int result = commands.SendFst(1, info.ndStep);
    // Step 1 of the ND wheel sometimes needs the reset pair before it moves.
    if (result == ERR_DEVICE_FST && info.ndStep == 1 && commands.SendFin(0) == RESULT_OK &&
        commands.SendFin(1) == RESULT_OK)
        result = commands.SendFst(1, 1);
    if (result != RESULT_OK) return result;
    if ((result = commands.SendSss(info.exposureA)) != RESULT_OK) return result;
    if ((result = commands.SendSag(info.gainIndexA)) != RESULT_OK) return result;
    return commands.SendSat(static_cast<std::int16_t>(m_condition.accumulation));
}

void ConditionRecord::ResetToDefaults() {
    // Saved first, because assigning the defaults overwrites the whole structure.
    const std::int16_t reserved = m_condition.reserved;
    m_condition = DefaultCondition();
    m_condition.reserved = reserved;
}

bool ConditionRecord::SetModelVariant(std::uint16_t modelVariant) {
    if (modelVariant == m_modelVariant) return false;
    // Stored before the rebuild, which reads the variant from this member.
    m_modelVariant = modelVariant;
    RebuildExposureTable();
    return true;
}

int ConditionRecord::ApplyGainTable(const std::string& path) {
    // Works on the live table, whose rows ApplyExposureRow later sends from.
    return GainTable::ApplyFile(path, m_table);
}

} // namespace zy
