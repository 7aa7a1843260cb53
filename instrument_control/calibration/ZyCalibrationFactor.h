#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zy {

// One named value of a calibration-factor text.
struct CalibrationFactorStruct {
    std::string name;
    std::int32_t value = 0;
    float factor = 0.0f;
};

// A table of named integer values read from comma-separated text in groups of three fields
// (name, value, factor). The lens type table maps a lens index to the lens number of file names.
class ZyCalibrationFactor {
public:
    // The largest table file read; anything larger is refused unread.
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;

    ZyCalibrationFactor() = default;
    explicit ZyCalibrationFactor(std::string_view text);
    virtual ~ZyCalibrationFactor() = default;

    // 1 when loaded (records replaced), 0 when the file cannot be opened (nothing changes).
    int LoadFromFile(const std::string& path);
    // Appends the records of the text; always 1.
    int ParseText(std::string_view text);
    void BuildNameList();

    // The value of record index, 0 outside the table.
    virtual std::int32_t GetValue(int index) const;

    int Count() const { return static_cast<int>(m_records.size()); }
    const std::vector<CalibrationFactorStruct>& Records() const { return m_records; }
    const std::vector<std::string>& Names() const { return m_names; }

private:
    std::vector<CalibrationFactorStruct> m_records;
    std::vector<std::string> m_names;
};

} // namespace zy
