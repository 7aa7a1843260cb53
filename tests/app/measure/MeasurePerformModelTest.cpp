/*
 * Drives MeasurePerformModel with real files in a temporary folder, covering data names and
 * numbers, the choice and loading of an evaluation condition file, and what happens when that file
 * is gone. The model works on the fixture's own settings, working condition and page state, so a
 * test changes these directly and reads the results back from them. Messages go to a recorder
 * instead of the screen. The last test uses the surrounding dialog to show when the project's
 * evaluation condition is reset.
 */
#include "app/measure/MeasurePerformModel.h"
#include "app/core/MeasureCondition.h"
#include "app/core/ProjectSettings.h"
#include "app/core/UserMessages.h"
#include "app/measure/MeasurementDialogModel.h"
#include "shared/archive/Archive.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <vector>

namespace zy {
namespace {

using P = MeasurePerformModel;

class RecordedMessages : public UserMessages {
public:
    std::vector<int> shown;
    std::vector<std::string> texts;
    std::optional<std::string> Text(int stringId) override { return "text" + std::to_string(stringId); }
    // Answers Ok at once, so no test waits for a user; the ids and texts are kept in the order
    // shown.
    MessageAnswer Show(int stringId, const std::string& text, MessageIcon, MessageButtons) override {
        shown.push_back(stringId);
        texts.push_back(text);
        return MessageAnswer::Ok;
    }
};

struct PerformModel : ::testing::Test {
    ProjectSettings settings;
    MeasureCondition working;
    DisplayMarks::MeasurementPageState pageState;
    RecordedMessages messages;
    // The process id keeps test programs running side by side out of each other's folder.
    std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / ("zy-perform-" + std::to_string(::getpid()));
    P model{settings, working, pageState, folder.string(), messages};

    // Members are initialised before this body runs, so the model is constructed before its folder
    // exists.
    PerformModel() { std::filesystem::create_directories(folder); }
    ~PerformModel() override { std::filesystem::remove_all(folder); }

