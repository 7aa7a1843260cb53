/*
 * Drives the perform page inside a real dialog and checks both what its controls show and what
 * reaches the model's working records. The fixture wires a page context to its own settings,
 * model, texts and message recorder, so an edit can be followed from a control to the model, and a
 * refusal to the recorded message number. Most tests paint the dialog first, then type, click or
 * call the page directly. The page object is released before its dialog in the fixture and in the
 * screenshot test alike. The screenshot tests at the end build their own page for each language
 * and check no values of it.
 */
#include "gui/GuiTest.h"

#include "app/controls/CZyBTButton.h"
#include "app/controls/CZyCKBox.h"
#include "app/controls/CZyCMBox.h"
#include "app/controls/CZyGroupBox.h"
#include "app/controls/CZySPControl.h"
#include "app/controls/LanguageTexts.h"
#include "app/controls/TextSource.h"
#include "app/controls/ZyEditBox.h"
#include "app/core/ProjectSettings.h"
#include "app/core/UserMessages.h"
#include "app/measure/MeasurementDialogModel.h"
#include "app/measure/window/MeasurePerformPage.h"
#include "app/res/LanguageLibrary.h"
#include "gui/DpiChild.h"
#include "gui/Languages.h"
#include "shared/archive/Archive.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace zy {
namespace {

// Serves a fixed English table, so the captions do not depend on a language library being loaded.
// An id outside the table gives no text.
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

// Answers Ok at once instead of opening a box, so a test is not held up by a message, and keeps
// the ids in order for comparison.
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
        // Takes the place of a file dialog. The lambda reads the member when it is called, so a
        // test sets chosen just before it clicks the browse button.
        options.chooseFile = [this] { return chosen; };
        page = std::make_unique<MeasurePerformPage>(dialog, context, std::move(options));
        page->Window()->SetSize(dialog->GetClientSize());
        page->LayoutPage();
    }
    ~PerformPageTest() override {
        // The page goes first, while the window it works on still exists. Destroy only queues the
        // dialog's deletion, which the pumping then carries out, and the folder is removed last.
        page.reset();
        dialog->Destroy();
        guitest::Pump(30);
        std::filesystem::remove_all(folder);
    }
    // Checks the class as well as the id: a control that is missing or of another type gives null.
    // Most callers use the result without a check, so a wrong id or type there crashes the test
    // instead of failing it.
    template <class T> T* Find(int id) { return dynamic_cast<T*>(page->Window()->FindWindow(id)); }

    std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / ("zy-perform-gui-" + std::to_string(::getpid()));
    // Initialized from folder, and the model below from settings, so the order of these
    // declarations matters.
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
    EXPECT_TRUE(Find<ZyEditBox>(P::IdNumber)->IsEnabled());
    EXPECT_FALSE(Find<CZyCKBox>(P::IdApply)->IsEnabled()) << "no evaluation file";

    // The pattern has no $N, so the number plays no part in the name, and its field, label and
    // spin are all expected to go grey.
    Find<CZyCMBox>(P::IdName)->SetValue("$Y-$M-$D_$h-$m-$s");
    guitest::WaitFor([&] { return !Find<ZyEditBox>(P::IdNumber)->IsEnabled(); });
    EXPECT_FALSE(Find<ZyEditBox>(P::IdNumber)->IsEnabled());
    EXPECT_FALSE(Find<wxStaticText>(P::IdNumberLabel)->IsEnabled());
    EXPECT_FALSE(Find<CZySPControl>(P::IdSpin)->IsEnabled());
    EXPECT_EQ(model.WorkingPageState().dataNamePattern, u"$Y-$M-$D_$h-$m-$s");
    EXPECT_GT(applies, 0);

    // With $N back in the pattern the number counts again. It is padded to four digits, so 7 gives
    // DATA0007, the name of the file written below.
    Find<CZyCMBox>(P::IdName)->SetValue("DATA$N");
    Find<ZyEditBox>(P::IdNumber)->SetValue("7");
    Find<wxTextCtrl>(P::IdComment)->SetValue("under the lamp");
    std::ofstream(folder / "DATA0007.dzy") << "x";
    // True makes the check include existing data and is refused with a message; false accepts the
    // very same fields. The number and the comment are in the model after these calls.
    EXPECT_EQ(page->Validate(true), MeasurePerformModel::kRefused);
    EXPECT_EQ(messages.shown, std::vector<int>{MeasurePerformModel::kDataExists});
    EXPECT_EQ(page->Validate(false), MeasurePerformModel::kOk);
    EXPECT_EQ(model.WorkingPageState().dataNameCounter, 7);
    // The text of the comment field ends up in newDataName, whatever that member's name suggests.
    EXPECT_EQ(model.WorkingPageState().newDataName, u"under the lamp");

    // CON is a reserved device name on Windows and cannot serve as a file name there, so the
    // pattern itself is rejected.
    Find<CZyCMBox>(P::IdName)->SetValue("CON");
    EXPECT_EQ(page->Validate(true), MeasurePerformModel::kPatternInvalid);
    guitest::SaveScreenshot(dialog, "measure-perform-page");
}

