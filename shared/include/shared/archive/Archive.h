#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zy {

// One sequential little-endian stream of record fields, with no header, gaps or alignment.
// A storing archive collects the bytes in memory (save them with ArchiveFile); a loading archive
// reads from its own copy of the bytes. Reading past the end raises ArchiveException(EndOfFile);
// using an archive against its direction raises ArchiveException(ReadOnly / WriteOnly).
class Archive {
public:
    static Archive ForStoring();
    // Stores into the memory of buffer (its bytes are dropped): a caller that saves large records
    // again and again hands back what ReleaseBytes gave it.
    static Archive ForStoring(std::vector<std::byte> buffer);
    static Archive ForLoading(std::span<const std::byte> bytes);
    static Archive ForLoading(std::vector<std::byte> bytes);

    bool IsStoring() const { return m_storing; }
    bool IsLoading() const { return !m_storing; }

    // Storing.
    void WriteInt8(std::uint8_t value);
    void WriteInt16(std::int16_t value);
    void WriteInt32(std::int32_t value);
    void WriteFloat(float value);
    void WriteDouble(double value);
    // Always the UTF-16 form: FF FE FF, the length in code units, the code units.
    void WriteString(std::u16string_view text);
    // The bytes, then one 0 byte (bytes after an embedded 0 would not read back and are not written).
    void WriteString8(std::string_view text);
    void WriteBytes(std::span<const std::byte> bytes);
    // Room for this many more bytes, so that a large record is stored without regrowing.
    void Reserve(std::size_t bytes);
    // A run of floats, each as WriteFloat would write it (planes of image data).
    void WriteFloats(std::span<const float> values);

    // Loading.
    std::uint8_t ReadInt8();
    std::int16_t ReadInt16();
    std::int32_t ReadInt32();
    float ReadFloat();
    double ReadDouble();
    // Either form: UTF-16 after the FF FE FF marker, else 8-bit text decoded by ArchiveTextCodec.
    std::u16string ReadString();
    // The bytes up to the first 0 byte, which is consumed and not returned.
    std::string ReadString8();
    // Fills the span; raises EndOfFile before anything is read when the stream is too short.
    void ReadFloats(std::span<float> values);

    // Both directions: writes the value, or reads into it.
    void Exchange(std::int16_t& value);
    void Exchange(std::int32_t& value);
    void Exchange(float& value);
    void Exchange(double& value);
    void Exchange(std::u16string& text);

    // Bytes left to read; readers check counts against it before they allocate.
    std::size_t Remaining() const { return m_bytes.size() - m_pos; }
    // Read position (loading) or bytes written (storing).
    std::size_t Position() const { return m_storing ? m_bytes.size() : m_pos; }
    const std::vector<std::byte>& Bytes() const { return m_bytes; }
    // Hands the byte buffer back (for reuse) and leaves the archive empty.
    std::vector<std::byte> ReleaseBytes();

private:
    explicit Archive(bool storing) : m_storing(storing) {}
    void Put(const void* data, std::size_t size);
    void Take(void* data, std::size_t size);
    void RequireStoring() const;
    void RequireLoading() const;
    std::uint64_t ReadStringLength(bool& wide);

    bool m_storing;
    std::vector<std::byte> m_bytes;
    std::size_t m_pos = 0;
};

} // namespace zy