    // Stores a condition through the same serialisation the application uses. countX serves as a
    // marker that tells later which file was loaded.
    std::string WriteEvl(const std::string& name, std::int16_t countX) {
        EvaluationCondition condition;
        condition.rangeDef.countX = countX;
        Archive ar = Archive::ForStoring();
        SerializeEvaluationCondition(ar, condition);
        const std::string path = (folder / name).string();
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(ar.Bytes().data()), std::streamsize(ar.Bytes().size()));
        return path;
    }
    std::string WriteJunk(const std::string& name) {
        const std::string path = (folder / name).string();
        std::ofstream(path) << "not a condition";
        return path;
    }
    void Touch(const std::string& name) { std::ofstream(folder / name) << "x"; }
};

TEST_F(PerformModel, NumberFieldRules) {
    EXPECT_TRUE(P::NumberControlsEnabled(u"DATA$N"));
    EXPECT_FALSE(P::NumberControlsEnabled(u"$Y-$M-$D_$h-$m-$s"));
    EXPECT_EQ(P::ParseNumber("0"), 0);
    EXPECT_EQ(P::ParseNumber("9999"), 9999);
    // The whole text must be a number from 0 to 9999, without sign or blanks; LeadingNumber below
    // is laxer and stops at the first other character.
    for (const char* bad : {"", "10000", "-1", "1a", " 1"})
        EXPECT_FALSE(P::ParseNumber(bad)) << bad;
    // Stepping wraps around at both ends of the range.
    EXPECT_EQ(P::StepNumber(9999, 1), 0);
    EXPECT_EQ(P::StepNumber(0, -1), 9999);
    EXPECT_EQ(P::StepNumber(41, 1), 42);
    EXPECT_EQ(P::LeadingNumber("15 shots"), 15);
    EXPECT_EQ(P::LeadingNumber(""), 0);
}

TEST_F(PerformModel, InfinityFocusTable) {
    // For lens types 0 to 2 the matching positions 8, 5 and 11 are the last of 9, 6 and 12
    // entries, the list lengths expected in LensListFollowsTheLensType.
    EXPECT_TRUE(P::IsInfinityFocus(0, 8));
    EXPECT_FALSE(P::IsInfinityFocus(0, 7));
    EXPECT_TRUE(P::IsInfinityFocus(1, 5));
    EXPECT_TRUE(P::IsInfinityFocus(2, 11));
    EXPECT_FALSE(P::IsInfinityFocus(3, 0));
    EXPECT_FALSE(P::IsInfinityFocus(4, 0));
    EXPECT_TRUE(P::IsInfinityFocus(5, 0));
}

TEST_F(PerformModel, ExistingDataFileRefusesStartButNotApply) {
    Touch("DATA0007.dzy");
    pageState.dataNamePattern = u"DATA$N";
    // The number is padded to four digits, so "7" with DATA$N gives DATA0007.dzy, the file just
    // created. The first argument marks a start; without it the existing file is no obstacle and
    // number and name are stored.
    EXPECT_EQ(model.Validate(true, "7", "first", 0), P::kRefused);
    ASSERT_EQ(messages.shown, std::vector<int>{P::kDataExists});
    EXPECT_NE(messages.texts[0].find("DATA0007.dzy"), std::string::npos);
    EXPECT_EQ(model.Validate(false, "7", "first", 0), P::kOk);
    EXPECT_EQ(pageState.dataNameCounter, 7);
    EXPECT_EQ(pageState.newDataName, u"first");
    EXPECT_EQ(model.Validate(true, "8", "", 0), P::kOk);
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST_F(PerformModel, DatePatternChecksTheCurrentSecond) {
    pageState.dataNamePattern = u"$Y-$M-$D_$h-$m-$s";
    const std::int64_t now = 1'700'000'000;
    const std::time_t t = now;
    std::tm local{};
    localtime_r(&t, &local);
    char name[64];
    std::strftime(name, sizeof name, "%Y-%m-%d_%H-%M-%S.dzy", &local);
    Touch(name);
    EXPECT_EQ(model.Validate(true, "0", "", now), P::kRefused);
    // One second later the pattern gives another name, so the existing file no longer stands in
    // the way.
    EXPECT_EQ(model.Validate(true, "0", "", now + 1), P::kOk);
}

TEST_F(PerformModel, InvalidPatternsAndNumbers) {
    // A reserved Windows device name, a character not allowed in file names, and an empty pattern.
    // They stop a start only, while a bad number below is refused even when merely applying.
    for (const char16_t* pattern : {u"CON", u"DATA|$N", u""}) {
        pageState.dataNamePattern = pattern;
        EXPECT_EQ(model.Validate(true, "1", "", 0), P::kPatternInvalid);
        EXPECT_EQ(model.Validate(false, "1", "", 0), P::kOk);
    }
    EXPECT_EQ(model.Validate(false, "", "", 0), P::kNumberInvalid);
    EXPECT_EQ(model.Validate(false, "12345", "", 0), P::kNumberInvalid);
}

TEST_F(PerformModel, ChoosingKeepsTheValidFileOverAnUnreadableOne) {
    const std::string good = WriteEvl("good.evl", 3);
    EXPECT_TRUE(model.ChooseEvaluationCondition(good));
    EXPECT_TRUE(model.ApplyEvaluation());
    EXPECT_EQ(model.Condition().rangeDef.countX, 3);
    const std::string junk = WriteJunk("junk.evl");
    EXPECT_FALSE(model.ChooseEvaluationCondition(junk));
    EXPECT_EQ(messages.shown, std::vector<int>{P::kUnreadableFile});
    EXPECT_EQ(model.EvaluationFile(), good);
    // The failed choice leaves file, condition and apply state as they were after the good one.
    EXPECT_TRUE(model.ApplyEvaluation());
    EXPECT_EQ(model.Condition().rangeDef.countX, 3);
    model.SetApply(false);
    EXPECT_FALSE(model.ApplyEvaluation());
    EXPECT_EQ(model.Validate(true, "1", "", 0), P::kOk);
}

TEST_F(PerformModel, DeletedFileClearsTheReferenceAlsoInTheProject) {
    const std::string path = WriteEvl("gone.evl", 2);
    ASSERT_TRUE(model.ChooseEvaluationCondition(path));
    // Copies the reference into the project as if it had been committed, so the test can see it
    // being cleared there too.
    settings.measureCondition = working;
    settings.evaluationCondition.rangeDef.countX = 2;
    std::filesystem::remove(path);
    // a start from another page, before the perform page showed again
    EXPECT_EQ(model.Validate(true, "1", "", 0), P::kRefused);
    EXPECT_EQ(messages.shown, std::vector<int>{P::kMissingFile});
    EXPECT_FALSE(model.HasEvaluationFile());

    // The refused start has already dropped the reference; it is put back by hand so that
    // reloading meets the missing file as well.
    working.conditionWord = 1;
    working.conditionText = u"gone";
    EXPECT_FALSE(model.ReloadEvaluationCondition());
    EXPECT_EQ(messages.shown.back(), P::kMissingFile);
    EXPECT_FALSE(model.ApplyEvaluation());
    EXPECT_EQ(settings.measureCondition.conditionWord, 0);
    EXPECT_TRUE(settings.measureCondition.conditionText.empty());
    // 1 is the count of a default condition, so the project's condition has been reset as a whole
    // and no longer holds the 2 set above.
    EXPECT_EQ(settings.evaluationCondition.rangeDef.countX, 1);
    // Without a file, ticking the option again has no effect.
    model.SetApply(true);
    EXPECT_FALSE(model.ApplyEvaluation());
}

TEST_F(PerformModel, ProjectEvaluationConditionResetOnlyWhenTheDialogCommits) {
    settings.evaluationCondition.rangeDef.countX = 4;
    MeasurementDialogModel dialog(settings, 0, {}, nullptr);
    std::string error;
    ASSERT_EQ(dialog.PrepareFileCommand(), 0);
    ASSERT_EQ(dialog.Save((folder / "cond.szy").string(), error), 0) << error;
    // Saving to a file must leave the project alone; only Apply resets the condition, and only
    // because no evaluation file is referenced.
    EXPECT_EQ(settings.evaluationCondition.rangeDef.countX, 4);
    ASSERT_TRUE(dialog.Apply(MeasurementDialogModel::Perform));
    EXPECT_EQ(settings.evaluationCondition.rangeDef.countX, 1);

    settings.evaluationCondition.rangeDef.countX = 4;
    // With a file reference in the working condition the same Apply keeps the 4.
    dialog.WorkingCondition().conditionWord = 1;
    dialog.WorkingCondition().conditionText = u"kept.evl";
    ASSERT_TRUE(dialog.Apply(MeasurementDialogModel::Perform));
    EXPECT_EQ(settings.evaluationCondition.rangeDef.countX, 4);
}

} // namespace
} // namespace zy
