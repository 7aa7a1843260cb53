/*
 * Answers questions about the instrument by passing them to the facade, converting types where the
 * two sides differ; only the connected serial is asked of the SDK directly.
 */
#include "app/program/FacadeInstrument.h"

#include "app/measure/InstrumentFacade.h"
#include "sdk/Zy2DSDK.h"

namespace zy {

int FacadeInstrument::UpdateInstrumentList() {
    // Refreshed first, so that the count returned belongs to this search and not an earlier one.
    m_facade.UpdateInstrumentList();
    return static_cast<int>(m_facade.Instruments().size());
}

std::int32_t FacadeInstrument::GetConnectedSerial() {
    const int serial = Zy2DSDK_IsConnectInstrument();
    // Zero and negative results both become 0, so a caller sees either a positive serial or 0: -1
    // gives 0, 1234 stays 1234.
    return serial > 0 ? serial : 0;
}

std::int32_t FacadeInstrument::GetModelType(std::int32_t serial) {
    return m_facade.GetModelType(serial);
}

std::int32_t FacadeInstrument::GetInstrumentVersion(std::int32_t serial) {
    return m_facade.GetInstrumentVersion(serial);
}

void FacadeInstrument::SetSyncFrequency(int syncFlag, double hertz) {
    m_facade.SetSyncFrequency(static_cast<std::int16_t>(syncFlag), hertz);
}

std::vector<std::pair<int, std::string>> FacadeInstrument::GetParameterList(int kind) {
    // A kind outside 0 to kListCount - 1 gets an empty list without reaching the facade.
    if (kind < 0 || kind >= InstrumentParameterLists::kListCount) return {};
    std::vector<ParameterChoice> list;
    m_facade.ParameterLists().GetList(kind, list);
    std::vector<std::pair<int, std::string>> entries;
    for (ParameterChoice& choice : list)
        entries.emplace_back(choice.value, std::move(choice.text));
    return entries;
}

InstrumentCondition FacadeInstrument::GetCondition() {
    return m_facade.CurrentCondition();
}

int FacadeInstrument::SendCondition(const InstrumentCondition& condition) {
    return m_facade.SendCurrentChange(condition);
}

} // namespace zy
