#include "instrument_control/calibration/ZyCalibrationFactor.h"

#include "platform/BoundedFileRead.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>

namespace zy {

namespace {

// Next non-empty field; runs of commas count as one separator.
bool NextField(std::string_view text, std::size_t& pos, std::string_view& field) {
    while (pos < text.size() && text[pos] == ',')
        ++pos;
    if (pos >= text.size()) return false;
    std::size_t end = text.find(',', pos);
    if (end == std::string_view::npos) end = text.size();
    field = text.substr(pos, end - pos);
    pos = end;
    return true;
}

// Leading white space, optional sign, digits; stops at the first other character, no digits gives 0.
std::int32_t LenientInt(std::string_view field) {
    std::string s(field);
    errno = 0;
    long long v = std::strtoll(s.c_str(), nullptr, 10);
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<std::int32_t>(v);
}

float LenientFloat(std::string_view field) {
    std::string s(field);
    return std::strtof(s.c_str(), nullptr);
}

} // namespace

ZyCalibrationFactor::ZyCalibrationFactor(std::string_view text) {
    ParseText(text);
    BuildNameList();
}

int ZyCalibrationFactor::ParseText(std::string_view text) {
    std::size_t pos = 0;
    for (;;) {
        std::string_view name, value, factor;
        if (!NextField(text, pos, name) || !NextField(text, pos, value) || !NextField(text, pos, factor))
            break;
        m_records.push_back({std::string(name), LenientInt(value), LenientFloat(factor)});
    }
    return 1;
}

int ZyCalibrationFactor::LoadFromFile(const std::string& path) {
    // The table names a handful of lenses; a device or a huge file is refused before it is read.
    std::string text;
    std::error_code ec;
    if (!platform::ReadWholeFile(path, kMaxFileBytes, text, ec)) return 0;
    m_records.clear();
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // The table is written on a platform whose text mode drops the carriage return.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ParseText(line);
    }
    BuildNameList();
    return 1;
}

void ZyCalibrationFactor::BuildNameList() {
    m_names.clear();
    for (const auto& record : m_records)
        m_names.push_back(record.name);
}

std::int32_t ZyCalibrationFactor::GetValue(int index) const {
    if (index < 0 || index >= Count()) return 0;
    return m_records[static_cast<std::size_t>(index)].value;
}

} // namespace zy
