#pragma once

#include <wx/string.h>

#include <functional>
#include <vector>

namespace zy {

// How the editable grid list compares two cell texts of a sort column, and the stable sort it
// sorts with. Every comparison answers -1, 0 or +1; numbers are compared, never subtracted.
class ListTextCompare {
public:
    enum SortType {
        None = 0,              // always equal
        Integer = 1,           // read as integers
        Decimal = 2,           // read as decimal numbers; texts that are no number after every number
        Text = 3,              // case-sensitive
        IntegerText = 4,       // both plain non-zero integers: by value, else as Text
        TextNoCase = 5,        // case-insensitive
        IntegerTextNoCase = 6, // as IntegerText, else as TextNoCase
        DateTime = 7,          // the user's date and time; unreadable texts last
    };

    static int Compare(int sortType, const wxString& a, const wxString& b);

    // The integer a text starts with (leading blanks, a sign, digits; 0 when none), clamped to long.
    static long LeadingInteger(const wxString& text);
    // The decimal number a text starts with; false when it starts with none.
    static bool LeadingDecimal(const wxString& text, double& value);
    // A text that reads as a non-zero integer and is exactly that integer written out.
    static bool IsPlainInteger(const wxString& text, long& value);
    // Seconds since the epoch, rounded to the second; false when the text is no date.
    static bool ParseDateTime(const wxString& text, long long& seconds);

    // Indexes 0..count-1 in sorted order: a merge sort that keeps equal rows in their order and stays
    // inside its ranges whatever `less` answers.
    static std::vector<int> StableOrder(int count, const std::function<bool(int, int)>& less);
};

} // namespace zy
