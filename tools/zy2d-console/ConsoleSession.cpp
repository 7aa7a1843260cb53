/*
 * Runs a line-based console over the exported functions of the instrument library. Run reads lines
 * and passes each to Execute, which picks a command by its first word, calls the library and
 * writes the outcome to the output stream, mostly through Report. The session holds nothing but
 * that stream: whether the library is enabled, which instruments are listed and which one is
 * connected is asked from the library each time. When the loop ends, by command or at the end of
 * the input, Run disables the library.
 */
#include "ConsoleSession.h"

#include "instrument_control/Zy2DControlExports.h"
#include "platform/UserFolders.h"
#include "shared/ResultCodes.h"

#include <cstdio>
#include <iostream>
#include <sstream>

namespace {

// Gives an empty string, not a null pointer, for a code outside this list, so a caller can test
// the first character straight away.
const char* ResultName(int code) {
    switch (code) {
    case zy::RESULT_OK:
        return "OK";
    case zy::RESULT_DEVICE_STATUS1:
        return "device status 1";
    case zy::RESULT_DEVICE_STATUS2:
        return "device status 2";
    case zy::RESULT_FAILED:
        return "failed";
    case zy::ERR_NOT_ENABLED:
        return "not enabled";
    case zy::ERR_NO_INSTRUMENT:
        return "no instrument";
    case zy::ERR_NO_CALIBRATION_DATA:
        return "no calibration data";
    case zy::ERR_MEASUREMENT_BUSY:
        return "measurement busy";
    case zy::ERR_FINDER_BUSY:
        return "finder busy";
    case zy::ERR_DIAGNOSIS_BUSY:
        return "diagnosis busy";
    case zy::ERR_LENS_TABLE:
        return "lens type table";
    case zy::ERR_CALIBRATION_FILE:
        return "calibration file";
    case zy::ERR_INVALID_ARGUMENT:
        return "invalid argument";
    case zy::ERR_INSTRUMENT_INDEX:
        return "instrument index";
    case zy::ERR_PATH:
        return "path";
    case zy::ERR_DEVICE_COMM:
        return "device communication";
    case zy::ERR_DEVICE_FST:
        return "FST/FIN failed";
    case zy::ERR_DEVICE_SCF:
        return "function check failed";
    default:
        return "";
    }
}

// Pads each part with zeros so that dates line up, for example "2024-03-07 09:05". The values are
// printed as they come, and snprintf cuts anything longer than the buffer.
std::string DateText(const InstrumentDate& d) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02u:%02u", d.year, d.month, d.day, d.hour, d.minute);
    return text;
}

} // namespace

// The number is printed in each case and the name only when there is one, so a code without a name
// still shows up.
void ConsoleSession::Report(const char* what, int result) {
    m_out << what << ": " << result;
    if (const char* name = ResultName(result); *name != '\0') m_out << " (" << name << ")";
    m_out << "\n";
}

void ConsoleSession::Help() {
    m_out << "help                 this list\n"
             "enable               enable the library\n"
             "list                 look for instruments and show their properties\n"
             "connect N            connect instrument N of the list\n"
             "disconnect           close the connected instrument\n"
             "send COMMAND         run one instrument command of the library, for instance:\n"
             "                     gvn, gci, gfs, temperature, maintenance, pdr, sss 40, sat 1, fst 1 0\n"
             "status               library and instrument state\n"
             "quit                 disable the library and leave\n";
}

// Has the library look for instruments first, then reads the count and the properties. The count
// is read even if the search reported an error, and a negative count ends the listing.
void ConsoleSession::List() {
    const int result = Zy2D_UpdateInstrumentStatus();
    Report("list", result);
    const int count = Zy2D_GetInstrumentCount();
    if (count < 0) return;
    m_out << count << " instrument(s)\n";
    for (int i = 0; i < count; ++i) {
        InstrumentProperty p{};
        // An instrument whose properties cannot be read is left out, but the others keep their
        // index, which is the number that connect takes.
        if (Zy2D_GetInstrumentProperty(static_cast<unsigned>(i), &p) != zy::RESULT_OK) continue;
        // The version is packed into one decimal number: 1020034 splits into 1, 02 and 0034 and is
        // shown as "1.02.0034".
        const int v = p.firmwareVersion;
        char firmware[32];
        std::snprintf(firmware, sizeof firmware, "%d.%02d.%04d", v / 1000000, v / 10000 % 100, v % 10000);
        m_out << "[" << i << "] serial " << p.serialNumber << ", firmware " << firmware << ", model variant "
              << p.modelVariant << ", lens status";
        for (int lens = 0; lens < 5; ++lens)
            m_out << " " << int(p.lensStatus[lens]);
        m_out << "\n    instrument date " << DateText(p.dates[0]) << ", lens dates " << DateText(p.dates[1])
              << " / " << DateText(p.dates[2]) << " / " << DateText(p.dates[3]) << "\n";
    }
}

