/*
 * Writes and reads the display state of a project as an untagged sequence of words, integers,
 * floats and strings. Nothing in the stream names a field, so each Write function and its Read
 * partner must keep the same order and widths, and a change to one needs the same change in the
 * other. Writing has a single layout, while reading takes a body version and fills fields that
 * older bodies lack with defaults. Lists carry a 16-bit count in front and are appended to on
 * reading, so ClearDisplayMarksLists or ResetDisplayMarks has to empty a used object first.
 */
#include "app/core/DisplayMarks.h"

#include "shared/archive/Archive.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace zy {
namespace {

// The count to store with a list: the record's own count, but never more than the list holds.
template <typename T> std::int16_t StoredCount(std::int16_t count, const std::vector<T>& list) {
    // The cast cannot overflow, because it is taken only when the size is below a 16-bit count.
    // Example: count 5 with 3 elements stores 3, while count 2 with 3 elements stores 2 and drops
    // the last. A negative count passes through unchanged.
    return count > static_cast<long long>(list.size()) ? static_cast<std::int16_t>(list.size()) : count;
}

void WriteWords(Archive& ar, const std::vector<std::int16_t>& list, std::int16_t count) {
    const std::int16_t stored = StoredCount(count, list);
    ar.WriteInt16(stored);
    // The loop must run to the stored count and not to the list size, or the reader would take
    // surplus elements for the fields that follow.
    for (std::int16_t i = 0; i < stored; ++i) {
        ar.WriteInt16(list[static_cast<std::size_t>(i)]);
    }
}

// Elements are appended as they are read; memory grows only with the bytes consumed.
std::int16_t ReadWords(Archive& ar, std::vector<std::int16_t>& list) {
    // The count is returned as read, even when negative; the loop then adds nothing and the list
    // stays as it was. Elements already in the list are kept in front of the new ones.
    const std::int16_t count = ar.ReadInt16();
    for (std::int16_t i = 0; i < count; ++i) {
        list.push_back(ar.ReadInt16());
    }
    return count;
}

void WriteTexts(Archive& ar, const DisplayMarks::Texts& texts) {
    // No element count is written, so the reader's Texts must hold as many strings as the
    // writer's.
    for (const std::string& text : texts) {
        ar.WriteString8(text);
    }
}

void ReadTexts(Archive& ar, DisplayMarks::Texts& texts) {
    for (std::string& text : texts) {
        text = ar.ReadString8();
    }
}

void WriteCommon(Archive& ar, const DisplayMarks::CommonPart& c) {
    ar.WriteInt16(c.word1);
    ar.WriteInt16(c.word2);
    ar.WriteInt16(c.word3);
    // This word and the next are always written, although the reader expects them only with
    // since1000001 set; output of this function therefore has to be read with that flag on.
    ar.WriteInt16(c.word4);
    ar.WriteInt16(c.word5);
    ar.WriteInt16(c.word6);
    ar.WriteInt16(c.word7);
    ar.WriteInt16(c.word8);
    ar.WriteFloat(c.value1);
    ar.WriteInt16(c.word9);
    ar.WriteFloat(c.value2);
    ar.WriteInt16(c.colorCount);
    ar.WriteInt32(c.color);
    ar.WriteInt32(c.integer1);
    ar.WriteInt32(c.integer2);
    ar.WriteInt16(c.word10);
    ar.WriteInt16(c.word11);
}

void ReadCommon(Archive& ar, DisplayMarks::CommonPart& c, bool since1000001) {
    c.word1 = ar.ReadInt16();
    c.word2 = ar.ReadInt16();
    c.word3 = ar.ReadInt16();
    // Bodies without these two words get 1 and 50. Reading them unconditionally would take the
    // bytes of word6 and word7 and shift everything after them.
    c.word4 = 1;
    c.word5 = 50;
    if (since1000001) {
        c.word4 = ar.ReadInt16();
        c.word5 = ar.ReadInt16();
    }
    c.word6 = ar.ReadInt16();
    c.word7 = ar.ReadInt16();
    c.word8 = ar.ReadInt16();
    c.value1 = ar.ReadFloat();
    c.word9 = ar.ReadInt16();
    c.value2 = ar.ReadFloat();
    c.colorCount = ar.ReadInt16();
    c.color = ar.ReadInt32();
    c.integer1 = ar.ReadInt32();
    c.integer2 = ar.ReadInt32();
    c.word10 = ar.ReadInt16();
    c.word11 = ar.ReadInt16();
}

// Words and floats alternate here without padding or markers, so swapping two neighbours of
// different width garbles both, and swapping two of the same width exchanges their values without
// any error.
void WriteItemLists(Archive& ar, const DisplayItemLists& l) {
    ar.WriteInt16(l.preferenceWord1);
    ar.WriteInt16(l.preferenceWord2);
    ar.WriteInt16(l.preferenceWord3);
    ar.WriteInt16(l.gridRows);
    ar.WriteInt16(l.gridColumns);
    ar.WriteInt16(l.circleSwitch);
    ar.WriteFloat(l.circleSize);
    ar.WriteFloat(l.rectHeight);
    ar.WriteFloat(l.rectWidth);
    ar.WriteInt16(l.marginMode);
    ar.WriteInt16(l.centring);
    ar.WriteFloat(l.marginLeft);
    ar.WriteFloat(l.marginTop);
    ar.WriteFloat(l.marginRight);
    ar.WriteFloat(l.marginBottom);
    ar.WriteInt16(l.preferenceWord4);
    ar.WriteFloat(l.preferenceValue1);
    ar.WriteFloat(l.preferenceValue2);
    ar.WriteFloat(l.preferenceValue3);
    // The two lists end the record, each with its own count in front; the values must come before
    // the statistics, as ReadItemLists takes them.
    WriteWords(ar, l.chosenValues, l.chosenValueCount);
    WriteWords(ar, l.chosenStatistics, l.chosenStatisticCount);
}

void ReadItemLists(Archive& ar, DisplayItemLists& l) {
    l.preferenceWord1 = ar.ReadInt16();
    l.preferenceWord2 = ar.ReadInt16();
    l.preferenceWord3 = ar.ReadInt16();
    l.gridRows = ar.ReadInt16();
    l.gridColumns = ar.ReadInt16();
    l.circleSwitch = ar.ReadInt16();
    l.circleSize = ar.ReadFloat();
    l.rectHeight = ar.ReadFloat();
    l.rectWidth = ar.ReadFloat();
    l.marginMode = ar.ReadInt16();
    l.centring = ar.ReadInt16();
    l.marginLeft = ar.ReadFloat();
    l.marginTop = ar.ReadFloat();
    l.marginRight = ar.ReadFloat();
    l.marginBottom = ar.ReadFloat();
    l.preferenceWord4 = ar.ReadInt16();
    l.preferenceValue1 = ar.ReadFloat();
    l.preferenceValue2 = ar.ReadFloat();
    l.preferenceValue3 = ar.ReadFloat();
    // The count is kept beside the list and is what WriteWords later consults, so code that
    // changes the list must keep this count in step.
    l.chosenValueCount = ReadWords(ar, l.chosenValues);
    l.chosenStatisticCount = ReadWords(ar, l.chosenStatistics);
}

// Writes all fourteen fields. The last six, from imageCorrection on, are the ones ReadDataSettings
// expects only with since1100000 set.
void WriteDataSettings(Archive& ar, const DataSettingsRecord& d) {
    ar.WriteInt16(d.dataSize);
    ar.WriteInt16(d.invalidPixelExclusion);
    ar.WriteInt16(d.channel);
    ar.WriteFloat(d.invalidPixelThreshold);
    ar.WriteFloat(d.reservedA);
    ar.WriteFloat(d.reservedB);
    ar.WriteInt16(d.reservedC);
    ar.WriteFloat(d.reflectance);
    ar.WriteInt16(d.imageCorrection);
    ar.WriteInt16(d.rows);
    ar.WriteInt16(d.columns);
    ar.WriteFloat(d.targetLengthVertical);
    ar.WriteFloat(d.targetLengthHorizontal);
    ar.WriteFloat(d.thresholdOfY);
}

void ReadDataSettings(Archive& ar, DataSettingsRecord& d, bool since1100000) {
    d.dataSize = ar.ReadInt16();
    d.invalidPixelExclusion = ar.ReadInt16();
    d.channel = ar.ReadInt16();
    d.invalidPixelThreshold = ar.ReadFloat();
    d.reservedA = ar.ReadFloat();
    d.reservedB = ar.ReadFloat();
    d.reservedC = ar.ReadInt16();
    d.reflectance = ar.ReadFloat();
    const DataSettingsRecord defaults;
    // The six later fields are set to their defaults first, so a record that is reused for an
    // older body does not keep values from an earlier read.
    d.imageCorrection = defaults.imageCorrection;
    d.rows = defaults.rows;
    d.columns = defaults.columns;
    d.targetLengthVertical = defaults.targetLengthVertical;
    d.targetLengthHorizontal = defaults.targetLengthHorizontal;
    d.thresholdOfY = defaults.thresholdOfY;
    if (since1100000) {
        d.imageCorrection = ar.ReadInt16();
        d.rows = ar.ReadInt16();
        d.columns = ar.ReadInt16();
        d.targetLengthVertical = ar.ReadFloat();
        d.targetLengthHorizontal = ar.ReadFloat();
        d.thresholdOfY = ar.ReadFloat();
    }
}

} // namespace

