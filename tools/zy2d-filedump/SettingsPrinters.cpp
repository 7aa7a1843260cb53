/*
 * Prints evaluation conditions, mura settings and whole project settings, each from a record that
 * a program reader has filled first. The project printer is the top of the tree: it opens one
 * section per part and passes a nested DumpText to that part's printer, including those for
 * measurement condition, calibration and gamuts from RecordPrinters. The printers only read their
 * record and share no state apart from the output stream. Stored counts are printed as fields,
 * while loops follow the lists actually held, so a mismatch stays visible and no index leaves a
 * list.
 */
#include "SettingsPrinters.h"

#include "DumpText.h"
#include "RecordPrinters.h"
#include "app/core/EvaluationCondition.h"
#include "app/core/MuraSettingsRecord.h"
#include "app/core/ProjectSettings.h"
#include "shared/archive/ArchiveTextCodec.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace {

// 8-bit texts are shown decoded the way the program decodes the older platform's 8-bit strings.
void Field8(DumpText& t, const std::string& name, const std::string& bytes) {
    // The cast views the same bytes as unsigned and copies nothing. The unit count that ends the
    // line belongs to the decoded text and may differ from the number of stored bytes.
    t.Field(name, zy::ArchiveTextCodec::DecodeLegacy(
                      std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())));
}

// Writes the count and then the elements, numbered from 0: for the name "item" the lines are "item
// count", "item 0", "item 1" and so on. The count is not used to bound the loop.
void Words(DumpText& t, const std::string& name, std::int16_t count, const std::vector<std::int16_t>& list) {
    t.Field(name + " count", count);
    for (std::size_t i = 0; i < list.size(); ++i)
        t.Field(name + " " + std::to_string(i), list[i]);
}

// Prints the part that display blocks A, B, C and D have in common. It uses up the labels word 1
// to 11, value 1 and 2, and integer 1 and 2, so the callers go on from word 12, value 3 and
// integer 3. A field added here shifts the numbering that they rely on.
void PrintCommon(const zy::DisplayMarks::CommonPart& c, DumpText& t) {
    // The array only lets a loop label eight separate members: index 0 becomes "word 1" and index
    // 7 "word 8". Word 9 stays outside because it is printed between the two values.
    const std::int16_t words[] = {c.word1, c.word2, c.word3, c.word4, c.word5, c.word6, c.word7, c.word8};
    for (int i = 0; i < 8; ++i)
        t.Field("word " + std::to_string(i + 1), words[i]);
    t.Field("value 1", static_cast<double>(c.value1));
    t.Field("word 9", c.word9);
    t.Field("value 2", static_cast<double>(c.value2));
    t.Field("colour count", c.colorCount);
    t.Field("colour", c.color);
    t.Field("integer 1", c.integer1);
    t.Field("integer 2", c.integer2);
    t.Field("word 10", c.word10);
    t.Field("word 11", c.word11);
}

// Texts are numbered from 1, unlike the elements in Words, which start at 0.
void PrintTexts(const zy::DisplayMarks::Texts& texts, DumpText& t) {
    for (std::size_t i = 0; i < texts.size(); ++i)
        Field8(t, "text " + std::to_string(i + 1), texts[i]);
}

} // namespace

