#pragma once

#include "app/core/DataSettingsRecord.h"

namespace zy {

struct DataRecord;

// The perspective correction of the working planes, supplied by the correction module; without
// one, a data asking for correction keeps its planes uncorrected.
class ImageCorrector {
public:
    virtual ~ImageCorrector() = default;
    // planes: X, Y, Z of size x size values, 960,400 values apart; record: the data's conditions.
    virtual void ApplyImageCorrection(float* planes, int size, const DataSettingsRecord& settings,
                                      const DataRecord& record) = 0;
};

// Fills the working planes (three 980 x 980 slots) from the record's stored planes at its data
// size: copy or reduction, invalid pixels marked, image correction. 1; 0 for null arguments or a
// data size that is not positive or above N (the working planes are then left as they are).
int ApplyDataSettingsToXyz(float* working, const DataRecord* record, ImageCorrector* corrector = nullptr);

// The size x size reduction of the stored planes, packed at the start of each slot: a block whose
// pixels are mostly sentinels becomes that sentinel (ties: over, under, error, valid), else the
// mean of its valid pixels. Nothing for size <= 0 or above N.
void ReduceXyzPlanes(float* working, const DataRecord& record, int size);

// Marks the pixels of the chosen plane (1 X, 2 Z, else Y) at or below min + (max - min) x percent
// / 100 as UnderRangeValue in all three planes (960,400 values apart); sentinels are left out.
// 0, or 4 for null planes.
int ExcludeInvalidPixels(float* planes, int width, int channel, int height, float percent);

} // namespace zy