// Writes the whole state in one fixed order: leading words, measurement page, item lists, data
// settings, then blocks A to D and the view fields. It writes no version number itself, so the
// caller has to make sure that ReadDisplayMarks later gets a bodyVersion that turns both of its
// flags on.
void WriteDisplayMarks(Archive& ar, const DisplayMarks& m) {
    ar.WriteInt16(m.leadingWord1);
    WriteWords(ar, m.itemList, m.itemCount);
    ar.WriteInt16(m.leadingWord2);
    ar.WriteInt16(m.leadingWord3);
    ar.WriteInt16(m.leadingWord4);
    ar.WriteString(m.dataSetText);
    ar.WriteInt16(m.leadingWord5);
    ar.WriteInt16(m.leadingWord6);

    const DisplayMarks::MeasurementPageState& p = m.measurementPage;
    // The order of this list is the order in the stream and must match the pointer list in
    // ReadDisplayMarks. All entries have the same type, so the compiler would not notice two that
    // are swapped.
    for (std::int16_t word : {p.dialogWord1, p.dialogWord2, p.recordOption, p.dialogWord4, p.dialogWord5,
                              p.dialogWord6, p.dialogWord7, p.dialogWord8, p.dialogWord9, p.dialogWord10,
                              p.dialogWord11, p.dialogWord12, p.dialogWord13}) {
        ar.WriteInt16(word);
    }
    ar.WriteString(p.dataNamePattern);
    ar.WriteInt16(p.dataNameCounter);
    ar.WriteInt16(p.page);
    ar.WriteString(p.newDataName);
    ar.WriteInt16(m.measurementDialogValue);
    ar.WriteString(m.measurementDialogText);

    WriteItemLists(ar, m.itemLists);
    WriteDataSettings(ar, m.dataSettings);

    const DisplayMarks::BlockA& a = m.blockA;
    WriteCommon(ar, a.common);
    ar.WriteInt16(a.word12);
    ar.WriteInt16(a.word13);
    for (float value : a.values3to6) {
        ar.WriteFloat(value);
    }
    ar.WriteInt16(a.word14);
    ar.WriteInt16(a.word15);
    ar.WriteInt32(a.integer3);
    ar.WriteFloat(a.value7);
    ar.WriteInt16(a.word16);
    ar.WriteFloat(a.value8);
    ar.WriteInt32(a.integer4);
    ar.WriteInt16(a.contourLevels);
    ar.WriteInt16(a.word17);
    WriteTexts(ar, a.texts);

    WriteCommon(ar, m.blockB.common);
    WriteTexts(ar, m.blockB.texts);
    // The limited count serves both as the stored number and as the loop bound, so the index never
    // passes the end of the vector even if markCount is too high.
    const std::int16_t markCount = StoredCount(m.markCount, m.marks);
    ar.WriteInt16(markCount);
    for (std::int16_t i = 0; i < markCount; ++i) {
        const tagMarks& mark = m.marks[static_cast<std::size_t>(i)];
        ar.WriteInt16(mark.x);
        ar.WriteInt16(mark.y);
        ar.WriteInt32(mark.color);
    }
    // The lines follow the marks directly and obey the same rule; each takes four words and one
    // 32-bit colour.
    const std::int16_t lineCount = StoredCount(m.lineCount, m.lines);
    ar.WriteInt16(lineCount);
    for (std::int16_t i = 0; i < lineCount; ++i) {
        const tagStraightLine& line = m.lines[static_cast<std::size_t>(i)];
        ar.WriteInt16(line.x1);
        ar.WriteInt16(line.y1);
        ar.WriteInt16(line.x2);
        ar.WriteInt16(line.y2);
        ar.WriteInt32(line.color);
    }

    const DisplayMarks::BlockC& c = m.blockC;
    WriteCommon(ar, c.common);
    ar.WriteInt16(c.word12);
    WriteTexts(ar, c.texts);
    ar.WriteInt16(c.word13);
    ar.WriteInt16(c.word14);
    ar.WriteInt16(c.word15);
    ar.WriteInt32(c.color1);
    ar.WriteInt32(c.color2);
    ar.WriteInt32(c.color3);
    ar.WriteInt16(c.word16);
    ar.WriteInt16(c.word17);
    ar.WriteInt16(c.word18);

    const DisplayMarks::BlockD& d = m.blockD;
    WriteCommon(ar, d.common);
    WriteTexts(ar, d.texts);
    ar.WriteInt16(d.chromaticityWord1);
    ar.WriteInt16(d.chromaticityWord2);
    ar.WriteInt16(d.chromaticityWord3);
    ar.WriteInt16(d.chromaticityWord4);
    ar.WriteInt16(d.chromaticityWord5);
    ar.WriteInt16(d.chromaticityWord6);
    ar.WriteInt32(d.chromaticityColor);
    ar.WriteInt16(d.chromaticityWord7);
    for (float value : d.chromaticityValues) {
        ar.WriteFloat(value);
    }

    ar.WriteInt16(m.viewMode);
    ar.WriteInt16(m.viewWord2);
    ar.WriteInt16(m.viewWord3);
    ar.WriteFloat(m.viewValue);
}

