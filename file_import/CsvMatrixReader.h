#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace zy::fileimport {

// How the user's locale writes a CSV matrix.
struct CsvFormat {
    std::string separators = ","; // every character separates cells
    char decimal = '.';

    // The user's locale (LC_ALL / LC_NUMERIC / LANG): its decimal sign, and ";" between cells
    // where the decimal sign is a comma, else ",". The process locale itself is not consulted.
    static CsvFormat FromUserLocale();
};

// A square CSV matrix of 196, 490 or 980 values a side with numbered rows and columns, read into
// the start of one 980 x 980 plane slot (row r, column c at r * n + c).
class CsvMatrixReader {
public:
    // RefusedCharacter is a failure that leaves `outSize` unwritten.
    enum class Result { Success, Failure, RefusedCharacter, CannotOpen };

    struct Markers {
        std::string_view under, over, error;
    };

    // `outSize` receives n, or the header's cell count when that is no matrix size, or 0 for an
    // empty file. After a failure the plane keeps what was stored.
    static Result ReadFile(const std::filesystem::path& path, const CsvFormat& format, float* plane,
                           const Markers& markers, std::int32_t& outSize);
    static Result ReadText(std::string_view text, const CsvFormat& format, float* plane,
                           const Markers& markers, std::int32_t& outSize);
    // The C library's string-to-double on a checked cell with the given decimal sign: leading
    // white space, sign, digits, exponent; stops at the first character that does not fit; 0 when
    // nothing fits.
    static double ConvertCell(std::string_view cell, char decimal);

    // Far beyond any 980 x 980 matrix a program writes.
    static constexpr std::uintmax_t kMaxFileBytes = 512u << 20;
};

} // namespace zy::fileimport
