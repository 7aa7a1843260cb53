/*
 * Builds the numbered choices offered for each instrument parameter, with texts taken from a
 * resource library or a given source. GetList is the way out: fixed lists are built on first use,
 * the exposure list on every call, and the lens and synchronised lists are returned as SetLensType
 * and RebuildSyncList last left them. The exposure texts come from tables of rows, whose choice
 * depends on m_modelVariant. An entry's value is its index in the list, so the order of the rows
 * is part of the meaning.
 */
#include "app/measure/InstrumentParameterLists.h"

#include "app/core/MeasureCondition.h"
#include "extlibs/Zy2DInstrumentResource/Zy2DInstrumentResource.h"

#include <cmath>
#include <cstdio>

namespace zy {

namespace {

constexpr int kInvalidArgument = -1600;
constexpr int kFrequencyOutOfRange = -1626;
// The gain index 0 to 2 is added to this, so the three texts need consecutive ids.
constexpr int kFirstGainText = 50071;

// clang-format off
constexpr tagExposureInfo kBaseRows[] = {
    {488, 32.018444f, 0, 1, 977, 15.992835f, 0, 1, 6},
    {977, 15.992835f, 0, 1, 1953, 8.000512f, 0, 1, 6},
    {1953, 8.000512f, 0, 1, 3906, 4.000256f, 0, 1, 6},
    {3906, 4.000256f, 0, 1, 7813, 1.999872f, 0, 1, 6},
    {7813, 1.999872f, 0, 1, 15625, 1, 0, 1, 6},
    {15625, 1, 0, 1, 31250, 0.5f, 0, 1, 6},
    {15625, 1, 0, 1, 31250, 0.5f, 0, 1, 5},
    {15625, 1, 0, 1, 31250, 0.5f, 0, 1, 4},
    {15625, 1, 0, 1, 31250, 0.5f, 0, 1, 3},
    {15625, 1, 0, 1, 31250, 0.5f, 0, 1, 2},
    {15625, 1, 0, 1, 31250, 0.5f, 0, 1, 1},
    {15625, 1, 0, 1, 31250, 0.5f, 0, 1, 0},
    {31250, 0.5f, 0, 1, 62500, 0.25f, 0, 1, 0},
    {62500, 0.25f, 0, 1, 125000, 0.125f, 0, 1, 0},
    {125000, 0.125f, 0, 1, 250000, 0.0625f, 0, 1, 0},
    {250000, 0.0625f, 0, 1, 500000, 0.03125f, 0, 1, 0},
    {500000, 0.03125f, 0, 1, 1000000, 0.015625f, 0, 1, 0},
};
// Appended to the base rows for model variant 1, giving 19 rows; other variants get kGainRows and
// 20 rows.
constexpr tagExposureInfo kLongRows[] = {
    {1000000, 0.015625f, 0, 1, 2000000, 0.0078125f, 0, 1, 0},
    {2000000, 0.0078125f, 0, 1, 2000000, 0.0078125f, 0, 1, 0},
};
constexpr tagExposureInfo kGainRows[] = {
    {1000000, 0.015625f, 0, 1, 1000000, 0.015625f, 1, 0.5f, 0},
    {1000000, 0.015625f, 1, 0.5f, 1000000, 0.015625f, 2, 0.25f, 0},
    {1000000, 0.015625f, 2, 0.25f, 1000000, 0.015625f, 2, 0.25f, 0},
};
// GenerateSyncEntries picks these rows by index: 0 to 6 step through the ND filters, and 7 to 9
// raise the gain. Reordering them changes the list.
constexpr tagExposureInfo kSyncRows[] = {
    {1000000, 1, 0, 1, 2000000, 0.5f, 0, 1, 6},
    {1000000, 1, 0, 1, 2000000, 0.5f, 0, 1, 5},
    {1000000, 1, 0, 1, 2000000, 0.5f, 0, 1, 4},
    {1000000, 1, 0, 1, 2000000, 0.5f, 0, 1, 3},
    {1000000, 1, 0, 1, 2000000, 0.5f, 0, 1, 2},
    {1000000, 1, 0, 1, 2000000, 0.5f, 0, 1, 1},
    {1000000, 1, 0, 1, 2000000, 0.5f, 0, 1, 0},
    {1000000, 0.015625f, 0, 1, 1000000, 0.015625f, 1, 0.5f, 0},
    {1000000, 0.015625f, 1, 0.5f, 1000000, 0.015625f, 2, 0.25f, 0},
    {1000000, 0.015625f, 2, 0.25f, 1000000, 0.015625f, 2, 0.25f, 0},
};
// clang-format on

struct FixedList {
    // A count of 0 marks a list that GetList must not build from this table; otherwise the texts
    // have consecutive ids from firstId.
    int count;
    int firstId;
};
// Lists 0, 2, 3, 6, 7, 8; the others are built by their own rules.
constexpr FixedList kFixedLists[InstrumentParameterLists::kListCount] = {
    {5, 50001}, {0, 0}, {3, 50051}, {2, 50056}, {0, 0}, {0, 0}, {4, 50086}, {4, 50076}, {3, 50081}};

// Both arrays are indexed by lens type 0 to 4.
constexpr int kFocusCounts[] = {9, 6, 12, 1, 1};
constexpr int kFocusFirstIds[] = {50011, 50021, 50031, 50046, 50047};

// Text beyond 127 characters is cut off.
std::string Format(const char* format, const std::string& a, const std::string& b, const std::string& c) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, a.c_str(), b.c_str(), c.c_str());
    return buffer;
}