// Reads what WriteDisplayMarks wrote, and older bodies too. bodyVersion must be known beforehand,
// since it alone decides which optional fields are in the stream; a wrong one shifts all later
// reads. The scalar fields are overwritten, but the lists grow, so they must be empty on entry.
void ReadDisplayMarks(Archive& ar, DisplayMarks& m, std::int32_t bodyVersion) {
    const bool since1000001 = bodyVersion >= DisplayMarks::kSince1000001;
    const bool since1100000 = bodyVersion >= DisplayMarks::kSince1100000;

    m.leadingWord1 = ar.ReadInt16();
    m.itemCount = ReadWords(ar, m.itemList);
    m.leadingWord2 = ar.ReadInt16();
    m.leadingWord3 = ar.ReadInt16();
    m.leadingWord4 = ar.ReadInt16();
    // Cleared before the version test, so that an older body, which has no such text, does not
    // leave the previous one behind.
    m.dataSetText.clear();
    if (since1000001) {
        m.dataSetText = ar.ReadString();
    }
    m.leadingWord5 = ar.ReadInt16();
    m.leadingWord6 = ar.ReadInt16();

    DisplayMarks::MeasurementPageState& p = m.measurementPage;
    // Pointers are used so that the loop stores into the page itself; a list of plain values would
    // only change copies.
    for (std::int16_t* word : {&p.dialogWord1, &p.dialogWord2, &p.recordOption, &p.dialogWord4,
                               &p.dialogWord5, &p.dialogWord6, &p.dialogWord7, &p.dialogWord8, &p.dialogWord9,
                               &p.dialogWord10, &p.dialogWord11, &p.dialogWord12, &p.dialogWord13}) {
        *word = ar.ReadInt16();
    }
    p.dataNamePattern = ar.ReadString();
    p.dataNameCounter = ar.ReadInt16();
    p.page = ar.ReadInt16();
    p.newDataName = ar.ReadString();
    m.measurementDialogValue = ar.ReadInt16();
    m.measurementDialogText = ar.ReadString();

    ReadItemLists(ar, m.itemLists);
    ReadDataSettings(ar, m.dataSettings, since1100000);

    DisplayMarks::BlockA& a = m.blockA;
    ReadCommon(ar, a.common, since1000001);
    a.word12 = ar.ReadInt16();
    a.word13 = ar.ReadInt16();
    for (float& value : a.values3to6) {
        value = ar.ReadFloat();
    }
    a.word14 = ar.ReadInt16();
    a.word15 = ar.ReadInt16();
    a.integer3 = ar.ReadInt32();
    a.value7 = ar.ReadFloat();
    a.word16 = ar.ReadInt16();
    a.value8 = ar.ReadFloat();
    a.integer4 = ar.ReadInt32();
    a.contourLevels = ar.ReadInt16();
    a.word17 = ar.ReadInt16();
    ReadTexts(ar, a.texts);

    ReadCommon(ar, m.blockB.common, since1000001);
    ReadTexts(ar, m.blockB.texts);
    m.markCount = ar.ReadInt16();
    // A negative count skips the loop and stays in markCount. StoredCount passes it through on the
    // next write, so the same number goes back to the stream.
    for (std::int16_t i = 0; i < m.markCount; ++i) {
        tagMarks mark;
        mark.x = ar.ReadInt16();
        mark.y = ar.ReadInt16();
        mark.color = ar.ReadInt32();
        m.marks.push_back(mark);
    }
    m.lineCount = ar.ReadInt16();
    for (std::int16_t i = 0; i < m.lineCount; ++i) {
        tagStraightLine line;
        line.x1 = ar.ReadInt16();
        line.y1 = ar.ReadInt16();
        line.x2 = ar.ReadInt16();
        line.y2 = ar.ReadInt16();
        line.color = ar.ReadInt32();
        // Appending one line at a time means that a large count alone reserves no memory; the
        // vector grows only as lines are read.
        m.lines.push_back(line);
    }

    DisplayMarks::BlockC& c = m.blockC;
    ReadCommon(ar, c.common, since1000001);
    c.word12 = ar.ReadInt16();
    ReadTexts(ar, c.texts);
    c.word13 = ar.ReadInt16();
    c.word14 = ar.ReadInt16();
    c.word15 = ar.ReadInt16();
    c.color1 = ar.ReadInt32();
    c.color2 = ar.ReadInt32();
    c.color3 = ar.ReadInt32();
    c.word16 = ar.ReadInt16();
    // Older bodies end this block after word16, so the last two words become 0 there.
    c.word17 = 0;
    c.word18 = 0;
    if (since1000001) {
        c.word17 = ar.ReadInt16();
        c.word18 = ar.ReadInt16();
    }

    DisplayMarks::BlockD& d = m.blockD;
    ReadCommon(ar, d.common, since1000001);
    ReadTexts(ar, d.texts);
    d.chromaticityWord1 = ar.ReadInt16();
    d.chromaticityWord2 = ar.ReadInt16();
    d.chromaticityWord3 = ar.ReadInt16();
    d.chromaticityWord4 = ar.ReadInt16();
    d.chromaticityWord5 = ar.ReadInt16();

    // A fresh block supplies the values for the fields an older body lacks. They are assigned
    // before the version test, so both paths leave every field set and nothing remains from an
    // earlier read.
    const DisplayMarks::BlockD blockDefaults;
    d.chromaticityWord6 = blockDefaults.chromaticityWord6;
    d.chromaticityColor = blockDefaults.chromaticityColor;
    d.chromaticityWord7 = blockDefaults.chromaticityWord7;
    d.chromaticityValues = blockDefaults.chromaticityValues;
    m.viewMode = 0;
    m.viewWord2 = 0;
    m.viewWord3 = 0;
    // An older body ends before the view fields; it gets 0 for the three words and 100 for this
    // value.
    m.viewValue = 100.0f;
    if (since1000001) {
        d.chromaticityWord6 = ar.ReadInt16();
        d.chromaticityColor = ar.ReadInt32();
        d.chromaticityWord7 = ar.ReadInt16();
        for (float& value : d.chromaticityValues) {
            value = ar.ReadFloat();
        }
        m.viewMode = ar.ReadInt16();
        m.viewWord2 = ar.ReadInt16();
        m.viewWord3 = ar.ReadInt16();
        m.viewValue = ar.ReadFloat();
    }
}

