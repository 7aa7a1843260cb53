/*
 * Reads an information text laid out in fixed columns, either into an InstrumentProperty or into
 * one line for a reader. Parse takes six dates from the columns in kEntryStart and marks those it
 * cannot convert with 0xFF bytes, while Describe trims and joins the same columns as plain text.
 * Neither checks that a date is plausible; IsValidInstrumentDate is the separate test for that.
 */
#include "instrument_control/InformationText.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace zy {
namespace {

// The first entry is followed by two extra columns (32 to 50 is 18, the later steps are 16), so
// the starts are listed, not computed.
constexpr std::size_t kEntryStart[6] = {32, 50, 66, 82, 98, 114};
constexpr std::size_t kEntryLength = 16; // "YYYY/MM/DD hh:mm"

// A field counts only when the conversion consumes all of its characters (leading blanks and a sign allowed).
std::optional<long> ReadField(std::string_view text, std::size_t pos, std::size_t length) {
    // Also keeps substr from throwing when the start lies beyond the text.
    if (pos + length > text.size()) return std::nullopt;
    const std::string field(text.substr(pos, length));
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(field.c_str(), &end, 10);
    if (end != field.c_str() + field.size() || errno != 0) return std::nullopt;
    return value;
}

InstrumentDate ReadEntry(std::string_view text, std::size_t start) {
    InstrumentDate date;
    const auto year = ReadField(text, start, 4);
    const auto month = ReadField(text, start + 5, 2);
    const auto day = year && month ? ReadField(text, start + 8, 2) : std::nullopt;
    if (!year || !month || !day) {
        // The filled bytes give a month and day of 255, so IsValidInstrumentDate rejects the
        // entry.
        std::memset(&date, 0xFF, sizeof date);
        return date;
    }
    date.year = static_cast<std::int16_t>(*year);
    date.month = static_cast<std::uint8_t>(*month);
    date.day = static_cast<std::uint8_t>(*day);
    const auto hour = ReadField(text, start + 11, 2);
    const auto minute = ReadField(text, start + 14, 2);
    // An unreadable time does not spoil the entry: the date stays, and only the hour or minute
    // becomes 0xFF.
    date.hour = hour ? static_cast<std::uint8_t>(*hour) : 0xFF;
    date.minute = minute ? static_cast<std::uint8_t>(*minute) : 0xFF;
    return date;
}

} // namespace

void InformationText::Parse(std::string_view text, std::int32_t serialNumber, InstrumentProperty& property) {
    // An empty text also gives variant 1, the variant for which InstrumentCommands::FunctionCheck
    // queries the instrument.
    property.modelVariant = text.find("1735") != std::string_view::npos ? 0 : 1;
    property.serialNumber = serialNumber;
    for (int k = 0; k < 6; ++k)
        property.dates[k] = ReadEntry(text, kEntryStart[k]);
}

std::string InformationText::Describe(std::string_view text) {
    auto trimmed = [](std::string_view field) {
        const std::size_t first = field.find_first_not_of(' ');
        if (first == std::string_view::npos) return std::string();
        return std::string(field.substr(first, field.find_last_not_of(' ') - first + 1));
    };
    std::string out = trimmed(text.substr(0, std::min(text.size(), kEntryStart[0])));
    for (int k = 0; k < 6 && kEntryStart[k] < text.size(); ++k) {
        out += k == 0 ? "; instrument date " : k == 1 ? "; lens dates " : ", ";
        out += trimmed(text.substr(kEntryStart[k], kEntryLength));
    }
    return out;
}

bool InformationText::IsValidInstrumentDate(const InstrumentDate& date) {
    return date.year >= 2000 && date.year <= 2100 && date.month >= 1 && date.month <= 12 && date.day >= 1 &&
           date.day <= 31;
}

} // namespace zy
