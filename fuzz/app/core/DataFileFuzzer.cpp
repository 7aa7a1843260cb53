#include "app/core/DataFile.h"

#include "shared/archive/Archive.h"

#include <unistd.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

namespace {

// The file the program's loader reads; one per process, reused.
const std::string& ScratchFile() {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("zy_fuzz_dzy_" + std::to_string(::getpid()) + ".dzy"))
            .string();
    return path;
}

// Names the check that failed before stopping, so a crash report says which promise broke.
[[noreturn]] void Broken(const char* what) {
    std::fprintf(stderr, "broken: %s\n", what);
    std::fflush(stderr);
    __builtin_trap();
}

// Field by field, floats by their bits: values from outside may be NaNs, never equal as floats.
bool SameBits(const zy::DataSettingsRecord& a, const zy::DataSettingsRecord& b) {
    const auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
    return a.dataSize == b.dataSize && a.invalidPixelExclusion == b.invalidPixelExclusion &&
           a.channel == b.channel && bits(a.invalidPixelThreshold) == bits(b.invalidPixelThreshold) &&
           bits(a.reservedA) == bits(b.reservedA) && bits(a.reservedB) == bits(b.reservedB) &&
           a.reservedC == b.reservedC && bits(a.reflectance) == bits(b.reflectance) &&
           a.imageCorrection == b.imageCorrection && a.rows == b.rows && a.columns == b.columns &&
           bits(a.targetLengthVertical) == bits(b.targetLengthVertical) &&
           bits(a.targetLengthHorizontal) == bits(b.targetLengthHorizontal) &&
           bits(a.thresholdOfY) == bits(b.thresholdOfY);
}

} // namespace

// The data-file reader on outside bytes: it refuses or reads; what it read writes back and reads
// again to the same bytes, also after the enlargement of a reduced file. The loader of files
// (planes read straight from the file) agrees with the archive reader on every input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span bytes(reinterpret_cast<const std::byte*>(data), size);
    {
        zy::Archive head = zy::Archive::ForLoading(bytes);
        std::u16string name;
        std::int16_t n = 0;
        std::int32_t version = 0;
        std::tm time{};
        zy::ReadDataFileHeader(head, name, n, version, time);
    }
    zy::DataRecord record;
    zy::Archive in = zy::Archive::ForLoading(bytes);
    const int read = zy::SerializeDataFile(in, record);

    static zy::DataFile loader;
    std::ofstream(ScratchFile(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    const int loaded = loader.Load(ScratchFile());
    std::filesystem::remove(ScratchFile());
    if (loaded != read) Broken("loader and reader disagree");
    if (read != 1) return 0;
    if (record.size != 980 && record.size != 490 && record.size != 196) Broken("size");
    zy::EnlargeDataRecord(record);
    if (loader.xyz.size() != record.xyz.size() ||
        std::memcmp(loader.xyz.data(), record.xyz.data(), record.xyz.size() * sizeof(float)) != 0)
        Broken("loaded planes differ from the enlarged record");
    if (!SameBits(loader.dataSettings, record.dataSettings)) Broken("loaded settings differ from the record");
    if (loader.dataName != record.dataName) Broken("loaded name differs from the record");
    zy::Archive first = zy::Archive::ForStoring();
    if (zy::SerializeDataFile(first, record) != 1)
        return 0; // a condition the writer refuses: nothing is written
    zy::DataRecord again;
    zy::Archive reread = zy::Archive::ForLoading(first.Bytes());
    if (zy::SerializeDataFile(reread, again) != 1 || reread.Remaining() != 0)
        Broken("written file does not read back");
    zy::Archive second = zy::Archive::ForStoring();
    if (zy::SerializeDataFile(second, again) != 1 || second.Bytes() != first.Bytes())
        Broken("second write differs");
    return 0;
}
