#include "file_import/CsvMatrixReader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// CSV matrices come from anywhere: whatever the text, nothing is written beyond the 980 x 980
// slot. The first byte chooses the locale convention.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static std::vector<float> plane(980 * 980);
    const zy::fileimport::CsvFormat format =
        data[0] & 1 ? zy::fileimport::CsvFormat{";", ','} : zy::fileimport::CsvFormat{",", '.'};
    std::int32_t outSize = 0;
    zy::fileimport::CsvMatrixReader::ReadText(
        std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), format, plane.data(),
        {"U", "O", "E"}, outSize);
    return 0;
}
