#include "instrument_control/condition/GainTable.h"

#include "platform/BoundedFileRead.h"

#include <cstdlib>
#include <sstream>

namespace zy {

int GainTable::Load(const std::string& path) {
    m_gains.clear();
    if (path.empty()) return 0;
    // A table of a few hundred lines; a device or a huge file is refused before it is read.
    std::string text;
    std::error_code ec;
    if (!platform::ReadWholeFile(path, kMaxFileBytes, text, ec)) return 0;
    std::istringstream in(text);
    std::vector<float> gains;
    bool lastComplete = false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t comma = line.find(',');
        const std::string name = line.substr(0, comma);
        const std::string gain = comma == std::string::npos
                                     ? std::string()
                                     : line.substr(comma + 1, line.find(',', comma + 1) - comma - 1);
        lastComplete = !name.empty() && !gain.empty();
        // A blank or half line ends the table and, as the instrument's maker reads it, voids it.
        if (!lastComplete) break;
        gains.push_back(std::strtof(gain.c_str(), nullptr));
    }
    if (!lastComplete) return 0;
    m_gains = std::move(gains);
    return 1;
}

void GainTable::Apply(std::vector<tagExposureInfo>& rows) const {
    const auto lookup = [this](std::int32_t index, float& factor) {
        if (index >= 0 && index < static_cast<std::int32_t>(m_gains.size()))
            factor = m_gains[static_cast<std::size_t>(index)];
    };
    for (auto& row : rows) {
        lookup(row.gainIndexA, row.gainFactorA);
        lookup(row.gainIndexB, row.gainFactorB);
    }
}

int GainTable::ApplyFile(const std::string& path, std::vector<tagExposureInfo>& rows) {
    GainTable table;
    if (!table.Load(path)) return 0;
    table.Apply(rows);
    return 1;
}

} // namespace zy
