#include "ConsoleSession.h"

#include "instrument_control/Zy2DControlExports.h"
#include "platform/UserFolders.h"
#include "shared/ResultCodes.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <iostream>
#include <sstream>

namespace {

struct CommandHelp {
    const char* name;
    const char* usage;
    const char* text;
    int maxArgs; // words after the name; -1 for the rest of the line
};

const CommandHelp kCommands[] = {
    {"help", "help [COMMAND]", "this list, or more about one command", 1},
    {"enable", "enable", "enable the library and hand it the default calibration folder", 0},
    {"list", "list", "look for instruments and show their properties", 0},
    {"connect", "connect N", "connect instrument N of the list (from 0)", 1},
    {"disconnect", "disconnect", "close the connected instrument", 0},
    {"send", "send COMMAND",
     "run one instrument command of the library, for instance:\n"
     "                     gvn, gci, gfs, temperature, maintenance, pdr, sss 40, sat 1, fst 1 0",
     -1},
    {"status", "status", "library and instrument state", 0},
    {"quit", "quit", "disable the library and leave (also exit, or Ctrl-D)", 0},
};

const CommandHelp* FindCommand(const std::string& name) {
    for (const CommandHelp& c : kCommands)
        if (name == c.name) return &c;
    if (name == "exit") return FindCommand("quit");
    return nullptr;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string DateText(const InstrumentDate& d) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02u:%02u", d.year, d.month, d.day, d.hour, d.minute);
    return text;
}

bool GateCode(int code) {
    return code == zy::ERR_NOT_ENABLED || code == zy::ERR_NO_INSTRUMENT || code == zy::ERR_MEASUREMENT_BUSY ||
           code == zy::ERR_FINDER_BUSY || code == zy::ERR_DIAGNOSIS_BUSY;
}

// What a gate's refusal asks of the user.
const char* GateAdvice(int code) {
    switch (code) {
    case zy::ERR_NOT_ENABLED:
        return "the library is not enabled; type enable first";
    case zy::ERR_NO_INSTRUMENT:
        return "no instrument is connected; type list, then connect N";
    case zy::ERR_MEASUREMENT_BUSY:
        return "a measurement is running";
    case zy::ERR_FINDER_BUSY:
        return "the finder is running";
    case zy::ERR_DIAGNOSIS_BUSY:
        return "a diagnosis is running";
    default:
        return "";
    }
}

} // namespace

const char* ConsoleSession::ResultName(int code) {
    switch (code) {
    case zy::RESULT_OK:
        return "OK";
    case zy::POLL_STOPPED:
        return "stopped";
    case zy::POLL_MEASURING:
        return "measuring";
    case zy::POLL_DIAGNOSING:
        return "diagnosing";
    case zy::RESULT_DEVICE_STATUS1:
        return "device status 1, busy";
    case zy::RESULT_DEVICE_STATUS2:
        return "device status 2, busy";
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
    case zy::ERR_NO_DATA:
        return "no data";
    case zy::ERR_EXPOSURE_NOT_SUITABLE:
        return "exposure not suitable";
    case zy::ERR_EXPOSURE_TOO_BRIGHT:
        return "too bright";
    case zy::ERR_EXPOSURE_TOO_DARK:
        return "too dark";
    case zy::ERR_TEMPERATURE_RANGE:
        return "temperature out of range";
    case zy::ERR_PERIODIC_CALIBRATION_DUE:
        return "periodic calibration due";
    case zy::ERR_DIAGNOSIS_FAILED:
        return "diagnosis failed";
    case zy::ERR_DIAGNOSIS_DEFECT_CLUSTER:
        return "defect cluster";
    case zy::ERR_DIAGNOSIS_DEFECTS_WARNING:
        return "many defects";
    case zy::ERR_DIAGNOSIS_DEFECTS_LIMIT:
        return "too many defects";
    case zy::ERR_LENS_TABLE:
        return "lens type table";
    case zy::ERR_CALIBRATION_FILE:
        return "calibration file";
    case zy::ERR_DIAGNOSIS_ACCESS:
        return "user defect map not writable";
    case zy::ERR_INVALID_ARGUMENT:
        return "invalid argument";
    case zy::ERR_INSTRUMENT_INDEX:
        return "instrument index";
    case zy::ERR_PATH:
        return "path";
    case zy::ERR_CALIBRATION_MAP:
        return "calibration map";
    case zy::ERR_DEVICE_COMM:
        return "device communication";
    case zy::ERR_DEVICE_FST:
        return "FST/FIN failed";
    case zy::ERR_DEVICE_GMS:
        return "GMS failed";
    case zy::ERR_DEVICE_MES:
        return "MES failed";
    case zy::ERR_DEVICE_MVF:
        return "MVF failed";
    case zy::ERR_DEVICE_SSS:
        return "SSS failed";
    case zy::ERR_DEVICE_SAG:
        return "SAG failed";
    case zy::ERR_DEVICE_SAT:
        return "SAT failed";
    case zy::ERR_DEVICE_FRAME:
        return "frame read failed";
    case zy::ERR_DEVICE_TEMPERATURE:
        return "temperature read failed";
    case zy::ERR_DEVICE_SCF:
        return "function check failed";
    case zy::ERR_DEVICE_CODE_11:
        return "USB status -11 to -13";
    case zy::ERR_DEVICE_CODE_103:
        return "USB status -103";
    case zy::ERR_DEVICE_CODE_102:
        return "USB status -102";
    case zy::ERR_DEVICE_CODE_300:
        return "USB status -300";
    default:
        return "";
    }
}

