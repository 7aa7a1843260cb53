#pragma once

#include "instrument_control/calibration/PeriodicCalibration.h"
#include "instrument_control/condition/ExposureCommands.h"
#include "shared/PeriodicCalibrationInfo.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zy {

class DeviceCommunicator;

// One sender per instrument command: each formats its exact line, runs one locked exchange and turns
// an unusable reply (RESULT_FAILED) into the command's own code. Other results pass unchanged.
// The engines' command interfaces are backed by these senders.
class InstrumentCommands final : public ExposureCommands, public PeriodicCalibrationCommands {
public:
    explicit InstrumentCommands(DeviceCommunicator& device) : m_device(device) {}

    int Fin(int n);
    int Fst(int a, int b);
    int Gms();
    int Mes(int n);
    int Mvf();
    int Sss(std::int32_t exposure);
    int Sag(std::int32_t gainIndex);
    int Sat(std::int16_t accumulation);
    int Scf(int n);
    // The firmware version number, written only on success.
    int Gvn(std::int32_t& version);
    // The instrument's information text (at most 4095 characters).
    int Gci(std::string& text);
    // Written only on success.
    int Pdr(PeriodicCalibrationInfo& out);
    int Pds(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t intervalMonths);
    // ERR_DEVICE_SCF when the instrument reports its function flag as 0.
    int Gfs();
    int Gau(int unit, std::int32_t& value);
    int Gdt(int unit, std::int32_t value, std::int32_t& counter);

    // "FIN" 0, then 1 when that succeeded.
    int ResetPair();
    // Model variant 1 only: "gfs"; a flag of 0 sends "SCF" 0, closes the instrument and gives ERR_DEVICE_SCF.
    int FunctionCheck(std::int32_t modelVariant, const std::function<void()>& closeInstrument);
    // Unit 0 then unit 1 into out[0] and out[1].
    int ReadMaintenanceCounters(std::int32_t out[2]) override;

    int SendFin(int n) override { return Fin(n); }
    int SendFst(int a, int b) override { return Fst(a, b); }
    int SendSss(int exposure) override { return Sss(exposure); }
    int SendSag(int gainIndex) override { return Sag(gainIndex); }
    int SendSat(std::int16_t accumulation) override { return Sat(accumulation); }
    int ReadPeriodicCalibration(PeriodicCalibrationInfo& out) override { return Pdr(out); }
    int WritePeriodicCalibration(int year, int month, int day, int intervalMonths) override {
        return Pds(year, month, day, intervalMonths);
    }

    // Data reads with the command set's codes.
    int ReadFrame(void* destination);      // ERR_DEVICE_FRAME for an unusable status
    int Read16BitFrame(void* destination); // the mapped status
    int ReadTemperature(float* temperature);

    // "X.YY.ZZZZ" -> X * 1,000,000 + YY * 10,000 + ZZZZ; nothing for any other length.
    static std::optional<std::int32_t> ParseVersion(std::string_view text);

private:
    int Simple(const char* line, int ownCode);

    DeviceCommunicator& m_device;
};

} // namespace zy