void ConsoleSession::Status() {
    // One return value answers two questions: the not-enabled code, or the serial number of the
    // connected instrument when it is above zero.
    const int serial = Zy2D_IsConnectInstrument();
    if (serial == zy::ERR_NOT_ENABLED) {
        m_out << "library not enabled\n";
    } else {
        m_out << "library enabled, " << Zy2D_GetInstrumentCount() << " instrument(s) listed, ";
        if (serial > 0)
            m_out << "connected to " << serial << "\n";
        else
            m_out << "none connected\n";
    }
    Report("ready for commands", Zy2D_CheckControlCondition(7, 1));
    const PollingStatus* s = Zy2D_GetPollingStatus();
    // The stream is set back to decimal right after the event, because std::hex stays in force and
    // would change the numbers printed later.
    m_out << "last event 0x" << std::hex << s->event << std::dec << " value " << s->value << ", dark table "
          << (Zy2D_GetIsRefreshDarkCount() ? "to be rebuilt" : "current") << "\n";
}

// Returns false only for quit and exit. Blank lines, unknown words and failed commands return
// true, so a script runs on after an error.
bool ConsoleSession::Execute(const std::string& line) {
    std::istringstream in(line);
    std::string word;
    if (!(in >> word)) return true;
    if (word == "quit" || word == "exit") return false;
    if (word == "help") {
        Help();
    } else if (word == "enable") {
        const int result = Zy2D_Enable();
        Report("enable", result);
        // The program hands its calibration folder over after enabling; the console uses the default.
        const std::string folder = platform::DefaultCalibrationFolder().string();
        // The folder is passed on only after a successful enable and when there is one. The joined
        // text is a temporary that lives until Report has returned.
        if (result == zy::RESULT_OK && !folder.empty())
            Report(("calibration folder " + folder).c_str(), Zy2D_SetCalibrationFolderPath(folder.c_str()));
    } else if (word == "list") {
        List();
    } else if (word == "connect") {
        int index = 0;
        // Without a number nothing is sent to the library. A number is passed on as typed, and the
        // library's result tells what came of it.
        if (!(in >> index)) {
            m_out << "usage: connect N\n";
            return true;
        }
        Report("connect", Zy2D_ConnectInstrument(index));
    } else if (word == "disconnect") {
        Report("disconnect", Zy2D_DisConnectInstrument());
    } else if (word == "send") {
        std::string command;
        // Takes the whole rest of the line, so that "sss 40" arrives with its argument, and drops
        // the blanks in front.
        std::getline(in >> std::ws, command);
        // Starts out zeroed, so a command that writes no answer leaves an empty text and the extra
        // output line is skipped.
        char text[4096] = {};
        const int result = Zy2DConsole_Send(command.c_str(), text, sizeof text);
        Report(command.c_str(), result);
        if (text[0] != '\0') m_out << "  " << text << "\n";
    } else if (word == "status") {
        Status();
    } else {
        m_out << "unknown command \"" << word << "\"; type help\n";
    }
    return true;
}

void ConsoleSession::Run(std::istream& in, bool prompt) {
    std::string line;
    while (true) {
        // The prompt ends without a newline, so it is flushed to be visible before the read
        // blocks.
        if (prompt) m_out << "zy2d> " << std::flush;
        // The read is tested first, so the end of the input leaves the loop without executing an
        // old line again.
        if (!std::getline(in, line) || !Execute(line)) break;
    }
    // Both ways out of the loop lead here, so the library is also disabled when a script ends
    // without quit.
    Zy2D_Disable();
}
