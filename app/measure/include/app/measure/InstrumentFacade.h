#pragma once

#include "app/measure/InstrumentParameterLists.h"
#include "app/measure/InstrumentSdk.h"
#include "shared/InstrumentCondition.h"
#include "shared/InstrumentProperty.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zy {

// The program's one instrument object: the attached instruments as the SDK last reported them, the
// index of the connected one, the last condition the SDK accepted and the parameter lists. Every
// setter sends a changed copy of the current condition and keeps it only when the SDK answers 1.
// User-interface thread only.
class InstrumentFacade {
public:
    // Lists made here load the instrument resource library.
    explicit InstrumentFacade(InstrumentSdk& sdk);
    InstrumentFacade(InstrumentSdk& sdk, std::unique_ptr<InstrumentParameterLists> lists);
    InstrumentFacade(const InstrumentFacade&) = delete;
    InstrumentFacade& operator=(const InstrumentFacade&) = delete;

    // Re-reads the attached instruments: 1, 0 with none attached, or the SDK's failure (list empty).
    // -1050 (an instrument without any calibration data) keeps the list, so that the connect dialog
    // can offer the installation for it.
    int UpdateInstrumentList();
    // Model variant / firmware version of the listed instrument with that serial; 0 when none.
    int GetModelType(int serial) const;
    int GetInstrumentVersion(int serial) const;

    // Exposure row 0..20, else -1600 without a call.
    int SetExposureRow(std::int16_t row);
    // 4..2000 Hz, else -1626 without a call; rebuilds the synchronised list and keeps the row inside
    // the list the flag chooses.
    int SetSyncFrequency(std::int16_t syncFlag, double hertz);
    // Sends the condition with its measuring area turned by its rotation; keeps it unturned.
    int SendCondition(const InstrumentCondition& condition);
    // Sends a changed copy of the current condition as it is (area not turned); kept on 1.
    int SendCurrentChange(const InstrumentCondition& changed);

    const std::vector<InstrumentProperty>& Instruments() const { return m_instruments; }
    int ConnectedIndex() const { return m_connectedIndex; }
    void SetConnectedIndex(int index) { m_connectedIndex = index; }
    const InstrumentCondition& CurrentCondition() const { return m_condition; }
    void SetCurrentCondition(const InstrumentCondition& condition) { m_condition = condition; }
    InstrumentParameterLists& ParameterLists() { return *m_lists; }
    InstrumentSdk& Sdk() { return m_sdk; }

    static InstrumentCondition InitialCondition();
    // The measuring area as the instrument sees it under the condition's rotation code.
    static InstrumentCondition TurnedArea(const InstrumentCondition& condition);

private:
    const InstrumentProperty* FindSerial(int serial) const;

    InstrumentSdk& m_sdk;
    std::vector<InstrumentProperty> m_instruments;
    int m_connectedIndex = -1;
    InstrumentCondition m_condition;
    std::unique_ptr<InstrumentParameterLists> m_lists;
};

} // namespace zy
