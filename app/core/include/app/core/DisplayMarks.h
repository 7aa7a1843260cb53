#pragma once

#include "app/core/DataSettingsRecord.h"
#include "app/core/DisplayItemLists.h"
#include "app/core/tagMarks.h"
#include "app/core/tagStraightLine.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zy {

class Archive;

// What the dialogs and data views remember per project; the last block of the project file. It has
// no version of its own: fields added later are read only when the body version is high enough.
// Members start at the values a project reset gives them. 8-bit texts hold the bytes as stored.
// The layout with its version gates is in DisplayMarksLayout.h; "item N" is a field's place in it
// (c1 to c17: in the common part of a display block), the name of the fields known only by place.
struct DisplayMarks {
    static constexpr std::int32_t kSince1000001 = 1000001;
    static constexpr std::int32_t kSince1100000 = 1100000;

    // The measurement dialog's state, copied to and from the dialog as one unit.
    struct MeasurementPageState {
        std::int16_t dialogWord1 = 1;               // item 10
        std::int16_t dialogWord2 = 0;               // item 11
        std::int16_t recordOption = 0;              // item 12, stored in every new data record
        std::int16_t dialogWord4 = 11;              // item 13
        std::int16_t dialogWord5 = 0;               // item 14
        std::int16_t dialogWord6 = 490;             // item 15
        std::int16_t dialogWord7 = 490;             // item 16
        std::int16_t dialogWord8 = 490;             // item 17
        std::int16_t dialogWord9 = 0;               // item 18
        std::int16_t dialogWord10 = 100;            // item 19
        std::int16_t dialogWord11 = 100;            // item 20
        std::int16_t dialogWord12 = 879;            // item 21
        std::int16_t dialogWord13 = 879;            // item 22
        std::u16string dataNamePattern = u"DATA$N"; // "$N", "$Y", "$M", "$D", "$h", "$m", "$s" expand
        std::int16_t dataNameCounter = 0;           // what "$N" expands to
        std::int16_t page = 0;                      // page shown when the dialog opens normally
        std::u16string newDataName;                 // data name given to every new data record

        bool operator==(const MeasurementPageState&) const = default;
    };

    // The part every display block begins with.
    struct CommonPart {
        std::int16_t word1 = 3;        // item c1
        std::int16_t word2 = 0;        // item c2
        std::int16_t word3 = 0;        // item c3
        std::int16_t word4 = 1;        // item c4
        std::int16_t word5 = 50;       // item c5
        std::int16_t word6 = 0;        // item c6
        std::int16_t word7 = 0;        // item c7
        std::int16_t word8 = 1;        // item c8
        float value1 = 0.0f;           // item c9
        std::int16_t word9 = 1;        // item c10
        float value2 = 0.0f;           // item c11
        std::int16_t colorCount = 256; // item c12, of the pseudo-colour scale
        std::int32_t color = 0xFFFFFF; // item c13
        std::int32_t integer1 = 0;     // item c14
        std::int32_t integer2 = 0;     // item c15
        std::int16_t word10 = 1;       // item c16
        std::int16_t word11 = 0;       // item c17

        bool operator==(const CommonPart&) const = default;
    };

    using Texts = std::array<std::string, 3>;

    // Items 66 to 100.
    struct BlockA {
        CommonPart common;
        std::int16_t word12 = 0;                                             // item 83
        std::int16_t word13 = 0;                                             // item 84
        std::array<float, 4> values3to6{0.3333f, 0.3333f, 0.3333f, 0.3333f}; // items 85 to 88
        std::int16_t word14 = 1;                                             // item 89
        std::int16_t word15 = 0;                                             // item 90
        std::int32_t integer3 = 0xFFFF;                                      // item 91
        float value7 = 10.0f;                                                // item 92
        std::int16_t word16 = 0;                                             // item 93
        float value8 = 0.0001f;                                              // item 94
        std::int32_t integer4 = 0;                                           // item 95
        std::int16_t contourLevels = 8;                                      // item 96
        std::int16_t word17 = 0;                                             // item 97
        Texts texts;                                                         // items 98 to 100