// Works through three parts in turn: the ranges, the spot layout, and the settings of each spot
// grouped by range. The first two print at the caller's indentation, apart from the explicit
// spots, which get a section each.
void PrintEvaluationCondition(const zy::EvaluationCondition& c, DumpText& t) {
    const zy::EvalRangeDef& r = c.rangeDef;
    t.Field("version", c.formatVersion);
    t.Field("range count", r.rangeCount);
    // Axis count 1 shows countY and axis count 2 shows countX, so the Y count comes first.
    t.Field("range axis count 1", r.countY);
    t.Field("range axis count 2", r.countX);
    t.Field("automatic extraction", r.rangeMode);
    t.Field("extraction percentage", static_cast<double>(r.extractPercent));
    t.Field("extraction left", r.autoArea.left);
    t.Field("extraction top", r.autoArea.top);
    t.Field("extraction right", r.autoArea.right);
    t.Field("extraction bottom", r.autoArea.bottom);
    // Ranges are kept flat, with the index in each label, such as "range 0 left", rather than in
    // sections of their own.
    for (std::size_t i = 0; i < r.ranges.size(); ++i) {
        const std::string n = "range " + std::to_string(i);
        t.Field(n + " left", r.ranges[i].left);
        t.Field(n + " top", r.ranges[i].top);
        t.Field(n + " right", r.ranges[i].right);
        t.Field(n + " bottom", r.ranges[i].bottom);
    }
    const zy::SpotLayoutDef& s = c.spotLayout;
    // The fields of every layout are printed whatever the switches say, so circle size, rectangle
    // size and margins appear even where a switch selects something else.
    t.Field("grid switch", s.layoutKind);
    t.Field("grid rows", s.rows);
    t.Field("grid columns", s.columns);
    t.Field("circle switch", s.gridShape);
    t.Field("circle size", s.diameter);
    t.Field("rectangle height", s.rectHeight);
    t.Field("rectangle width", s.rectWidth);
    t.Field("margin mode", s.marginsAsDivisors);
    t.Field("centring switch", s.marginsToCentres);
    t.Field("margin left", static_cast<double>(s.marginLeft));
    t.Field("margin top", static_cast<double>(s.marginTop));
    t.Field("margin right", static_cast<double>(s.marginRight));
    t.Field("margin bottom", static_cast<double>(s.marginBottom));
    t.Field("explicit spot count", s.spotCount);
    // Explicit spots come from their own list and are independent of the grid rows and columns
    // above. A layout that holds none prints just its count.
    for (std::size_t i = 0; i < s.spots.size(); ++i) {
        t.Section("spot " + std::to_string(i));
        DumpText inner = t.Nested();
        inner.Field("shape", s.spots[i].shape);
        inner.Field("spot word", s.spots[i].spotFlag);
        inner.Field("vertex count", s.spots[i].vertexCount);
        // The vertices held are printed, not vertexCount of them, and one spot's vertices are
        // numbered from 0 again.
        for (std::size_t k = 0; k < s.spots[i].vertices.size(); ++k) {
            inner.Field("vertex " + std::to_string(k) + " x", static_cast<double>(s.spots[i].vertices[k].x));
            inner.Field("vertex " + std::to_string(k) + " y", static_cast<double>(s.spots[i].vertices[k].y));
        }
    }
    // Inside this loop r is the index of a range and hides the reference r to the range definition
    // used above.
    for (std::size_t r = 0; r < c.advancedSettings.size(); ++r) {
        const auto& list = c.advancedSettings[r].spots;
        // The heading carries the number of spots, so a range without any still shows, for example
        // as "settings of range 2 (0 spots)".
        t.Section("settings of range " + std::to_string(r) + " (" + std::to_string(list.size()) + " spots)");
        DumpText inner = t.Nested();
        for (std::size_t k = 0; k < list.size(); ++k) {
            inner.Section("spot " + std::to_string(k));
            // Each level adds two spaces. With t at the top level, the range heading has none, the
            // spot heading two, the spot's fields four and its calibration values six; inside a
            // project dump everything moves two further.
            DumpText spot = inner.Nested();
            spot.Field("invalid-pixel switch", list[k].invalidPixelOn);
            spot.Field("channel", list[k].invalidPixelPlane);
            spot.Field("threshold percentage", static_cast<double>(list[k].thresholdPercent));
            spot.Field("user-calibration switch", list[k].userCalibrationOn);
            // The calibration is printed whether or not the switch above is on, so values that are
            // held but switched off can be seen too.
            spot.Section("user calibration");
            DumpText calibration = spot.Nested();
            PrintUserCalibData(list[k].userCalib, calibration);
        }
    }
}

