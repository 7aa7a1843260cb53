/*
 * Prints single records as flat "name = value" lines and offers file dumps built on the same
 * printers. A file dump fills a default record from the archive with the program's serializer, and
 * only then creates a DumpText and hands both to the printer. The printers take the indentation
 * from the DumpText they are given, so they work at the top level and inside another dump. The
 * gamut printer reuses the calibration printer for each gamut.
 */
#include "RecordPrinters.h"

#include "DumpText.h"
#include "app/core/ColorGamutSet.h"
#include "app/core/MeasureCondition.h"
#include "app/core/UserCalibData.h"

#include <string>

void PrintMeasureCondition(const zy::MeasureCondition& c, DumpText& t) {
    t.Field("version", c.version);
    t.Field("lens", c.lens);
    t.Field("focus index", c.focusIndex);
    t.Field("exposure mode", c.exposureMode);
    t.Field("sync mode", c.syncMode);
    t.Field("sync frequency", c.syncFrequency);
    t.Field("exposure row", c.exposureRow);
    t.Field("accumulation count", c.accumulation);
    t.Field("area left", c.areaLeft);
    t.Field("area top", c.areaTop);
    t.Field("area right", c.areaRight);
    t.Field("area bottom", c.areaBottom);
    t.Field("correction mode", c.correctionMode);
    t.Field("single-filter flag", c.singleFilter);
    t.Field("filter pair", c.filterPair);
    t.Field("user-calibration flag", c.userCalibration);
    t.Field("user-calibration file", c.userCalibrationFile);
    t.Field("condition word", c.conditionWord);
    t.Field("condition text", c.conditionText);
    t.Field("rotation code", c.rotation);
}

void PrintUserCalibData(const zy::UserCalibData& d, DumpText& t) {
    t.Field("version", d.version);
    t.Field("name", d.name);
    t.Field("type", d.type);
    // The table holds pointers into d, so no colour is copied. Its order sets the order of the
    // output: six lines for each of four colours, 24 in all.
    const std::pair<const char*, const zy::UserCalibData::Color*> colors[] = {
        {"white", &d.white}, {"red", &d.red}, {"green", &d.green}, {"blue", &d.blue}};
    for (const auto& [name, color] : colors) {
        const std::string n = name;
        t.Field(n + " measured Lv", color->measured.lv);
        t.Field(n + " measured x", color->measured.x);
        t.Field(n + " measured y", color->measured.y);
        t.Field(n + " reference Lv", color->reference.lv);
        t.Field(n + " reference x", color->reference.x);
        t.Field(n + " reference y", color->reference.y);
    }
}

void PrintColorGamutSet(const zy::ColorGamutSet& s, DumpText& t) {
    t.Field("version", s.version);
    t.Field("name", s.name);
    t.Field("gamut count", s.gamutCount);
    // The stored count is printed as it is, but the loop follows the list that is held, so a
    // difference between the two shows in the dump. The same goes for the points below.
    for (std::size_t i = 0; i < s.gamuts.size(); ++i) {
        const zy::tagColorGamut& g = s.gamuts[i];
        t.Section("gamut " + std::to_string(i));
        DumpText inner = t.Nested();
        inner.Field("name", g.name);
        inner.Field("point count", g.pointCount);
        for (std::size_t k = 0; k < g.points.size(); ++k) {
            inner.Field("point " + std::to_string(k) + " x", static_cast<double>(g.points[k].x));
            inner.Field("point " + std::to_string(k) + " y", static_cast<double>(g.points[k].y));
        }
        inner.Section("calibration");
        // The printer takes a non-const reference, which cannot bind to the temporary that
        // Nested() returns, hence the named variable.
        DumpText calibration = inner.Nested();
        PrintUserCalibData(g.calibration, calibration);
    }
}

void DumpMeasureConditionFile(zy::Archive& ar, std::ostream& out) {
    zy::MeasureCondition c;
    // The record is read to its end before the first line is written, so an exception from the
    // reader leaves out without a partial record.
    zy::SerializeMeasureCondition(&c, ar);
    DumpText t(out);
    PrintMeasureCondition(c, t);
}

void DumpUserCalibDataFile(zy::Archive& ar, std::ostream& out) {
    zy::UserCalibData d;
    zy::SerializeUserCalibData(&d, ar);
    DumpText t(out);
    PrintUserCalibData(d, t);
}

void DumpColorGamutSetFile(zy::Archive& ar, std::ostream& out) {
    zy::ColorGamutSet s;
    zy::SerializeColorGamutList(ar, &s);
    DumpText t(out);
    PrintColorGamutSet(s, t);
}
