/*
 * Converts between UTF-16 and byte texts, which are either UTF-8 or, for legacy data, possibly
 * CP932. A single strict sequence decoder serves validation and both UTF-8 readers, so they agree
 * on what is valid. DecodeLegacy validates the whole text before choosing an encoding, whereas
 * FromUtf8 assumes UTF-8 and marks bad bytes. Malformed input gives replacement characters, not an
 * error.
 */
#include "shared/archive/ArchiveTextCodec.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace zy {

namespace {

// Fits in one UTF-16 unit, so DecodeCp932 can append it with a plain cast.
constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at bytes[i]; returns its length, 0 when it is not valid UTF-8
// (overlong forms, surrogates and values above U+10FFFF included).
std::size_t DecodeUtf8At(std::span<const std::uint8_t> bytes, std::size_t i, char32_t& cp) {
    const std::uint8_t b0 = bytes[i];
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    std::size_t len = 0;
    // The smallest code point that needs this length; anything lower is an overlong form. C0 80
    // decodes to 0, below 0x80, and is rejected.
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (bytes.size() - i < len) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const std::uint8_t b = bytes[i + k];
        if ((b & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E3 81 82 gives 3, then 0xC1, then 0x3042.
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp >= 0x10000) {
        // U+1F600 leaves 0xF600 here; its upper bits 0x3D and lower ten bits 0x200 give the pair
        // D83D DE00.
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(cp));
    }
}

std::u16string DecodeCp932(std::span<const std::uint8_t> bytes) {
    std::u16string out;
    iconv_t cd = iconv_open("UTF-16LE", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        // No converter: keep ASCII, mark the rest.
        for (std::uint8_t b : bytes)
            out.push_back(b < 0x80 ? static_cast<char16_t>(b) : static_cast<char16_t>(kReplacement));
        return out;
    }
    std::vector<char> in(bytes.begin(), bytes.end());
    // Never smaller than 12 bytes for non-empty input, so each pass has room for at least one
    // character; if it fills up, E2BIG starts another pass with the buffer emptied.
    std::vector<char> buf(bytes.size() * 4 + 8);
    char* inPtr = in.data();
    std::size_t inLeft = in.size();
    while (inLeft > 0) {
        char* outPtr = buf.data();
        std::size_t outLeft = buf.size();
        const std::size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        // Collected before the result is examined, because iconv may have converted a good stretch
        // before it stopped at an error.
        const std::size_t produced = buf.size() - outLeft;
        for (std::size_t k = 0; k + 1 < produced; k += 2)
            out.push_back(static_cast<char16_t>(static_cast<std::uint8_t>(buf[k]) |
                                                (static_cast<std::uint8_t>(buf[k + 1]) << 8)));
        if (rc != static_cast<std::size_t>(-1)) break;
        if (errno == E2BIG) continue;
        // An unmappable or truncated sequence: mark one byte and go on.
        out.push_back(static_cast<char16_t>(kReplacement));
        ++inPtr;
        --inLeft;
        // Returns the converter to its initial state, so the failed sequence does not affect the
        // bytes after it.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return out;
}

} // namespace

bool ArchiveTextCodec::IsValidUtf8(std::span<const std::uint8_t> bytes) {
    char32_t cp = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t len = DecodeUtf8At(bytes, i, cp);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

std::u16string ArchiveTextCodec::DecodeLegacy(std::span<const std::uint8_t> bytes) {
    // UTF-8 is tried first because its strict rules seldom accept CP932 text by chance; one
    // invalid sequence sends the whole text to CP932. Plain ASCII takes the UTF-8 path.
    if (!IsValidUtf8(bytes)) return DecodeCp932(bytes);
    std::u16string out;
    out.reserve(bytes.size());
    char32_t cp = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        // The length cannot be 0 after the validation above; without it, a bad byte would keep
        // this loop in place forever.
        i += DecodeUtf8At(bytes, i, cp);
        AppendUtf16(out, cp);
    }
    return out;
}

std::u16string ArchiveTextCodec::FromUtf8(std::string_view text) {
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()),
                                              text.size());
    std::u16string out;
    out.reserve(bytes.size());
    char32_t cp = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t len = DecodeUtf8At(bytes, i, cp);
        if (len == 0) {
            AppendUtf16(out, kReplacement);
            // Advances a single byte, so decoding resumes at the next possible start: 41 FF 42
            // gives A, U+FFFD, B.
            ++i;
        } else {
            AppendUtf16(out, cp);
            i += len;
        }
    }
    return out;
}

std::string ArchiveTextCodec::ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        // Only a high surrogate directly followed by a low one is joined: D83D DE00 becomes
        // 0x10000 + 0xF400 + 0x200, or U+1F600. The extra increment then skips the low half.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            // An unpaired surrogate has no valid UTF-8 form, so it is written as EF BF BD, and the
            // original unit cannot be recovered.
            cp = kReplacement;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

} // namespace zy
