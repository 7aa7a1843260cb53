#pragma once

#include <cstdint>

namespace zy {

// A point mark drawn on a data view.
struct tagMarks {
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int32_t color = 0; // 0x00BBGGRR

    bool operator==(const tagMarks&) const = default;
};

} // namespace zy
