#include "gui/GuiTest.h"

#include "app/controls/LanguageTexts.h"
#include "app/controls/TextSource.h"
#include "app/core/ProjectSettings.h"
#include "app/core/UserMessages.h"
#include "app/measure/MeasurementDialogModel.h"
#include "app/measure/window/MeasurePerformPage.h"
#include "app/res/LanguageLibrary.h"
#include "shared/archive/Archive.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace zy {
namespace {

class Texts : public TextSource {
public:
    std::optional<std::string> String(unsigned id) const override {
        static const std::map<unsigned, std::string> table = {{140, "Measurement condition"},
                                                              {168, "Lens"},
                                                              {8, "Focus"},
                                                              {2, "Synchronization"},
                                                              {3, "Exposure mode"},
                                                              {4, "Shutter speed"},
                                                              {61343, "User calibration"},
                                                              {5, "Integration count"},
                                                              {267, "Data name"},
                                                              {314, "Number"},
                                                              {258, "Comment"},
                                                              {22, "Evaluation condition"},
                                                              {23, "Data settings"},
                                                              {175, "Apply"},
                                                              {61345, "Data settings..."},
                                                              {109, "$N number, $Y year"}};
        auto it = table.find(id);
        if (it == table.end()) return std::nullopt;
        return it->second;
    }
    UiLanguage Language() const override { return UiLanguage::English; }
};

class RecordedMessages : public UserMessages {
public:
    std::vector<int> shown;
    std::optional<std::string> Text(int) override { return std::nullopt; }
    MessageAnswer Show(int stringId, const std::string&, MessageIcon, MessageButtons) override {
        shown.push_back(stringId);
        return MessageAnswer::Ok;
    }
};

class PerformPageTest : public testing::Test {
protected:
    PerformPageTest() {
        std::filesystem::create_directories(folder);
        context.settings = &settings;
        context.model = &model;
        context.projectFolder = &projectFolder;
        context.texts = &texts;
        context.messages = &messages;
        context.enableApply = [this] { ++applies; };
        context.currentPage = [] { return 2; };
        dialog = new wxDialog(nullptr, wxID_ANY, "perform", wxDefaultPosition, wxSize(900, 700));
        MeasurePerformPage::Options options;
        options.chooseFile = [this] { return chosen; };
        page = std::make_unique<MeasurePerformPage>(dialog, context, std::move(options));
        page->Window()->SetSize(dialog->GetClientSize());
        page->LayoutPage();
    }
    ~PerformPageTest() override {
        page.reset();
        dialog->Destroy();
        guitest::Pump(30);
        std::filesystem::remove_all(folder);
    }
    template <class T> T* Find(int id) { return dynamic_cast<T*>(page->Window()->FindWindow(id)); }

