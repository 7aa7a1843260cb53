#pragma once

#include "shared/InstrumentCondition.h"

#include <cstdint>

namespace zy {

class InstrumentFacade;
struct MeasureCondition;

// What the measurement dialog's pages share about the shutter and the rotation: pointers into the
// dialog's own state (the helper owns nothing) and the last values sent, so that a value sent once
// is not sent again.
struct MeasurementParameterHelper {
    InstrumentFacade* facade = nullptr;
    InstrumentCondition* workingCondition = nullptr;
    MeasureCondition* workingMeasure = nullptr;
    std::int32_t* shutterPosition = nullptr; // from 1; 0 counts as 1
    std::int32_t* shutterCount = nullptr;    // 0 while unknown
    std::int32_t* lastResult = nullptr;      // of the last exposure-row change
    std::int16_t lastRotationSent = -1;
    std::int16_t lastShutterSent = -1;

    // Re-reads the shutter list (synchronised or not), rescales the chosen position to it and, with
    // a non-fixed exposure mode, sends it while the finder is stopped; the new number of entries.
    int RefreshShutterChoices();
    void SetRotation(std::int16_t code);
    // Position from 1; the result of the exposure-row change.
    int SelectShutter(std::int16_t position);

    // The chosen position carried over to a list of another length (known count 0: unchanged).
    static std::int32_t RescalePosition(std::int32_t position, std::int32_t knownCount,
                                        std::int32_t newCount);
};

} // namespace zy
