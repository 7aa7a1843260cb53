/*
 * Parses a square numeric table from text into a packed float array, checking its shape and
 * numbering on the way. The header line fixes the side n, and each later line must then carry its
 * own row number and n values. Lines and cells are views that move forward through the one text
 * buffer, so nothing is copied until a number needs rewriting or the slow conversion path. Values
 * are stored as soon as they are converted, so a late error leaves earlier ones in the plane.
 */
#include "file_import/CsvMatrixReader.h"

#include "platform/BoundedFileRead.h"
#include "shared/PixelSentinels.h"

#include <array>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <langinfo.h>
#include <locale.h>
#include <vector>

namespace zy::fileimport {

namespace {

// Splits one line into cells: runs of separators count as one, none at either end.
class CellSplitter {
public:
    explicit CellSplitter(const std::string& separators) {
        // The cast to unsigned char keeps bytes above 127 from becoming negative indexes.
        for (const char c : separators)
            m_isSeparator[static_cast<unsigned char>(c)] = true;
    }
    // Cuts the next cell off the front of line; the cell is a view into the same text. With ","
    // the line ",,a,,b," gives "a", then "b", then false, so an empty cell can never be returned
    // and a missing value shows up as a lower cell count.
    bool Next(std::string_view& line, std::string_view& cell) const {
        std::size_t i = 0;
        while (i < line.size() && IsSeparator(line[i]))
            ++i;
        if (i == line.size()) {
            line = {};
            return false;
        }
        std::size_t j = i;
        while (j < line.size() && !IsSeparator(line[j]))
            ++j;
        cell = line.substr(i, j - i);
        line.remove_prefix(j);
        return true;
    }

private:
    bool IsSeparator(char c) const { return m_isSeparator[static_cast<unsigned char>(c)]; }
    std::array<bool, 256> m_isSeparator{};
};

// A final newline does not produce an extra empty line, but a blank line in between does:
// "a\n\nb\n" gives "a", "" and "b". One '\r' before the break is dropped, so CR LF files read the
// same.
bool TakeLine(std::string_view& text, std::string_view& line) {
    if (text.empty()) return false;
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) {
        line = text;
        text = {};
    } else {
        line = text.substr(0, end);
        text.remove_prefix(end + 1);
    }
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return true;
}

// Compares text, not value, so "07", "+7" and "7.0" all fail against 7.
bool IsNumberText(std::string_view cell, long value) {
    char buffer[24];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc{} && cell == std::string_view(buffer, static_cast<std::size_t>(end - buffer));
}

bool CellCharactersAllowed(std::string_view cell, char decimal) {
    bool decimalSeen = false;
    for (std::size_t i = 0; i < cell.size(); ++i) {
        const char c = cell[i];
        if ((c >= '0' && c <= '9') || c == ' ' || c == '+' || c == '-' || c == 'e' || c == 'E') continue;
        if (c == decimal) {
            if (decimalSeen) return false;
            decimalSeen = true;
            continue;
        }
        // Characters outside the set are refused from the second position on, which stops words
        // such as "inf" and "nan" that from_chars would accept. A first character always passes
        // and is left to ConvertCell, which skips a tab and gives 0 for "x5".
        if (i != 0) return false;
    }
    return true;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

CsvFormat CsvFormat::FromUserLocale() {
    locale_t user = ::newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
    if (user == static_cast<locale_t>(0)) return CsvFormat{};
    const char* radix = ::nl_langinfo_l(RADIXCHAR, user);
    // Tested before the locale is freed, because the radix string belongs to it.
    const bool comma = radix != nullptr && radix[0] == ',';
    ::freelocale(user);
    return comma ? CsvFormat{std::string(1, ';'), ','} : CsvFormat{};
}

double CsvMatrixReader::ConvertCell(std::string_view cell, char decimal) {
    std::size_t i = 0;
    while (i < cell.size() && IsSpace(cell[i]))
        ++i;
    // Rewritten with '.' as the only decimal sign; a '.' that is not the decimal sign ends the
    // number. With '.' as the decimal sign the cell is taken as it is.
    std::array<char, 64> small;
    std::vector<char> large;
    const std::size_t length = cell.size() - i;
    const char* buffer = cell.data() + i;
    if (decimal != '.') {
        char* copy = small.data();
        // One extra byte is needed for the zero, so up to 63 characters fit on the stack and
        // longer cells go to the vector.
        if (length + 1 > small.size()) {
            large.resize(length + 1);
            copy = large.data();
        }
        for (std::size_t k = 0; k < length; ++k) {
            const char c = cell[i + k];
            // With ',' as the decimal sign "1,5" becomes "1.5" and converts to 1.5, while "1.5"
            // becomes "1#5" and stops at 1.
            copy[k] = c == decimal ? '.' : (c == '.' ? '#' : c);
        }
        copy[length] = '\0';
        buffer = copy;
    }
    const char* begin = buffer;
    const char* end = buffer + length;
    // from_chars rejects a leading '+', which the C library accepts, so it is skipped by hand.
    // "+-5" must then be caught, or it would be read as -5.
    if (begin != end && *begin == '+') {
        ++begin;
        if (begin != end && *begin == '-') return 0.0;
    }
    double value = 0.0;
    const auto [stop, ec] = std::from_chars(begin, end, value);
    if (ec == std::errc::result_out_of_range) {
        // Beyond double: the C library's answer (infinity or a value rounded towards 0).
        static const locale_t c = ::newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
        // strtod_l needs a terminated string, which the cell view does not guarantee. "1e999"
        // gives infinity here and "1e-999" gives 0.
        const std::string terminated(begin, end);
        return ::strtod_l(terminated.c_str(), nullptr, c);
    }
    (void)stop;
    return ec == std::errc{} ? value : 0.0;
}

CsvMatrixReader::Result CsvMatrixReader::ReadFile(const std::filesystem::path& path, const CsvFormat& format,
                                                  float* plane, const Markers& markers,
                                                  std::int32_t& outSize) {
    std::string text;
    std::error_code ec;
    // Only an oversized file counts as Failure; any other read error is CannotOpen. outSize is not
    // written in either case.
    if (!zy::platform::ReadWholeFile(path, kMaxFileBytes, text, ec))
        return ec == zy::platform::FileReadError::TooLarge ? Result::Failure : Result::CannotOpen;
    return ReadText(text, format, plane, markers, outSize);
}

CsvMatrixReader::Result CsvMatrixReader::ReadText(std::string_view text, const CsvFormat& format,
                                                  float* plane, const Markers& markers,
                                                  std::int32_t& outSize) {
    const CellSplitter splitter(format.separators);
    std::string_view line;
    if (!TakeLine(text, line)) {
        outSize = 0;
        return Result::Failure;
    }
    std::vector<std::string_view> header;
    std::string_view cell;
    for (std::string_view rest = line; splitter.Next(rest, cell);)
        header.push_back(cell);
    const std::size_t count = header.size();
    std::size_t n = 0;
    // The header may start with a corner cell above the row numbers, so 197 cells mean a corner
    // and 196 columns. The corner's text is not checked.
    if (count == 196 || count == 490 || count == 980)
        n = count;
    else if (count == 197 || count == 491 || count == 981)
        n = count - 1;
    else {
        outSize = static_cast<std::int32_t>(count);
        return Result::Failure;
    }
    outSize = static_cast<std::int32_t>(n);
    const std::size_t first = count - n;
    // Columns must be numbered 0 to n - 1 in order.
    for (std::size_t k = 0; k < n; ++k)
        if (!IsNumberText(header[first + k], static_cast<long>(k))) return Result::Failure;

    std::size_t r = 0;
    while (TakeLine(text, line)) {
        // Any line after the last row fails, even a blank one, and this also keeps writes inside n
        // rows.
        if (r == n) return Result::Failure;
        // Counting the cells first means a row of the wrong width stores nothing, and it bounds c
        // below n in the storing loop.
        std::size_t cells = 0;
        for (std::string_view rest = line; splitter.Next(rest, cell);)
            ++cells;
        if (cells != n + 1) return Result::Failure;
        std::string_view rest = line;
        splitter.Next(rest, cell);
        if (!IsNumberText(cell, static_cast<long>(r))) return Result::Failure;
        // Rows are packed by n, not by the slot's width: with n = 196, row 2 starts at index 392.
        float* row = plane + r * n;
        for (std::size_t c = 0; splitter.Next(rest, cell); ++c) {
            // Markers are compared before the character check, which would refuse most words.
            if (cell == markers.under)
                row[c] = UnderRangeValue;
            else if (cell == markers.over)
                row[c] = OverRangeValue;
            else if (cell == markers.error)
                row[c] = ErrorValue;
            else if (CellCharactersAllowed(cell, format.decimal))
                row[c] = static_cast<float>(ConvertCell(cell, format.decimal));
            else
                return Result::RefusedCharacter;
        }
        ++r;
    }
    // Too few rows also fail, although the rows read so far stay stored.
    return r == n ? Result::Success : Result::Failure;
}

} // namespace zy::fileimport
