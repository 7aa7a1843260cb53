/*
 * Moves a view's display settings between a working record and the project's stored display block,
 * and edits the point marks and two-point lines held in that record. Loading resets the record to
 * defaults and then copies each stored value in, brought into range; storing writes the record
 * back and reports a change to the project. Marks and lines carry two positions: full-size pixels,
 * which are stored, and image pixels, which are derived. So a load has to be followed by
 * UpdateMarkDisplayPositions before the image positions mean anything. The add and move functions
 * set both positions and then store at once.
 */
#include "app/views/ViewDisplaySettings.h"

#include "app/core/ProjectSettings.h"

#include <algorithm>
#include <cmath>

namespace zy {

namespace {

// Return codes of the functions below. kOk also covers a missing record in SetDisplayDefaults and
// LoadDisplaySettings, where there is nothing to fill.
constexpr int kOk = 0;
constexpr int kNoSettings = 1;
constexpr int kNoData = 4;
constexpr int kBadIndex = 7;
constexpr int kMarksFull = 21;
constexpr int kLinesFull = 22;

// Both bounds are inclusive, and lo must not exceed hi.
template <typename T> T Clamp(T v, T lo, T hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

// Clamps while the value is still an int, so a large one saturates instead of wrapping: 40000 with
// the bounds 0 and 32767 gives 32767. The bounds themselves must fit 16 bits.
std::int16_t Clamp16(int v, int lo, int hi) {
    return static_cast<std::int16_t>(Clamp(v, lo, hi));
}

// A float field that must be a number: anything else takes the fallback.
float Finite(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

// Whole full-size pixels per image pixel, rounded down: 2048 over 512 gives 4, 1000 over 400 gives
// 2. The result is 0 without data and also when the full size is smaller than the data size, so
// callers that cannot use 0 test for it.
int Ratio(const DisplaySettingsRef& ref) {
    return ref.dataSize > 0 ? ref.fullSize / ref.dataSize : 0;
}

// Keeps the fraction of the ratio that Ratio drops, and rounds a non-negative product to nearest:
// with 1000 over 400, image pixel 3 becomes 3 * 2.5 + 0.5 = 8. Needs dataSize above 0, which the
// add functions establish through CheckData.
std::int16_t ImageToFullAdd(int image, const DisplaySettingsRef& ref) {
    const float ratio = static_cast<float>(ref.fullSize) / static_cast<float>(ref.dataSize);
    return static_cast<std::int16_t>(std::trunc(static_cast<float>(image) * ratio + 0.5f));
}

// The reverse of ImageToFullAdd, also rounding to nearest: at a ratio of 4, full pixel 9 gives
// 2.75 and so 2, while 10 gives 3.0 and so 3. Both sizes must be above 0, or one of the two
// divisions has a zero divisor.
std::int16_t FullToImage(int full, const DisplaySettingsRef& ref) {
    const float ratio = static_cast<float>(ref.fullSize) / static_cast<float>(ref.dataSize);
    return static_cast<std::int16_t>(std::trunc(static_cast<float>(full) / ratio + 0.5f));
}

// The same header is written to all four blocks, while LoadDisplaySettings reads it back from
// block A alone. A field added here therefore needs its counterpart in the block A part of the
// load.
void WriteToneHeader(const ViewDisplaySettings& s, DisplayMarks::CommonPart& c) {
    c.word1 = static_cast<std::int16_t>(s.quantity);
    c.word2 = static_cast<std::int16_t>(s.rulersShown);
    c.word3 = static_cast<std::int16_t>(s.gridShown);
    c.word4 = s.gridPitchAutomatic;
    c.word5 = s.gridPitch;
    c.word6 = s.colorMode;
    c.word7 = static_cast<std::int16_t>(s.regionMode);
    c.word8 = s.upperLimitAutomatic;
    c.value1 = s.upperLimit;
    c.word9 = s.lowerLimitAutomatic;
    c.value2 = s.lowerLimit;
    c.colorCount = s.tones;
    c.color = static_cast<std::int32_t>(s.overColor);
    c.integer1 = static_cast<std::int32_t>(s.underColor);
    c.integer2 = static_cast<std::int32_t>(s.errorColor);
    c.word10 = s.numberDisplay;
}

// Keeps the low 24 bits, so a stored value with anything in the top byte still gives a plain
// colour: -1 becomes 0x00FFFFFF.
std::uint32_t Color(std::int32_t v) {
    return static_cast<std::uint32_t>(v) & 0x00FFFFFFu;
}

// Precondition of adding and moving: a record to change, and two positive sizes so that the ratios
// can be formed.
bool CheckData(const DisplaySettingsRef& ref) {
    return ref.record && ref.fullSize > 0 && ref.dataSize > 0;
}

} // namespace

// Resets by assigning a fresh record, so a newly added member gets its default without a change
// here. The data pointer, the planes and the spots are not display settings and are carried across
// the reset.
int SetDisplayDefaults(DisplaySettingsRef& ref) {
    if (!ref.record) return kOk;
    ViewDisplaySettings& s = *ref.record;
    CurrentData* data = s.currentData;
    const float* planes = s.planes;
    // Has to be taken out before the assignment below, which would otherwise replace the list with
    // an empty one.
    std::vector<SpotEntry> spots = std::move(s.spots);
    s = ViewDisplaySettings{};
    s.currentData = data;
    s.planes = planes;
    s.spots = std::move(spots);
    return kOk;
}

// The defaults go in first, so every early return leaves a usable record: without a project the
// result is kOk, and a project without settings gives kNoSettings, both with the defaults in
// place.
int LoadDisplaySettings(DisplaySettingsRef& ref) {
    SetDisplayDefaults(ref);
    if (!ref.record || !ref.project) return kOk;
    if (!ref.project->settings) return kNoSettings;
    ViewDisplaySettings& s = *ref.record;
    const DisplayMarks& d = ref.project->settings->display;
    // A damaged project must not hang or crash a view: every value is brought into its range.
    const DisplayMarks::CommonPart& c = d.blockA.common;
    s.quantity = Clamp<int>(c.word1, 0, 14);
    // The stored word is not consulted: rulers are on after each load, whatever was saved.
    s.rulersShown = 1;
    s.gridShown = c.word3 != 0;
    s.gridPitchAutomatic = c.word4 != 0;
    // The lower bound of 1 keeps zero and negative pitches out of the record.
    s.gridPitch = Clamp16(c.word5, 1, 32767);
    s.colorMode = Clamp16(c.word6, 0, 1);
    s.colorModeMirror = s.colorMode;
    s.regionMode = Clamp<int>(c.word7, 0, 2);
    s.upperLimitAutomatic = c.word8 != 0;
    // Only NaN and infinity are replaced here; a finite limit is taken as stored, whatever its
    // size.
    s.upperLimit = Finite(c.value1, 0.0f);
    s.lowerLimitAutomatic = c.word9 != 0;
    s.lowerLimit = Finite(c.value2, 0.0f);
    s.tones = Clamp16(c.colorCount, 2, 256);
    s.overColor = Color(c.color);
    s.underColor = Color(c.integer1);
    s.errorColor = Color(c.integer2);
    s.numberDisplay = c.word10 != 0;

    const DisplayMarks::BlockA& a = d.blockA;
    s.colorShiftShown = a.word12 != 0;
    // The button state is not stored separately; it follows the shown flag, as do the contour
    // button and the diagram's zoom target further down.
    s.colorShiftButton = s.colorShiftShown;
    s.chromaticitySystem = Clamp16(a.word13, 0, 1);
    s.referenceMode = Clamp16(a.word17, 0, 1);
    s.referenceX = Finite(a.values3to6[0], 0.3333f);
    s.referenceY = Finite(a.values3to6[1], 0.3333f);
    s.referenceU = Finite(a.values3to6[2], 0.3333f);
    s.referenceV = Finite(a.values3to6[3], 0.3333f);
    s.arrowLineType = Clamp16(a.word14, 0, 6);
    s.arrowColorMode = Clamp16(a.word15, 0, 1);
    s.arrowFixedColor = Color(a.integer3);
    s.arrowRatio = Finite(a.value7, 10.0f);
    s.circleShown = a.word16 != 0;
    s.shiftLimit = Finite(a.value8, 0.0001f);
    s.contoursShown = a.integer4 != 0;
    s.contourButton = s.contoursShown;
    s.contourLevels = Clamp16(a.contourLevels, 2, 32);

    // Highest valid full-size coordinate, 2047 for a size of 2048. Without data the size may be 0;
    // the lower bound then keeps this from becoming -1, and all loaded coordinates collapse to 0.
    const int lastPixel = std::max(ref.fullSize - 1, 0);
    // A count outside the limits discards the marks altogether and leaves the default count. A
    // plausible count is still held to the entries present, so a count of 5 with 3 entries loads
    // 3.
    if (d.markCount >= 0 && d.markCount <= kMaxPointMarks) {
        const int n = std::min<int>(d.markCount, static_cast<int>(d.marks.size()));
        for (int i = 0; i < n; ++i) {
            PointMark& m = s.marks[i];
            m.fullX = Clamp16(d.marks[i].x, 0, lastPixel);
            m.fullY = Clamp16(d.marks[i].y, 0, lastPixel);
            m.color = Color(d.marks[i].color);
            m.selected = 0;
        }
        // Only the full-size positions are set by now; imageX and imageY wait for
        // UpdateMarkDisplayPositions.
        s.markCount = static_cast<std::int16_t>(n);
    }
    // Judged apart from the marks, so a damaged mark count does not cost the lines, nor the other
    // way round.
    if (d.lineCount >= 0 && d.lineCount <= kMaxTwoPointLines) {
        const int n = std::min<int>(d.lineCount, static_cast<int>(d.lines.size()));
        for (int i = 0; i < n; ++i) {
            TwoPointLine& l = s.lines[i];
            l.fullX1 = Clamp16(d.lines[i].x1, 0, lastPixel);
            l.fullY1 = Clamp16(d.lines[i].y1, 0, lastPixel);
            l.fullX2 = Clamp16(d.lines[i].x2, 0, lastPixel);
            l.fullY2 = Clamp16(d.lines[i].y2, 0, lastPixel);
            l.color = Color(d.lines[i].color);
            l.selected = 0;
        }
        s.lineCount = static_cast<std::int16_t>(n);
    }

    const DisplayMarks::BlockC& cc = d.blockC;
    s.spotColor = Color(cc.color1);
    s.calibratedSpotColor = Color(cc.color2);
    s.invalidPixelColor = Color(cc.color3);
    s.invalidPixelsShown = cc.word16 != 0;
    s.spotNumbersShown = cc.word17 != 0;
    s.numberFormat = Clamp16(cc.word18, 0, 4);

    const DisplayMarks::BlockD& dd = d.blockD;
    s.spotsOnDiagram = dd.chromaticityWord1 != 0;
    s.diagramRangeSelection = dd.chromaticityWord2 != 0;
    s.diagramIsZoomTarget = s.diagramRangeSelection;
    s.diagramColorSpace = Clamp16(dd.chromaticityWord3, 0, 1);
    s.diagramSpaceShown = dd.chromaticityWord4 != 0;
    s.diagramGridShown = dd.chromaticityWord5 != 0;
    s.diagramGridPitch = Clamp16(dd.chromaticityWord6, 1, 32767);
    s.rangeColor = Color(dd.chromaticityColor);
    s.rangeFixed = dd.chromaticityWord7 != 0;
    // Fallbacks are applied value by value: if only the third number is not finite it becomes 0.4
    // and the other three stay as stored.
    const std::array<float, 4> defaultRange{0.3f, 0.3f, 0.4f, 0.4f};
    for (int i = 0; i < 4; ++i)
        s.range[i] = Finite(dd.chromaticityValues[i], defaultRange[i]);

    s.viewMode = Clamp<int>(d.viewMode, 0, 3);
    s.originX = Clamp<int>(d.viewWord2, 0, lastPixel);
    s.originY = Clamp<int>(d.viewWord3, 0, lastPixel);
    const float zoom = d.viewValue;
    // The comparisons come before the conversion, so only values from 100 to 3200 are converted to
    // an integer. 250.7 gives 250 and infinity gives 3200; NaN fails the first test and gives 100.
    s.zoom = zoom >= 100.0f ? (zoom <= 3200.0f ? static_cast<std::int32_t>(std::trunc(zoom)) : 3200) : 100;
    return kOk;
}

// Writes the whole record into the project's display block. Since the add and move functions end
// here, their result is this one's: with no project they return kNoSettings although the record
// has already been changed.
int StoreDisplaySettings(DisplaySettingsRef& ref) {
    if (!ref.record || !ref.project || !ref.project->settings) return kNoSettings;
    const ViewDisplaySettings& s = *ref.record;
    DisplayMarks& d = ref.project->settings->display;
    // Only a real change marks the project: a view storing what it has just loaded (a project
    // opened with its data) leaves it unmodified.
    const DisplayMarks before = d;
    WriteToneHeader(s, d.blockA.common);
    WriteToneHeader(s, d.blockB.common);
    WriteToneHeader(s, d.blockC.common);
    WriteToneHeader(s, d.blockD.common);

    DisplayMarks::BlockA& a = d.blockA;
    a.word12 = s.colorShiftShown;
    a.word13 = s.chromaticitySystem;
    a.word17 = s.referenceMode;
    a.values3to6 = {s.referenceX, s.referenceY, s.referenceU, s.referenceV};
    a.word14 = s.arrowLineType;
    a.word15 = s.arrowColorMode;
    a.integer3 = static_cast<std::int32_t>(s.arrowFixedColor);
    a.value7 = s.arrowRatio;
    a.word16 = s.circleShown;
    a.value8 = s.shiftLimit;
    a.integer4 = s.contoursShown;
    a.contourLevels = s.contourLevels;

    const int ratio = ref.fullSize > 0 && Ratio(ref) > 0 ? Ratio(ref) : 1; // 1 while no data is shown
    d.viewMode = static_cast<std::int16_t>(s.viewMode);
    d.viewWord2 = static_cast<std::int16_t>(s.originX * ratio);
    d.viewWord3 = static_cast<std::int16_t>(s.originY * ratio);
    d.viewValue = static_cast<float>(s.zoom);

    // The count is clamped before it is used as a loop bound, so a negative one stores an empty
    // list and a large one cannot read past the record's array.
    const int marks = Clamp<int>(s.markCount, 0, kMaxPointMarks);
    d.markCount = static_cast<std::int16_t>(marks);
    // The list is rebuilt from empty, which keeps its length equal to the stored count. Image
    // positions and the selected flag are left out, as they belong to the running view.
    d.marks.clear();
    for (int i = 0; i < marks; ++i)
        d.marks.push_back({s.marks[i].fullX, s.marks[i].fullY, static_cast<std::int32_t>(s.marks[i].color)});
    const int lines = Clamp<int>(s.lineCount, 0, kMaxTwoPointLines);
    d.lineCount = static_cast<std::int16_t>(lines);
    d.lines.clear();
    for (int i = 0; i < lines; ++i) {
        const TwoPointLine& l = s.lines[i];
        d.lines.push_back({l.fullX1, l.fullY1, l.fullX2, l.fullY2, static_cast<std::int32_t>(l.color)});
    }

    DisplayMarks::BlockC& cc = d.blockC;
    cc.color1 = static_cast<std::int32_t>(s.spotColor);
    cc.color2 = static_cast<std::int32_t>(s.calibratedSpotColor);
    cc.color3 = static_cast<std::int32_t>(s.invalidPixelColor);
    cc.word16 = s.invalidPixelsShown;
    cc.word17 = s.spotNumbersShown;
    cc.word18 = s.numberFormat;

    DisplayMarks::BlockD& dd = d.blockD;
    dd.chromaticityWord1 = static_cast<std::int16_t>(s.spotsOnDiagram);
    dd.chromaticityWord2 = static_cast<std::int16_t>(s.diagramRangeSelection);
    dd.chromaticityWord3 = s.diagramColorSpace;
    dd.chromaticityWord4 = s.diagramSpaceShown;
    dd.chromaticityWord5 = s.diagramGridShown;
    dd.chromaticityWord6 = s.diagramGridPitch;
    dd.chromaticityColor = static_cast<std::int32_t>(s.rangeColor);
    dd.chromaticityWord7 = s.rangeFixed;
    dd.chromaticityValues = s.range;

    // Compared only after the last field is written, since a change in any block counts. The
    // callback may be unset and is then skipped.
    if (!(d == before) && ref.project->setModified) ref.project->setModified();
    return kOk;
}

// Derives the image positions from the full-size ones, which are left alone, so repeated calls at
// different data sizes add up no rounding error. Call it after a load and whenever the data size
// changes. It returns kBadIndex when there is no record or no usable ratio.
int UpdateMarkDisplayPositions(DisplaySettingsRef& ref) {
    if (!ref.record || ref.fullSize <= 0 || Ratio(ref) <= 0) return kBadIndex;
    ViewDisplaySettings& s = *ref.record;
    for (int i = 0; i < Clamp<int>(s.markCount, 0, kMaxPointMarks); ++i) {
        s.marks[i].imageX = FullToImage(s.marks[i].fullX, ref);
        s.marks[i].imageY = FullToImage(s.marks[i].fullY, ref);
    }
    for (int i = 0; i < Clamp<int>(s.lineCount, 0, kMaxTwoPointLines); ++i) {
        TwoPointLine& l = s.lines[i];
        l.imageX1 = FullToImage(l.fullX1, ref);
        l.imageY1 = FullToImage(l.fullY1, ref);
        l.imageX2 = FullToImage(l.fullX2, ref);
        l.imageY2 = FullToImage(l.fullY2, ref);
    }
    return kOk;
}

// A full list is refused with kMarksFull before anything is written. Image position, full-size
// position and colour are filled in before the count goes up, and the new mark starts unselected.
int AddPointMark(DisplaySettingsRef& ref, int x, int y, std::uint32_t color) {
    if (!CheckData(ref)) return kNoData;
    ViewDisplaySettings& s = *ref.record;
    if (s.markCount >= kMaxPointMarks) return kMarksFull;
    // A negative count is treated as an empty list, so the first mark goes to slot 0 and the count
    // becomes 1.
    PointMark& m = s.marks[std::max<int>(s.markCount, 0)];
    m.imageX = static_cast<std::int16_t>(x);
    m.imageY = static_cast<std::int16_t>(y);
    m.fullX = ImageToFullAdd(x, ref);
    m.fullY = ImageToFullAdd(y, ref);
    m.color = color;
    m.selected = 0;
    s.markCount = static_cast<std::int16_t>(std::max<int>(s.markCount, 0) + 1);
    return StoreDisplaySettings(ref);
}

// Clamps the target to the image, so dragging past the edge leaves the mark on the border: with
// 512 pixels, x = 600 becomes 511. CheckData has to come first, because the upper bound is formed
// from dataSize.
int MovePointMark(DisplaySettingsRef& ref, int index, int x, int y) {
    if (!CheckData(ref)) return kNoData;
    x = Clamp(x, 0, ref.dataSize - 1);
    y = Clamp(y, 0, ref.dataSize - 1);
    ViewDisplaySettings& s = *ref.record;
    if (index < 0 || index >= s.markCount) return kBadIndex;
    const int ratio = Ratio(ref);
    PointMark& m = s.marks[index];
    m.imageX = static_cast<std::int16_t>(x);
    m.imageY = static_cast<std::int16_t>(y);
    // Multiplies by the whole-number ratio, unlike AddPointMark. The two agree when the full size
    // is a multiple of the data size: at 2048 over 512, x = 10 gives 40 either way.
    m.fullX = static_cast<std::int16_t>(x * ratio);
    m.fullY = static_cast<std::int16_t>(y * ratio);
    return StoreDisplaySettings(ref);
}

// Works like AddPointMark with two ends and its own limit, reported as kLinesFull.
int AddTwoPointLine(DisplaySettingsRef& ref, int x1, int y1, int x2, int y2, std::uint32_t color) {
    if (!CheckData(ref)) return kNoData;
    ViewDisplaySettings& s = *ref.record;
    if (s.lineCount >= kMaxTwoPointLines) return kLinesFull;
    TwoPointLine& l = s.lines[std::max<int>(s.lineCount, 0)];
    l.imageX1 = static_cast<std::int16_t>(x1);
    l.imageY1 = static_cast<std::int16_t>(y1);
    l.imageX2 = static_cast<std::int16_t>(x2);
    l.imageY2 = static_cast<std::int16_t>(y2);
    l.fullX1 = ImageToFullAdd(x1, ref);
    l.fullY1 = ImageToFullAdd(y1, ref);
    l.fullX2 = ImageToFullAdd(x2, ref);
    l.fullY2 = ImageToFullAdd(y2, ref);
    l.color = color;
    l.selected = 0;
    s.lineCount = static_cast<std::int16_t>(std::max<int>(s.lineCount, 0) + 1);
    return StoreDisplaySettings(ref);
}

// An end passed as -1, -1 keeps its place, which lets a caller drag one end alone. With both ends
// given, the line is shifted back into the image without changing its length or direction,
// provided it fits. The shift touches only the local arguments, so the later checks can still fail
// without having altered the record.
int MoveTwoPointLine(DisplaySettingsRef& ref, int index, int x1, int y1, int x2, int y2) {
    if (ref.dataSize > 0 && !(x1 == -1 && y1 == -1) && !(x2 == -1 && y2 == -1)) {
        // Both ends given: move the pair back into the image as a whole.
        const int last = ref.dataSize - 1;
        // The other end takes the shift before this one is overwritten: x1 = -5 and x2 = 20 become
        // 0 and 25. Swapping the two assignments would lose the shift.
        if (x1 < 0) x2 -= x1, x1 = 0;
        if (y1 < 0) y2 -= y1, y1 = 0;
        if (x2 > last) x1 -= x2 - last, x2 = last;
        if (y2 > last) y1 -= y2 - last, y2 = last;
        // Handles the end that was not tested on this side above, as when the line runs the other
        // way: x1 = -5 and x2 = -10 first become 0 and -5, and here 5 and 0.
        if (x2 < 0) x1 -= x2, x2 = 0;
        if (y2 < 0) y1 -= y2, y2 = 0;
        if (x1 > last) x2 -= x1 - last, x1 = last;
        if (y1 > last) y2 -= y1 - last, y1 = last;
    }
    if (!CheckData(ref)) return kNoData;
    ViewDisplaySettings& s = *ref.record;
    if (index < 0 || index >= s.lineCount) return kBadIndex;
    const int ratio = Ratio(ref);
    TwoPointLine& l = s.lines[index];
    // An end is written only when both of its coordinates are non-negative, which is how -1, -1
    // leaves the old position in place.
    if (x1 > -1 && y1 > -1) {
        l.imageX1 = static_cast<std::int16_t>(x1);
        l.imageY1 = static_cast<std::int16_t>(y1);
        l.fullX1 = static_cast<std::int16_t>(x1 * ratio);
        l.fullY1 = static_cast<std::int16_t>(y1 * ratio);
    }
    if (x2 > -1 && y2 > -1) {
        l.imageX2 = static_cast<std::int16_t>(x2);
        l.imageY2 = static_cast<std::int16_t>(y2);
        l.fullX2 = static_cast<std::int16_t>(x2 * ratio);
        l.fullY2 = static_cast<std::int16_t>(y2 * ratio);
    }
    return StoreDisplaySettings(ref);
}

} // namespace zy
