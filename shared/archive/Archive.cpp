/*
 * Serialises numbers and texts into a growing byte vector, or reads them back through a cursor, in
 * little-endian order whatever the host. An archive works in one direction, and a call for the
 * other throws. Writes end in Put, which appends; numeric reads end in Take, which checks the
 * bytes left and advances the cursor, while the text reads also check and advance it themselves.
 * The data names neither fields nor types, so values must be read in the order and widths in which
 * they were written.
 */
#include "shared/archive/Archive.h"

#include "shared/archive/ArchiveException.h"
#include "shared/archive/ArchiveTextCodec.h"

#include <bit>
#include <cstring>

namespace zy {

namespace {

// Assembles the value by shifts, so neither the host's byte order nor the alignment of p matters:
// bytes 2C 01 give 0x012C, or 300. The closing bit_cast reinterprets the pattern instead of
// converting the number, which lets one template serve signed and floating types.
template <typename T> T FromLittleEndian(const std::byte* p) {
    using U = std::conditional_t<
        sizeof(T) == 1, std::uint8_t,
        std::conditional_t<sizeof(T) == 2, std::uint16_t,
                           std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;
    U u = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        u |= static_cast<U>(static_cast<U>(std::to_integer<std::uint8_t>(p[i])) << (8 * i));
    return std::bit_cast<T>(u);
}

template <typename T> void ToLittleEndian(T value, std::byte* p) {
    using U = std::conditional_t<
        sizeof(T) == 1, std::uint8_t,
        std::conditional_t<sizeof(T) == 2, std::uint16_t,
                           std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;
    const U u = std::bit_cast<U>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i)
        p[i] = static_cast<std::byte>((u >> (8 * i)) & 0xFF);
}

} // namespace

Archive Archive::ForStoring() {
    return Archive(true);
}

Archive Archive::ForStoring(std::vector<std::byte> buffer) {
    Archive archive(true);
    // Clearing drops the old contents but keeps the capacity, so a buffer handed back after
    // ReleaseBytes can be filled again without reallocating while the data fits.
    buffer.clear();
    archive.m_bytes = std::move(buffer);
    return archive;
}

Archive Archive::ForLoading(std::span<const std::byte> bytes) {
    return ForLoading(std::vector<std::byte>(bytes.begin(), bytes.end()));
}

Archive Archive::ForLoading(std::vector<std::byte> bytes) {
    Archive ar(false);
    ar.m_bytes = std::move(bytes);
    return ar;
}

std::vector<std::byte> Archive::ReleaseBytes() {
    std::vector<std::byte> bytes = std::move(m_bytes);
    // A moved-from vector has unspecified contents; clearing it and resetting the cursor leaves an
    // empty archive that keeps its direction.
    m_bytes.clear();
    m_pos = 0;
    return bytes;
}

void Archive::RequireStoring() const {
    if (!m_storing)
        throw ArchiveException(ArchiveException::Cause::ReadOnly, "write to an archive that is loading");
}

void Archive::RequireLoading() const {
    if (m_storing)
        throw ArchiveException(ArchiveException::Cause::WriteOnly, "read from an archive that is storing");
}

void Archive::Put(const void* data, std::size_t size) {
    RequireStoring();
    const auto* p = static_cast<const std::byte*>(data);
    m_bytes.insert(m_bytes.end(), p, p + size);
}

void Archive::Take(void* data, std::size_t size) {
    RequireLoading();
    // Checked before copying, so a short read throws with the destination and the cursor
    // unchanged.
    if (Remaining() < size)
        throw ArchiveException(ArchiveException::Cause::EndOfFile, "unexpected end of file");
    std::memcpy(data, m_bytes.data() + m_pos, size);
    m_pos += size;
}

void Archive::WriteInt8(std::uint8_t value) {
    Put(&value, 1);
}

void Archive::WriteInt16(std::int16_t value) {
    std::byte b[2];
    ToLittleEndian(value, b);
    Put(b, sizeof b);
}

void Archive::WriteInt32(std::int32_t value) {
    std::byte b[4];
    ToLittleEndian(value, b);
    Put(b, sizeof b);
}

void Archive::WriteFloat(float value) {
    std::byte b[4];
    ToLittleEndian(value, b);
    Put(b, sizeof b);
}