// The fixed widths line up the three parts as columns in a fixed-width font.
std::string EntryText(const std::string& shutter, const std::string& nd, const std::string& gain) {
    return Format("%8s  %9s  %8s", shutter, nd, gain);
}

// A marker in this library, so that the resource library is looked for beside the program first.
void Anchor() {}

} // namespace

// Without the library or its function m_texts stays empty: the lists keep their entries, but texts
// from the resource are blank.
InstrumentParameterLists::InstrumentParameterLists() {
    if (m_library.Load("Zy2DInstrumentResource", reinterpret_cast<const void*>(&Anchor))) {
        const auto getString = reinterpret_cast<Zy2DInstrumentResource_GetString_Fn>(
            m_library.Symbol(ZY2D_INSTRUMENT_RESOURCE_GET_STRING));
        if (getString != nullptr)
            m_texts = [getString](int id) -> std::optional<std::string> {
                const char* text = getString(id);
                if (text == nullptr) return std::nullopt;
                return std::string(text);
            };
    }
}

InstrumentParameterLists::InstrumentParameterLists(TextSource texts) : m_texts(std::move(texts)) {}

// A missing source and an unknown id both give an empty string, so callers need no error path.
std::string InstrumentParameterLists::Text(int id) const {
    if (!m_texts) return {};
    return m_texts(id).value_or(std::string());
}

std::vector<tagExposureInfo> InstrumentParameterLists::FillExposureTable(int modelVariant,
                                                                         bool synchronised) {
    std::vector<tagExposureInfo> rows;
    // The synchronised table is the same for all model variants; the variant is applied later, in
    // GenerateSyncEntries.
    if (synchronised) return {std::begin(kSyncRows), std::end(kSyncRows)};
    rows.assign(std::begin(kBaseRows), std::end(kBaseRows));
    if (modelVariant == 1)
        rows.insert(rows.end(), std::begin(kLongRows), std::end(kLongRows));
    else
        rows.insert(rows.end(), std::begin(kGainRows), std::end(kGainRows));
    return rows;
}

// Index 0 is full transmission and 6 the darkest, ND 1.5%. An index outside that range leaves text
// unchanged.
int InstrumentParameterLists::NdText(int ndType, std::string& text) {
    static constexpr double kTransmission[] = {100.0, 50.0, 25.0, 12.5, 6.0, 3.0, 1.5};
    if (ndType < 0 || ndType > 6) return kInvalidArgument;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "ND %.1f%%", kTransmission[ndType]);
    text = buffer;
    return 1;
}

void InstrumentParameterLists::GainText(int gainIndex, std::string& text) const {
    // An index out of range leaves the earlier text, which matters because callers reuse one
    // string for all rows.
    if (gainIndex >= 0 && gainIndex < 3) text = Text(kFirstGainText + gainIndex);
}

void InstrumentParameterLists::BuildFixedList(int list) {
    const FixedList& fixed = kFixedLists[list];
    std::vector<ParameterChoice>& entries = m_lists[std::size_t(list)];
    entries.clear();
    for (int i = 0; i < fixed.count; ++i)
        entries.push_back({i, {}});
    for (int i = 0; i < fixed.count; ++i)
        entries[std::size_t(i)].text = Text(fixed.firstId + i);
    // Later calls return the stored texts, so a changed text source would not show in a list
    // already built.
    m_built[std::size_t(list)] = true;
}

// The list number is used as an index without a check, so it must be one of the list constants.
int InstrumentParameterLists::GetList(int list, std::vector<ParameterChoice>& out) {
    if (list == kExposureList) {
        // Rebuilt each time because its rows depend on m_modelVariant, which may have changed
        // since.
        BuildExposureList();
    } else if (kFixedLists[list].count > 0 && !m_built[std::size_t(list)]) {
        BuildFixedList(list);
    }
    out = m_lists[std::size_t(list)];
    return 1;
}