    std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / ("zy-perform-gui-" + std::to_string(::getpid()));
    std::string projectFolder = folder.string();
    ProjectSettings settings;
    MeasurementDialogModel model{settings, 2, {}, nullptr};
    Texts texts;
    RecordedMessages messages;
    MeasurePageContext context;
    int applies = 0;
    std::string chosen;
    wxDialog* dialog = nullptr;
    std::unique_ptr<MeasurePerformPage> page;
};

TEST_F(PerformPageTest, DatePatternDisablesTheNumberAndAnExistingFileRefusesStart) {
    using P = MeasurePerformPage;
    guitest::ShowAndPaint(dialog);
    page->Refresh();
    EXPECT_TRUE(Find<wxTextCtrl>(P::IdNumber)->IsEnabled());
    EXPECT_FALSE(Find<wxCheckBox>(P::IdApply)->IsEnabled()) << "no evaluation file";

    Find<wxComboBox>(P::IdName)->SetValue("$Y-$M-$D_$h-$m-$s");
    guitest::Pump(30);
    EXPECT_FALSE(Find<wxTextCtrl>(P::IdNumber)->IsEnabled());
    EXPECT_FALSE(Find<wxStaticText>(P::IdNumberLabel)->IsEnabled());
    EXPECT_FALSE(Find<wxSpinButton>(P::IdSpin)->IsEnabled());
    EXPECT_EQ(model.WorkingPageState().dataNamePattern, u"$Y-$M-$D_$h-$m-$s");
    EXPECT_GT(applies, 0);

    Find<wxComboBox>(P::IdName)->SetValue("DATA$N");
    Find<wxTextCtrl>(P::IdNumber)->SetValue("7");
    Find<wxTextCtrl>(P::IdComment)->SetValue("under the lamp");
    std::ofstream(folder / "DATA0007.dzy") << "x";
    EXPECT_EQ(page->Validate(true), MeasurePerformModel::kRefused);
    EXPECT_EQ(messages.shown, std::vector<int>{MeasurePerformModel::kDataExists});
    EXPECT_EQ(page->Validate(false), MeasurePerformModel::kOk);
    EXPECT_EQ(model.WorkingPageState().dataNameCounter, 7);
    EXPECT_EQ(model.WorkingPageState().newDataName, u"under the lamp");

    Find<wxComboBox>(P::IdName)->SetValue("CON");
    EXPECT_EQ(page->Validate(true), MeasurePerformModel::kPatternInvalid);
    guitest::SaveScreenshot(dialog, "measure-perform-page");
}

TEST_F(PerformPageTest, ChosenEvaluationFileAndItsDeletionOnShow) {
    using P = MeasurePerformPage;
    guitest::ShowAndPaint(dialog);
    EvaluationCondition condition;
    Archive ar = Archive::ForStoring();
    SerializeEvaluationCondition(ar, condition);
    chosen = (folder / "layout.evl").string();
    std::ofstream(chosen, std::ios::binary)
        .write(reinterpret_cast<const char*>(ar.Bytes().data()), std::streamsize(ar.Bytes().size()));

    wxCommandEvent click(wxEVT_BUTTON, P::IdBrowse);
    Find<wxWindow>(P::IdBrowse)->ProcessWindowEvent(click);
    EXPECT_TRUE(Find<wxCheckBox>(P::IdApply)->IsEnabled());
    EXPECT_TRUE(Find<wxCheckBox>(P::IdApply)->GetValue());
    EXPECT_EQ(Find<wxTextCtrl>(P::IdFile)->GetValue(), "layout.evl");
    EXPECT_EQ(model.WorkingCondition().conditionWord, 1);

    settings.measureCondition = model.WorkingCondition();
    std::filesystem::remove(chosen);
    page->Window()->Hide();
    page->Window()->Show();
    guitest::Pump(30);
    EXPECT_EQ(messages.shown, std::vector<int>{MeasurePerformModel::kMissingFile});
    EXPECT_FALSE(Find<wxCheckBox>(P::IdApply)->IsEnabled());
    EXPECT_FALSE(Find<wxCheckBox>(P::IdApply)->GetValue());
    EXPECT_TRUE(Find<wxTextCtrl>(P::IdFile)->GetValue().empty());
    EXPECT_TRUE(settings.measureCondition.conditionText.empty());
}

TEST_F(PerformPageTest, SpinWrapsFromTheTopToZero) {
    using P = MeasurePerformPage;
    guitest::ShowAndPaint(dialog);
    model.WorkingPageState().dataNameCounter = 9999;
    page->Refresh();
    Find<wxSpinButton>(P::IdSpin)->SetFocus();
    guitest::Key(Find<wxSpinButton>(P::IdSpin), WXK_UP);
    guitest::Pump(30);
    EXPECT_EQ(Find<wxTextCtrl>(P::IdNumber)->GetValue(), "0");
    EXPECT_EQ(model.WorkingPageState().dataNameCounter, 0);
}

TEST_F(PerformPageTest, ScreenshotsInEnglishAndJapanese) {
    for (std::uint16_t code : {std::uint16_t(0x0409), std::uint16_t(0x0411)}) {
        LanguageLibrary library;
        ASSERT_TRUE(library.Load(LanguageLibrary::FileName(code))) << library.Error();
        LanguageTexts language(library);
        context.texts = &language;
        page->Window()->Destroy();
        page = std::make_unique<MeasurePerformPage>(dialog, context, MeasurePerformPage::Options{});
        page->Window()->SetSize(dialog->GetClientSize());
        page->LayoutPage();
        guitest::ShowAndPaint(dialog);
        page->Refresh();
        guitest::SaveScreenshot(dialog,
                                code == 0x0409 ? "measure-perform-page-en" : "measure-perform-page-ja");
        page->Window()->Destroy();
        page.reset();
        context.texts = &texts;
        page = std::make_unique<MeasurePerformPage>(dialog, context, MeasurePerformPage::Options{});
    }
}

} // namespace
} // namespace zy
