/*
 * Shortens a message to a given number of rows, counting a wide character as two columns and any
 * other as one. The text is split at line feeds, each line is measured in rows, and whole lines
 * are kept from the top while they fit. A function supplied by the caller words the last line,
 * which tells how many lines were left out.
 */
#include "app/core/MessageRows.h"

#include <algorithm>
#include <vector>

namespace zy {

namespace {

// The code point starting at text[i] and its length in bytes; a stray byte counts as one narrow character.
char32_t Decode(const std::string& text, std::size_t i, std::size_t& length) {
    const auto b = static_cast<unsigned char>(text[i]);
    // The high bits of the lead byte give the length: 0xE3 starts three bytes, and the mask 0x7F
    // >> 3 keeps its low four bits. A sequence cut off by the end of the text falls back to length
    // 1, so text[i + k] stays inside the string.
    length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
    if (i + length > text.size()) length = 1;
    if (length == 1) return b;
    char32_t c = b & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k)
        c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    return c;
}

bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

// Rounds up: 81 columns at 80 a row give (81 + 79) / 80 = 2. An empty line still takes one row.
int Rows(const std::string& line, int rowColumns) {
    const int columns = MessageColumns(line);
    return std::max(1, (columns + rowColumns - 1) / rowColumns);
}

// The start of line that fits in the columns, cut at a character's end.
std::string Cut(const std::string& line, int columns) {
    int used = 0;
    std::size_t i = 0;
    while (i < line.size()) {
        std::size_t length = 1;
        const int width = IsWide(Decode(line, i, length)) ? 2 : 1;
        if (used + width > columns) break;
        used += width;
        i += length;
    }
    return line.substr(0, i);
}

} // namespace

int MessageColumns(const std::string& line) {
    int columns = 0;
    for (std::size_t i = 0; i < line.size();) {
        std::size_t length = 1;
        columns += IsWide(Decode(line, i, length)) ? 2 : 1;
        i += length;
    }
    return columns;
}

std::string FitMessageRows(const std::string& text, int maxRows, int rowColumns,
                           const std::function<std::string(int hiddenLines)>& more) {
    // The lower limits keep the divisor in Rows above zero and leave Cut at least 1 * 8 - 3 = 5
    // columns.
    rowColumns = std::max(rowColumns, 8);
    maxRows = std::max(maxRows, 2);
    std::vector<std::string> lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    int total = 0;
    for (const std::string& line : lines)
        total += Rows(line, rowColumns);
    if (total <= maxRows) return text;

    // One row stays for the line that counts what was left out.
    const int room = maxRows - 1;
    std::string fitted;
    int used = 0;
    std::size_t kept = 0;
    for (; kept < lines.size(); ++kept) {
        const int rows = Rows(lines[kept], rowColumns);
        // Stops at the first line that does not fit, even if a later one would. With maxRows 3,
        // rowColumns 10 and lines of 5, 25 and 5 columns, room is 2, the first line stays and
        // hidden becomes 2.
        if (used + rows > room) break;
        fitted += (kept == 0 ? "" : "\n") + lines[kept];
        used += rows;
    }
    if (kept == 0) {
        // The first line alone needs more than the room, so its start is shown, with three columns
        // held back for the dots. If it is the only line, hidden is 0 and no count follows.
        fitted = Cut(lines.front(), room * rowColumns - 3) + "...";
        kept = 1;
    }
    const int hidden = static_cast<int>(lines.size() - kept);
    if (hidden > 0 && more) fitted += "\n" + more(hidden);
    return fitted;
}

} // namespace zy
