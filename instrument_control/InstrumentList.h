#pragma once

#include "instrument_control/DeviceCommunicator.h"
#include "shared/InstrumentProperty.h"

#include <atomic>
#include <cstdint>
#include <functional>

namespace zy {

// The instruments found on the bus, their properties and the one that is open. Runs on the caller's
// thread; the controller keeps worker threads away while it enumerates, selects or closes.
class InstrumentList {
public:
    // The process's communicator; with create false, null when none exists yet.
    using DeviceProvider = std::function<DeviceCommunicator*(bool create)>;
    // Tells the calibration data manager which instrument is open.
    using SelectHook = std::function<void(std::int64_t id)>;
    // Selects the instrument in the calibration data manager again and writes the five lens status
    // bytes; 1 or ERR_LENS_TABLE.
    using LensStatusCheck = std::function<int(std::int64_t id, InstrumentProperty& property)>;

    explicit InstrumentList(DeviceProvider device);

    void SetSelectHook(SelectHook hook) { m_selectHook = std::move(hook); }
    void SetLensStatusCheck(LensStatusCheck check) { m_lensStatusCheck = std::move(check); }

    // Rebuilds the list: 1, ERR_NO_CALIBRATION_DATA when the last instrument's date is not valid,
    // or the first failure (the instruments before it stay listed).
    int Enumerate();

    int Count() const { return m_count; }
    int Property(unsigned index, InstrumentProperty* out) const;
    // 1, ERR_INSTRUMENT_INDEX or ERR_NO_CALIBRATION_DATA (no lens of the instrument is calibrated).
    int SlotCheck(unsigned index) const;
    // Opens the instrument and makes it current: 1, ERR_INSTRUMENT_INDEX or ERR_NO_INSTRUMENT.
    int Select(unsigned index);
    int Close();
    int Current() const { return m_current.load(); }
    // The serial number in the current slot; 0 when none is current.
    std::int32_t CurrentSerial() const;
    // An instrument is open: a current slot whose serial number is greater than 0.
    bool IsOpen() const;
    // For a condition's lens: 1, ERR_CALIBRATION_FILE (data missing or old) or ERR_CONDITION_MODE.
    int CheckLens(int lens) const;
    // The lens status check of an enumerated slot again (after an installation); the current
    // instrument is selected in the calibration data manager afterwards. 1, ERR_INSTRUMENT_INDEX or
    // the check's result.
    int RecheckLenses(unsigned index);

private:
    static bool ValidSlot(unsigned index, const std::int64_t (&ids)[MaxInstruments]);
    void Reset();
    void Open(int index, std::int64_t id);

    DeviceProvider m_device;
    SelectHook m_selectHook;
    LensStatusCheck m_lensStatusCheck;
    int m_count = 0;
    std::int64_t m_ids[MaxInstruments];
    InstrumentProperty m_properties[MaxInstruments];
    std::atomic<int> m_current{-1}; // read by the gates from any thread
};

} // namespace zy
