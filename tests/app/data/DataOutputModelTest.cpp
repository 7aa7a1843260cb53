/*
 * Edits a working copy of the output settings and checks what reaches the caller's
 * DataOutputSettings. Setters change the model alone; Accept then writes the values back, and
 * FormatQuantityValue shows which decimals are in force.
 */
#include "app/data/DataOutputModel.h"

#include "app/core/ValueFormat.h"

#include <gtest/gtest.h>

using namespace zy;

TEST(DataOutputModel, DecimalsAboveSixOrNegativeAreRefused) {
    DataOutputSettings settings;
    DataOutputModel model(settings);
    struct Case {
        std::int16_t typed;
        bool accepted;
        int shown;
    };
    for (const Case c : {Case{7, false, 2}, Case{-1, false, 2}, Case{-32768, false, 2}, Case{6, true, 6},
                         Case{0, true, 0}}) {
        EXPECT_EQ(c.accepted, model.SetDecimals(0, c.typed)) << c.typed;
        EXPECT_EQ(c.shown, model.Decimals(0)) << c.typed;
        // Back to 2, so that a refused value in the next case has a known number to leave
        // standing.
        model.SetDecimals(0, 2);
    }
    // One decimal is a valid number, so these refusals come from the index.
    EXPECT_FALSE(model.SetDecimals(15, 1));
    EXPECT_FALSE(model.SetDecimals(-1, 1));
}

TEST(DataOutputModel, OnlyAcceptWritesAndTheDecimalsReachTheFormatter) {
    DataOutputSettings settings;
    settings.imageCopy = 5;
    DataOutputModel model(settings);
    // The stored 5 is read as 1, and Accept later writes that 1 back.
    EXPECT_EQ(1, model.ImageCopy());
    model.SetDecimals(3, 5);
    model.SetText(DataOutputModel::Over, "High");
    EXPECT_EQ("Over", settings.overText);
    EXPECT_EQ("1.23", FormatQuantityValue(3, 1.23456f, settings));
    model.Accept(settings);
    EXPECT_EQ("High", settings.overText);
    EXPECT_EQ("Under", settings.underText);
    EXPECT_EQ(1, settings.imageCopy);
    EXPECT_EQ("1.23456", FormatQuantityValue(3, 1.23456f, settings));
    model.SetImageCopy(false);
    model.Accept(settings);
    EXPECT_EQ(0, settings.imageCopy);
}

TEST(DataOutputModel, TextsKeepTenCharacters) {
    EXPECT_EQ("0123456789", DataOutputModel::LimitText("0123456789A"));
    EXPECT_EQ("0123456789", DataOutputModel::LimitText("0123456789"));
    // ten characters of three bytes each
    const std::string over = "\xE8\xB6\x85\xE9\x81\x8E";
    std::string eleven;
    for (int i = 0; i < 11; ++i)
        eleven += i % 2 == 0 ? over.substr(0, 3) : over.substr(3);
    // Eleven characters make 33 bytes; the cut leaves ten of them, 30 bytes, so the limit counts
    // characters and splits none.
    EXPECT_EQ(eleven.substr(0, 30), DataOutputModel::LimitText(eleven));
    EXPECT_EQ("", DataOutputModel::LimitText(""));
}
