/*
 * Reads and writes the mura settings as single keys in one section of a wxConfigBase. Tables pair
 * each key with a record field, and small template loops walk them, so reading and writing share
 * one list of keys. Doubles are stored as text through FormatMuraDouble and ParseMuraDouble,
 * integers through the config's own long type. A field added to the record is kept in the profile
 * only once it has an entry in a table.
 */
#include "app/core/MuraSettingsProfile.h"

#include "app/core/MuraSettingsRecord.h"

#include <wx/config.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <limits>

namespace zy {
namespace {

// The pointer to member lets one loop handle any double field of whichever record it is given, the
// defaults as well as the target.
struct DoubleEntry {
    const char* key;
    double MuraSettingsRecord::*field;
};

// A separate type from DoubleEntry because a member pointer is bound to its field's type.
struct IntEntry {
    const char* key;
    std::int32_t MuraSettingsRecord::*field;
};

// The key's spelling is what finds a stored value. Changing it makes existing profiles fall back
// to the default for that field.
constexpr std::array<DoubleEntry, 5> kThresholds{{
    {"LEdgeThreshold", &MuraSettingsRecord::LEdgeThreshold},
    {"CEdgeThreshold", &MuraSettingsRecord::CEdgeThreshold},
    {"LBrightThreshold", &MuraSettingsRecord::LBrightThreshold},
    {"LDarkThreshold", &MuraSettingsRecord::LDarkThreshold},
    {"CDisparityThreshold", &MuraSettingsRecord::CDisparityThreshold},
}};

// Trim keys go left, right, top, bottom in the profile, unlike the record's order.
constexpr std::array<IntEntry, 4> kTrim{{
    {"TrimLeft", &MuraSettingsRecord::TrimLeft},
    {"TrimRight", &MuraSettingsRecord::TrimRight},
    {"TrimTop", &MuraSettingsRecord::TrimTop},
    {"TrimBottom", &MuraSettingsRecord::TrimBottom},
}};

constexpr std::array<DoubleEntry, 3> kOperationSizes{{
    {"OperationWidth", &MuraSettingsRecord::OperationWidth},
    {"OperationHeight", &MuraSettingsRecord::OperationHeight},
    {"OperationDistance", &MuraSettingsRecord::OperationDistance},
}};

constexpr std::array<IntEntry, 2> kSwitches{{
    {"OperationMedianFilter", &MuraSettingsRecord::OperationMedianFilter},
    {"UseCommonValue", &MuraSettingsRecord::UseCommonValue},
}};

constexpr std::array<DoubleEntry, 15> kReferenceAndCoefficients{{
    {"ReferenceX", &MuraSettingsRecord::ReferenceX},
    {"ReferenceY", &MuraSettingsRecord::ReferenceY},
    {"ReferenceZ", &MuraSettingsRecord::ReferenceZ},
    {"GmevLEdgeArea", &MuraSettingsRecord::GmevLEdgeArea},
    {"GmevLUnevenArea", &MuraSettingsRecord::GmevLUnevenArea},
    {"GmevLDiffMax", &MuraSettingsRecord::GmevLDiffMax},
    {"GmevCEdgeArea", &MuraSettingsRecord::GmevCEdgeArea},
    {"GmevCUnevenArea", &MuraSettingsRecord::GmevCUnevenArea},
    {"GmevCMax", &MuraSettingsRecord::GmevCMax},
    {"LevLEdgeArea", &MuraSettingsRecord::LevLEdgeArea},
    {"LevLUnevenArea", &MuraSettingsRecord::LevLUnevenArea},
    {"LevLDiffMax", &MuraSettingsRecord::LevLDiffMax},
    {"CevCEdgeArea", &MuraSettingsRecord::CevCEdgeArea},
    {"CevCUnevenArea", &MuraSettingsRecord::CevCUnevenArea},
    {"CevCMax", &MuraSettingsRecord::CevCMax},
}};

// The leading slash makes the path absolute, so the config's current group has no effect on the
// lookup.
wxString KeyPath(const char* key) {
    return wxString::Format("/%s/%s", kMuraSettingsSection, key);
}

// The default passes through the same text form as a stored value, so a missing key gives the
// default at seven decimals. Text that is present but holds no number gives 0, not the default.
template <std::size_t N>
void ReadDoubles(wxConfigBase& config, const std::array<DoubleEntry, N>& entries,
                 const MuraSettingsRecord& defaults, MuraSettingsRecord& record) {
    for (const DoubleEntry& entry : entries) {
        const wxString fallback = wxString::FromUTF8(FormatMuraDouble(defaults.*entry.field));
        const wxString text = config.Read(KeyPath(entry.key), fallback);
        record.*entry.field = ParseMuraDouble(text.utf8_string());
    }
}

template <std::size_t N>
void ReadInts(wxConfigBase& config, const std::array<IntEntry, N>& entries,
              const MuraSettingsRecord& defaults, MuraSettingsRecord& record) {
    for (const IntEntry& entry : entries) {
        const long fallback = defaults.*entry.field;
        long value = fallback;
        // long can be wider than 32 bits, so the value is checked before the cast. With a 64-bit
        // long, a stored 3000000000 gives the default instead of a changed number.
        if (!config.Read(KeyPath(entry.key), &value, fallback) ||
            value < std::numeric_limits<std::int32_t>::min() ||
            value > std::numeric_limits<std::int32_t>::max()) {
            value = fallback;
        }
        record.*entry.field = static_cast<std::int32_t>(value);
    }
}

template <std::size_t N>
void WriteDoubles(wxConfigBase& config, const std::array<DoubleEntry, N>& entries,
                  const MuraSettingsRecord& record) {
    for (const DoubleEntry& entry : entries) {
        WriteMuraDouble(config, entry.key, record.*entry.field);
    }
}

template <std::size_t N>
void WriteInts(wxConfigBase& config, const std::array<IntEntry, N>& entries,
               const MuraSettingsRecord& record) {
    for (const IntEntry& entry : entries) {
        config.Write(KeyPath(entry.key), static_cast<long>(record.*entry.field));
    }
}

} // namespace

// Every field in the tables is overwritten: a missing key takes the value of a fresh
// MuraSettingsRecord, not what record held before.
void ReadMuraSettings(wxConfigBase& config, MuraSettingsRecord& record) {
    const MuraSettingsRecord defaults;
    ReadDoubles(config, kThresholds, defaults, record);
    ReadInts(config, kTrim, defaults, record);
    ReadDoubles(config, kOperationSizes, defaults, record);
    ReadInts(config, kSwitches, defaults, record);
    ReadDoubles(config, kReferenceAndCoefficients, defaults, record);
}

// No Flush is called here, so when the values reach storage is left to config and its owner.
void WriteMuraSettings(wxConfigBase& config, const MuraSettingsRecord& record) {
    WriteDoubles(config, kThresholds, record);
    WriteInts(config, kTrim, record);
    WriteDoubles(config, kOperationSizes, record);
    WriteInts(config, kSwitches, record);
    WriteDoubles(config, kReferenceAndCoefficients, record);
}

// Uses the same section and number format as the table loops, so ReadMuraSettings finds a value
// stored singly under one of their keys.
void WriteMuraDouble(wxConfigBase& config, const std::string& key, double value) {
    config.Write(KeyPath(key.c_str()), wxString::FromUTF8(FormatMuraDouble(value)));
}

std::string FormatMuraDouble(double value) {
    // Fixed notation of the largest double has 309 digits before the point.
    std::array<char, 400> buffer{};
    // std::to_chars writes a point in any locale: 0.25 becomes 0.2500000. The longest result has a
    // sign, 309 digits, a point and 7 decimals, 318 characters in all, so the buffer cannot run
    // out. No terminating null is written; result.ptr marks the end.
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, 7);
    return std::string(buffer.data(), result.ptr);
}

// Reads the number at the start and ignores what follows it, so "1.5 mm" gives 1.5. Empty text,
// text without a number and a number beyond the range of double give 0.
double ParseMuraDouble(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || (text[pos] >= '\t' && text[pos] <= '\r'))) {
        ++pos;
    }
    bool negative = false;
    // std::from_chars accepts no leading plus, so the sign is taken off here and applied to the
    // result at the end.
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    double value = 0.0;
    const char* first = text.data() + pos;
    const char* last = text.data() + text.size();
    // A second sign ("+-1") is no number, as with the C library.
    if (first == last || *first == '-' || std::from_chars(first, last, value).ec != std::errc{}) {
        return 0.0;
    }
    return negative ? -value : value;
}

} // namespace zy
