#pragma once

#include <cstddef>

class wxAnimation;

namespace zy {

// The self-diagnosis animations (3288 running, 3289 passed, 3290 failed), GIFs drawn at build time.
class UpkeepAnimation {
public:
    struct Data {
        unsigned id;
        const unsigned char* bytes;
        std::size_t size;
    };

    // false when there is no such animation or it does not decode (the control then stays empty).
    static bool Load(unsigned id, wxAnimation& animation);

    static const Data kTable[];
    static const std::size_t kTableSize;
};

} // namespace zy
