/*
 * Reads, writes and checks a user calibration: version, name and type, then a measured and a
 * reference triple for white, red, green and blue. One function serves both directions and the
 * archive's mode picks the branch, so the two sequences must stay in step. Reading throws
 * FileException at the first bad value, while IsReadableUserCalibData holds a record in memory to
 * the same triple limits and answers with a bool.
 */
#include "app/core/UserCalibData.h"

#include "app/core/FileException.h"
#include "shared/archive/Archive.h"

#include <cstdio>
#include <string>

namespace zy {

namespace {

std::string NumberText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

void WriteTriple(Archive& ar, const UserCalibData::Triple& t) {
    ar.WriteDouble(t.lv);
    ar.WriteDouble(t.x);
    ar.WriteDouble(t.y);
}

// Written so that NaN fails.
bool LvReadable(double lv) {
    return 0.05 <= lv && lv <= 100000.0;
}
bool ChromaticityReadable(double value) {
    // Both ends are excluded, and a NaN fails the compares here too.
    return 0.0 < value && value < 1.0;
}

// Each value is tested right after it is read.
UserCalibData::Triple ReadTriple(Archive& ar, const char* what) {
    UserCalibData::Triple t;
    t.lv = ar.ReadDouble();
    if (!LvReadable(t.lv))
        throw FileException(std::string("user calibration: ") + what + " Lv " + NumberText(t.lv) +
                            " outside 0.05..100000");
    t.x = ar.ReadDouble();
    if (!ChromaticityReadable(t.x))
        throw FileException(std::string("user calibration: ") + what + " x " + NumberText(t.x) +
                            " outside (0, 1)");
    t.y = ar.ReadDouble();
    if (!ChromaticityReadable(t.y))
        throw FileException(std::string("user calibration: ") + what + " y " + NumberText(t.y) +
                            " outside (0, 1)");
    return t;
}

} // namespace

bool IsReadableUserCalibData(const UserCalibData& data) {
    if (data.type < UserCalibData::None || data.type > UserCalibData::ColorGamut) return false;
    for (const UserCalibData::Color* c : {&data.white, &data.red, &data.green, &data.blue})
        for (const UserCalibData::Triple* t : {&c->measured, &c->reference})
            if (!LvReadable(t->lv) || !ChromaticityReadable(t->x) || !ChromaticityReadable(t->y))
                return false;
    return true;
}

void SerializeUserCalibData(UserCalibData* data, Archive& ar) {
    if (data == nullptr) return;
    if (ar.IsStoring()) {
        // The version written is the constant, whatever data->version holds; that field itself
        // stays as it was.
        ar.WriteInt32(UserCalibData::kWrittenVersion);
        ar.WriteString(data->name);
        ar.WriteInt16(data->type);
        for (const UserCalibData::Color* c : {&data->white, &data->red, &data->green, &data->blue}) {
            WriteTriple(ar, c->measured);
            WriteTriple(ar, c->reference);
        }
        return;
    }

    // Reading fills a copy, so an exception part-way leaves the caller's record unchanged; the
    // copy replaces it only after the last triple.
    UserCalibData d = *data;
    d.version = ar.ReadInt32();
    // Negative versions and 2 to 999999 are refused; the accepted ones are all read with the same
    // layout.
    if (!(d.version == 0 || d.version == 1 || d.version >= 1000000))
        throw FileException("user calibration: version " + std::to_string(d.version) + " refused");
    d.name = ar.ReadString();
    d.type = ar.ReadInt16();
    if (d.type < 0 || d.type > 4)
        throw FileException("user calibration: type " + std::to_string(d.type) + " outside 0..4");
    struct Slot {
        UserCalibData::Color* color;
        const char* measured;
        const char* reference;
    };
    // The order must match the storing branch. The texts only tell the exception which triple was
    // bad.
    const Slot slots[] = {{&d.white, "white measured", "white reference"},
                          {&d.red, "red measured", "red reference"},
                          {&d.green, "green measured", "green reference"},
                          {&d.blue, "blue measured", "blue reference"}};
    for (const Slot& s : slots) {
        s.color->measured = ReadTriple(ar, s.measured);
        s.color->reference = ReadTriple(ar, s.reference);
    }
    *data = std::move(d);
}

} // namespace zy
