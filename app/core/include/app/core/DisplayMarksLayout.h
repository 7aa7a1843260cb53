#pragma once

#include "app/core/DisplayMarks.h"

#include <cstdint>
#include <string_view>
#include <type_traits>

namespace zy {

// The display block in file order: every field once, with the label the file tool prints and the
// body version from which it is stored (0: in every version). The reader, the writer and the file
// tool's printer all walk this list, so a change of the layout is made here and nowhere else.
//
// The record is const for the writer and the printer. A visitor v offers:
//   v.Field(owner, &Owner::member, label, since)         one i16, i32, f32, string or 8-bit text
//   v.Array(owner, &Owner::member, label, first, since)  a fixed array; its elements are numbered
//                                                        from first in their labels
//   v.Words(owner, &Owner::count, &Owner::list, label)   a count, then that many i16
//   v.Records(owner, &Owner::count, &Owner::list, countLabel, elementLabel, walk)
//                                                        a count, then that many records, each
//                                                        walked by walk(visitor, element)
//   v.Section(label, walk)                               a group of fields, walked by walk(visitor)
// A field whose version is not reached is not in the stream; the reader gives it the default of
// its owner's type.

// Items c1 to c17 of each display block.
template <typename V, typename C> void VisitDisplayCommonPart(V& v, C& c) {
    using P = DisplayMarks::CommonPart;
    v.Field(c, &P::word1, "word 1");
    v.Field(c, &P::word2, "word 2");
    v.Field(c, &P::word3, "word 3");
    v.Field(c, &P::word4, "word 4", DisplayMarks::kSince1000001);
    v.Field(c, &P::word5, "word 5", DisplayMarks::kSince1000001);
    v.Field(c, &P::word6, "word 6");
    v.Field(c, &P::word7, "word 7");
    v.Field(c, &P::word8, "word 8");
    v.Field(c, &P::value1, "value 1");
    v.Field(c, &P::word9, "word 9");
    v.Field(c, &P::value2, "value 2");
    v.Field(c, &P::colorCount, "colour count");
    v.Field(c, &P::color, "colour");
    v.Field(c, &P::integer1, "integer 1");
    v.Field(c, &P::integer2, "integer 2");
    v.Field(c, &P::word10, "word 10");
    v.Field(c, &P::word11, "word 11");
}

template <typename V, typename T> void VisitDisplayTexts(V& v, T& owner) {
    v.Array(owner, &std::remove_const_t<T>::texts, "text", 1);
}

template <typename V, typename M> void VisitDisplayMarks(V& v, M& m) {
    using D = DisplayMarks;
    constexpr std::int32_t since1000001 = D::kSince1000001;
    constexpr std::int32_t since1100000 = D::kSince1100000;

    // Items 1 to 9.
    v.Field(m, &D::leadingWord1, "leading word 1");
    v.Words(m, &D::itemCount, &D::itemList, "item");
    v.Field(m, &D::leadingWord2, "leading word 2");
    v.Field(m, &D::leadingWord3, "leading word 3");
    v.Field(m, &D::leadingWord4, "leading word 4");
    v.Field(m, &D::dataSetText, "data-set text", since1000001);
    v.Field(m, &D::leadingWord5, "leading word 5");
    v.Field(m, &D::leadingWord6, "leading word 6");

    v.Section("measurement dialog", [&](auto& s) { // items 10 to 28
        using P = D::MeasurementPageState;
        auto& p = m.measurementPage;
        s.Field(p, &P::dialogWord1, "dialog word 1");
        s.Field(p, &P::dialogWord2, "dialog word 2");
        s.Field(p, &P::recordOption, "record option");
        s.Field(p, &P::dialogWord4, "dialog word 4");
        s.Field(p, &P::dialogWord5, "dialog word 5");
        s.Field(p, &P::dialogWord6, "dialog word 6");
        s.Field(p, &P::dialogWord7, "dialog word 7");
        s.Field(p, &P::dialogWord8, "dialog word 8");
        s.Field(p, &P::dialogWord9, "dialog word 9");
        s.Field(p, &P::dialogWord10, "dialog word 10");
        s.Field(p, &P::dialogWord11, "dialog word 11");
        s.Field(p, &P::dialogWord12, "dialog word 12");
        s.Field(p, &P::dialogWord13, "dialog word 13");
        s.Field(p, &P::dataNamePattern, "data-name pattern");
        s.Field(p, &P::dataNameCounter, "data-name counter");
        s.Field(p, &P::page, "page");
        s.Field(p, &P::newDataName, "name of new data");
        s.Field(m, &D::measurementDialogValue, "value");
        s.Field(m, &D::measurementDialogText, "text");
    });

    v.Section("spot-layout and spot-table preferences", [&](auto& s) { // items 29 to 51
        using L = DisplayItemLists;
        auto& l = m.itemLists;
        s.Field(l, &L::preferenceWord1, "preference word 1");
        s.Field(l, &L::preferenceWord2, "preference word 2");
        s.Field(l, &L::preferenceWord3, "preference word 3");
        s.Field(l, &L::gridRows, "grid rows");
        s.Field(l, &L::gridColumns, "grid columns");
        s.Field(l, &L::circleSwitch, "circle switch");
        s.Field(l, &L::circleSize, "circle size");
        s.Field(l, &L::rectHeight, "rectangle height");
        s.Field(l, &L::rectWidth, "rectangle width");
        s.Field(l, &L::marginMode, "margin mode");
        s.Field(l, &L::centring, "centring");
        s.Field(l, &L::marginLeft, "margin left");
        s.Field(l, &L::marginTop, "margin top");
        s.Field(l, &L::marginRight, "margin right");
        s.Field(l, &L::marginBottom, "margin bottom");
        s.Field(l, &L::preferenceWord4, "preference word 4");
        s.Field(l, &L::preferenceValue1, "preference value 1");
        s.Field(l, &L::preferenceValue2, "preference value 2");
        s.Field(l, &L::preferenceValue3, "preference value 3");
        s.Words(l, &L::chosenValueCount, &L::chosenValues, "chosen value");
        s.Words(l, &L::chosenStatisticCount, &L::chosenStatistics, "chosen statistic");
    });

    v.Section("data settings for new data", [&](auto& s) { // items 52 to 65
        using R = DataSettingsRecord;
        auto& d = m.dataSettings;
        s.Field(d, &R::dataSize, "data size");
        s.Field(d, &R::invalidPixelExclusion, "invalid-pixel exclusion");
        s.Field(d, &R::channel, "channel");
        s.Field(d, &R::invalidPixelThreshold, "invalid-pixel threshold");
        s.Field(d, &R::reservedA, "reserved A");
        s.Field(d, &R::reservedB, "reserved B");
        s.Field(d, &R::reservedC, "reserved C");
        s.Field(d, &R::reflectance, "reflectance");
        s.Field(d, &R::imageCorrection, "image correction", since1100000);
        s.Field(d, &R::rows, "rows", since1100000);
        s.Field(d, &R::columns, "columns", since1100000);
        s.Field(d, &R::targetLengthVertical, "target length vertical", since1100000);
        s.Field(d, &R::targetLengthHorizontal, "target length horizontal", since1100000);
        s.Field(d, &R::thresholdOfY, "threshold of Y", since1100000);
    });

    v.Section("display block A", [&](auto& s) { // items 66 to 100
        using A = D::BlockA;
        auto& a = m.blockA;
        VisitDisplayCommonPart(s, a.common);
        s.Field(a, &A::word12, "word 12");
        s.Field(a, &A::word13, "word 13");
        s.Array(a, &A::values3to6, "value", 3);
        s.Field(a, &A::word14, "word 14");
        s.Field(a, &A::word15, "word 15");
        s.Field(a, &A::integer3, "integer 3");
        s.Field(a, &A::value7, "value 7");
        s.Field(a, &A::word16, "word 16");
        s.Field(a, &A::value8, "value 8");
        s.Field(a, &A::integer4, "integer 4");
        s.Field(a, &A::contourLevels, "contour levels");
        s.Field(a, &A::word17, "word 17");
        VisitDisplayTexts(s, a);
    });

    v.Section("display block B", [&](auto& s) { // items 101 to 120
        VisitDisplayCommonPart(s, m.blockB.common);
        VisitDisplayTexts(s, m.blockB);
    });

    // Items 121 to 124.
    v.Records(m, &D::markCount, &D::marks, "point-mark count", "mark", [](auto& e, auto& mark) {
        e.Field(mark, &tagMarks::x, "x");
        e.Field(mark, &tagMarks::y, "y");
        e.Field(mark, &tagMarks::color, "colour");
    });
    v.Records(m, &D::lineCount, &D::lines, "two-point-line count", "line", [](auto& e, auto& line) {
        e.Field(line, &tagStraightLine::x1, "x1");
        e.Field(line, &tagStraightLine::y1, "y1");
        e.Field(line, &tagStraightLine::x2, "x2");
        e.Field(line, &tagStraightLine::y2, "y2");
        e.Field(line, &tagStraightLine::color, "colour");
    });

    v.Section("display block C", [&](auto& s) { // items 125 to 154
        using C = D::BlockC;
        auto& c = m.blockC;
        VisitDisplayCommonPart(s, c.common);
        s.Field(c, &C::word12, "word 12");
        VisitDisplayTexts(s, c);
        s.Field(c, &C::word13, "word 13");
        s.Field(c, &C::word14, "word 14");
        s.Field(c, &C::word15, "word 15");
        s.Field(c, &C::color1, "colour 1");
        s.Field(c, &C::color2, "colour 2");
        s.Field(c, &C::color3, "colour 3");
        s.Field(c, &C::word16, "word 16");
        s.Field(c, &C::word17, "word 17", since1000001);
        s.Field(c, &C::word18, "word 18", since1000001);
    });

    v.Section("display block D", [&](auto& s) { // items 155 to 186
        using B = D::BlockD;
        auto& d = m.blockD;
        VisitDisplayCommonPart(s, d.common);
        VisitDisplayTexts(s, d);
        s.Field(d, &B::chromaticityWord1, "chromaticity word 1");
        s.Field(d, &B::chromaticityWord2, "chromaticity word 2");
        s.Field(d, &B::chromaticityWord3, "chromaticity word 3");
        s.Field(d, &B::chromaticityWord4, "chromaticity word 4");
        s.Field(d, &B::chromaticityWord5, "chromaticity word 5");
        s.Field(d, &B::chromaticityWord6, "chromaticity word 6", since1000001);
        s.Field(d, &B::chromaticityColor, "chromaticity colour", since1000001);
        s.Field(d, &B::chromaticityWord7, "chromaticity word 7", since1000001);
        s.Array(d, &B::chromaticityValues, "chromaticity value", 1, since1000001);
    });

    // Items 187 to 190, the last of the project file.
    v.Field(m, &D::viewMode, "view mode", since1000001);
    v.Field(m, &D::viewWord2, "view word 2", since1000001);
    v.Field(m, &D::viewWord3, "view word 3", since1000001);
    v.Field(m, &D::viewValue, "view value", since1000001);
}

} // namespace zy
