/*
 * Keeps the permitted range of the numeric detail settings in tables of member pointers, so that
 * checking, copying and the range message work from the same rows. A new row in the detail table
 * is therefore checked by MuraFileSettingsUsable and copied by CopyMuraDetailSettings without
 * further code. The text helpers beside them limit typed decimals and format a value for editing.
 */
#include "app/mura/MuraDetailLimits.h"

#include "app/core/MuraSettingsRecord.h"
#include "extlibs/res/ResourceIds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zy {
namespace {

using R = MuraSettingsRecord;

const std::vector<MuraDetailField> kOperation = {
    {&R::OperationWidth, 0.01, 10000, 2, 2},
    {&R::OperationHeight, 0.01, 10000, 2, 2},
    {&R::OperationDistance, 0.01, 50000, 2, 2},
};

// The operation fields come first, so FirstOutOfRange reports one of them before a reference or
// evaluation field.
std::vector<MuraDetailField> MakeDetail() {
    std::vector<MuraDetailField> fields = kOperation;
    for (auto f : {&R::ReferenceX, &R::ReferenceY, &R::ReferenceZ})
        fields.push_back({f, 0.05, 100000, 7});
    for (auto f : {&R::GmevLEdgeArea, &R::GmevLUnevenArea, &R::GmevLDiffMax, &R::GmevCEdgeArea,
                   &R::GmevCUnevenArea, &R::GmevCMax, &R::LevLEdgeArea, &R::LevLUnevenArea, &R::LevLDiffMax,
                   &R::CevCEdgeArea, &R::CevCUnevenArea, &R::CevCMax})
        fields.push_back({f, 0, 100, 7});
    return fields;
}

} // namespace

const std::vector<MuraDetailField>& MuraOperationFields() {
    return kOperation;
}

const std::vector<MuraDetailField>& MuraDetailFields() {
    // Built on the first call and kept, so the returned reference stays valid for later callers.
    static const std::vector<MuraDetailField> fields = MakeDetail();
    return fields;
}

// The result is an index into the fields passed in, so look it up in that same table; nullopt
// means that all values fit.
std::optional<std::size_t> FirstOutOfRange(const MuraSettingsRecord& record,
                                           const std::vector<MuraDetailField>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const double v = record.*fields[i].field;
        // The negated form also rejects NaN, for which both comparisons are false; v < minimum ||
        // v > maximum would let it through.
        if (!(v >= fields[i].minimum && v <= fields[i].maximum)) return i;
    }
    return std::nullopt;
}

bool MuraFileSettingsUsable(const MuraSettingsRecord& record) {
    // Equal edges pass, because the trim's edges are inclusive and such a trim is one pixel wide
    // or high.
    if (record.TrimRight < record.TrimLeft || record.TrimBottom < record.TrimTop) return false;
    // The detail dialog offers none or the median filter: another choice would show as one and be
    // evaluated as the other.
    if (record.OperationMedianFilter != 0 && record.OperationMedianFilter != 1) return false;
    return !FirstOutOfRange(record, MuraDetailFields()).has_value();
}

bool AcceptsTypedText(const std::string& text, int decimals) {
    const auto point = text.find_first_of(".,");
    if (point == std::string::npos) return true;
    // Counts what follows the first point or comma: "1.234" leaves 3 and fails for 2 decimals,
    // while "1." leaves 0 and passes.
    return static_cast<int>(text.size() - point - 1) <= decimals;
}

std::string MuraEditText(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.7f", value);
    std::string s = text;
    // snprintf writes the decimal separator of the current locale, hence the search for both
    // signs.
    const auto point = s.find_first_of(".,");
    if (point != std::string::npos) {
        // The separator stops the loop, so zeros of the whole part survive: "100.0000000" becomes
        // "100." and then "100", and "0.5000000" becomes "0.5".
        while (s.back() == '0')
            s.pop_back();
        if (s.size() == point + 1) s.pop_back();
    }
    return s;
}

MuraRangeMessage MuraRangeMessageOf(const MuraDetailField& field,
                                    const std::function<std::string(int)>& textOf) {
    MuraRangeMessage message;
    std::string format;
    if (field.messageDecimals >= 0) {
        // The library's text builds the bounds' format from the decimals ("%.7f and %.7f").
        message.stringId = res::IDS_ENTER_NUMBER_RANGE_DECIMALS;
        const std::string outer = textOf(message.stringId);
        if (!outer.empty()) {
            const int d = std::min(field.messageDecimals, 15);
            // The first snprintf call only measures; the second fills a buffer with one extra
            // character for the terminating zero, which resize then cuts off. The result is itself
            // a format, which the bounds fill in further down.
            const int size = std::snprintf(nullptr, 0, outer.c_str(), d, d);
            if (size > 0) {
                std::string inner(std::size_t(size) + 1, '\0');
                std::snprintf(inner.data(), inner.size(), outer.c_str(), d, d);
                inner.resize(std::size_t(size));
                format = inner;
            }
        }
    } else {
        message.stringId = res::IDS_ENTER_NUMBER_RANGE;
        format = textOf(message.stringId);
    }
    // Without a usable text the message still carries its string id, with text left empty.
    if (format.empty()) return message;
    const int size = std::snprintf(nullptr, 0, format.c_str(), field.minimum, field.maximum);
    if (size <= 0) return message;
    message.text.assign(std::size_t(size) + 1, '\0');
    std::snprintf(message.text.data(), message.text.size(), format.c_str(), field.minimum, field.maximum);
    message.text.resize(std::size_t(size));
    return message;
}

// The trim and the edge, brightness and disparity thresholds are not in the table, so the target
// keeps its own.
void CopyMuraDetailSettings(const MuraSettingsRecord& from, MuraSettingsRecord& to) {
    for (const auto& f : MuraDetailFields())
        to.*f.field = from.*f.field;
    to.OperationMedianFilter = from.OperationMedianFilter;
    to.UseCommonValue = from.UseCommonValue;
}

} // namespace zy
