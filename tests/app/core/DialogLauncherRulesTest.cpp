/*
 * Checks the decisions around the dialogs without opening one: result codes, the choice of legacy
 * files, the pixel text and the user calibration flow. The first three are plain calls compared
 * with expected values. The flow runs against FakeCalibrationDialogs, which gives scripted
 * answers, alters the data it is handed and logs each call. The test then compares the log and the
 * settings with those from before the run.
 */
#include "app/core/DialogLauncherRules.h"

#include "app/core/ColorGamutSet.h"
#include "app/core/ProjectSettings.h"
#include "app/core/UserCalibData.h"
#include "shared/PixelSentinels.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace {

// The first argument false gives 0. Otherwise the second picks 1 or 2 and the third 4 or 8, so
// (true, false, true) is 2 + 4 = 6. DataSettingResult runs the other way round: true gives 2 and
// false 1.
TEST(DialogLauncherRules, EvaluationResultsAlwaysCombineOneBitOfEachPair) {
    EXPECT_EQ(0, zy::EvaluationConditionResult(false, true, true));
    EXPECT_EQ(5, zy::EvaluationConditionResult(true, true, true));
    EXPECT_EQ(9, zy::EvaluationConditionResult(true, true, false));
    EXPECT_EQ(6, zy::EvaluationConditionResult(true, false, true));
    EXPECT_EQ(10, zy::EvaluationConditionResult(true, false, false));
    EXPECT_EQ(0, zy::DataSettingResult(false, true));
    EXPECT_EQ(2, zy::DataSettingResult(true, true));
    EXPECT_EQ(1, zy::DataSettingResult(true, false));
}

