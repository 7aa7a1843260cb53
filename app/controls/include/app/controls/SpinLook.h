#pragma once

#include <array>

namespace zy {

// The spin control's picture slot: 0 normal (3304), 1 pressed upper (3307), 2 hover upper (3306),
// 3 disabled (3301), 4 pressed lower (3303), 5 hover lower (3302). An empty slot shows slot 0.
class SpinLook {
public:
    static constexpr std::array<unsigned, 6> kPictures{3304, 3307, 3306, 3301, 3303, 3302};

    struct Inputs {
        bool disabled = false;
        bool pressed = false;
        bool hover = false;
        bool upperHalf = false;
        std::array<bool, 6> loaded{true, true, true, true, true, true};
    };

    static int Choose(const Inputs& in);
};

} // namespace zy
