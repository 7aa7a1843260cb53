#pragma once

namespace zy {

// A size laid out at 96 dots per inch, scaled to the screen's resolution (at least 96), truncated
// toward zero.
constexpr int ScaleByDpi(int value, int dpi) {
    if (dpi < 96) dpi = 96;
    return static_cast<int>(static_cast<long long>(value) * dpi / 96);
}

} // namespace zy
