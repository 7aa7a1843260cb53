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
struct DisplayMarks {
    static constexpr std::int32_t kSince1000001 = 1000001;
    static constexpr std::int32_t kSince1100000 = 1100000;

    // The measurement dialog's state, copied to and from the dialog as one unit.
    struct MeasurementPageState {
        std::int16_t dialogWord1 = 1;
        std::int16_t dialogWord2 = 0;
        std::int16_t recordOption = 0; // stored in every new data record
        std::int16_t dialogWord4 = 11;
        std::int16_t dialogWord5 = 0;
        std::int16_t dialogWord6 = 490;
        std::int16_t dialogWord7 = 490;
        std::int16_t dialogWord8 = 490;
        std::int16_t dialogWord9 = 0;
        std::int16_t dialogWord10 = 100;
        std::int16_t dialogWord11 = 100;
        std::int16_t dialogWord12 = 879;
        std::int16_t dialogWord13 = 879;
        std::u16string dataNamePattern = u"DATA$N"; // "$N", "$Y", "$M", "$D", "$h", "$m", "$s" expand
        std::int16_t dataNameCounter = 0;           // what "$N" expands to
        std::int16_t page = 0;                      // page shown when the dialog opens normally
        std::u16string newDataName;                 // data name given to every new data record

        bool operator==(const MeasurementPageState&) const = default;
    };

    // The part every display block begins with.
    struct CommonPart {
        std::int16_t word1 = 3;
        std::int16_t word2 = 0;
        std::int16_t word3 = 0;
        std::int16_t word4 = 1;  // stored from 1000001
        std::int16_t word5 = 50; // stored from 1000001
        std::int16_t word6 = 0;
        std::int16_t word7 = 0;
        std::int16_t word8 = 1;
        float value1 = 0.0f;
        std::int16_t word9 = 1;
        float value2 = 0.0f;
        std::int16_t colorCount = 256; // of the pseudo-colour scale
        std::int32_t color = 0xFFFFFF;
        std::int32_t integer1 = 0;
        std::int32_t integer2 = 0;
        std::int16_t word10 = 1;
        std::int16_t word11 = 0;

        bool operator==(const CommonPart&) const = default;
    };

    using Texts = std::array<std::string, 3>;

    struct BlockA {
        CommonPart common;
        std::int16_t word12 = 0;
        std::int16_t word13 = 0;
        std::array<float, 4> values3to6{0.3333f, 0.3333f, 0.3333f, 0.3333f};
        std::int16_t word14 = 1;
        std::int16_t word15 = 0;
        std::int32_t integer3 = 0xFFFF;
        float value7 = 10.0f;
        std::int16_t word16 = 0;
        float value8 = 0.0001f;
        std::int32_t integer4 = 0;
        std::int16_t contourLevels = 8;
        std::int16_t word17 = 0;
        Texts texts;

        bool operator==(const BlockA&) const = default;
    };

    struct BlockB {
        CommonPart common;
        Texts texts;

        bool operator==(const BlockB&) const = default;
    };

    struct BlockC {
        CommonPart common;
        std::int16_t word12 = 0;
        Texts texts;
        std::int16_t word13 = 0;
        std::int16_t word14 = 0;
        std::int16_t word15 = 0;
        std::int32_t color1 = 0xFFFFFF;
        std::int32_t color2 = 0x00FF80;
        std::int32_t color3 = 0x808080;
        std::int16_t word16 = 0;
        std::int16_t word17 = 0; // stored from 1000001
        std::int16_t word18 = 0; // stored from 1000001

        bool operator==(const BlockC&) const = default;
    };

    struct BlockD {
        CommonPart common;
        Texts texts;
        std::int16_t chromaticityWord1 = 0;
        std::int16_t chromaticityWord2 = 0;
        std::int16_t chromaticityWord3 = 0;
        std::int16_t chromaticityWord4 = 1;
        std::int16_t chromaticityWord5 = 1;
        // From here to the end of the block: stored from 1000001.
        std::int16_t chromaticityWord6 = 50;
        std::int32_t chromaticityColor = 0xFF00FF;
        std::int16_t chromaticityWord7 = 0;
        std::array<float, 4> chromaticityValues{0.3f, 0.3f, 0.4f, 0.4f};

        bool operator==(const BlockD&) const = default;
    };

    std::int16_t leadingWord1 = 0;
    std::int16_t itemCount = 0;
    std::vector<std::int16_t> itemList;
    std::int16_t leadingWord2 = 1;
    std::int16_t leadingWord3 = 1;
    std::int16_t leadingWord4 = 0;
    std::u16string dataSetText; // stored from 1000001; left as it is by a project reset
    std::int16_t leadingWord5 = 0;
    std::int16_t leadingWord6 = 0;

    MeasurementPageState measurementPage;
    std::int16_t measurementDialogValue = 0;
    std::u16string measurementDialogText;

    DisplayItemLists itemLists;
    DataSettingsRecord dataSettings; // image correction to threshold of Y stored from 1100000

    BlockA blockA;
    BlockB blockB;
    std::int16_t markCount = 0;
    std::vector<tagMarks> marks;
    std::int16_t lineCount = 0;
    std::vector<tagStraightLine> lines;
    BlockC blockC;
    BlockD blockD;

    // Stored from 1000001.
    std::int16_t viewMode = 0; // 0 pseudo colour, 1 cross section, 2 spot, 3 chromaticity
    std::int16_t viewWord2 = 0;
    std::int16_t viewWord3 = 0;
    float viewValue = 100.0f;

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
