/*
 * Lets the project talk to the instrument through the facade, turning the facade's types into the
 * plain ones the project uses. It holds no state besides the facade, apart from one question that
 * goes straight to the SDK.
 */
#include "app/program/ProjectInstrumentOverSdk.h"

#include "app/measure/InstrumentFacade.h"
#include "sdk/Zy2DSDK.h"

namespace zy {

// The refresh has to come first, or the count would describe the previous list.
int ProjectInstrumentOverSdk::UpdateInstrumentList() {
    m_facade.UpdateInstrumentList();
    return static_cast<int>(m_facade.Instruments().size());
}

// The SDK's answer doubles as a status: 7 comes back as serial 7, while zero and negative values
// become 0, meaning none.
std::int32_t ProjectInstrumentOverSdk::GetConnectedSerial() {
    const int serial = Zy2DSDK_IsConnectInstrument();
    return serial > 0 ? serial : 0;
}

std::int32_t ProjectInstrumentOverSdk::GetModelType(std::int32_t serial) {
    return m_facade.GetModelType(serial);
}

std::int32_t ProjectInstrumentOverSdk::GetInstrumentVersion(std::int32_t serial) {
    return m_facade.GetInstrumentVersion(serial);
}

void ProjectInstrumentOverSdk::SetSyncFrequency(int syncFlag, double hertz) {
    m_facade.SetSyncFrequency(static_cast<std::int16_t>(syncFlag), hertz);
}

std::vector<std::pair<int, std::string>> ProjectInstrumentOverSdk::GetParameterList(int kind) {
    // A kind outside 0 to kListCount - 1 gives an empty list and does not reach the facade.
    if (kind < 0 || kind >= InstrumentParameterLists::kListCount) return {};
    std::vector<ParameterChoice> list;
    m_facade.ParameterLists().GetList(kind, list);
    std::vector<std::pair<int, std::string>> entries;
    for (ParameterChoice& choice : list)
        entries.emplace_back(choice.value, std::move(choice.text));
    return entries;
}

InstrumentCondition ProjectInstrumentOverSdk::GetCondition() {
    return m_facade.CurrentCondition();
}

int ProjectInstrumentOverSdk::SendCondition(const InstrumentCondition& condition) {
    return m_facade.SendCurrentChange(condition);
}

} // namespace zy
