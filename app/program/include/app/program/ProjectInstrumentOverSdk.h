/*
 * Adapts an InstrumentFacade to the abstract ProjectInstrument interface, so that code written
 * against the interface can reach the instrument without knowing the facade.
 */
#pragma once

#include "app/core/ProjectInstrument.h"

namespace zy {

class InstrumentFacade;

// The project's view of the instrument object and the SDK library.
class ProjectInstrumentOverSdk : public ProjectInstrument {
public:
    explicit ProjectInstrumentOverSdk(InstrumentFacade& facade) : m_facade(facade) {}

    int UpdateInstrumentList() override;
    std::int32_t GetConnectedSerial() override;
    std::int32_t GetModelType(std::int32_t serial) override;
    std::int32_t GetInstrumentVersion(std::int32_t serial) override;
    void SetSyncFrequency(int syncFlag, double hertz) override;
    std::vector<std::pair<int, std::string>> GetParameterList(int kind) override;
    InstrumentCondition GetCondition() override;
    int SendCondition(const InstrumentCondition& condition) override;

private:
    // Held by reference, not owned: the facade must outlive this object, and the reference cannot
    // be pointed at another facade later.
    InstrumentFacade& m_facade;
};

} // namespace zy
