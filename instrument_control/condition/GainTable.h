#pragma once

#include "instrument_control/condition/tagExposureInfo.h"

#include <string>
#include <vector>

namespace zy {

// The instrument's measured gain per gain index: text lines "name,gain", line k for gain index k.
class GainTable {
public:
    // The largest table file read; anything larger is refused unread.
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;

    // 1 when the whole file was read; 0 (entries emptied) when it cannot be opened, is empty, or
    // reading stopped at a line without both fields.
    int Load(const std::string& path);
    // Writes the gain of each row's gain index A and B into its gain factors; an index without an
    // entry leaves that factor unchanged.
    void Apply(std::vector<tagExposureInfo>& rows) const;
    // Load and, when it succeeds, Apply: 1 or 0 (rows unchanged).
    static int ApplyFile(const std::string& path, std::vector<tagExposureInfo>& rows);

    const std::vector<float>& Gains() const { return m_gains; }

private:
    std::vector<float> m_gains;
};

} // namespace zy