// The labels are the member names. The type of each member picks the Field overload: integers
// print as whole numbers, floating-point values with up to 17 digits. Changing a member's type
// therefore changes the text of the dump without an edit here.
void PrintMuraSettings(const zy::MuraSettingsRecord& r, DumpText& t) {
    t.Field("LEdgeThreshold", r.LEdgeThreshold);
    t.Field("CEdgeThreshold", r.CEdgeThreshold);
    t.Field("LBrightThreshold", r.LBrightThreshold);
    t.Field("LDarkThreshold", r.LDarkThreshold);
    t.Field("CDisparityThreshold", r.CDisparityThreshold);
    t.Field("TrimLeft", r.TrimLeft);
    t.Field("TrimTop", r.TrimTop);
    t.Field("TrimRight", r.TrimRight);
    t.Field("TrimBottom", r.TrimBottom);
    t.Field("OperationWidth", r.OperationWidth);
    t.Field("OperationHeight", r.OperationHeight);
    t.Field("OperationDistance", r.OperationDistance);
    t.Field("OperationMedianFilter", r.OperationMedianFilter);
    // The reference values that follow are printed whatever this field holds.
    t.Field("UseCommonValue", r.UseCommonValue);
    t.Field("ReferenceX", r.ReferenceX);
    t.Field("ReferenceY", r.ReferenceY);
    t.Field("ReferenceZ", r.ReferenceZ);
    t.Field("GmevLEdgeArea", r.GmevLEdgeArea);
    t.Field("GmevLUnevenArea", r.GmevLUnevenArea);
    t.Field("GmevLDiffMax", r.GmevLDiffMax);
    t.Field("GmevCEdgeArea", r.GmevCEdgeArea);
    t.Field("GmevCUnevenArea", r.GmevCUnevenArea);
    t.Field("GmevCMax", r.GmevCMax);
    t.Field("LevLEdgeArea", r.LevLEdgeArea);
    t.Field("LevLUnevenArea", r.LevLUnevenArea);
    t.Field("LevLDiffMax", r.LevLDiffMax);
    t.Field("CevCEdgeArea", r.CevCEdgeArea);
    t.Field("CevCUnevenArea", r.CevCUnevenArea);
    t.Field("CevCMax", r.CevCMax);
}

