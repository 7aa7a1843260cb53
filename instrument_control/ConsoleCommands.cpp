/*
 * Turns a typed line such as "SSS 40" into one instrument call. Run looks the first word up in the
 * table from Commands(), reads the rest as integers, asks the controller whether a command may be
 * sent now, and only then calls the table entry. Mistakes in the text are thus reported even with
 * no instrument connected. Help lists the usage texts of the same table, so a new entry appears in
 * both.
 */
#include "instrument_control/ConsoleCommands.h"

#include "instrument_control/InformationText.h"
#include "instrument_control/InstrumentCommands.h"
#include "instrument_control/InstrumentController.h"
#include "shared/ResultCodes.h"

#include <cctype>
#include <charconv>
#include <functional>
#include <map>
#include <sstream>
#include <vector>

namespace zy {
namespace {

using Args = std::vector<int>;

// `argCount` is exact, not a minimum: Run compares it before calling `run`, and the entries index
// their arguments without a check of their own. An entry that uses a[1] must therefore ask for at
// least 2.
struct Command {
    int argCount;
    const char* usage;
    std::function<int(InstrumentCommands&, const Args&, std::string&)> run;
};

// For commands whose result code is the whole answer; the text stays as the caller passed it.
int Plain(int result, std::string&) {
    return result;
}

// Built on the first call and shared afterwards. The keys must be lower case because Run lowers
// the typed word before the lookup, and the map's order makes Help alphabetical.
const std::map<std::string, Command>& Commands() {
    static const std::map<std::string, Command> commands = {
        {"gvn",
         {0, "gvn",
          [](InstrumentCommands& c, const Args&, std::string& t) {
              std::int32_t version = 0;
              const int r = c.Gvn(version);
              // The text is set on success only, here and in the other entries that read a value;
              // after a failed call the result code alone tells what happened.
              if (r == RESULT_OK) t = "version " + std::to_string(version);
              return r;
          }}},
        {"gci",
         {0, "gci",
          [](InstrumentCommands& c, const Args&, std::string& t) {
              std::string text;
              const int r = c.Gci(text);
              if (r == RESULT_OK) t = InformationText::Describe(text);
              return r;
          }}},
        {"gfs",
         {0, "gfs", [](InstrumentCommands& c, const Args&, std::string& t) { return Plain(c.Gfs(), t); }}},
        {"fin",
         {1, "fin <0|1>",
          [](InstrumentCommands& c, const Args& a, std::string& t) { return Plain(c.Fin(a[0]), t); }}},
        {"fst",
         {2, "fst <a> <b>",
          [](InstrumentCommands& c, const Args& a, std::string& t) { return Plain(c.Fst(a[0], a[1]), t); }}},
        {"gms",
         {0, "gms", [](InstrumentCommands& c, const Args&, std::string& t) { return Plain(c.Gms(), t); }}},
        {"mes",
         {1, "mes <0|1>",
          [](InstrumentCommands& c, const Args& a, std::string& t) { return Plain(c.Mes(a[0]), t); }}},
        {"mvf",
         {0, "mvf", [](InstrumentCommands& c, const Args&, std::string& t) { return Plain(c.Mvf(), t); }}},
        {"sss",
         {1, "sss <exposure us>",
          [](InstrumentCommands& c, const Args& a, std::string& t) { return Plain(c.Sss(a[0]), t); }}},
        {"sag",
         {1, "sag <gain index>",
          [](InstrumentCommands& c, const Args& a, std::string& t) { return Plain(c.Sag(a[0]), t); }}},
        {"sat",
         {1, "sat <accumulation 1..256>",
          [](InstrumentCommands& c, const Args& a, std::string& t) -> int {
              // Checked before the narrowing to 16 bits, where 65537 would turn into 1 and pass
              // for a valid accumulation.
              if (a[0] < 1 || a[0] > 256) {
                  t = "usage: sat <accumulation 1..256>";
                  return ERR_INVALID_ARGUMENT;
              }
              return Plain(c.Sat(static_cast<std::int16_t>(a[0])), t);
          }}},
        {"scf",
         {1, "scf <0>",
          [](InstrumentCommands& c, const Args& a, std::string& t) { return Plain(c.Scf(a[0]), t); }}},
        {"pdr",
         {0, "pdr",
          [](InstrumentCommands& c, const Args&, std::string& t) {
              PeriodicCalibrationInfo info{};
              const int r = c.Pdr(info);
              // The numbers are not padded: the fifth of March 2024 with interval 12 gives
              // "2024-3-5 interval 12".
              if (r == RESULT_OK)
                  t = std::to_string(info.year) + "-" + std::to_string(info.month) + "-" +
                      std::to_string(info.day) + " interval " + std::to_string(info.intervalMonths);
              return r;
          }}},
        {"pds",
         {4, "pds <year> <month> <day> <interval>",
          [](InstrumentCommands& c, const Args& a, std::string& t) {
              return Plain(c.Pds(a[0], a[1], a[2], a[3]), t);
          }}},
        {"gau",
         {1, "gau <unit>",
          [](InstrumentCommands& c, const Args& a, std::string& t) {
              std::int32_t value = 0;
              const int r = c.Gau(a[0], value);
              if (r == RESULT_OK) t = std::to_string(value);
              return r;
          }}},
        {"gdt",
         {2, "gdt <unit> <value>",
          [](InstrumentCommands& c, const Args& a, std::string& t) {
              std::int32_t counter = 0;
              const int r = c.Gdt(a[0], a[1], counter);
              if (r == RESULT_OK) t = std::to_string(counter);
              return r;
          }}},
        {"maintenance",
         {0, "maintenance",
          [](InstrumentCommands& c, const Args&, std::string& t) {
              // Two slots, one per unit, with the index as the unit number.
              std::int32_t out[2] = {0, 0};
              const int r = c.ReadMaintenanceCounters(out);
              if (r == RESULT_OK)
                  t = "unit 0: " + std::to_string(out[0]) + ", unit 1: " + std::to_string(out[1]);
              return r;
          }}},
        {"temperature",
         {0, "temperature",
          [](InstrumentCommands& c, const Args&, std::string& t) {
              float value = 0.0f;
              const int r = c.ReadTemperature(&value);
              // std::to_string writes six decimals, so 25.5 appears as "25.500000".
              if (r == RESULT_OK) t = std::to_string(value);
              return r;
          }}},
    };
    return commands;
}

} // namespace

std::string ConsoleCommands::Help() {
    std::string text;
    for (const auto& [name, command] : Commands())
        text += std::string(command.usage) + "\n";
    return text;
}

int ConsoleCommands::Run(InstrumentController& controller, std::string_view command, std::string& text) {
    std::istringstream in{std::string(command)};
    std::string word;
    in >> word;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char can hold for bytes above 127.
    for (char& ch : word)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const auto it = Commands().find(word);
    // An empty or blank line leaves `word` empty and ends here too, as no key is empty.
    if (it == Commands().end()) {
        text = "unknown command \"" + word +
               "\"; the console sends named commands with numbers, such as \"sss 40\"";
        return ERR_INVALID_ARGUMENT;
    }
    Args args;
    for (std::string token; in >> token;) {
        int value = 0;
        const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
        // The whole token must be a number that fits an int: "40us" stops at the "u", "40.5" at
        // the point, and a leading "+" is not accepted. A leading "-" is, so negative values reach
        // the command.
        if (ec != std::errc() || end != token.data() + token.size()) {
            text = "usage: " + std::string(it->second.usage);
            return ERR_INVALID_ARGUMENT;
        }
        args.push_back(value);
    }
    if (static_cast<int>(args.size()) != it->second.argCount) {
        text = "usage: " + std::string(it->second.usage);
        return ERR_INVALID_ARGUMENT;
    }
    // Enabled, an instrument open, and neither diagnosis, finder nor measurement running.
    if (const int gate = controller.CheckControlCondition(7, 1); gate != RESULT_OK) {
        // Two codes mean that nothing is connected; any other refusal is reported as busy. The
        // caller still gets the exact code.
        text = gate == ERR_NOT_ENABLED || gate == ERR_NO_INSTRUMENT ? "no instrument connected"
                                                                    : "the instrument is busy";
        return gate;
    }
    // Must stay behind the gate, since the device pointer is dereferenced without a check of its
    // own. For "sss 40" the entry then gets args {40} and calls Sss(40).
    InstrumentCommands commands(*controller.Device(true));
    return it->second.run(commands, args, text);
}

} // namespace zy
