#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zy {

// One finder frame: 490 x 490 16-bit samples, row by row from the top.
inline constexpr int kFinderSide = 490;
inline constexpr std::size_t kFinderSamples = static_cast<std::size_t>(kFinderSide) * kFinderSide;
inline constexpr std::size_t kFinderFrameBytes = kFinderSamples * sizeof(std::uint16_t);

// The application's four finder buffers, allocated once: 1 receives the frames the finder drivers
// fetch, 2 is the cross-section view's copy, 3 the fine-tuning view's, 4 the one the exposure-range
// views share (only one page shows at a time). Each slot is twice a frame, as the library's
// buffers are; only the first frame's samples are used.
class FinderBuffers {
public:
    static constexpr std::size_t kBufferBytes = 960400;

    FinderBuffers();
    // index 1..4
    std::uint16_t* Buffer(int index) { return m_buffers[static_cast<std::size_t>(index - 1)].data(); }

private:
    std::vector<std::uint16_t> m_buffers[4];
};

} // namespace zy
