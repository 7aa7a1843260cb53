#pragma once

#include <cstdint>

namespace zy {

// The largest file of each own format, with room for long texts: a larger input is refused before
// anything is read, so that a device or a huge sparse file cannot exhaust memory.
inline constexpr std::uintmax_t kMiB = 1024 * 1024;
// Records of fixed size around a few texts (measurement condition, user calibration, mura settings).
inline constexpr std::uintmax_t kSettingsFileMaxBytes = 16 * kMiB;
// Up to 32767 gamuts of up to 32767 points (the reader reads what the counts say) would be 8 GB; the
// lists the program accepts hold 20 gamuts of 10 points, so 64 MB leaves the texts ample room.
inline constexpr std::uintmax_t kColorGamutFileMaxBytes = 64 * kMiB;
// An evaluation condition holds up to 2500 spots of up to 32767 vertices (8 bytes each): 656 MB.
// The project file embeds one.
inline constexpr std::uintmax_t kEvaluationFileMaxBytes = 768 * kMiB;

} // namespace zy
