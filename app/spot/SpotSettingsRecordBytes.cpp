/*
 * Converts one per-spot settings record to archive bytes and back. Both directions go through the
 * fields in the same order, so a change on one side needs the same change on the other; the
 * calibration values share one loop for this. Reading checks values as it goes and assigns the
 * caller's record only after the last check, so a refused record leaves it untouched.
 */
#include "app/spot/SpotSettingsRecordBytes.h"

#include "shared/archive/Archive.h"

#include <cstdint>
#include <string>

namespace zy {

namespace {

// In the record's own order: each colour's reference triple, then its measured one.
template <typename Fn> void ForEachCalibrationValue(UserCalibData& data, Fn fn) {
    for (UserCalibData::Color* c : {&data.white, &data.red, &data.green, &data.blue}) {
        for (UserCalibData::Triple* t : {&c->reference, &c->measured}) {
            fn(t->lv);
            fn(t->x);
            fn(t->y);
        }
    }
}

bool IsSwitch(std::int16_t value) {
    return value == 0 || value == 1;
}

// Written so that NaN fails.
bool IsCalibrationTripleValid(const UserCalibData::Triple& t) {
    return 0.05 <= t.lv && t.lv <= 100000.0 && 0.0 < t.x && t.x < 1.0 && 0.0 < t.y && t.y < 1.0;
}

} // namespace

void WriteSpotSettingsRecord(Archive& out, const tagSpotAdvanceSettingSpot_define& record) {
    out.WriteInt16(record.invalidPixelOn);
    out.WriteInt16(record.invalidPixelPlane);
    out.WriteFloat(record.thresholdPercent);
    out.WriteInt16(record.userCalibrationOn);
    out.WriteInt32(record.userCalib.version);
    out.WriteInt32(static_cast<std::int32_t>(record.userCalib.name.size()));
    for (char16_t unit : record.userCalib.name)
        out.WriteInt16(static_cast<std::int16_t>(unit));
    out.WriteInt16(record.userCalib.type);
    // ForEachCalibrationValue needs a mutable record because the reader assigns through it, so the
    // const one is copied first.
    UserCalibData calibration = record.userCalib;
    ForEachCalibrationValue(calibration, [&](double& v) { out.WriteDouble(v); });
}

bool ReadSpotSettingsRecord(Archive& in, tagSpotAdvanceSettingSpot_define& record) {
    // With the fixed bytes present, 18 are consumed up to and including the name length and 194
    // remain, so subtracting rest below cannot wrap around.
    if (in.Remaining() < static_cast<std::size_t>(kSpotSettingsRecordFixedBytes)) return false;
    tagSpotAdvanceSettingSpot_define r;
    r.invalidPixelOn = in.ReadInt16();
    r.invalidPixelPlane = in.ReadInt16();
    r.thresholdPercent = in.ReadFloat();
    r.userCalibrationOn = in.ReadInt16();
    // The threshold test is negated as a whole so that NaN, which fails the comparisons, is
    // refused.
    if (!IsSwitch(r.invalidPixelOn) || r.invalidPixelPlane < 0 || r.invalidPixelPlane > 2 ||
        !(0.0f <= r.thresholdPercent && r.thresholdPercent <= 100.0f) || !IsSwitch(r.userCalibrationOn))
        return false;
    r.userCalib.version = in.ReadInt32();
    if (!(r.userCalib.version == 0 || r.userCalib.version == 1 || r.userCalib.version >= 1000000))
        return false;
    const std::int32_t length = in.ReadInt32();
    // The fixed part still to come after the name: type and values.
    const std::size_t rest = 2 + 24 * 8;
    // Dividing the bytes left avoids doubling length, which could overflow, and testing before
    // resize keeps a huge length from allocating. With 200 bytes left, 200 - 194 = 6 allows at
    // most 3 units.
    if (length < 0 || static_cast<std::size_t>(length) > (in.Remaining() - rest) / 2) return false;
    r.userCalib.name.resize(static_cast<std::size_t>(length));
    for (char16_t& unit : r.userCalib.name)
        unit = static_cast<char16_t>(static_cast<std::uint16_t>(in.ReadInt16()));
    r.userCalib.type = in.ReadInt16();
    if (r.userCalib.type < UserCalibData::None || r.userCalib.type > UserCalibData::ColorGamut) return false;
    ForEachCalibrationValue(r.userCalib, [&](double& v) { v = in.ReadDouble(); });
    // The triples are checked even when the calibration switch is 0, so a record with calibration
    // off still needs values in range.
    for (const UserCalibData::Color* c :
         {&r.userCalib.white, &r.userCalib.red, &r.userCalib.green, &r.userCalib.blue})
        if (!IsCalibrationTripleValid(c->reference) || !IsCalibrationTripleValid(c->measured)) return false;
    record = std::move(r);
    return true;
}

} // namespace zy