        bool operator==(const BlockA&) const = default;
    };

    // Items 101 to 120.
    struct BlockB {
        CommonPart common;
        Texts texts; // items 118 to 120

        bool operator==(const BlockB&) const = default;
    };

    // Items 125 to 154.
    struct BlockC {
        CommonPart common;
        std::int16_t word12 = 0;        // item 142
        Texts texts;                    // items 143 to 145
        std::int16_t word13 = 0;        // item 146
        std::int16_t word14 = 0;        // item 147
        std::int16_t word15 = 0;        // item 148
        std::int32_t color1 = 0xFFFFFF; // item 149
        std::int32_t color2 = 0x00FF80; // item 150
        std::int32_t color3 = 0x808080; // item 151
        std::int16_t word16 = 0;        // item 152
        std::int16_t word17 = 0;        // item 153
        std::int16_t word18 = 0;        // item 154

        bool operator==(const BlockC&) const = default;
    };

    // Items 155 to 186.
    struct BlockD {
        CommonPart common;
        Texts texts;                                                     // items 172 to 174
        std::int16_t chromaticityWord1 = 0;                              // item 175
        std::int16_t chromaticityWord2 = 0;                              // item 176
        std::int16_t chromaticityWord3 = 0;                              // item 177
        std::int16_t chromaticityWord4 = 1;                              // item 178
        std::int16_t chromaticityWord5 = 1;                              // item 179
        std::int16_t chromaticityWord6 = 50;                             // item 180
        std::int32_t chromaticityColor = 0xFF00FF;                       // item 181
        std::int16_t chromaticityWord7 = 0;                              // item 182
        std::array<float, 4> chromaticityValues{0.3f, 0.3f, 0.4f, 0.4f}; // items 183 to 186

        bool operator==(const BlockD&) const = default;
    };

    std::int16_t leadingWord1 = 0;      // item 1
    std::int16_t itemCount = 0;         // item 2
    std::vector<std::int16_t> itemList; // item 3
    std::int16_t leadingWord2 = 1;      // item 4
    std::int16_t leadingWord3 = 1;      // item 5
    std::int16_t leadingWord4 = 0;      // item 6
    std::u16string dataSetText;         // item 7; left as it is by a project reset
    std::int16_t leadingWord5 = 0;      // item 8
    std::int16_t leadingWord6 = 0;      // item 9

    MeasurementPageState measurementPage;    // items 10 to 26
    std::int16_t measurementDialogValue = 0; // item 27
    std::u16string measurementDialogText;    // item 28

    DisplayItemLists itemLists;      // items 29 to 51
    DataSettingsRecord dataSettings; // items 52 to 65

    BlockA blockA;
    BlockB blockB;
    std::int16_t markCount = 0;         // item 121
    std::vector<tagMarks> marks;        // item 122
    std::int16_t lineCount = 0;         // item 123
    std::vector<tagStraightLine> lines; // item 124
    BlockC blockC;
    BlockD blockD;

    std::int16_t viewMode = 0;  // item 187: 0 pseudo colour, 1 cross section, 2 spot, 3 chromaticity
    std::int16_t viewWord2 = 0; // item 188
    std::int16_t viewWord3 = 0; // item 189
    float viewValue = 100.0f;   // item 190

    bool operator==(const DisplayMarks&) const = default;
};

// Writes every field, the gated ones included. Counts never claim more elements than the lists
// hold, so what is written reads back.
void WriteDisplayMarks(Archive& ar, const DisplayMarks& marks);
// Reads the block of a body of the given version into marks, whose lists must be empty; gated
// fields not in the stream get their defaults.
void ReadDisplayMarks(Archive& ar, DisplayMarks& marks, std::int32_t bodyVersion);
// Empties the lists and the 8-bit texts; the count fields stay.
void ClearDisplayMarksLists(DisplayMarks& marks);
// Every field to its default except the data-set text and preference word 2.
void ResetDisplayMarks(DisplayMarks& marks);

} // namespace zy