int InstrumentParameterLists::SetLensType(int type) {
    std::vector<ParameterChoice>& entries = m_lists[kLensList];
    // Cleared before the check, so a refused type leaves an empty list and not the previous lens's
    // choices.
    entries.clear();
    if (type < 0 || type > 4) return kInvalidArgument;
    // The argument sets how many entries there are, while m_lensType sets their texts; the two
    // have to agree.
    for (int i = 0; i < kFocusCounts[type]; ++i)
        entries.push_back({i, {}});
    // The texts follow the lens type field, which the connect dialog sets just before.
    if (m_lensType < 0 || m_lensType > 4) {
        entries.clear();
        return kInvalidArgument;
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Types 0 to 2 have one text per entry, so type 1 uses 50021 to 50026; types 3 and 4 have
        // a single entry each.
        const int id = m_lensType <= 2 ? kFocusFirstIds[m_lensType] + int(i) : kFocusFirstIds[m_lensType];
        entries[i].text = Text(id);
    }
    return 1;
}

void InstrumentParameterLists::BuildExposureList() {
    std::vector<ParameterChoice>& entries = m_lists[kExposureList];
    entries.clear();
    entries.reserve(20);
    const std::vector<tagExposureInfo> rows = FillExposureTable(m_modelVariant, false);
    std::string nd;
    std::string gain;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Integer division misses the usual power of two in three rows, and the next lines correct
        // it: 1000000 / 488 is 2049 and becomes 2048, while 977 gives 1023 and becomes 1024.
        int d = 1000000 / rows[i].exposureA;
        if (i == 1 || i == 4) d += 1;
        if (i == 0) d -= 1;
        char shutter[32];
        // Only an exposure above 1000000 divides to 0; in these tables that is the 2000000 row,
        // shown as 2/1.
        if (d >= 1)
            std::snprintf(shutter, sizeof shutter, "1/%d", d);
        else
            std::snprintf(shutter, sizeof shutter, "2/1");
        NdText(rows[i].ndType, nd);
        GainText(rows[i].gainA, gain);
        entries.push_back({std::int32_t(i), EntryText(shutter, nd, gain)});
    }
}

// A frequency that is refused leaves the list empty but m_syncFrequency unchanged.
int InstrumentParameterLists::RebuildSyncList(double hertz) {
    std::vector<ParameterChoice>& entries = m_lists[kSyncList];
    entries.clear();
    if (!IsSyncFrequency(hertz)) return kFrequencyOutOfRange;
    m_syncFrequency = hertz;
    const int result = GenerateSyncEntries();
    if (result != 1) {
        entries.clear();
        return result;
    }
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i].value = std::int32_t(i);
    return 1;
}

// Writes each shutter as t over half the signal frequency. Doubling t and halving half describe
// the same longer exposure, so the two must change together. At 60 Hz the list begins with six
// entries at 1/30.0000 for the darker filters, goes on with multipliers 1, 2, 4 and 8 at full
// transmission, and ends with 16.
int InstrumentParameterLists::GenerateSyncEntries() {
    std::vector<ParameterChoice>& entries = m_lists[kSyncList];
    float half = float(m_syncFrequency) * 0.5f;
    char denominator[32];
    // Formatted once, before half changes: the denominator stays fixed and only the multiplier
    // grows.
    std::snprintf(denominator, sizeof denominator, "/%6.4f", double(half));
    const std::vector<tagExposureInfo> rows = FillExposureTable(0, true);
    int t = 1;
    std::string nd;
    std::string gain;
    const auto shutterText = [&denominator](int multiplier) {
        char text[48];
        std::snprintf(text, sizeof text, "%4d%s", multiplier, denominator);
        return std::string(text);
    };
    const auto append = [&](const std::string& shutter, const tagExposureInfo& row) {
        NdText(row.ndType, nd);
        GainText(row.gainA, gain);
        entries.push_back({std::int32_t(entries.size()), EntryText(shutter, nd, gain)});
    };

    // Short exposures: the shortest step halved until one signal period is long enough.
    float ratio = float(rows[0].exposureA) / half;
    // At 60 Hz half is 30 and the ratio 33333, so nothing is added. At 200 Hz it is 10000, so
    // 1/100.0000 is added and the list continues from 2/100.0000.
    while (ratio < 15625.0f) {
        append(shutterText(t), rows[0]);
        t *= 2;
        half *= 0.5f;
        ratio = float(rows[0].exposureA) / half;
    }
    // The exposure stays the same here while the filter gets lighter from row to row.
    for (std::size_t row = 0; row <= 5; ++row)
        append(shutterText(t), rows[row]);
    const float longest = float(rows[6].exposureB);
    // The count is only an upper bound: half is at most 64 here, so the break comes by the sixth
    // pass.
    for (int i = 0; i < 100; ++i) {
        append(shutterText(t), rows[6]);
        t *= 2;
        half *= 0.5f;
        if (longest / half > 1000000.0f) break;
    }
    // Variant 1 goes on with two longer exposures, the second twice the first; other variants keep
    // one exposure and step through the three gains.
    if (m_modelVariant == 1) {
        append(shutterText(t), rows[7]);
        t *= 2;
        append(shutterText(t), rows[7]);
    } else {
        const std::string shutter = shutterText(t);
        for (std::size_t row = 7; row <= 9; ++row)
            append(shutter, rows[row]);
    }
    return 1;
}

} // namespace zy