TEST_F(PerformPageTest, ChosenEvaluationFileAndItsDeletionOnShow) {
    using P = MeasurePerformPage;
    guitest::ShowAndPaint(dialog);
    // A default condition run through the real serializer gives a file that the page can load.
    EvaluationCondition condition;
    Archive ar = Archive::ForStoring();
    SerializeEvaluationCondition(ar, condition);
    chosen = (folder / "layout.evl").string();
    std::ofstream(chosen, std::ios::binary)
        .write(reinterpret_cast<const char*>(ar.Bytes().data()), std::streamsize(ar.Bytes().size()));

    // The event is processed synchronously, so the results can be checked right after it without
    // waiting.
    wxCommandEvent click(wxEVT_BUTTON, P::IdBrowse);
    Find<wxWindow>(P::IdBrowse)->ProcessWindowEvent(click);
    EXPECT_TRUE(Find<CZyCKBox>(P::IdApply)->IsEnabled());
    EXPECT_TRUE(Find<CZyCKBox>(P::IdApply)->IsChecked());
    EXPECT_EQ(Find<ZyEditBox>(P::IdFile)->GetValue(), "layout.evl");
    EXPECT_EQ(model.WorkingCondition().conditionWord, 1);

    // The project gets the condition too, so that the last check can show the page clearing the
    // project's copy as well as its own controls.
    settings.measureCondition = model.WorkingCondition();
    std::filesystem::remove(chosen);
    // Showing the page again is what makes it look for the file. Hiding it first is needed because
    // Show on a window already visible does nothing.
    page->Window()->Hide();
    page->Window()->Show();
    guitest::WaitFor([&] { return !messages.shown.empty(); });
    EXPECT_EQ(messages.shown, std::vector<int>{MeasurePerformModel::kMissingFile});
    EXPECT_FALSE(Find<CZyCKBox>(P::IdApply)->IsEnabled());
    EXPECT_FALSE(Find<CZyCKBox>(P::IdApply)->IsChecked());
    EXPECT_TRUE(Find<ZyEditBox>(P::IdFile)->GetValue().empty());
    EXPECT_TRUE(settings.measureCondition.conditionText.empty());
}

TEST_F(PerformPageTest, TheTemplatesSkinnedControlsAreThere) {
    using P = MeasurePerformPage;
    // Find returns null for a control of another class, so this proves the skinned type and not
    // just the id.
    for (int id : {P::IdNameGroup, P::IdCommentGroup, P::IdEvaluationGroup, P::IdDataGroup})
        EXPECT_NE(Find<CZyGroupBox>(id), nullptr) << id;
    EXPECT_NE(Find<CZyBTButton>(P::IdDataSettings), nullptr);
    EXPECT_TRUE(Find<ZyEditBox>(P::IdFile)->IsReadOnly());
    EXPECT_EQ(Find<CZyCMBox>(P::IdName)->GetCount(), 2u);
}

TEST_F(PerformPageTest, SpinStepsTheNumberWithinItsRangeAndWraps) {
    using P = MeasurePerformPage;
    guitest::ShowAndPaint(dialog);
    // Set directly in the model; Refresh then carries it into the field and the spin. From 9998
    // the steps below run 9999, 0, 9999, 9998, crossing the wrap in both directions.
    model.WorkingPageState().dataNameCounter = 9998;
    page->Refresh();
    auto* spin = Find<CZySPControl>(P::IdSpin);
    auto* number = Find<ZyEditBox>(P::IdNumber);
    // Points near the top and bottom edges, in the middle of the width, fall clearly into the
    // upper and lower half at any control size.
    const wxPoint upper(spin->GetClientSize().x / 2, 2);
    const wxPoint lower(spin->GetClientSize().x / 2, spin->GetClientSize().y - 3);
    // each click handled before the next: a counted step is one the program took
    const auto press = [&](const wxPoint& at) { guitest::Click(spin, at); };
    press(upper);
    EXPECT_EQ(number->GetValue(), "9999");
    press(upper);
    EXPECT_EQ(number->GetValue(), "0") << "past the top it wraps to zero";
    EXPECT_EQ(model.WorkingPageState().dataNameCounter, 0);
    press(lower);
    EXPECT_EQ(number->GetValue(), "9999") << "below zero it wraps to the top";
    press(lower);
    EXPECT_EQ(number->GetValue(), "9998");
    EXPECT_EQ(model.WorkingPageState().dataNameCounter, 9998);

    // the field's arrow keys step the spin from the typed number
    page->FocusNumberField();
    for (char k : std::string("41"))
        guitest::Key(number->TextCtrl(), k);
    guitest::Key(number->TextCtrl(), WXK_UP);
    EXPECT_EQ(number->GetValue(), "42");
    // The spin keeps a value of its own, which has to follow the typed number: 41 and one step up
    // give 42 in both places.
    EXPECT_EQ(spin->GetValue(), 42);
    guitest::Key(number->TextCtrl(), WXK_DOWN);
    guitest::Key(number->TextCtrl(), WXK_DOWN);
    EXPECT_EQ(number->GetValue(), "40");

    // and so do its own halves
    page->FocusNumberField();
    for (char k : std::string("50"))
        guitest::Key(number->TextCtrl(), k);
    ASSERT_EQ(number->GetValue(), "50");
    press(upper);
    EXPECT_EQ(number->GetValue(), "51");
    guitest::SaveScreenshot(dialog, "perform-spin-from-typed-number" + guitest::DpiSuffix());
    EXPECT_EQ(model.WorkingPageState().dataNameCounter, 51);
    // The typed 7 replaces 51, and the lower half must step from the typed number to 6, not from
    // the spin's last value to 50.
    page->FocusNumberField();
    for (char k : std::string("7"))
        guitest::Key(number->TextCtrl(), k);
    press(lower);
    EXPECT_EQ(number->GetValue(), "6");
}

