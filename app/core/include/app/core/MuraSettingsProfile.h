#pragma once

#include <string>
#include <string_view>

class wxConfigBase;

namespace zy {

struct MuraSettingsRecord;

// The "MuraSettings" section of the program's profile. Doubles are stored as text with seven
// decimals and a point whatever the user's locale; the process locale is never switched.
inline constexpr const char* kMuraSettingsSection = "MuraSettings";

// A missing value gives its default; a double whose text is no number reads as 0.
void ReadMuraSettings(wxConfigBase& config, MuraSettingsRecord& record);
// Writes all 29 values (the window validates its values before).
void WriteMuraSettings(wxConfigBase& config, const MuraSettingsRecord& record);
void WriteMuraDouble(wxConfigBase& config, const std::string& key, double value);

// "%.7f" in the C number format.
std::string FormatMuraDouble(double value);
// The leading number of the text in the C number format (blanks and a sign may precede it), 0 when
// the text does not begin with one: "0,3" reads as 0.
double ParseMuraDouble(std::string_view text);

} // namespace zy
