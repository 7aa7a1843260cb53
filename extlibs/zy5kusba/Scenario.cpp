/*
 * Reads the scenario text into instruments, fault rules and global settings, and supplies defaults
 * for what the text leaves out. The parser goes line by line and keeps the current section as
 * state: device keys are applied to the newest instrument at once, while the pairs of a fault are
 * collected and turned into a rule when its section ends. Checks that span several keys or
 * instruments wait until the whole text is read. Everything is built in a local scenario, which
 * replaces the caller's only after the last check has passed.
 */
#include "extlibs/zy5kusba/Scenario.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>

namespace zy5k {

namespace {

// Carriage returns count as blanks, so text with CRLF line ends parses the same. The result is a
// view into the argument and lives no longer than its characters.
std::string_view trim(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// A '#' after a blank, outside double quotes, starts a comment that runs to the end of the line.
std::string_view withoutComment(std::string_view line) {
    // An unclosed quote protects the rest of the line. In `a#b` the '#' stays, as no blank
    // precedes it, and a '#' in the first column is left for parse to skip.
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        if (!quoted && line[i] == '#' && i > 0 && (line[i - 1] == ' ' || line[i - 1] == '\t'))
            return line.substr(0, i);
    }
    return line;
}

std::string unquote(std::string_view text) {
    // The length test keeps a lone quote from counting as both ends. As callers trim before
    // unquoting, quotes are the way to keep blanks at the ends of a value.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    return std::string(text);
}

template <typename T> bool parseInteger(std::string_view text, T& value) {
    if (text.empty()) return false;
    // from_chars skips no blanks and takes no leading '+', and it accepts '-' only for signed
    // types, so a negative seed is refused. The comparison with the end rejects trailing text such
    // as "12x", and a number too large for T fails through ec.
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

bool parseDouble(const std::string& text, double& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // The whole text must be consumed. strtod also accepts "inf" and "nan", so callers that need a
    // finite number test for it themselves.
    return end == text.c_str() + text.size();
}

// Comma-separated integers, exactly count of them.
bool parseIntegerList(std::string_view text, int* values, int count) {
    for (int i = 0; i < count; ++i) {
        const size_t comma = text.find(',');
        // A comma must be absent exactly at the last number: for count 4, "2024,1,15" fails at the
        // third number and "2024,1,15,12,0" at the fourth. Values before the failure have already
        // been written.
        if ((comma == std::string_view::npos) != (i == count - 1)) return false;
        if (!parseInteger(trim(text.substr(0, comma)), values[i])) return false;
        if (comma != std::string_view::npos) text = text.substr(comma + 1);
    }
    return true;
}

// A reply field carries no comma and no line end.
bool isFieldText(std::string_view text) {
    return text.find_first_of(",\r\n") == std::string_view::npos;
}

bool applyDeviceKey(DeviceConfig& device, const std::string& key, const std::string& value, bool& sawSerial,
                    std::string& problem) {
    // Values go straight into the device, even ones that then fail their range test. That does no
    // harm, because parse drops its local scenario on the first error.
    if (key == "serial") {
        if (!parseInteger(value, device.serial) || device.serial <= 0) {
            problem = "serial must be a number from 1 to 2147483647";
            return false;
        }
        // The default serial does not satisfy a [device] section; parse uses this flag to insist
        // on an explicit one.
        sawSerial = true;
    } else if (key == "firmware") {
        if (value.empty() || !isFieldText(value)) {
            problem = "firmware must be a text without commas";
            return false;
        }
        device.firmware = value;
    } else if (key == "variant") {
        if (!parseInteger(value, device.variant) || (device.variant != 0 && device.variant != 1)) {
            problem = "variant must be 0 or 1";
            return false;
        }
    } else if (key.size() == 5 && key.compare(0, 4, "date") == 0 && key[4] >= '0' && key[4] <= '5') {
        // The length is fixed because informationText joins the dates without separators, and a
        // shorter or longer one would shift all that follow.
        if (value.size() != 16 || !isFieldText(value)) {
            problem = "a date must be 16 characters without commas, as 2019/04/16 10:30";
            return false;
        }
        device.dates[key[4] - '0'] = value;
    } else if (key == "information") {
        // An empty value is accepted and leaves informationText to build its own text.
        if (!isFieldText(value) || value.size() > 4000) {
            problem = "information must be at most 4000 characters without commas";
            return false;
        }
        device.information = value;
    } else if (key == "temperature") {
        double t = 0.0;
        if (!parseDouble(value, t)) {
            problem = "temperature must be a number";
            return false;
        }
        device.temperature = static_cast<float>(t);
    } else if (key == "periodic") {
        if (!parseIntegerList(value, device.periodic, 4)) {
            problem = "periodic must be year,month,day,interval";
            return false;
        }
    } else if (key == "maintenance0" || key == "maintenance1") {
        int pair[2];
        // The value comes back as an argument of gdt, which carries no sign.
        if (!parseIntegerList(value, pair, 2) || pair[0] < 0) {
            problem = key + " must be value,counter with a value from 0";
            return false;
        }
        // The last character of the key selects the unit: "maintenance1 = 2,350" sets value 2 and
        // counter 350 of unit 1.
        const int unit = key.back() - '0';
        device.maintenanceValue[unit] = pair[0];
        device.maintenanceCounter[unit] = pair[1];
    } else if (key == "function") {
        if (!parseInteger(value, device.functionFlag)) {
            problem = "function must be an integer";
            return false;
        }
    } else if (key == "scene") {
        if (value == "display")
            device.scene = SceneKind::Display;
        else if (value == "uniform")
            device.scene = SceneKind::Uniform;
        else {
            problem = "scene must be display or uniform";
            return false;
        }
    } else if (key == "brightness") {
        if (!parseDouble(value, device.brightness) || !std::isfinite(device.brightness) ||
            device.brightness < 0.0) {
            problem = "brightness must be a finite number from 0";
            return false;
        }
    } else if (key == "hot_pixels") {
        // This appends to the list, as hot_pixel_grid does, so a device may use both keys in
        // either order.
        if (!HotPixels::parseBlocks(value, device.hotPixels, problem)) return false;
    } else if (key == "hot_pixel_grid") {
        if (!HotPixels::parseGrid(value, device.hotPixels, problem)) return false;
    } else {
        problem = "unknown key '" + key + "' in [device]";
        return false;
    }
    return true;
}

} // namespace

// The member initialisers run first, so only the instrument date and the first three periodic
// entries change here; the interval of 12 months stays. tm_year counts from 1900 and tm_mon from
// 0, hence the offsets. The date comes out with the 16 characters that informationText depends on.
DeviceConfig::DeviceConfig() {
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    char text[64];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d 09:00", today.tm_year + 1900, today.tm_mon + 1,
                  today.tm_mday);
    dates[0] = text;
    periodic[0] = today.tm_year + 1900;
    periodic[1] = today.tm_mon + 1;
    periodic[2] = today.tm_mday;
}

std::string DeviceConfig::informationText() const {
    if (!information.empty()) return information;
    // Only variant 0 puts "1735" into the text, which is what the consistency check at the end of
    // parse looks for.
    std::string text = variant == 0 ? "ZY5K-1735 IMAGING COLORIMETER" : "ZY5K-2000 IMAGING COLORIMETER";
    // Padding the name to 32 characters fixes the offsets: the first date fills 32 to 47, the two
    // blanks 48 and 49, and the other five dates follow from 50 in steps of 16.
    text.resize(32, ' ');
    text += dates[0];
    text += "  ";
    for (int i = 1; i < 6; ++i)
        text += dates[i];
    return text;
}

Scenario Scenario::builtInDefault() {
    Scenario scenario;
    scenario.devices.emplace_back();
    return scenario;
}

bool Scenario::parse(std::string_view text, Scenario& result, std::string& error) {
    enum class Section { Global, Device, Fault };
    Scenario scenario;
    Section section = Section::Global;
    int sectionLine = 0;
    bool sawSerial = false;
    std::vector<std::string> keysInSection;
    std::vector<std::pair<std::string, std::string>> faultPairs;

    // Finishes the section read so far. It must run at each header and once more after the last
    // line, otherwise the last fault would be lost and a last device without a serial would pass.
    auto closeSection = [&](std::string& problem) {
        if (section == Section::Device && !sawSerial) {
            problem = "[device] has no serial";
            return false;
        }
        if (section == Section::Fault) {
            FaultRule rule;
            if (!FaultRule::fromPairs(faultPairs, rule, problem)) return false;
            scenario.faults.push_back(std::move(rule));
        }
        return true;
    };

    int lineNumber = 0;
    size_t position = 0;
    // Setting position past the size ends the loop, so a last line without a newline is still
    // read, and an empty text counts as one empty line.
    while (position <= text.size()) {
        const size_t newline = text.find('\n', position);
        const std::string_view rawLine = text.substr(
            position, newline == std::string_view::npos ? std::string_view::npos : newline - position);
        position = newline == std::string_view::npos ? text.size() + 1 : newline + 1;
        ++lineNumber;
        const std::string_view line = trim(withoutComment(rawLine));
        // A ';' marks a comment only at the start of a line, as further on it separates hot-pixel
        // blocks.
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        std::string problem;
        auto fail = [&](const std::string& message) {
            error = "line " + std::to_string(lineNumber) + ": " + message;
            return false;
        };
        if (line.front() == '[') {
            // The previous section is closed before its state is cleared, because closeSection
            // reads faultPairs and sawSerial. Its error names the line of that section's header,
            // not the current line.
            if (!closeSection(problem)) {
                error = "section at line " + std::to_string(sectionLine) + ": " + problem;
                return false;
            }
            keysInSection.clear();
            faultPairs.clear();
            sawSerial = false;
            sectionLine = lineNumber;
            if (line == "[device]") {
                // The count is tested before the new device is added, so the tenth is accepted and
                // the eleventh refused.
                if (static_cast<int>(scenario.devices.size()) == kMaxDevices)
                    return fail("more than 10 devices");
                section = Section::Device;
                scenario.devices.emplace_back();
            } else if (line == "[fault]") {
                section = Section::Fault;
            } else {
                return fail("unknown section " + std::string(line));
            }
            continue;
        }
        // Only the first '=' separates key and value, so a value may itself contain '=', as a
        // fault's match text might.
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) return fail("expected key = value");
        const std::string key(trim(line.substr(0, equals)));
        const std::string value = unquote(trim(line.substr(equals + 1)));
        if (key.empty()) return fail("missing key");
        // Repeats are looked up within one section only; the list is cleared at each header, so
        // every device can have its own serial.
        if (std::find(keysInSection.begin(), keysInSection.end(), key) != keysInSection.end())
            return fail("key '" + key + "' given twice");
        keysInSection.push_back(key);
        switch (section) {
        case Section::Global:
            // Global keys have to come before the first header, since no header leads back to this
            // section.
            if (key == "time_scale") {
                if (!parseDouble(value, scenario.timeScale) || !std::isfinite(scenario.timeScale) ||
                    scenario.timeScale < 0.0)
                    return fail("time_scale must be a finite number from 0");
            } else if (key == "video_frame_ms") {
                if (!parseDouble(value, scenario.videoFrameMs) || !std::isfinite(scenario.videoFrameMs) ||
                    scenario.videoFrameMs < 0.0 || scenario.videoFrameMs > 10000.0)
                    return fail("video_frame_ms must be a number from 0 to 10000");
            } else if (key == "seed") {
                if (!parseInteger(value, scenario.seed)) return fail("seed must be an unsigned integer");
            } else {
                return fail("unknown key '" + key + "' outside a section");
            }
            break;
        case Section::Device:
            if (!applyDeviceKey(scenario.devices.back(), key, value, sawSerial, problem))
                return fail(problem);
            break;
        case Section::Fault:
            // Nothing is checked yet: a bad fault key or value is reported when the section
            // closes, with the header's line number.
            faultPairs.emplace_back(key, value);
            break;
        }
    }
    std::string problem;
    if (!closeSection(problem)) {
        error = "section at line " + std::to_string(sectionLine) + ": " + problem;
        return false;
    }
    // A text without a [device] section passes these checks with an empty device list; the
    // built-in instrument is not added here.
    for (size_t i = 0; i < scenario.devices.size(); ++i) {
        const DeviceConfig& device = scenario.devices[i];
        for (size_t j = 0; j < i; ++j)
            if (scenario.devices[j].serial == device.serial) {
                error = "serial " + std::to_string(device.serial) + " appears twice";
                return false;
            }
        // The host derives the model variant from the text, so the two must agree.
        const bool names1735 = device.informationText().find("1735") != std::string::npos;
        // Tested after all keys are read, since variant and information may come in either order.
        // For example, variant 0 with an information text of its own fails unless that text
        // contains 1735.
        if (names1735 != (device.variant == 0)) {
            error = "device " + std::to_string(device.serial) + ": variant " +
                    std::to_string(device.variant) +
                    (names1735 ? " but its information text contains 1735"
                               : " but its information text lacks 1735");
            return false;
        }
    }
    result = std::move(scenario);
    return true;
}

} // namespace zy5k
