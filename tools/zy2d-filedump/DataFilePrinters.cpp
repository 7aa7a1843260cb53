/*
 * Prints a measurement data record as named fields in nested sections. DumpDataFile reads the
 * whole record from the archive first, and only a successful read reaches PrintDataRecord. That
 * goes through the record in a fixed order, passes the conditions to their own printers and
 * reduces each of the three pixel planes to counts, range and mean, because single pixel values
 * are not listed.
 */
#include "DataFilePrinters.h"

#include "DumpText.h"
#include "RecordPrinters.h"
#include "SettingsPrinters.h"
#include "app/core/DataFile.h"
#include "app/core/FileException.h"
#include "shared/PixelSentinels.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Counts of each sentinel and the range and mean of the other values of one stored plane.
void PrintPlane(const zy::DataRecord& record, int index, const char* name, DumpText& t) {
    // The plane is read as n * n floats, so the record must already be filled to that size.
    const float* plane = record.Plane(index);
    const int n = record.size;
    long long over = 0, under = 0, error = 0, valid = 0, notFinite = 0;
    // Summed in double, since a float total over many pixels would lose the small digits.
    double sum = 0.0;
    float low = 0.0f, high = 0.0f;
    for (int i = 0; i < n * n; ++i) {
        const float v = plane[i];
        // Sentinels are sorted out by exact comparison before anything is summed, so they never
        // affect range or mean. NaN equals nothing and so reaches the isfinite test. Values 2, 4
        // and one ErrorValue give 2 valid pixels, minimum 2, maximum 4, mean 3 and 1 error pixel.
        if (v == zy::OverRangeValue)
            ++over;
        else if (v == zy::UnderRangeValue)
            ++under;
        else if (v == zy::ErrorValue)
            ++error;
        else if (!std::isfinite(v))
            ++notFinite;
        else {
            // The first valid value replaces the starting 0; otherwise a plane of 5 and 7 would
            // report a minimum of 0.
            low = valid == 0 ? v : std::min(low, v);
            high = valid == 0 ? v : std::max(high, v);
            sum += v;
            ++valid;
        }
    }
    t.Section(name);
    DumpText p = t.Nested();
    p.Field("valid pixels", valid);
    p.Field("minimum", static_cast<double>(low));
    p.Field("maximum", static_cast<double>(high));
    // With no valid pixel, minimum, maximum and mean all print as 0, and only the count of valid
    // pixels shows that they mean nothing.
    p.Field("mean", valid != 0 ? sum / double(valid) : 0.0);
    p.Field("over-range pixels", over);
    p.Field("under-range pixels", under);
    p.Field("error pixels", error);
    // Printed only when such values occur, unlike the other counts.
    if (notFinite != 0) p.Field("not finite (warning)", notFinite);
}

} // namespace

void PrintDataRecord(const zy::DataRecord& r, DumpText& t) {
    t.Field("version", r.version);
    t.Field("kind", r.kind);
    t.Field("data name", r.dataName);
    t.Field("year", r.year);
    t.Field("month", r.month);
    t.Field("day", r.day);
    t.Field("hour", r.hour);
    t.Field("minute", r.minute);
    t.Field("second", r.second);
    t.Field("N", r.size);
    PrintPlane(r, 0, "X", t);
    PrintPlane(r, 1, "Y", t);
    PrintPlane(r, 2, "Z", t);
    t.Field("instrument model", r.instrumentModel);
    t.Field("instrument serial", r.instrumentSerial);
    t.Field("instrument version", r.instrumentVersion);
    t.Field("record option", r.recordOption);
    t.Field("user-calibration type", r.userCalibrationType);
    t.Field("shutter text", r.shutterText);
    t.Section("measurement condition");
    // Each nested text is made right after its section heading, so the fields written to it belong
    // under that heading.
    DumpText m = t.Nested();
    PrintMeasureCondition(r.measureCondition, m);
    t.Section("evaluation condition");
    DumpText e = t.Nested();
    PrintEvaluationCondition(r.evaluationCondition, e);
    const zy::DataSettingsRecord& s = r.dataSettings;
    t.Section("data settings");
    DumpText d = t.Nested();
    d.Field("data size", s.dataSize);
    d.Field("invalid-pixel exclusion", s.invalidPixelExclusion);
    d.Field("channel", s.channel);
    d.Field("invalid-pixel threshold", static_cast<double>(s.invalidPixelThreshold));
    d.Field("reserved A", static_cast<double>(s.reservedA));
    d.Field("reserved B", static_cast<double>(s.reservedB));
    d.Field("reserved C", s.reservedC);
    d.Field("reflectance", static_cast<double>(s.reflectance));
    d.Field("image correction", s.imageCorrection);
    d.Field("rows", s.rows);
    d.Field("columns", s.columns);
    d.Field("target length vertical", static_cast<double>(s.targetLengthVertical));
    d.Field("target length horizontal", static_cast<double>(s.targetLengthHorizontal));
    d.Field("threshold of Y", static_cast<double>(s.thresholdOfY));
}

void DumpDataFile(zy::Archive& ar, std::ostream& out) {
    zy::DataRecord record;
    std::string reason;
    // Any result but 1 counts as failure. Throwing before the DumpText exists means a refused file
    // prints no partial record; the reason travels in the exception.
    if (zy::SerializeDataFile(ar, record, &reason) != 1) throw zy::FileException(reason);
    DumpText text(out);
    PrintDataRecord(record, text);
}
