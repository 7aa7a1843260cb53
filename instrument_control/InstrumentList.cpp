/*
 * Lists the instruments the communicator reports, reads each one's version and information text,
 * and keeps one slot index as the current instrument. Enumerate fills the id and property slots
 * that the other methods index, so it has to run first; until then every id is -1 and Property,
 * SlotCheck, Select and RecheckLenses refuse the index. Select opens a device and makes its slot
 * current, Close undoes both, and CurrentSerial, IsOpen and CheckLens answer from that slot
 * without touching the device. The select hook and the lens status check are optional and tested
 * before use.
 */
#include "instrument_control/InstrumentList.h"

#include "instrument_control/InformationText.h"
#include "instrument_control/InstrumentCommands.h"
#include "shared/ResultCodes.h"

#include <cstring>
#include <string>

namespace zy {
namespace {

// Keeps the low 32 bits, the part a device is opened by: 0x100000007 gives 7.
std::int32_t LowHalf(std::int64_t id) {
    return static_cast<std::int32_t>(static_cast<std::uint64_t>(id) & 0xFFFFFFFFu);
}

void ResetProperty(InstrumentProperty& property) {
    std::memset(&property, 0, sizeof property);
    // -1 keeps IsOpen false for an empty slot, since it wants a serial number above 0.
    property.serialNumber = -1;
    // Status 2 in all lens bytes is what SlotCheck reports as ERR_NO_CALIBRATION_DATA.
    std::memset(property.lensStatus, 2, sizeof property.lensStatus);
}

} // namespace

InstrumentList::InstrumentList(DeviceProvider device) : m_device(std::move(device)) {
    Reset();
}

void InstrumentList::Reset() {
    m_count = 0;
    for (int i = 0; i < MaxInstruments; ++i) {
        m_ids[i] = -1;
        ResetProperty(m_properties[i]);
    }
}

// The index is unsigned, so a negative int from a caller becomes a huge value and fails the range
// test.
bool InstrumentList::ValidSlot(unsigned index, const std::int64_t (&ids)[MaxInstruments]) {
    return index < MaxInstruments && ids[index] != -1;
}

void InstrumentList::Open(int index, std::int64_t id) {
    m_current = index;
    if (m_selectHook) m_selectHook(id);
}

int InstrumentList::Enumerate() {
    Reset();
    DeviceCommunicator& device = *m_device(true);
    int result = device.ListDevices(m_ids);
    if (result != RESULT_OK) {
        Reset();
        return result;
    }
    InstrumentCommands commands(device);
    // Reset filled the slots with -1 beforehand, so the first slot without an id ends the walk.
    for (int i = 0; i < MaxInstruments && m_ids[i] != -1; ++i) {
        if (device.Open(LowHalf(m_ids[i])) != RESULT_OK) return ERR_NO_INSTRUMENT;
        Open(i, m_ids[i]);
        InstrumentProperty& property = m_properties[i];
        std::string text;
        result = commands.Gvn(property.firmwareVersion);
        if (result == RESULT_OK) result = commands.Gci(text);
        // No instrument stays open after the enumeration, also when it does not answer.
        m_current = -1;
        device.Close();
        if (result != RESULT_OK) return result;

        InformationText::Parse(text, LowHalf(m_ids[i]), property);
        if (InformationText::IsValidInstrumentDate(property.dates[0])) {
            result = m_lensStatusCheck ? m_lensStatusCheck(m_ids[i], property) : RESULT_OK;
        } else {
            std::memset(property.lensStatus, 2, sizeof property.lensStatus);
            result = ERR_NO_CALIBRATION_DATA;
        }
        // Missing calibration data does not end the walk: the instrument still counts, and the
        // next one overwrites the result.
        if (result != RESULT_OK && result != ERR_NO_CALIBRATION_DATA) return result;
        m_count = i + 1;
    }
    return result;
}

int InstrumentList::Property(unsigned index, InstrumentProperty* out) const {
    if (!ValidSlot(index, m_ids)) return ERR_INSTRUMENT_INDEX;
    std::memcpy(out, &m_properties[index], sizeof *out);
    return RESULT_OK;
}

int InstrumentList::SlotCheck(unsigned index) const {
    if (!ValidSlot(index, m_ids)) return ERR_INSTRUMENT_INDEX;
    for (std::uint8_t status : m_properties[index].lensStatus)
        if (status != 2) return RESULT_OK;
    return ERR_NO_CALIBRATION_DATA;
}

int InstrumentList::Select(unsigned index) {
    if (!ValidSlot(index, m_ids)) return ERR_INSTRUMENT_INDEX;
    if (m_device(true)->Open(LowHalf(m_ids[index])) != RESULT_OK) return ERR_NO_INSTRUMENT;
    Open(static_cast<int>(index), m_ids[index]);
    return RESULT_OK;
}

int InstrumentList::Close() {
    m_current = -1;
    // Passing false avoids creating a communicator only to close it.
    if (DeviceCommunicator* device = m_device(false)) device->Close();
    return RESULT_OK;
}

std::int32_t InstrumentList::CurrentSerial() const {
    // One load, so that the range test and the index use the same value even if m_current changes
    // in between.
    const int current = m_current.load();
    if (current < 0 || current >= MaxInstruments) return 0;
    return m_properties[current].serialNumber;
}

bool InstrumentList::IsOpen() const {
    return m_current.load() != -1 && CurrentSerial() > 0;
}

int InstrumentList::RecheckLenses(unsigned index) {
    if (!ValidSlot(index, m_ids) || !m_lensStatusCheck) return ERR_INSTRUMENT_INDEX;
    // The check works on a copy; just its lens status bytes are taken back, whatever the result.
    InstrumentProperty property = m_properties[index];
    const int result = m_lensStatusCheck(m_ids[index], property);
    std::memcpy(m_properties[index].lensStatus, property.lensStatus, sizeof property.lensStatus);
    // The check selects the examined instrument; the open one must stay the manager's instrument.
    const int current = m_current.load();
    if (current >= 0 && current < MaxInstruments && m_ids[current] != -1 && m_selectHook)
        m_selectHook(m_ids[current]);
    return result;
}

int InstrumentList::CheckLens(int lens) const {
    const int current = m_current.load();
    if (lens < 0 || lens > 4 || current < 0 || current >= MaxInstruments) return ERR_CONDITION_MODE;
    switch (m_properties[current].lensStatus[lens]) {
    case 1:
        return ERR_CALIBRATION_FILE;
    case 2:
        return ERR_CONDITION_MODE;
    default:
        return RESULT_OK;
    }
}

} // namespace zy