void ConsoleSession::Report(const std::string& what, int result, const std::string& meaning) {
    m_out << what << ": " << result;
    if (const char* name = ResultName(result); *name != '\0') m_out << " (" << name << ")";
    if (!meaning.empty()) m_out << ": " << meaning;
    m_out << "\n";
}

void ConsoleSession::Help(const Words& words) {
    if (words.size() == 2) {
        const CommandHelp* c = FindCommand(Lower(words[1]));
        if (c == nullptr) {
            m_out << "no command \"" << words[1] << "\"; type help\n";
            return;
        }
        m_out << "usage: " << c->usage << "\n  " << c->text << "\n";
        if (std::string(c->name) == "status")
            m_out << "lens status: one digit per lens 0 to 4 of the instrument:\n"
                     "  0  calibration data on this computer, usable\n"
                     "  1  calibration data missing, or older than the lens's calibration date:\n"
                     "     install the instrument's calibration data\n"
                     "  2  the lens is not calibrated on the instrument\n"
                     "dark table to be rebuilt: the dark frames that the finder subtracts (one per\n"
                     "  exposure row) must be captured again before the finder runs; a disconnection or a\n"
                     "  change of the sync mode asks for it. \"current\": the table is up to date.\n"
                     "ready for commands: 1 when an instrument is connected and nothing runs.\n";
        return;
    }
    for (const CommandHelp& c : kCommands) {
        std::string usage = c.usage;
        usage.resize(std::max<std::size_t>(usage.size() + 1, 21), ' ');
        m_out << usage << c.text << "\n";
    }
    m_out << "Commands may be written in any letter case.\n";
}

void ConsoleSession::Enable() {
    const int connected = Zy2D_IsConnectInstrument();
    const int result = Zy2D_Enable();
    if (result != zy::RESULT_OK && connected > 0) {
        Report("enable", result,
               "the library is already enabled and connected to " + std::to_string(connected) +
                   "; disconnect first to enable it again");
        return;
    }
    Report("enable", result);
    // The program hands its calibration folder over after enabling; the console uses the default.
    const std::string folder = zy::platform::DefaultCalibrationFolder().string();
    if (result == zy::RESULT_OK && !folder.empty()) {
        const int set = Zy2D_SetCalibrationFolderPath(folder.c_str());
        Report("calibration folder " + folder, set,
               set == zy::ERR_PATH ? "the folder does not exist; zy5kcal makes the simulated instrument's set"
                                   : "");
    }
}

void ConsoleSession::List() {
    const int connected = Zy2D_IsConnectInstrument();
    if (connected > 0) {
        // The library keeps its list while an instrument is open.
        Report("list", Zy2D_UpdateInstrumentStatus(),
               "connected to " + std::to_string(connected) +
                   ", so the bus is not searched again; disconnect first. The list as it stands:");
        ShowList(Zy2D_GetInstrumentCount());
        return;
    }
    const int result = Zy2D_UpdateInstrumentStatus();
    if (result == zy::ERR_NOT_ENABLED) {
        Report("list", result, GateAdvice(result));
        return;
    }
    Report("list", result,
           result == zy::ERR_NO_CALIBRATION_DATA ? "an instrument has no valid calibration date" : "");
    ShowList(Zy2D_GetInstrumentCount());
}

