#include "app/core/DataFile.h"

#include "shared/archive/Archive.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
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
    if (loaded != read) __builtin_trap();
    if (read != 1) return 0;
    if (record.size != 980 && record.size != 490 && record.size != 196) __builtin_trap();
    zy::EnlargeDataRecord(record);
    if (loader.xyz != record.xyz || loader.dataSettings != record.dataSettings ||
        loader.dataName != record.dataName)
        __builtin_trap();
    zy::Archive first = zy::Archive::ForStoring();
    if (zy::SerializeDataFile(first, record) != 1)
        return 0; // a condition the writer refuses: nothing is written
    zy::DataRecord again;
    zy::Archive reread = zy::Archive::ForLoading(first.Bytes());
    if (zy::SerializeDataFile(reread, again) != 1 || reread.Remaining() != 0) __builtin_trap();
    zy::Archive second = zy::Archive::ForStoring();
    if (zy::SerializeDataFile(second, again) != 1 || second.Bytes() != first.Bytes()) __builtin_trap();
    return 0;
}
