/*
 * Stores an evaluation condition in an archive and reads it back, applying the same tests to
 * counts and range fields in both directions. Storing first limits the counts to what the lists
 * hold, tests them, and then writes the whole record into a buffer of its own. Loading builds a
 * new record and tests the range and spot counts before they drive loops or allocations. The
 * settings records, one per spot and range, depend on the spot layout, so the counts before them
 * decide how many the reader expects. A refused record surfaces as a FileException.
 */
#include "app/core/EvaluationCondition.h"

#include "app/core/FileException.h"
#include "app/core/UserCalibData.h"
#include "shared/archive/Archive.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

namespace zy {
namespace {

// Equals a full arrangement of 12 by 12 ranges, the most that kMaxRangeAxis allows.
constexpr std::int16_t kMaxRanges = 144;
constexpr std::int16_t kMaxRangeAxis = 12;
constexpr std::int16_t kMaxExplicitSpots = 2500;
// Settings records a stored condition may hold: every range with the most explicit spots.
constexpr long long kMaxSettingsRecords = 144LL * 2500;
// Default records the writer may add to lists that fell short of the layout. The program's layouts
// never need more than 10000 records in all; an older file may carry a grid far larger than its
// stored settings, and padding that would write megabytes of defaults is refused instead.
constexpr long long kMaxPaddedSettings = 10000;
// Fewest bytes a stored settings record takes: four fields and a calibration record with an
// empty 8-bit name.
constexpr std::size_t kMinSettingsRecordBytes = 2 + 2 + 4 + 2 + (4 + 1 + 2 + 24 * 8);

// Does not return, so the code after a failed test relies on this throw to be skipped.
void Refuse(const std::string& what) {
    throw FileException("evaluation condition: " + what);
}

// The value tests the reader applies; the writer applies them too so that what it writes reads back.
void CheckRangePart(const EvalRangeDef& r) {
    if (r.rangeCount == 0 || r.rangeCount > kMaxRanges) {
        Refuse("range count " + std::to_string(r.rangeCount));
    }
    if (r.countY < 1 || r.countY > kMaxRangeAxis || r.countX < 1 || r.countX > kMaxRangeAxis) {
        Refuse("range columns or rows out of 1..12");
    }
    if (r.rangeMode != 0 && r.rangeMode != 1) {
        Refuse("automatic-extraction switch " + std::to_string(r.rangeMode));
    }
    // written this way round so that NaN fails too
    if (!(r.extractPercent >= 0.0f && r.extractPercent <= 100.0f)) {
        Refuse("extraction percentage " + std::to_string(r.extractPercent));
    }
}

void CheckSpotCount(std::int16_t spotCount) {
    if (spotCount < 0 || spotCount > kMaxExplicitSpots) {
        Refuse("explicit spot count " + std::to_string(spotCount));
    }
}

// The field order must match ReadSetting. The calibration is copied because SerializeUserCalibData
// takes a pointer to a mutable record, while the setting is const here.
void WriteSetting(Archive& ar, const tagSpotAdvanceSettingSpot_define& s) {
    ar.WriteInt16(s.invalidPixelOn);
    ar.WriteInt16(s.invalidPixelPlane);
    ar.WriteFloat(s.thresholdPercent);
    ar.WriteInt16(s.userCalibrationOn);
    UserCalibData calibration = s.userCalib;
    SerializeUserCalibData(&calibration, ar);
}

// SerializeUserCalibData serves both directions, so this call fills the calibration from the
// archive where WriteSetting stores it.
tagSpotAdvanceSettingSpot_define ReadSetting(Archive& ar) {
    tagSpotAdvanceSettingSpot_define s;
    s.invalidPixelOn = ar.ReadInt16();
    s.invalidPixelPlane = ar.ReadInt16();
    s.thresholdPercent = ar.ReadFloat();
    s.userCalibrationOn = ar.ReadInt16();
    SerializeUserCalibData(&s.userCalib, ar);
    return s;
}

// Settings records per range in the current layout: the grid's spots, else the explicit spots.
long long SettingsPerRange(const SpotLayoutDef& layout, std::int16_t spotCount) {
    // A grid of 3 rows and 4 columns gives 12, whatever spotCount says. The long long result keeps
    // the later product with the range count from overflowing. A negative row or column count can
    // make it negative, which callers have to allow for.
    return layout.layoutKind != 0 ? static_cast<long long>(layout.rows) * layout.columns : spotCount;
}

// The counts the writer stores: the record's own, but never more than the lists hold.
struct StoredCounts {
    std::int16_t rangeCount;
    std::int16_t spotCount;
    // False when there is neither a grid nor an explicit spot to store; no settings records are
    // written then.
    bool withSettings;
    long long perRange;       // settings records per range
    long long settingsRanges; // ranges that get settings records
};

StoredCounts CountsToStore(const EvaluationCondition& c) {
    const EvalRangeDef& rd = c.rangeDef;
    const SpotLayoutDef& sl = c.spotLayout;
    StoredCounts n;
    // A count of 10 with 8 ranges held is stored as 8. A count of 5 with 8 held stays 5, and the
    // last three ranges are not written. The spot count follows the same rule.
    n.rangeCount = rd.rangeCount > static_cast<long long>(rd.ranges.size())
                       ? static_cast<std::int16_t>(rd.ranges.size())
                       : rd.rangeCount;
    n.spotCount = sl.spotCount > static_cast<long long>(sl.spots.size())
                      ? static_cast<std::int16_t>(sl.spots.size())
                      : sl.spotCount;
    n.withSettings = sl.layoutKind != 0 || n.spotCount != 0;
    n.perRange = n.withSettings ? std::max(0LL, SettingsPerRange(sl, n.spotCount)) : 0;
    // A negative range count passes CheckRangePart, so it is raised to zero here and leads to no
    // settings records.
    n.settingsRanges = std::max<long long>(0, n.rangeCount);
    return n;
}

// Tests the counts that will be written, not the ones in the record, and throws on the first that
// the reader or the size limits would not accept.
void CheckStorable(const EvaluationCondition& c, const StoredCounts& n) {
    // CheckRangePart takes a whole EvalRangeDef, so the limited count goes into a copy. It looks
    // at no list, which is why the ranges can be dropped from that copy.
    EvalRangeDef checked = c.rangeDef;
    checked.rangeCount = n.rangeCount;
    checked.ranges.clear();
    CheckRangePart(checked);
    CheckSpotCount(n.spotCount);
    // The limit is 360000 records: a 100 by 100 grid passes with 36 ranges and is refused with 37,
    // which would need 370000.
    if (n.perRange * n.settingsRanges > kMaxSettingsRecords) {
        Refuse("spot layout too large to store");
    }
    long long padded = 0;
    for (long long r = 0; r < n.settingsRanges; ++r) {
        const long long held =
            static_cast<std::size_t>(r) < c.advancedSettings.size()
                ? static_cast<long long>(c.advancedSettings[static_cast<std::size_t>(r)].spots.size())
                : 0;
        // Counted per range, so a surplus in one list does not make up for a gap in another. With
        // 12 records per range, lists of 15 and 10 add 0 and 2.
        padded += std::max(0LL, n.perRange - held);
    }
    if (padded > kMaxPaddedSettings) {
        Refuse("spot layout far larger than its settings");
    }
}

// Both the tests and the loops use the same StoredCounts, so what was tested is what gets written.
// Read takes the fields in this order, and a change here needs the same change there.
void Write(Archive& ar, const EvaluationCondition& c) {
    const EvalRangeDef& rd = c.rangeDef;
    const SpotLayoutDef& sl = c.spotLayout;
    const StoredCounts counts = CountsToStore(c);
    CheckStorable(c, counts);
    const std::int16_t rangeCount = counts.rangeCount;
    const std::int16_t spotCount = counts.spotCount;
    const bool withSettings = counts.withSettings;
    const long long perRange = counts.perRange;
    const long long settingsRanges = counts.settingsRanges;

    // The current version is written whatever formatVersion the record carries, because the
    // settings below are laid out in the current way, after all the spots.
    ar.WriteInt32(EvaluationCondition::kCurrentVersion);
    ar.WriteInt16(rangeCount);
    ar.WriteInt16(rd.countY);
    ar.WriteInt16(rd.countX);
    ar.WriteInt16(rd.rangeMode);
    ar.WriteFloat(rd.extractPercent);
    ar.WriteInt16(rd.autoArea.left);
    ar.WriteInt16(rd.autoArea.top);
    ar.WriteInt16(rd.autoArea.right);
    ar.WriteInt16(rd.autoArea.bottom);
    for (std::int16_t i = 0; i < rangeCount; ++i) {
        const tagEvalRangeRect& range = rd.ranges[static_cast<std::size_t>(i)];
        ar.WriteInt16(range.left);
        ar.WriteInt16(range.top);
        ar.WriteInt16(range.right);
        ar.WriteInt16(range.bottom);
    }

    ar.WriteInt16(sl.layoutKind);
    ar.WriteInt16(sl.rows);
    ar.WriteInt16(sl.columns);
    ar.WriteInt16(sl.gridShape);
    ar.WriteInt16(sl.diameter);
    ar.WriteInt16(sl.rectHeight);
    ar.WriteInt16(sl.rectWidth);
    ar.WriteInt16(sl.marginsAsDivisors);
    ar.WriteInt16(sl.marginsToCentres);
    ar.WriteFloat(sl.marginLeft);
    ar.WriteFloat(sl.marginTop);
    ar.WriteFloat(sl.marginRight);
    ar.WriteFloat(sl.marginBottom);
    ar.WriteInt16(spotCount);
    for (std::int16_t i = 0; i < spotCount; ++i) {
        const tagSpotData_define& spot = sl.spots[static_cast<std::size_t>(i)];
        // The vertex count is limited to the list in the same way as the range and spot counts, so
        // the loop below cannot index past its end.
        const std::int16_t vertexCount = spot.vertexCount > static_cast<long long>(spot.vertices.size())
                                             ? static_cast<std::int16_t>(spot.vertices.size())
                                             : spot.vertexCount;
        ar.WriteInt16(spot.shape);
        ar.WriteInt16(spot.spotFlag);
        ar.WriteInt16(vertexCount);
        for (std::int16_t v = 0; v < vertexCount; ++v) {
            ar.WriteFloat(spot.vertices[static_cast<std::size_t>(v)].x);
            ar.WriteFloat(spot.vertices[static_cast<std::size_t>(v)].y);
        }
    }

    // Exactly the records the reader expects for each range: lists that drifted from the layout
    // are cut or padded with default settings.
    if (withSettings) {
        const tagSpotAdvanceSettingSpot_define padding;
        for (long long r = 0; r < settingsRanges; ++r) {
            // A range beyond the end of advancedSettings has no list, and all its records are then
            // written from the padding.
            const std::vector<tagSpotAdvanceSettingSpot_define>* list =
                static_cast<std::size_t>(r) < c.advancedSettings.size()
                    ? &c.advancedSettings[static_cast<std::size_t>(r)].spots
                    : nullptr;
            for (long long k = 0; k < perRange; ++k) {
                const bool held = list && static_cast<std::size_t>(k) < list->size();
                WriteSetting(ar, held ? (*list)[static_cast<std::size_t>(k)] : padding);
            }
        }
    }
}

EvaluationCondition Read(Archive& ar) {
    EvaluationCondition c;
    // The lists are appended to below, so they must start out empty whatever a default record
    // holds.
    ClearEvaluationCondition(c);
    EvalRangeDef& rd = c.rangeDef;
    SpotLayoutDef& sl = c.spotLayout;

    c.formatVersion = ar.ReadInt32();
    // Accepts 0 and anything from 1000000 up; negative versions and 1 to 999999 are refused.
    if (c.formatVersion != 0 && c.formatVersion < 1000000) {
        Refuse("version " + std::to_string(c.formatVersion));
    }
    // Chooses between the two layouts: older files keep each spot's settings directly behind its
    // vertices, while current ones keep them after the last spot, range by range.
    const bool settingsAfterEachSpot = c.formatVersion < EvaluationCondition::kCurrentVersion;

    rd.rangeCount = ar.ReadInt16();
    rd.countY = ar.ReadInt16();
    rd.countX = ar.ReadInt16();
    rd.rangeMode = ar.ReadInt16();
    rd.extractPercent = ar.ReadFloat();
    rd.autoArea.left = ar.ReadInt16();
    rd.autoArea.top = ar.ReadInt16();
    rd.autoArea.right = ar.ReadInt16();
    rd.autoArea.bottom = ar.ReadInt16();
    // Tested as soon as known rather than at the end: the outcome is the same file error, and no
    // count from the file drives allocations before it has passed.
    CheckRangePart(rd);
    for (std::int16_t i = 0; i < rd.rangeCount; ++i) {
        tagEvalRangeRect range;
        range.left = ar.ReadInt16();
        range.top = ar.ReadInt16();
        range.right = ar.ReadInt16();
        range.bottom = ar.ReadInt16();
        rd.ranges.push_back(range);
    }

    sl.layoutKind = ar.ReadInt16();
    sl.rows = ar.ReadInt16();
    sl.columns = ar.ReadInt16();
    sl.gridShape = ar.ReadInt16();
    sl.diameter = ar.ReadInt16();
    sl.rectHeight = ar.ReadInt16();
    sl.rectWidth = ar.ReadInt16();
    sl.marginsAsDivisors = ar.ReadInt16();
    sl.marginsToCentres = ar.ReadInt16();
    sl.marginLeft = ar.ReadFloat();
    sl.marginTop = ar.ReadFloat();
    sl.marginRight = ar.ReadFloat();
    sl.marginBottom = ar.ReadFloat();
    sl.spotCount = ar.ReadInt16();
    // Has to come before the reserve below, where the cast to size_t would turn a negative count
    // into a huge one.
    CheckSpotCount(sl.spotCount);

    tagSpotAdvanceSettingEval_define firstRange;
    sl.spots.reserve(static_cast<std::size_t>(sl.spotCount));
    for (std::int16_t i = 0; i < sl.spotCount; ++i) {
        tagSpotData_define spot;
        spot.shape = ar.ReadInt16();
        spot.spotFlag = ar.ReadInt16();
        spot.vertexCount = ar.ReadInt16();
        // A zero or negative vertex count reads no vertices, and the next field follows at once.
        for (std::int16_t v = 0; v < spot.vertexCount; ++v) {
            ::tagPoint vertex;
            vertex.x = ar.ReadFloat();
            vertex.y = ar.ReadFloat();
            spot.vertices.push_back(vertex);
        }
        if (settingsAfterEachSpot) {
            firstRange.spots.push_back(ReadSetting(ar));
        }
        sl.spots.push_back(std::move(spot));
    }

    if (settingsAfterEachSpot) {
        // Older files hold one set for all ranges: every further range gets a copy.
        c.advancedSettings.push_back(std::move(firstRange));
        // Starts at 1 because the first range's list is already in place. The standard allows
        // push_back to take an element of the same vector even when it reallocates.
        for (std::int16_t r = 1; r < rd.rangeCount; ++r) {
            c.advancedSettings.push_back(c.advancedSettings.front());
        }
    } else {
        const long long perRange = SettingsPerRange(sl, sl.spotCount);
        const long long ranges = std::max<long long>(0, rd.rangeCount);
        // Dividing the remaining bytes bounds the loops before they start. Two ranges of 12 spots
        // need 24 records, at least 5016 bytes; with 5015 left the quotient is 23 and the file is
        // refused. The test for perRange > 0 keeps a negative product from becoming huge in the
        // unsigned cast.
        if (perRange > 0 &&
            static_cast<unsigned long long>(perRange * ranges) > ar.Remaining() / kMinSettingsRecordBytes) {
            Refuse("more settings records than the stream holds");
        }
        for (long long r = 0; r < ranges; ++r) {
            tagSpotAdvanceSettingEval_define list;
            for (long long k = 0; k < perRange; ++k) {
                list.spots.push_back(ReadSetting(ar));
            }
            c.advancedSettings.push_back(std::move(list));
        }
    }
    return c;
}

} // namespace

// Runs the tests that Write makes before its first field, without writing anything. Exceptions
// other than FileException, such as a failed allocation, pass through to the caller.
bool IsEvaluationConditionStorable(const EvaluationCondition& condition) {
    try {
        CheckStorable(condition, CountsToStore(condition));
        return true;
    } catch (const FileException&) {
        return false;
    }
}

// Empties the three lists and nothing else: the count fields keep their values and no longer match
// until they are set again.
void ClearEvaluationCondition(EvaluationCondition& condition) {
    condition.rangeDef.ranges.clear();
    condition.spotLayout.spots.clear();
    condition.advancedSettings.clear();
}

// Puts every field back to its default except the version word, which is saved across the
// assignment.
void ResetEvaluationCondition(EvaluationCondition& condition) {
    const std::int32_t version = condition.formatVersion;
    condition = EvaluationCondition{};
    condition.formatVersion = version;
}

// The archive's direction decides whether the condition is written or replaced. The return value
// is 0 in both cases, and failure is reported by exception.
int SerializeEvaluationCondition(Archive& archive, EvaluationCondition& condition) {
    if (archive.IsStoring()) {
        // Written apart and appended whole, so a refused record leaves nothing in the archive.
        Archive body = Archive::ForStoring();
        try {
            Write(body, condition);
        } catch (const FileException&) {
            // Passed on as it is, so that a refusal from the tests does not get the second prefix
            // added below.
            throw;
        } catch (const std::exception& e) {
            throw FileException(std::string("evaluation condition not written: ") + e.what());
        }
        archive.WriteBytes(body.Bytes());
        return 0;
    }
    try {
        // When Read throws, this assignment does not happen, so the version that survives the
        // reset is the caller's and not the file's. A zero range count ends up as "evaluation
        // condition not read: evaluation condition: range count 0".
        condition = Read(archive);
    } catch (const std::exception& e) {
        ResetEvaluationCondition(condition);
        throw FileException(std::string("evaluation condition not read: ") + e.what());
    }
    return 0;
}

} // namespace zy