void ConsoleSession::ShowList(int count) {
    if (count < 0) return;
    m_out << count << (count == 1 ? " instrument\n" : " instruments\n");
    for (int i = 0; i < count; ++i) {
        InstrumentProperty p{};
        if (Zy2D_GetInstrumentProperty(static_cast<unsigned>(i), &p) != zy::RESULT_OK) continue;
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

void ConsoleSession::Connect(const std::string& argument) {
    int index = 0;
    const auto [end, ec] = std::from_chars(argument.data(), argument.data() + argument.size(), index);
    if (ec != std::errc() || end != argument.data() + argument.size()) {
        m_out << "usage: connect N (N: a number from the list)\n";
        return;
    }
    const int count = Zy2D_GetInstrumentCount();
    const int result = Zy2D_ConnectInstrument(index);
    std::string meaning;
    if (result == zy::ERR_NOT_ENABLED) {
        meaning = GateAdvice(result);
    } else if (result == zy::ERR_INSTRUMENT_INDEX && count == 0) {
        meaning = "no instrument is listed; type list first";
    } else if (result == zy::ERR_INSTRUMENT_INDEX && index < 0) {
        meaning = std::to_string(index) + " is not an index; the list counts from 0";
    } else if (result == zy::ERR_INSTRUMENT_INDEX) {
        meaning = count == 1 ? "the list holds 1 instrument, number 0"
                             : "the list holds " + std::to_string(count) + " instruments, numbered 0 to " +
                                   std::to_string(count - 1);
    } else if (result == zy::ERR_NO_INSTRUMENT && Zy2D_IsConnectInstrument() > 0) {
        meaning = "another instrument is connected, or it is busy; disconnect first";
    } else if (result == zy::ERR_NO_CALIBRATION_DATA) {
        meaning = "no lens of this instrument has calibration data (help status)";
    } else if (result <= zy::ERR_DEVICE_COMM) {
        meaning = "the instrument did not answer as expected";
    }
    Report("connect " + argument, result, meaning);
}

void ConsoleSession::Disconnect() {
    const bool connected = Zy2D_IsConnectInstrument() > 0;
    const int result = Zy2D_DisConnectInstrument();
    if (result == zy::ERR_NOT_ENABLED)
        Report("disconnect", result, GateAdvice(result));
    else
        Report("disconnect", result, connected ? "" : "nothing was connected");
}

void ConsoleSession::Send(const std::string& command) {
    if (command.empty()) {
        m_out << "usage: send COMMAND (help send lists some)\n";
        return;
    }
    char text[4096] = {};
    const int result = Zy2DConsole_Send(command.c_str(), text, sizeof text);
    const std::string reply = text;
    if (result == zy::ERR_INVALID_ARGUMENT) {
        // Refused by the console's own check: nothing reached the instrument.
        Report(command, result, "refused, nothing sent: " + reply);
    } else if (GateCode(result)) {
        Report(command, result, std::string("nothing sent: ") + GateAdvice(result));
    } else if (result <= zy::ERR_DEVICE_COMM || result == zy::RESULT_FAILED) {
        Report(command, result, "sent; the instrument's answer was a failure or did not come");
    } else {
        Report(command, result);
        if (!reply.empty()) m_out << "  " << reply << "\n";
    }
}

void ConsoleSession::Status() {
    const int serial = Zy2D_IsConnectInstrument();
    if (serial == zy::ERR_NOT_ENABLED) {
        m_out << "library not enabled\n";
    } else {
        const int count = Zy2D_GetInstrumentCount();
        m_out << "library enabled, " << count << (count == 1 ? " instrument" : " instruments") << " listed, ";
        if (serial > 0)
            m_out << "connected to " << serial << "\n";
        else
            m_out << "none connected\n";
    }
    const int ready = Zy2D_CheckControlCondition(7, 1);
    Report("ready for commands", ready, GateAdvice(ready));
    const PollingStatus* s = Zy2D_GetPollingStatus();
    m_out << "last event 0x" << std::hex << s->event << std::dec << " value " << s->value << ", dark table "
          << (Zy2D_GetIsRefreshDarkCount() ? "to be rebuilt" : "current") << " (help status explains)\n";
}

bool ConsoleSession::Execute(const std::string& line) {
    std::istringstream in(line);
    Words words;
    for (std::string word; in >> word;)
        words.push_back(word);
    if (words.empty()) return true;
    const std::string name = Lower(words[0]);
    const CommandHelp* command = FindCommand(name);
    if (command == nullptr) {
        m_out << "unknown command \"" << words[0] << "\"; type help\n";
        return true;
    }
    const int args = static_cast<int>(words.size()) - 1;
    if (command->maxArgs >= 0 && args > command->maxArgs) {
        m_out << "usage: " << command->usage << "\n";
        return true;
    }
    const std::string cmd = command->name;
    if (cmd == "quit") return false;
    if (cmd == "help") {
        Help(words);
    } else if (cmd == "enable") {
        Enable();
    } else if (cmd == "list") {
        List();
    } else if (cmd == "connect") {
        if (args != 1)
            m_out << "usage: connect N (N: a number from the list)\n";
        else
            Connect(words[1]);
    } else if (cmd == "disconnect") {
        Disconnect();
    } else if (cmd == "send") {
        std::string rest;
        for (std::size_t k = 1; k < words.size(); ++k)
            rest += (k > 1 ? " " : "") + words[k];
        Send(rest);
    } else if (cmd == "status") {
        Status();
    }
    return true;
}

void ConsoleSession::Run(std::istream& in, bool prompt) {
    std::string line;
    while (true) {
        if (prompt) m_out << "zy2d> " << std::flush;
        if (!std::getline(in, line)) {
            // End of input (Ctrl-D) leaves the shell's prompt on a line of its own.
            if (prompt) m_out << "\n";
            break;
        }
        if (!Execute(line)) break;
    }
    Zy2D_Disable();
}
