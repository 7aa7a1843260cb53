/*
 * Sends shutter and rotation choices to the instrument and keeps the working copies and the chosen
 * position in step with them. The last values sent are remembered, so a repeated choice causes no
 * new instrument call.
 */
#include "app/measure/MeasurementParameterHelper.h"

#include "app/core/MeasureCondition.h"
#include "app/measure/InstrumentFacade.h"

namespace zy {

int MeasurementParameterHelper::RefreshShutterChoices() {
    InstrumentParameterLists& lists = facade->ParameterLists();
    std::vector<ParameterChoice> list;
    lists.GetList(workingMeasure->syncMode == 1 ? InstrumentParameterLists::kSyncList
                                                : InstrumentParameterLists::kExposureList,
                  list);
    // The rescaling needs the old count, so the count is replaced only afterwards.
    const int count = static_cast<int>(list.size());
    *shutterPosition = RescalePosition(*shutterPosition, *shutterCount, count);
    *shutterCount = count;
    // Raw stop and start, as the finder driver serves the frames anyway.
    facade->Sdk().StopFinder();
    if (workingMeasure->exposureMode != 0) SelectShutter(static_cast<std::int16_t>(*shutterPosition));
    facade->Sdk().StartFinder();
    return count;
}

std::int32_t MeasurementParameterHelper::RescalePosition(std::int32_t position, std::int32_t knownCount,
                                                         std::int32_t newCount) {
    // A known count of 0 would divide by zero below.
    if (knownCount == 0 || knownCount == newCount) return position;
    // The product is taken in 64 bits and the division cuts: position 5 of 10 becomes 12 of 25.
    const long long scaled = static_cast<long long>(newCount) * position / knownCount;
    return static_cast<std::int32_t>(scaled > newCount ? newCount : scaled);
}

int MeasurementParameterHelper::SelectShutter(std::int16_t position) {
    if (position == lastShutterSent) {
        *lastResult = 1;
        return *lastResult;
    }
    *shutterPosition = position;
    lastShutterSent = position;
    // Positions count from 1 and rows from 0; position 0 gives row 0, just as position 1 does.
    const int row = (position == 0 ? 1 : position) - 1;
    *lastResult = facade->SetExposureRow(static_cast<std::int16_t>(row));
    return *lastResult;
}

void MeasurementParameterHelper::SetRotation(std::int16_t code) {
    if (code == lastRotationSent) return;
    workingCondition->rotation = code;
    workingMeasure->rotation = code;
    // The unsigned cast turns negative codes into large ones, so one comparison admits just 0 to
    // 3. Other codes are stored but not sent.
    if (static_cast<std::uint16_t>(code) <= 3) {
        InstrumentCondition copy = facade->CurrentCondition();
        copy.rotation = code;
        facade->SendCurrentChange(copy);
    }
    lastRotationSent = code;
}

} // namespace zy
