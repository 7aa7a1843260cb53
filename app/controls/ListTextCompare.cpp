/*
 * Compares cell texts by sort type and works out a sorted row order. Compare reads both texts as
 * numbers, dates or plain text and answers -1, 0 or 1 for ascending order; reversing is left to
 * the caller. StableOrder knows nothing of texts: it sorts indexes with the less function it is
 * given.
 */
#include "app/controls/ListTextCompare.h"

#include <wx/datetime.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cwchar>

namespace zy {

namespace {

// Compares rather than subtracts, so values far apart cannot overflow.
template <typename T> int Sign(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

int Texts(const wxString& a, const wxString& b, bool caseSensitive) {
    const int c = caseSensitive ? a.Cmp(b) : a.CmpNoCase(b);
    return Sign(c, 0);
}

// Values decide only when both texts are plain integers: 9 comes before 10, but 9 against 010 is
// compared as text and comes after it.
int IntegerTexts(const wxString& a, const wxString& b, bool caseSensitive) {
    long va = 0;
    long vb = 0;
    if (ListTextCompare::IsPlainInteger(a, va) && ListTextCompare::IsPlainInteger(b, vb) && va != vb)
        return Sign(va, vb);
    return Texts(a, b, caseSensitive);
}

} // namespace

// Reads the number a text begins with: 12 kg gives 12, and a text without one gives 0.
long ListTextCompare::LeadingInteger(const wxString& text) {
    const std::wstring wide = text.ToStdWstring();
    errno = 0;
    const long value = std::wcstol(wide.c_str(), nullptr, 10); // clamps on overflow
    return value;
}

bool ListTextCompare::LeadingDecimal(const wxString& text, double& value) {
    const std::wstring wide = text.ToStdWstring();
    wchar_t* end = nullptr;
    value = std::wcstod(wide.c_str(), &end);
    // NaN is refused, since it is neither smaller nor larger than a number and Sign would call it
    // equal to each of them.
    if (end == wide.c_str() || std::isnan(value)) {
        value = 0.0;
        return false;
    }
    return true;
}

bool ListTextCompare::IsPlainInteger(const wxString& text, long& value) {
    value = LeadingInteger(text);
    // The value must print back as the same text, which rules out 007, +5, 12a and clamped
    // numbers. Zero is refused too, as LeadingInteger also gives it for texts without a number.
    return value != 0 && text == wxString::Format("%ld", value);
}

bool ListTextCompare::ParseDateTime(const wxString& text, long long& seconds) {
    wxDateTime when;
    wxString::const_iterator end;
    if (text.empty() || !when.ParseDateTime(text, &end) || !when.IsValid()) return false;
    // half a second either way is the same moment
    seconds = static_cast<long long>(std::floor(when.GetValue().ToDouble() / 1000.0 + 0.5));
    return true;
}

int ListTextCompare::Compare(int sortType, const wxString& a, const wxString& b) {
    switch (sortType) {
    case None:
        return 0;
    case Integer:
        return Sign(LeadingInteger(a), LeadingInteger(b));
    case Decimal: {
        double da = 0.0;
        double db = 0.0;
        const bool okA = LeadingDecimal(a, da);
        const bool okB = LeadingDecimal(b, db);
        // A readable value comes before an unreadable one; two unreadable ones both hold 0.0 and
        // are equal.
        if (okA != okB) return okA ? -1 : 1;
        return Sign(da, db);
    }
    case IntegerText:
        return IntegerTexts(a, b, true);
    case TextNoCase:
        return Texts(a, b, false);
    case IntegerTextNoCase:
        return IntegerTexts(a, b, false);
    case DateTime: {
        long long sa = 0;
        long long sb = 0;
        const bool okA = ParseDateTime(a, sa);
        const bool okB = ParseDateTime(b, sb);
        if (okA != okB) return okA ? -1 : 1;
        return okA ? Sign(sa, sb) : 0;
    }
    case Text:
    default:
        return Texts(a, b, true);
    }
}

// Merge sort from the bottom up: runs of 1, 2, 4 and so on are merged in pairs until one is left.
// The result lists old indexes in their new order. Each pass copies every index once whatever less
// answers, so a contradictory callback cannot lose or repeat a row.
std::vector<int> ListTextCompare::StableOrder(int count, const std::function<bool(int, int)>& less) {
    std::vector<int> order;
    if (count <= 0) return order;
    order.resize(count);
    for (int i = 0; i < count; ++i)
        order[i] = i;
    std::vector<int> merged(count);
    for (int width = 1; width < count; width *= 2) {
        for (int left = 0; left < count; left += 2 * width) {
            // The last run may have no partner: with 5 items and width 1, index 4 stands alone and
            // is copied as it is.
            const int mid = std::min(left + width, count);
            const int right = std::min(left + 2 * width, count);
            int i = left;
            int j = mid;
            int k = left;
            // The right-hand item goes first only when it is strictly less, so equal rows keep
            // their order.
            while (i < mid && j < right)
                merged[k++] = less(order[j], order[i]) ? order[j++] : order[i++];
            while (i < mid)
                merged[k++] = order[i++];
            while (j < right)
                merged[k++] = order[j++];
        }
        order.swap(merged);
    }
    return order;
}

} // namespace zy
