#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// The program's own PNG pictures (skins, splash, icon), compiled in at build time from skins.csv.
namespace zy {

struct PngResource {
    std::uint16_t id;
    int width;
    int height;
    bool alpha; // 32 bits with straight alpha; else 24 bits
    const char* role;
    const unsigned char* bytes;
    std::size_t size;
};

// Sorted by id.
std::span<const PngResource> AllPngResources();
// Null when the program has no picture of that id.
const PngResource* FindPngResource(unsigned id);

} // namespace zy