// Empties what ReadDisplayMarks would otherwise append to, along with the texts of the four
// blocks. Scalars, the counts among them, and dataSetText keep their values. A write directly
// after this is still consistent: itemCount 4 with an empty list is stored as 0.
void ClearDisplayMarksLists(DisplayMarks& m) {
    m.itemList.clear();
    m.itemLists.chosenValues.clear();
    m.itemLists.chosenStatistics.clear();
    m.marks.clear();
    m.lines.clear();
    for (DisplayMarks::Texts* texts : {&m.blockA.texts, &m.blockB.texts, &m.blockC.texts, &m.blockD.texts}) {
        for (std::string& text : *texts) {
            // Each string is emptied in place and the container keeps its number of elements, on
            // which ReadTexts relies.
            text.clear();
        }
    }
}

void ResetDisplayMarks(DisplayMarks& m) {
    // Starting from a new object gives every field its default, including any member added later,
    // with only the two copied below carried over.
    DisplayMarks reset;
    // Both values must be taken before the assignment to m overwrites them. The text can be moved
    // because m receives it back with the rest.
    reset.dataSetText = std::move(m.dataSetText);
    reset.itemLists.preferenceWord2 = m.itemLists.preferenceWord2;
    m = std::move(reset);
}

} // namespace zy