TEST(DialogLauncherRules, SelectLegacyFileNames) {
    struct Case {
        const char* name;
        std::vector<std::string> chosen;
        int result;
        std::vector<std::string> files;
        int incomplete;
        std::vector<std::string> leftOut; // named in the box of what was not imported
    };
    // The result is 1 for CSV files, 0 for a project file and -1 when nothing fits, and the first
    // usable name decides between the two kinds. Files of one stem form a set that is listed once,
    // by its first chosen member: p_X, p_Y and p_Z give p_X.csv alone. Suffix and extension match
    // in either case, but stems do not, so P_X and p_Y are two sets. The incomplete value is a
    // flag, not a count: it stays 1 with two names left out.
    const Case cases[] = {
        {"a project file after a CSV file is ignored", {"/d/a_X.csv", "/d/b.mcl"}, 1, {"a_X.csv"}, 0, {}},
        {"no suffix: incomplete, left out", {"/d/a.csv"}, 1, {}, 1, {"a.csv"}},
        {"nothing before the suffix", {"/d/_X.csv"}, 1, {}, 1, {"_X.csv"}},
        {"one file of each set",
         {"p_X.csv", "p_Y.csv", "p_Z.csv", "q_x.CSV"},
         1,
         {"p_X.csv", "q_x.CSV"},
         0,
         {}},
        {"a set and a name of none",
         {"/d/p_Y.csv", "/d/plain.csv", "/d/q_W.CSV"},
         1,
         {"p_Y.csv"},
         1,
         {"plain.csv", "q_W.CSV"}},
        {"the first project file alone", {"/d/x.mcl", "/d/y.mcl"}, 0, {"x.mcl"}, 0, {}},
        {"a project file in capitals", {"/d/X.MCL"}, 0, {"X.MCL"}, 0, {}},
        {"stems compare by case", {"P_X.csv", "p_Y.csv"}, 1, {"P_X.csv", "p_Y.csv"}, 0, {}},
        {"nothing usable", {"/d/readme.txt"}, -1, {}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The outputs start with wrong content, so a case passes only if the call replaces all
        // three, even when nothing was chosen.
        std::vector<std::string> files{"stale"};
        std::vector<std::string> leftOut{"stale"};
        int incomplete = 7;
        EXPECT_EQ(c.result, zy::SelectLegacyFileNames(c.chosen, files, incomplete, &leftOut));
        EXPECT_EQ(c.files, files);
        EXPECT_EQ(c.incomplete, incomplete);
        EXPECT_EQ(c.leftOut, leftOut);
    }
}

TEST(DialogLauncherRules, FormatPixelValueText) {
    // The expected texts use a decimal point, and the numeric locale belongs to the whole process,
    // so it is pinned here.
    std::setlocale(LC_NUMERIC, "C");
    zy::DataOutputSettings settings;
    std::string text = "stale";
    // In both number cases the fifth argument matches the significant digits shown: 1.5 with 3
    // gives 1.50, 0.31234 with 4 gives 0.3123.
    EXPECT_EQ(0, zy::FormatPixelValueText(12, 7, 1.5f, text, 3, settings));
    EXPECT_EQ(" [12.7] 1.50", text);
    zy::FormatPixelValueText(12, 7, 0.31234f, text, 4, settings);
    EXPECT_EQ(" [12.7] 0.3123", text);
    zy::FormatPixelValueText(0, 0, zy::OverRangeValue, text, 3, settings);
    EXPECT_EQ(" [0.0] ----", text);
    // A negative coordinate on either axis must clear the text left by the call before.
    zy::FormatPixelValueText(-1, 7, 1.5f, text, 3, settings);
    EXPECT_EQ("", text);
    zy::FormatPixelValueText(3, -1, 1.5f, text, 3, settings);
    EXPECT_EQ("", text);
}

// Dialogs that answer as scripted and record what they were given.
struct FakeCalibrationDialogs : zy::UserCalibrationDialogs {
    bool typeOk = true;
    int type = 0;
    std::string path;
    int gamutRead = 0;
    int calibRead = 0;
    // Put into the data by a successful calibration read; the "edit 2" entries in the expected
    // logs come from here.
    std::int16_t typeInFile = 2;
    bool editOk = true;
    std::vector<std::string> log;
    std::string fileText;
    // Stays -1 until an editing dialog runs, which tells the test whether there are arguments to
    // check.
    int fromFile = -1;

    bool RunTypeSelection(int& chosen, std::string& chosenPath) override {
        log.push_back("type");
        // The choice is filled in even when the answer is a cancel, so the flow has to go by the
        // return value.
        chosen = type;
        chosenPath = path;
        return typeOk;
    }
    int LoadGamutSetFile(const std::string&, zy::ColorGamutSet& set) override {
        log.push_back("gamut file");
        if (gamutRead == 0) set.gamutCount = 3;
        return gamutRead;
    }
    int LoadUserCalibFile(const std::string&, zy::UserCalibData& data) override {
        log.push_back("calib file");
        if (calibRead == 0) data.type = typeInFile;
        return calibRead;
    }
    bool RunUserCalibEdit(int editType, zy::UserCalibData& data, const std::string& text, int flag) override {
        log.push_back("edit " + std::to_string(editType));
        // The data is altered before the answer is given. A cancelled edit therefore leaves the
        // settings equal only if the flow discards what the dialog changed.
        data.white.reference.lv = 99.0;
        fileText = text;
        fromFile = flag;
        return editOk;
    }
    bool RunColorGamutManage(zy::ColorGamutSet& set, const std::string& text, int flag) override {
        log.push_back("gamuts");
        set.name = u"edited";
        fileText = text;
        fromFile = flag;
        return editOk;
    }
};

TEST(DialogLauncherRules, UserCalibrationFlowBranches) {
    struct Case {
        const char* name;
        int type;
        const char* path;
        bool typeOk, editOk;
        int gamutRead, calibRead;
        std::vector<std::string> log;
        bool calibrationChanged, gamutsChanged;
    };
    // Types 1 and 3 open the calibration editor, 4 the gamut dialog, 0 nothing, and 5 reads the
    // file at the path first. Only a lower-case .ccl counts as a gamut file; /c/SET.CCL goes to
    // the calibration reader. A nonzero read result ends the flow before any editor opens.
    const Case cases[] = {
        {"cancelled type choice", 2, "", false, true, 0, 0, {"type"}, false, false},
        {"an editor kind", 3, "", true, true, 0, 0, {"type", "edit 3"}, true, false},
        {"an editor cancelled", 1, "", true, false, 0, 0, {"type", "edit 1"}, false, false},
        {"colour gamut", 4, "", true, true, 0, 0, {"type", "gamuts"}, false, true},
        {"none", 0, "", true, true, 0, 0, {"type"}, false, false},
        {"a gamut file", 5, "/c/set.ccl", true, true, 0, 0, {"type", "gamut file", "gamuts"}, false, true},
        {"capitals read as a calibration file",
         5,
         "/c/SET.CCL",
         true,
         true,
         0,
         0,
         {"type", "calib file", "edit 2"},
         true,
         false},
        {"a calibration file",
         5,
         "/c/cal.ucl",
         true,
         true,
         0,
         0,
         {"type", "calib file", "edit 2"},
         true,
         false},
        {"an unreadable calibration file",
         5,
         "/c/cal.ucl",
         true,
         true,
         0,
         44,
         {"type", "calib file"},
         false,
         false},
        {"an unreadable gamut file",
         5,
         "/c/set.ccl",
         true,
         true,
         44,
         0,
         {"type", "gamut file"},
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zy::ProjectSettings settings;
        const zy::ProjectSettings before = settings;
        FakeCalibrationDialogs dialogs;
        dialogs.type = c.type;
        dialogs.path = c.path;
        dialogs.typeOk = c.typeOk;
        dialogs.editOk = c.editOk;
        dialogs.gamutRead = c.gamutRead;
        dialogs.calibRead = c.calibRead;
        // The flow returns 0 for cancelled and unreadable cases too, so the outcome has to be read
        // from the log and the settings.
        EXPECT_EQ(0, zy::RunUserCalibrationFlow(settings, dialogs));
        EXPECT_EQ(c.log, dialogs.log);
        EXPECT_EQ(c.calibrationChanged, !(settings.userCalibration == before.userCalibration));
        EXPECT_EQ(c.gamutsChanged, !(settings.colorGamuts == before.colorGamuts));
        // The changed mark must be set exactly when one of the two parts differs, so a cancelled
        // run does not mark the project as modified.
        EXPECT_EQ(c.calibrationChanged || c.gamutsChanged, settings.changed != 0);
        // An editor opened on a file gets its path and the flag 1, any other an empty text and 0.
        if (c.type == 5 && dialogs.fromFile >= 0) {
            EXPECT_EQ(c.path, dialogs.fileText);
            EXPECT_EQ(1, dialogs.fromFile);
        } else if (dialogs.fromFile >= 0) {
            EXPECT_EQ("", dialogs.fileText);
            EXPECT_EQ(0, dialogs.fromFile);
        }
    }
}

} // namespace
