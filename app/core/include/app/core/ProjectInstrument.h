#pragma once

#include "shared/InstrumentCondition.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zy {

// What the project needs of the application's instrument object and the SDK library.
class ProjectInstrument {
public:
    virtual ~ProjectInstrument() = default;

    // Refreshes the list of attached instruments; their number.
    virtual int UpdateInstrumentList() = 0;
    // Serial number of the connected instrument, 0 when none.
    virtual std::int32_t GetConnectedSerial() = 0;
    virtual std::int32_t GetModelType(std::int32_t serial) = 0;
    virtual std::int32_t GetInstrumentVersion(std::int32_t serial) = 0;
    virtual void SetSyncFrequency(int syncFlag, double hertz) = 0;
    // Parameter list of a kind (0..8): pairs of value and text.
    virtual std::vector<std::pair<int, std::string>> GetParameterList(int kind) = 0;
    // The instrument object's current condition: the last one the SDK library accepted.
    virtual InstrumentCondition GetCondition() = 0;
    // Sends the condition to the SDK library; on its 1 the instrument object keeps it. The SDK's result.
    virtual int SendCondition(const InstrumentCondition& condition) = 0;
};

} // namespace zy
