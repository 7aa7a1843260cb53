#pragma once

#include "app/measure/SdkInstrumentCalls.h"
#include "shared/InstrumentCondition.h"

#include <cstdint>
#include <vector>

namespace zy {

// The program's one instrument object: the attached instruments as the SDK last reported them, the
// index of the connected one, and the last condition the SDK accepted. User-interface thread only.
class InstrumentFacade {
public:
    explicit InstrumentFacade(const SdkInstrumentCalls& sdk);
    InstrumentFacade(const InstrumentFacade&) = delete;
    InstrumentFacade& operator=(const InstrumentFacade&) = delete;

    // Re-reads the attached instruments: 1, 0 with none attached, or the SDK's failure (list empty).
    int UpdateInstrumentList();
    // Model variant / firmware version of the listed instrument with that serial; 0 when none.
    int GetModelType(int serial) const;
    int GetInstrumentVersion(int serial) const;

    const std::vector<InstrumentProperty>& Instruments() const { return m_instruments; }
    int ConnectedIndex() const { return m_connectedIndex; }
    void SetConnectedIndex(int index) { m_connectedIndex = index; }
    const InstrumentCondition& CurrentCondition() const { return m_condition; }
    // After the SDK library accepted it.
    void SetCurrentCondition(const InstrumentCondition& condition) { m_condition = condition; }

    static InstrumentCondition InitialCondition();

private:
    const InstrumentProperty* FindSerial(int serial) const;

    SdkInstrumentCalls m_sdk;
    std::vector<InstrumentProperty> m_instruments;
    int m_connectedIndex = -1;
    InstrumentCondition m_condition;
};

} // namespace zy