// The count is added to what is already stored; it is not a total.
void Archive::Reserve(std::size_t bytes) {
    RequireStoring();
    m_bytes.reserve(m_bytes.size() + bytes);
}

void Archive::WriteFloats(std::span<const float> values) {
    // On a little-endian host the floats already lie in memory as they are stored, so one append
    // gives the same bytes as the loop.
    if constexpr (std::endian::native == std::endian::little) {
        Put(values.data(), values.size_bytes());
    } else {
        for (const float value : values)
            WriteFloat(value);
    }
}

void Archive::WriteDouble(double value) {
    std::byte b[8];
    ToLittleEndian(value, b);
    Put(b, sizeof b);
}

void Archive::WriteBytes(std::span<const std::byte> bytes) {
    Put(bytes.data(), bytes.size());
}

void Archive::WriteString(std::u16string_view text) {
    RequireStoring();
    WriteInt8(0xFF);
    // Together with the 0xFF before it this stores FF FE FF, the marker by which ReadStringLength
    // recognises 16-bit text. "ab" becomes FF FE FF 02 61 00 62 00.
    WriteInt16(static_cast<std::int16_t>(0xFFFE));
    const std::uint64_t length = text.size();
    // The length takes the shortest form that fits, and the top value of each width announces the
    // next wider one. Length 5 is stored as 05, length 300 as FF 2C 01.
    if (length < 0xFF) {
        WriteInt8(static_cast<std::uint8_t>(length));
    } else if (length < 0xFFFE) {
        // 0xFFFE is left out of this form and goes to the 32-bit one, because a 16-bit 0xFFFE is
        // the marker value.
        WriteInt8(0xFF);
        WriteInt16(static_cast<std::int16_t>(length));
    } else if (length < 0xFFFFFFFFu) {
        WriteInt8(0xFF);
        WriteInt16(static_cast<std::int16_t>(0xFFFF));
        WriteInt32(static_cast<std::int32_t>(length));
    } else {
        WriteInt8(0xFF);
        WriteInt16(static_cast<std::int16_t>(0xFFFF));
        // Stores four FF bytes, the 32-bit escape that tells the reader a 64-bit length follows.
        WriteInt32(-1);
        std::byte b[8];
        ToLittleEndian(length, b);
        Put(b, sizeof b);
    }
    std::vector<std::byte> units(text.size() * 2);
    for (std::size_t i = 0; i < text.size(); ++i)
        ToLittleEndian(static_cast<std::uint16_t>(text[i]), &units[2 * i]);
    Put(units.data(), units.size());
}

void Archive::WriteString8(std::string_view text) {
    // Cuts at the first NUL, since ReadString8 would stop there and leave the rest to be misread
    // as the next value: "ab\0cd" is stored as 61 62 00.
    const std::size_t end = text.find('\0');
    Put(text.data(), end == std::string_view::npos ? text.size() : end);
    WriteInt8(0);
}

std::uint8_t Archive::ReadInt8() {
    std::byte b[1];
    Take(b, 1);
    return FromLittleEndian<std::uint8_t>(b);
}

std::int16_t Archive::ReadInt16() {
    std::byte b[2];
    Take(b, sizeof b);
    return FromLittleEndian<std::int16_t>(b);
}

std::int32_t Archive::ReadInt32() {
    std::byte b[4];
    Take(b, sizeof b);
    return FromLittleEndian<std::int32_t>(b);
}

float Archive::ReadFloat() {
    std::byte b[4];
    Take(b, sizeof b);
    return FromLittleEndian<float>(b);
}

void Archive::ReadFloats(std::span<float> values) {
    RequireLoading();
    // Tested for the whole span up front, so that the element-wise branch cannot fill part of it
    // before running out of data.
    if (Remaining() < values.size_bytes())
        throw ArchiveException(ArchiveException::Cause::EndOfFile, "unexpected end of file");
    if constexpr (std::endian::native == std::endian::little) {
        Take(values.data(), values.size_bytes());
    } else {
        for (float& value : values)
            value = ReadFloat();
    }
}

double Archive::ReadDouble() {
    std::byte b[8];
    Take(b, sizeof b);
    return FromLittleEndian<double>(b);
}

