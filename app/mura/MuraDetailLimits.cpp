#include "app/mura/MuraDetailLimits.h"

#include "app/core/MuraSettingsRecord.h"

#include <cmath>
#include <cstdio>

namespace zy {
namespace {

using R = MuraSettingsRecord;

const std::vector<MuraDetailField> kOperation = {
    {&R::OperationWidth, 0.01, 10000, 2},
    {&R::OperationHeight, 0.01, 10000, 2},
    {&R::OperationDistance, 0.01, 50000, 2},
};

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
    static const std::vector<MuraDetailField> fields = MakeDetail();
    return fields;
}

std::optional<std::size_t> FirstOutOfRange(const MuraSettingsRecord& record,
                                           const std::vector<MuraDetailField>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const double v = record.*fields[i].field;
        if (!(v >= fields[i].minimum && v <= fields[i].maximum)) return i;
    }
    return std::nullopt;
}

bool AcceptsTypedText(const std::string& text, int decimals) {
    const auto point = text.find_first_of(".,");
    if (point == std::string::npos) return true;
    return static_cast<int>(text.size() - point - 1) <= decimals;
}

std::string MuraEditText(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.7f", value);
    std::string s = text;
    const auto point = s.find_first_of(".,");
    if (point != std::string::npos) {
        while (s.back() == '0')
            s.pop_back();
        if (s.size() == point + 1) s.pop_back();
    }
    return s;
}

void CopyMuraDetailSettings(const MuraSettingsRecord& from, MuraSettingsRecord& to) {
    for (const auto& f : MuraDetailFields())
        to.*f.field = from.*f.field;
    to.OperationMedianFilter = from.OperationMedianFilter;
    to.UseCommonValue = from.UseCommonValue;
}

} // namespace zy