// Alternates flat lines at the caller's indentation with one section per sub-record. Labels such
// as "word 12" or "text 1" return in several display blocks, so a line has its meaning only
// together with the section heading above it.
void PrintDisplayMarks(const zy::DisplayMarks& m, DumpText& t) {
    t.Field("leading word 1", m.leadingWord1);
    Words(t, "item", m.itemCount, m.itemList);
    t.Field("leading word 2", m.leadingWord2);
    t.Field("leading word 3", m.leadingWord3);
    t.Field("leading word 4", m.leadingWord4);
    t.Field("data-set text", m.dataSetText);
    t.Field("leading word 5", m.leadingWord5);
    t.Field("leading word 6", m.leadingWord6);

    const zy::DisplayMarks::MeasurementPageState& p = m.measurementPage;
    t.Section("measurement dialog");
    {
        // Every section declares its own d in a scope of its own. A DumpText holds a reference and
        // cannot be assigned, so one variable could not be moved from section to section.
        DumpText d = t.Nested();
        // The record option sits third in this sequence. The order here has to match the labels
        // below, which are made from the position alone, and the loop bound of 13 has to match the
        // number of elements.
        const std::int16_t words[] = {p.dialogWord1, p.dialogWord2,  p.recordOption, p.dialogWord4,
                                      p.dialogWord5, p.dialogWord6,  p.dialogWord7,  p.dialogWord8,
                                      p.dialogWord9, p.dialogWord10, p.dialogWord11, p.dialogWord12,
                                      p.dialogWord13};
        // Index 0 gives "dialog word 1", index 2 gives "record option" and index 3 gives "dialog
        // word 4", so the number 3 is left out and the later labels still match the member names.
        for (int i = 0; i < 13; ++i)
            d.Field(i == 2 ? std::string("record option") : "dialog word " + std::to_string(i + 1), words[i]);
        d.Field("data-name pattern", p.dataNamePattern);
        d.Field("data-name counter", p.dataNameCounter);
        d.Field("page", p.page);
        d.Field("name of new data", p.newDataName);
        // The last two lines of this section come from m itself and not from the page state p.
        d.Field("value", m.measurementDialogValue);
        d.Field("text", m.measurementDialogText);
    }

    const zy::DisplayItemLists& l = m.itemLists;
    t.Section("spot-layout and spot-table preferences");
    {
        DumpText d = t.Nested();
        d.Field("preference word 1", l.preferenceWord1);
        d.Field("preference word 2", l.preferenceWord2);
        d.Field("preference word 3", l.preferenceWord3);
        // Grid, circle, rectangle and margin labels also occur in PrintEvaluationCondition, but
        // there they show the spot layout of the evaluation condition. These values belong to the
        // item lists and may differ.
        d.Field("grid rows", l.gridRows);
        d.Field("grid columns", l.gridColumns);
        d.Field("circle switch", l.circleSwitch);
        d.Field("circle size", static_cast<double>(l.circleSize));
        d.Field("rectangle height", static_cast<double>(l.rectHeight));
        d.Field("rectangle width", static_cast<double>(l.rectWidth));
        d.Field("margin mode", l.marginMode);
        d.Field("centring", l.centring);
        d.Field("margin left", static_cast<double>(l.marginLeft));
        d.Field("margin top", static_cast<double>(l.marginTop));
        d.Field("margin right", static_cast<double>(l.marginRight));
        d.Field("margin bottom", static_cast<double>(l.marginBottom));
        d.Field("preference word 4", l.preferenceWord4);
        d.Field("preference value 1", static_cast<double>(l.preferenceValue1));
        d.Field("preference value 2", static_cast<double>(l.preferenceValue2));
        d.Field("preference value 3", static_cast<double>(l.preferenceValue3));
        // Both lists go through Words with d, so their counts and elements stay inside this
        // section.
        Words(d, "chosen value", l.chosenValueCount, l.chosenValues);
        Words(d, "chosen statistic", l.chosenStatisticCount, l.chosenStatistics);
    }

    const zy::DataSettingsRecord& s = m.dataSettings;
    t.Section("data settings for new data");
    {
        DumpText d = t.Nested();
        d.Field("data size", s.dataSize);
        d.Field("invalid-pixel exclusion", s.invalidPixelExclusion);
        d.Field("channel", s.channel);
        d.Field("invalid-pixel threshold", static_cast<double>(s.invalidPixelThreshold));
        // The reserved fields are printed as well, so that a value in them does not go unnoticed.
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

    const zy::DisplayMarks::BlockA& a = m.blockA;
    t.Section("display block A");
    {
        DumpText d = t.Nested();
        PrintCommon(a.common, d);
        d.Field("word 12", a.word12);
        d.Field("word 13", a.word13);
        // PrintCommon has already used value 1 and 2, so index 0 is labelled "value 3"; with four
        // elements the last is "value 6", and value 7 and 8 follow below.
        for (std::size_t i = 0; i < a.values3to6.size(); ++i)
            d.Field("value " + std::to_string(i + 3), static_cast<double>(a.values3to6[i]));
        d.Field("word 14", a.word14);
        d.Field("word 15", a.word15);
        d.Field("integer 3", a.integer3);
        d.Field("value 7", static_cast<double>(a.value7));
        d.Field("word 16", a.word16);
        d.Field("value 8", static_cast<double>(a.value8));
        d.Field("integer 4", a.integer4);
        d.Field("contour levels", a.contourLevels);
        d.Field("word 17", a.word17);
        PrintTexts(a.texts, d);
    }
    t.Section("display block B");
    {
        DumpText d = t.Nested();
        // Block B adds nothing but its texts to the common part.
        PrintCommon(m.blockB.common, d);
        PrintTexts(m.blockB.texts, d);
    }
    t.Field("point-mark count", m.markCount);
    for (std::size_t i = 0; i < m.marks.size(); ++i) {
        const std::string n = "mark " + std::to_string(i);
        t.Field(n + " x", m.marks[i].x);
        t.Field(n + " y", m.marks[i].y);
        t.Field(n + " colour", m.marks[i].color);
    }
    t.Field("two-point-line count", m.lineCount);
    for (std::size_t i = 0; i < m.lines.size(); ++i) {
        const std::string n = "line " + std::to_string(i);
        t.Field(n + " x1", m.lines[i].x1);
        t.Field(n + " y1", m.lines[i].y1);
        t.Field(n + " x2", m.lines[i].x2);
        t.Field(n + " y2", m.lines[i].y2);
        t.Field(n + " colour", m.lines[i].color);
    }
    const zy::DisplayMarks::BlockC& c = m.blockC;
    t.Section("display block C");
    {
        DumpText d = t.Nested();
        PrintCommon(c.common, d);
        d.Field("word 12", c.word12);
        // In this block the texts stand between word 12 and word 13, whereas in block A they come
        // last.
        PrintTexts(c.texts, d);
        d.Field("word 13", c.word13);
        d.Field("word 14", c.word14);
        d.Field("word 15", c.word15);
        d.Field("colour 1", c.color1);
        d.Field("colour 2", c.color2);
        d.Field("colour 3", c.color3);
        d.Field("word 16", c.word16);
        d.Field("word 17", c.word17);
        d.Field("word 18", c.word18);
    }
    // Here b means block D; block B was printed directly through m.
    const zy::DisplayMarks::BlockD& b = m.blockD;
    t.Section("display block D");
    {
        DumpText d = t.Nested();
        PrintCommon(b.common, d);
        PrintTexts(b.texts, d);
        // Six words are gathered for the loop. The seventh is printed on its own because the
        // colour comes before it.
        const std::int16_t words[] = {b.chromaticityWord1, b.chromaticityWord2, b.chromaticityWord3,
                                      b.chromaticityWord4, b.chromaticityWord5, b.chromaticityWord6};
        for (int i = 0; i < 6; ++i)
            d.Field("chromaticity word " + std::to_string(i + 1), words[i]);
        d.Field("chromaticity colour", b.chromaticityColor);
        d.Field("chromaticity word 7", b.chromaticityWord7);
        for (std::size_t i = 0; i < b.chromaticityValues.size(); ++i)
            d.Field("chromaticity value " + std::to_string(i + 1),
                    static_cast<double>(b.chromaticityValues[i]));
    }
    // The view fields go to t again and so return to the caller's indentation, outside block D.
    t.Field("view mode", m.viewMode);
    t.Field("view word 2", m.viewWord2);
    t.Field("view word 3", m.viewWord3);
    t.Field("view value", static_cast<double>(m.viewValue));
}

void PrintProjectSettings(const zy::ProjectSettings& s, DumpText& t) {
    t.Field("body version", s.bodyVersion);
    // Opens a section and runs the given printer one level deeper. The parameter is auto because
    // each lambda passed in has its own type. The variable inner gives the printers the modifiable
    // object they ask for, and it lives just as long as the call.
    const auto nested = [&](const char* name, auto print) {
        t.Section(name);
        DumpText inner = t.Nested();
        print(inner);
    };
    nested("measurement condition", [&](DumpText& d) { PrintMeasureCondition(s.measureCondition, d); });
    nested("evaluation condition", [&](DumpText& d) { PrintEvaluationCondition(s.evaluationCondition, d); });
    nested("user calibration", [&](DumpText& d) { PrintUserCalibData(s.userCalibration, d); });
    nested("colour-gamut list", [&](DumpText& d) { PrintColorGamutSet(s.colorGamuts, d); });
    // The display block goes last and adds sections of its own, so its deepest fields stand two
    // levels below the project's.
    nested("display and preference block", [&](DumpText& d) { PrintDisplayMarks(s.display, d); });
}

void DumpEvaluationConditionFile(zy::Archive& ar, std::ostream& out) {
    zy::EvaluationCondition c;
    // The reader fills the record completely before any printing, so an exception from it reaches
    // the caller with nothing written to out. The two dumps below work in the same order.
    zy::SerializeEvaluationCondition(ar, c);
    DumpText t(out);
    PrintEvaluationCondition(c, t);
}

void DumpMuraSettingsFile(zy::Archive& ar, std::ostream& out) {
    zy::MuraSettingsRecord r;
    zy::SerializeMuraSetting(r, ar);
    DumpText t(out);
    PrintMuraSettings(r, t);
}

void DumpProjectFile(zy::Archive& ar, std::ostream& out) {
    zy::ProjectSettings s;
    // One call reads all parts of the project, so the sections printed afterwards do not depend on
    // the archive's position.
    zy::ReadProjectSettings(ar, &s);
    DumpText t(out);
    PrintProjectSettings(s, t);
}
