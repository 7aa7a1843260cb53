#include "instrument_control/ExchangeReply.h"

#include "instrument_control/DeviceStatusTable.h"
#include "shared/ResultCodes.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace zy {

ExchangeReply ExchangeReply::Parse(const char* reply, std::size_t size) {
    ExchangeReply out;
    const void* cr = std::memchr(reply, '\r', size);
    if (cr == nullptr) {
        out.result = RESULT_FAILED;
        return out;
    }
    const std::string_view line(reply, static_cast<const char*>(cr) - reply);
    Split(line, out.fields);
    out.result = StatusResult(out.fields[0]);
    return out;
}

void ExchangeReply::Split(std::string_view line, std::array<std::string, 5>& fields) {
    std::size_t pos = 0;
    for (std::string& field : fields) {
        while (pos < line.size() && line[pos] == ',')
            ++pos;
        const std::size_t end = std::min(line.find(',', pos), line.size());
        field.assign(line.substr(pos, end - pos));
        pos = end;
        if (field.empty()) break; // the reply is used up
    }
}

int ExchangeReply::StatusResult(std::string_view statusField) {
    const std::string tail(statusField.size() > 2 ? statusField.substr(statusField.size() - 2) : statusField);
    char* end = nullptr;
    const long value = std::strtol(tail.c_str(), &end, 10);
    // A status without digits is a garbled reply, not success: read as 0 it would let a capture
    // that never started hand back the previous frame.
    if (end == tail.c_str()) return RESULT_FAILED;
    return MapDeviceStatus(static_cast<std::int16_t>(value));
}

} // namespace zy