// The measurement dialog lets its pages go before its windows, as this fixture does: the window's
// destruction afterwards runs none of the page's handlers (a use after free the address sanitizer
// reported from the random-input test).
TEST_F(PerformPageTest, ItsWindowOutlivesThePage) {
    guitest::ShowAndPaint(dialog);
    page->Refresh();
    wxWindow* window = page->Window();
    page.reset();
    window->Hide();
    // A child window is deleted at once by Destroy, unlike a dialog, so any handler still bound to
    // the released page would run here. The fixture's own reset later finds an empty pointer and
    // does nothing.
    window->Destroy();
    guitest::WaitForPaint();
    EXPECT_TRUE(dialog->IsShown());
}

TEST_F(PerformPageTest, TheNumberTakesDigitsOnlyAndAtMostFour) {
    using P = MeasurePerformPage;
    guitest::ShowAndPaint(dialog);
    page->Refresh();
    auto* number = Find<ZyEditBox>(P::IdNumber);
    page->FocusNumberField();
    // Traced key by key, 1, 2, 3 and 4 are taken, a, the minus, the point and x are dropped, and 5
    // comes when the field already holds four digits.
    for (char k : std::string("1a-2.3x45"))
        guitest::Key(number->TextCtrl(), k);
    guitest::WaitFor([&] { return number->GetValue() == "1234"; });
    EXPECT_EQ(number->GetValue(), "1234") << "letters, sign and separator refused, a fifth digit too";
    // Setting a value from code follows the same rule but refuses the text as a whole: the field
    // keeps 1234 and does not become 12.
    EXPECT_FALSE(number->SetValue("12b"));
    EXPECT_EQ(number->GetValue(), "1234");
    // Collect moves what the fields hold into the model without the checks of Validate.
    page->Collect();
    EXPECT_EQ(model.WorkingPageState().dataNameCounter, 1234);
}

TEST(PerformPageScreens, Screenshots) {
    guitest::UseChildFontResolution();
    // Everything is built anew for each language, because the page takes its texts from the
    // context it is created with.
    guitest::ForEachLanguage([&](LanguageTexts& language, const char* suffix) {
        ProjectSettings settings;
        MeasurementDialogModel model{settings, 2, {}, nullptr};
        RecordedMessages messages;
        std::string projectFolder = ::testing::TempDir();
        MeasurePageContext context;
        context.settings = &settings;
        context.model = &model;
        context.projectFolder = &projectFolder;
        context.texts = &language;
        context.messages = &messages;
        context.enableApply = [] {};
        context.currentPage = [] { return 2; };
        auto* dialog = new wxDialog(nullptr, wxID_ANY, "perform", wxDefaultPosition, wxSize(900, 860));
        auto page = std::make_unique<MeasurePerformPage>(dialog, context, MeasurePerformPage::Options{});
        page->Window()->SetSize(dialog->GetClientSize());
        page->LayoutPage();
        guitest::ShowAndPaint(dialog);
        page->Refresh();
        guitest::WaitForPaint();
        guitest::SaveScreenshot(dialog, std::string("measure-perform-page-") + suffix + guitest::DpiSuffix());
        // Same order as in the fixture: page, dialog, then pumping, so no window is left over when
        // the next language starts.
        page.reset();
        dialog->Destroy();
        guitest::Pump(30);
    });
}

TEST(PerformPageScreens, ScreenshotsAt144Dpi) {
    // Stops a child process that reaches this test from starting yet another child.
    if (guitest::At144DpiChild()) GTEST_SKIP() << "the child itself";
    // The test is named by a string, so renaming the suite or the test above has to be repeated
    // here.
    const guitest::ChildResult child = guitest::RunAt144Dpi("PerformPageScreens.Screenshots");
    EXPECT_EQ(0, child.exitCode) << child.output;
}

} // namespace
} // namespace zy
