/*
 * Formats command lines for the instrument, sends them through a DeviceCommunicator and turns the
 * replies into result codes and numbers. Commands that need only the status go through Simple;
 * those that return values check the status first, then the reply fields. OwnCode replaces a
 * general failure with a code tied to the command, while more specific codes pass through. The
 * device lock covers one exchange at a time, so another thread's command can fall between the
 * steps of a sequence such as ReadMaintenanceCounters.
 */
#include "instrument_control/InstrumentCommands.h"

#include "instrument_control/DeviceCommunicator.h"
#include "shared/ResultCodes.h"

#include <cstdio>
#include <cstdlib>

namespace zy {
namespace {

constexpr std::size_t kLineSize = 50;
constexpr std::size_t kTextSize = 4096;

// For example, a status of -5 maps to RESULT_FAILED, so Mes answers ERR_DEVICE_MES; a driver
// status of -200 maps to ERR_DEVICE_COMM and stays as it is.
int OwnCode(int result, int ownCode) {
    return result == RESULT_FAILED ? ownCode : result;
}

// A value the command needs is missing from the reply: no usable reply.
bool HasField(const ExchangeReply& reply, int index) {
    return !reply.fields[index].empty();
}

// Text that does not start with a number gives 0, so HasField must be asked first wherever an
// empty field may not pass for a real zero.
int ReadInt(const std::string& text) {
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

int ReadPart(std::string_view part) {
    return ReadInt(std::string(part));
}

} // namespace

int InstrumentCommands::Simple(const char* line, int ownCode) {
    return OwnCode(m_device.Exchange(line).result, ownCode);
}

int InstrumentCommands::Fin(int n) {
    char line[kLineSize];
    std::snprintf(line, sizeof line, "FIN,%01d\r\n", n);
    return Simple(line, ERR_DEVICE_FST);
}

int InstrumentCommands::Fst(int a, int b) {
    char line[kLineSize];
    std::snprintf(line, sizeof line, "FST,%01d,%01d\r\n", a, b);
    return Simple(line, ERR_DEVICE_FST);
}

int InstrumentCommands::Gms() {
    return Simple("GMS\r\n", ERR_DEVICE_GMS);
}

int InstrumentCommands::Mes(int n) {
    char line[kLineSize];
    std::snprintf(line, sizeof line, "MES,%01d\r\n", n);
    return Simple(line, ERR_DEVICE_MES);
}

int InstrumentCommands::Mvf() {
    return Simple("MVF\r\n", ERR_DEVICE_MVF);
}

int InstrumentCommands::Sss(std::int32_t exposure) {
    char line[kLineSize];
    // The width is a minimum with leading zeros: an exposure of 40 is sent as "SSS,0000040".
    std::snprintf(line, sizeof line, "SSS,%07d\r\n", exposure);
    return Simple(line, ERR_DEVICE_SSS);
}

int InstrumentCommands::Sag(std::int32_t gainIndex) {
    char line[kLineSize];
    std::snprintf(line, sizeof line, "SAG,%01d\r\n", gainIndex);
    return Simple(line, ERR_DEVICE_SAG);
}

int InstrumentCommands::Sat(std::int16_t accumulation) {
    char line[kLineSize];
    std::snprintf(line, sizeof line, "SAT,%03d\r\n", accumulation);
    return Simple(line, ERR_DEVICE_SAT);
}

int InstrumentCommands::Scf(int n) {
    char line[kLineSize];
    std::snprintf(line, sizeof line, "SCF,%01d\r\n", n);
    return Simple(line, ERR_DEVICE_SCF);
}

std::optional<std::int32_t> InstrumentCommands::ParseVersion(std::string_view text) {
    // The text must have exactly nine characters; those at positions 1 and 4 are separators and
    // are skipped unchecked. "1.02.0345" gives 1000000 + 20000 + 345 = 1020345.
    if (text.size() != 9) return std::nullopt;
    return ReadPart(text.substr(0, 1)) * 1000000 + ReadPart(text.substr(2, 2)) * 10000 +
           ReadPart(text.substr(5, 4));
}

int InstrumentCommands::Gvn(std::int32_t& version) {
    const ExchangeReply reply = m_device.Exchange("GVN\r\n");
    if (reply.result != RESULT_OK) return OwnCode(reply.result, ERR_DEVICE_COMM);
    const std::optional<std::int32_t> number = ParseVersion(reply.fields[1]);
    // An empty field fails the length check too, so no HasField test is needed; version keeps its
    // old value on failure.
    if (!number) return ERR_DEVICE_COMM;
    version = *number;
    return RESULT_OK;
}

int InstrumentCommands::Gci(std::string& text) {
    char line[kTextSize];
    std::snprintf(line, sizeof line, "gci\r\n");
    const ExchangeReply reply = m_device.Exchange(line);
    if (reply.result != RESULT_OK) return OwnCode(reply.result, ERR_DEVICE_COMM);
    // A good reply without a text still succeeds and gives an empty string, from which
    // InformationText::Parse reads six unreadable dates.
    text = reply.fields[1].substr(0, kTextSize - 1);
    return RESULT_OK;
}

int InstrumentCommands::Pdr(PeriodicCalibrationInfo& out) {
    const ExchangeReply reply = m_device.Exchange("pdr\r\n");
    if (reply.result != RESULT_OK) return OwnCode(reply.result, ERR_DEVICE_COMM);
    // All four fields are checked before the first write, so a short reply leaves out untouched.
    for (int k = 1; k <= 4; ++k)
        if (!HasField(reply, k)) return ERR_DEVICE_COMM;
    out.year = ReadInt(reply.fields[1]);
    out.month = ReadInt(reply.fields[2]);
    out.day = ReadInt(reply.fields[3]);
    out.intervalMonths = ReadInt(reply.fields[4]);
    return RESULT_OK;
}

int InstrumentCommands::Pds(std::int32_t year, std::int32_t month, std::int32_t day,
                            std::int32_t intervalMonths) {
    char line[kLineSize];
    // Two digits are only the minimum, so a four-digit year goes out whole: 2024, 3, 5, 12 becomes
    // "pds,2024,03,05,12".
    std::snprintf(line, sizeof line, "pds,%02d,%02d,%02d,%02d\r\n", year, month, day, intervalMonths);
    return Simple(line, ERR_DEVICE_COMM);
}

int InstrumentCommands::Gfs() {
    const ExchangeReply reply = m_device.Exchange("gfs\r\n");
    if (reply.result != RESULT_OK) return OwnCode(reply.result, ERR_DEVICE_COMM);
    if (!HasField(reply, 1)) return ERR_DEVICE_COMM;
    // A successful exchange that carries 0 is turned into ERR_DEVICE_SCF, the one code on which
    // FunctionCheck closes the instrument.
    return ReadInt(reply.fields[1]) == 0 ? ERR_DEVICE_SCF : RESULT_OK;
}

int InstrumentCommands::Gau(int unit, std::int32_t& value) {
    char line[kLineSize];
    std::snprintf(line, sizeof line, "gau,%01d\r\n", unit);
    const ExchangeReply reply = m_device.Exchange(line);
    if (reply.result != RESULT_OK) return OwnCode(reply.result, ERR_DEVICE_COMM);
    if (!HasField(reply, 1)) return ERR_DEVICE_COMM;
    value = ReadInt(reply.fields[1]);
    return RESULT_OK;
}

int InstrumentCommands::Gdt(int unit, std::int32_t value, std::int32_t& counter) {
    char line[kLineSize];
    std::snprintf(line, sizeof line, "gdt,%01d,%01d\r\n", unit, value);
    const ExchangeReply reply = m_device.Exchange(line);
    if (reply.result != RESULT_OK) return OwnCode(reply.result, ERR_DEVICE_COMM);
    if (!HasField(reply, 1)) return ERR_DEVICE_COMM;
    counter = ReadInt(reply.fields[1]);
    return RESULT_OK;
}

int InstrumentCommands::ResetPair() {
    const int first = Fin(0);
    // The second command is sent only after the first succeeded, so the caller gets the code of
    // the step that failed.
    if (first != RESULT_OK) return first;
    return Fin(1);
}

int InstrumentCommands::FunctionCheck(std::int32_t modelVariant,
                                      const std::function<void()>& closeInstrument) {
    // Other variants are never queried and count as passed.
    if (modelVariant != 1) return RESULT_OK;
    const int result = Gfs();
    if (result == ERR_DEVICE_SCF) {
        // Must precede the close, because an exchange needs the open handle. Its own result is
        // dropped so that the caller still sees ERR_DEVICE_SCF.
        Scf(0);
        closeInstrument();
    }
    return result;
}

int InstrumentCommands::ReadMaintenanceCounters(std::int32_t out[2]) {
    if (!m_device.IsOpen()) return ERR_DEVICE_COMM;
    for (int unit = 0; unit < 2; ++unit) {
        std::int32_t value = 0;
        int result = Gau(unit, value);
        if (result != RESULT_OK) return result;
        // The value Gau read for this unit is sent back as Gdt's argument. If unit 1 fails, out[0]
        // has already been written.
        result = Gdt(unit, value, out[unit]);
        if (result != RESULT_OK) return result;
    }
    return RESULT_OK;
}

int InstrumentCommands::ReadFrame(void* destination) {
    return OwnCode(m_device.ReadFrame(destination), ERR_DEVICE_FRAME);
}

int InstrumentCommands::Read16BitFrame(void* destination) {
    // Unlike ReadFrame, this passes the mapped status on unchanged, so a general failure stays
    // RESULT_FAILED.
    return m_device.Read16BitFrame(destination);
}

int InstrumentCommands::ReadTemperature(float* temperature) {
    return m_device.ReadTemperature(temperature);
}

} // namespace zy
