#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zy {

// Conversions between the archive's texts (UTF-16 code units, kept as read so that any file's
// text round-trips byte for byte) and the UTF-8 used inside the program.
class ArchiveTextCodec {
public:
    // The 8-bit archive form written by the older platform: UTF-8 when the bytes are valid UTF-8,
    // else CP932 (the older systems' Japanese code page). Bytes CP932 cannot map become U+FFFD.
    static std::u16string DecodeLegacy(std::span<const std::uint8_t> bytes);

    // Unpaired surrogates become U+FFFD.
    static std::string ToUtf8(std::u16string_view text);
    // Invalid UTF-8 sequences become U+FFFD.
    static std::u16string FromUtf8(std::string_view text);

    static bool IsValidUtf8(std::span<const std::uint8_t> bytes);
};

} // namespace zy
