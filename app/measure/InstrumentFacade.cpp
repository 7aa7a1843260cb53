#include "app/measure/InstrumentFacade.h"

namespace zy {

InstrumentFacade::InstrumentFacade(const SdkInstrumentCalls& sdk)
    : m_sdk(sdk), m_condition(InitialCondition()) {}

InstrumentCondition InstrumentFacade::InitialCondition() {
    InstrumentCondition c{};
    c.lens = 0;
    c.focusIndex = 0;
    c.exposureMode = 1;
    c.syncMode = 0;
    c.syncFrequency = 60.0;
    c.exposureRow = 0;
    c.accumulation = 1;
    c.areaLeft = 0;
    c.areaTop = 0;
    c.areaRight = 979;
    c.areaBottom = 979;
    c.singleFilter = 0;
    c.filterPair = 1;
    c.smearMode = 0;
    c.userCalibration = 0;
    c.rotation = 0;
    return c;
}

int InstrumentFacade::UpdateInstrumentList() {
    m_instruments.clear();
    int result = m_sdk.updateInstrumentList();
    if (result < 1) return result;
    const int count = m_sdk.getInstrumentCount();
    if (count < 1) return count;
    for (int i = 0; i < count; ++i) {
        InstrumentProperty property{};
        result = m_sdk.getInstrumentProperty(i, &property);
        if (result != 1) {
            m_instruments.clear();
            return result;
        }
        m_instruments.push_back(property);
    }
    return 1;
}

const InstrumentProperty* InstrumentFacade::FindSerial(int serial) const {
    for (const InstrumentProperty& p : m_instruments)
        if (p.serialNumber == serial) return &p;
    return nullptr;
}

int InstrumentFacade::GetModelType(int serial) const {
    const InstrumentProperty* p = FindSerial(serial);
    return p != nullptr ? p->modelVariant : 0;
}

int InstrumentFacade::GetInstrumentVersion(int serial) const {
    const InstrumentProperty* p = FindSerial(serial);
    return p != nullptr ? p->firmwareVersion : 0;
}

} // namespace zy
