/*
 * Splits one buffer into three plane pointers and hands them to the correction, with settings
 * built for the given size, keeping its result in m_lastResult.
 */
#include "app/data/DataImageCorrector.h"

#include "app/core/DataFile.h"

namespace zy {

void DataImageCorrector::ApplyImageCorrection(float* planes, int size, const DataSettingsRecord& settings,
                                              const DataRecord& record) {
    // Cleared first, so a rejected call leaves 0 instead of the previous call's result.
    m_lastResult = 0;
    if (planes == nullptr || size <= 0 || size > DataRecord::kPlaneEdge) {
        return;
    }
    // Each plane lies packed at the start of its 980 x 980 slot.
    float* x = planes;
    float* y = planes + DataRecord::kPlaneValues;
    float* z = planes + 2 * DataRecord::kPlaneValues;
    m_lastResult = m_correction.Apply(ImageCorrectionSettings::FromRecord(settings, size), x, y, z, m_lenses,
                                      record.measureCondition.lens, record.measureCondition.focusIndex);
}

} // namespace zy
