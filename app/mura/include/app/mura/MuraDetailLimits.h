#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zy {

struct MuraSettingsRecord;

// One edit of the detail and processing-options dialogs: the record field, its accepted range on
// OK, the decimals that may be typed (-1: any) and the decimals its range message gives the bounds
// (-1: the toolkit's general number message).
struct MuraDetailField {
    double MuraSettingsRecord::*field;
    double minimum;
    double maximum;
    int decimals;
    int messageDecimals = -1;
};

// The message that refuses a value outside a field's range: its string id and its text, built from
// the language library's format (textOf gives a string id's text, empty when the library lacks it).
struct MuraRangeMessage {
    int stringId = 0;
    std::string text;
};
MuraRangeMessage MuraRangeMessageOf(const MuraDetailField& field,
                                    const std::function<std::string(int)>& textOf);

// The three operation sizes (the processing-options dialog and the start of the detail dialog).
const std::vector<MuraDetailField>& MuraOperationFields();
// The detail dialog's number edits in the order they are taken over on OK: the sizes, the
// reference white, the twelve coefficients.
const std::vector<MuraDetailField>& MuraDetailFields();

// The first field whose value is out of its range (or not a number), by index into `fields`.
std::optional<std::size_t> FirstOutOfRange(const MuraSettingsRecord& record,
                                           const std::vector<MuraDetailField>& fields);

// Whether settings read from a ".mura" file can be evaluated: a trim rectangle of at least one
// pixel each way, and the sizes, reference white, coefficients and median choice (0 or 1) within
// what the dialogs accept.
// The file's reader checks each value alone; a file made elsewhere may still pair them wrongly.
bool MuraFileSettingsUsable(const MuraSettingsRecord& record);

// Whether a typed text keeps within the field's decimals ("10000.01" for 2, not "1.234").
bool AcceptsTypedText(const std::string& text, int decimals);

// The text an edit shows: seven decimals, trailing zeros and a trailing point removed.
std::string MuraEditText(double value);

// The 20 settings from the operation width to the last coefficient, as the detail dialog edits them.
void CopyMuraDetailSettings(const MuraSettingsRecord& from, MuraSettingsRecord& to);

} // namespace zy
