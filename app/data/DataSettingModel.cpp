/*
 * Keeps the values behind the data settings dialog and the rules for them, without any controls.
 * Two factories fill a model from a record, one for an existing measurement and one for the next;
 * Validate checks the ranges, and MakeRecord or WriteToMeasurement carries the values out again.
 * Neither output step validates, so Validate has to succeed before they are called.
 */
#include "app/data/DataSettingModel.h"

#include "app/core/LensFocusTable.h"

namespace zy {

namespace {

// Compared in single precision, as the values are kept: 0.01 typed in is the bound itself.
bool InRange(float value, float minimum, float maximum) {
    // NaN fails both comparisons and so counts as out of range.
    return value >= minimum && value <= maximum;
}

} // namespace

// The lens is checked before the table is asked, so the lookup never gets a lens outside the
// table. The correction is refused at the last focus index of a lens and for a recordFlag of 3.
bool DataSettingModel::CorrectionAllowed(int lens, int focusIndex, int recordFlag) {
    if (lens < 0 || lens >= LensFocusTable::kLensCount || recordFlag == 3) {
        return false;
    }
    return LensFocusTable::IsLastFocusIndex(lens, focusIndex) == 0;
}

void DataSettingModel::ResetCorrection(DataSettingsRecord& block) {
    block.imageCorrection = 0;
    block.columns = 1;
    block.rows = 1;
    block.targetLengthVertical = 620.0f;
    block.targetLengthHorizontal = 1100.0f;
    block.thresholdOfY = 30.0f;
}

DataSettingModel DataSettingModel::ForMeasurement(DataSettingsRecord& block, int currentSize, int lens,
                                                  int focusIndex, int recordFlag) {
    DataSettingModel m;
    m.size.chosen = block.dataSize;
    m.size.current = currentSize;
    m.invalidPixels = {block.invalidPixelExclusion, block.channel, block.invalidPixelThreshold};
    m.reflectance = block.reflectance;
    m.correction.allowed = CorrectionAllowed(lens, focusIndex, recordFlag) ? 1 : 0;
    // Must come before the correction fields are copied, so the model gets the defaults. block
    // belongs to the caller and is changed right here, not first in WriteToMeasurement.
    if (m.correction.allowed == 0) {
        ResetCorrection(block);
    }
    m.correction.on = block.imageCorrection;
    m.correction.columns = block.columns;
    m.correction.rows = block.rows;
    m.correction.height = block.targetLengthVertical;
    m.correction.width = block.targetLengthHorizontal;
    m.correction.threshold = block.thresholdOfY;
    return m;
}

DataSettingModel DataSettingModel::ForNextMeasurement(const DataSettingsRecord& record, int mode) {
    DataSettingModel m;
    m.size.chosen = record.dataSize;
    m.size.current = 980;
    m.invalidPixels = {record.invalidPixelExclusion, record.channel, record.invalidPixelThreshold};
    m.reflectance = record.reflectance;
    // Mode 1 switches the correction off and bars it, but the rows, columns, lengths and threshold
    // keep the record's values, where ForMeasurement would reset them.
    m.correction.on = mode == 1 ? 0 : record.imageCorrection;
    m.correction.allowed = mode == 1 ? 0 : 1;
    m.correction.columns = record.columns;
    m.correction.rows = record.rows;
    m.correction.height = record.targetLengthVertical;
    m.correction.width = record.targetLengthHorizontal;
    m.correction.threshold = record.thresholdOfY;
    return m;
}

// A current size of 490 or 196 allows only itself; with 980 or another value all three sizes are
// allowed.
bool DataSettingModel::SizeChoiceEnabled(int choice) const {
    if (size.current == 490 || size.current == 196) {
        return choice == size.current;
    }
    return choice == 980 || choice == 490 || choice == 196;
}

// The second number matches the decimals DataSetting prints, for example 2 for the "%.2f" of the
// lengths, so both need changing together.
DataSettingModel::BoxFormat DataSettingModel::Format(Field field) {
    switch (field) {
    case RowsField:
    case ColumnsField:
        return {0, 0};
    case HeightField:
    case WidthField:
        return {3, 2};
    case CorrectionThresholdField:
        return {1, 1};
    default: // the invalid-pixel threshold and the reflectance
        return {2, 2};
    }
}

// Stops at the first error and names its page and field, so the caller can show it. Bounds are
// inclusive: 12 rows pass, 13 do not.
std::optional<DataSettingModel::RangeError> DataSettingModel::Validate() const {
    if (!InRange(invalidPixels.threshold, 0.0f, 100.0f)) {
        return RangeError{InvalidPixelPage, InvalidThresholdField, 0.0, 100.0, false};
    }
    if (correction.rows < 1 || correction.rows > 12) {
        return RangeError{CorrectionPage, RowsField, 1.0, 12.0, true};
    }
    if (correction.columns < 1 || correction.columns > 12) {
        return RangeError{CorrectionPage, ColumnsField, 1.0, 12.0, true};
    }
    if (!InRange(correction.height, 0.01f, 10000.0f)) {
        return RangeError{CorrectionPage, HeightField, 0.01, 10000.0, false};
    }
    if (!InRange(correction.width, 0.01f, 10000.0f)) {
        return RangeError{CorrectionPage, WidthField, 0.01, 10000.0, false};
    }
    if (!InRange(correction.threshold, 0.0f, 100.0f)) {
        return RangeError{CorrectionPage, CorrectionThresholdField, 0.0, 100.0, false};
    }
    if (!InRange(reflectance, 0.01f, 100.0f)) {
        return RangeError{LuminancePage, ReflectanceField, 0.01, 100.0, false};
    }
    return std::nullopt;
}

std::optional<DataSettingModel::RangeError> DataSettingModel::ChangePage(int page) {
    if (auto error = Validate()) {
        return error;
    }
    // A page outside the range leaves m_shownPage as it is and still returns no error.
    if (page >= 0 && page < PageCount) {
        m_shownPage = page;
    }
    return std::nullopt;
}

DataSettingsRecord DataSettingModel::MakeRecord() const {
    DataSettingsRecord r;
    r.dataSize = std::int16_t(size.chosen);
    r.invalidPixelExclusion = std::int16_t(invalidPixels.on);
    r.channel = std::int16_t(invalidPixels.channel);
    r.invalidPixelThreshold = invalidPixels.threshold;
    r.reservedA = 0.0f;
    r.reservedB = 0.0f;
    r.reservedC = 0;
    r.reflectance = reflectance;
    r.imageCorrection = std::int16_t(correction.on);
    r.rows = std::int16_t(correction.rows);
    r.columns = std::int16_t(correction.columns);
    r.targetLengthVertical = correction.height;
    r.targetLengthHorizontal = correction.width;
    r.thresholdOfY = correction.threshold;
    return r;
}

// Returns 2 if the size changed from a nonzero one, and only then sets sizeRatio; otherwise
// returns 1 and leaves sizeRatio alone. The reserved fields keep their values, whereas MakeRecord
// zeroes them.
int DataSettingModel::WriteToMeasurement(DataSettingsRecord& block, float& sizeRatio) const {
    int result = 1;
    // Compared before dataSize is overwritten below. From 980 to 490 the ratio is 0.5; an old size
    // of 0 is left out because it would be the divisor.
    if (size.chosen != block.dataSize && block.dataSize != 0) {
        sizeRatio = float(size.chosen) / float(block.dataSize);
        result = 2;
    }
    block.dataSize = std::int16_t(size.chosen);
    block.invalidPixelExclusion = std::int16_t(invalidPixels.on);
    block.channel = std::int16_t(invalidPixels.channel);
    block.invalidPixelThreshold = invalidPixels.threshold;
    block.imageCorrection = std::int16_t(correction.on);
    block.rows = std::int16_t(correction.rows);
    block.columns = std::int16_t(correction.columns);
    block.targetLengthVertical = correction.height;
    block.targetLengthHorizontal = correction.width;
    block.thresholdOfY = correction.threshold;
    block.reflectance = reflectance;
    return result;
}

} // namespace zy