// Undoes the length coding of WriteString and leaves the cursor on the first character. The result
// counts characters, not bytes: 16-bit units if wide is set, single bytes otherwise.
std::uint64_t Archive::ReadStringLength(bool& wide) {
    wide = false;
    std::uint8_t byteLength = ReadInt8();
    if (byteLength < 0xFF) return byteLength;
    // The unsigned cast matters: as a signed value FE FF would be -2 and never equal 0xFFFE.
    std::uint16_t wordLength = static_cast<std::uint16_t>(ReadInt16());
    if (wordLength == 0xFFFE) {
        // The UTF-16 marker; the length follows in the same coding.
        wide = true;
        byteLength = ReadInt8();
        if (byteLength < 0xFF) return byteLength;
        wordLength = static_cast<std::uint16_t>(ReadInt16());
    }
    // After the marker, 0xFFFE is accepted here as an ordinary length; only 0xFFFF leads on to the
    // 32-bit form.
    if (wordLength < 0xFFFF) return wordLength;
    const std::uint32_t longLength = static_cast<std::uint32_t>(ReadInt32());
    if (longLength < 0xFFFFFFFFu) return longLength;
    std::byte b[8];
    Take(b, sizeof b);
    return FromLittleEndian<std::uint64_t>(b);
}

std::u16string Archive::ReadString() {
    RequireLoading();
    bool wide = false;
    const std::uint64_t length = ReadStringLength(wide);
    // Checked before anything is allocated: the length comes from the file.
    const std::uint64_t remaining = Remaining();
    // Dividing the remaining bytes avoids doubling the length, which could overflow for a huge
    // 64-bit value. With 7 bytes left, a wide text may have at most 3 units. On failure the cursor
    // stays behind the length prefix.
    if (length > remaining || (wide && length > remaining / 2))
        throw ArchiveException(ArchiveException::Cause::EndOfFile, "unexpected end of file inside a text");
    const std::byte* p = m_bytes.data() + m_pos;
    if (wide) {
        std::u16string text(static_cast<std::size_t>(length), u'\0');
        for (std::size_t i = 0; i < text.size(); ++i)
            text[i] = static_cast<char16_t>(FromLittleEndian<std::uint16_t>(p + 2 * i));
        m_pos += static_cast<std::size_t>(length) * 2;
        return text;
    }
    // Without the marker the text is single bytes of unrecorded encoding, so the codec has to
    // determine it from the contents.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(p);
    m_pos += static_cast<std::size_t>(length);
    return ArchiveTextCodec::DecodeLegacy(
        std::span<const std::uint8_t>(bytes, static_cast<std::size_t>(length)));
}

std::string Archive::ReadString8() {
    RequireLoading();
    if (Remaining() == 0)
        throw ArchiveException(ArchiveException::Cause::EndOfFile, "unexpected end of file inside a text");
    const auto* begin = reinterpret_cast<const char*>(m_bytes.data() + m_pos);
    // The search is bounded by the bytes left, so a missing terminator throws, with the cursor
    // unmoved, instead of running past the buffer.
    const void* zero = std::memchr(begin, 0, Remaining());
    if (zero == nullptr)
        throw ArchiveException(ArchiveException::Cause::EndOfFile, "unexpected end of file inside a text");
    std::string text(begin, static_cast<const char*>(zero));
    // The extra one skips the terminator, which is not part of the returned text.
    m_pos += text.size() + 1;
    return text;
}

// The Exchange overloads let one sequence of calls both save and load an object, which keeps the
// field order identical in both directions. Storing leaves the argument unchanged; loading
// overwrites it.
void Archive::Exchange(std::int16_t& value) {
    if (m_storing)
        WriteInt16(value);
    else
        value = ReadInt16();
}

void Archive::Exchange(std::int32_t& value) {
    if (m_storing)
        WriteInt32(value);
    else
        value = ReadInt32();
}

void Archive::Exchange(float& value) {
    if (m_storing)
        WriteFloat(value);
    else
        value = ReadFloat();
}

void Archive::Exchange(double& value) {
    if (m_storing)
        WriteDouble(value);
    else
        value = ReadDouble();
}

void Archive::Exchange(std::u16string& text) {
    if (m_storing)
        WriteString(text);
    else
        text = ReadString();
}

} // namespace zy
