/*
 * Checks the grid layout dialog mostly without showing it: Open fills the boxes, tests type into
 * them or choose modes, and the model, preview and recorded messages are then inspected.
 * TransferDataFromWindow stands in for pressing OK. One test goes the whole way from the spot page
 * through the modal dialog back to the condition, and the last two look at button captions, at
 * normal resolution and in a child process at 144 dpi. The grid calculation comes from the range
 * library, which the fixture binds first.
 */
#include "app/spot/window/NewLayout.h"

#include "app/controls/CZyButton.h"
#include "app/controls/LanguageTexts.h"
#include "app/controls/TextResolution.h"
#include "app/controls/ZyEditBox.h"
#include "app/core/SpotLayoutInstance.h"
#include "app/core/SpotShapes.h"
#include "app/core/UserMessages.h"
#include "app/res/LanguageLibrary.h"
#include "app/spot/EvalRangeSpotLibrary.h"
#include "app/spot/window/NewLayoutImageView.h"
#include "app/spot/window/SpotSetting.h"
#include "gui/CaptionedButtons.h"
#include "gui/DpiChild.h"
#include "gui/GuiTest.h"
#include "gui/Languages.h"
#include "gui/ModalScript.h"
#include "platform/DynamicLibrary.h"

#include <gtest/gtest.h>

#include <wx/dialog.h>

using namespace zy;

namespace {

// Answers Ok at once instead of opening a box, which would block the test, and keeps the ids in
// order.
class RecordedMessages : public UserMessages {
public:
    std::vector<int> ids;
    std::optional<std::string> Text(int) override { return std::nullopt; }
    MessageAnswer Show(int id, const std::string&, MessageIcon, MessageButtons) override {
        ids.push_back(id);
        return MessageAnswer::Ok;
    }
};

// Types into a box through its filter, as a key press would.
void Type(ZyEditBox* box, const wxString& text) {
    // ChangeValue empties the box without sending a text event; WriteText then inserts the new
    // text and does send one, so the dialog reacts to the typed value only. Without the clearing,
    // the text would be added to the old digits.
    box->TextCtrl()->ChangeValue(wxString());
    box->TextCtrl()->WriteText(text);
}

void Press(wxDialog& dialog, int id) {
    // Sends the button's event directly, so neither focus nor mouse position matters.
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(dialog.FindWindow(id));
    dialog.ProcessWindowEvent(click);
}

class NewLayoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static platform::DynamicLibrary library;
        if (!library.IsLoaded())
            library.Load("Zy2DEvalRange_Spot", reinterpret_cast<const void*>(&SetUpTestSuite));
        EvalRangeSpotLibrary::Bind(library);
        // Comes after Bind, because the grid function is taken from the entry points that Bind
        // fills in.
        SpotLayoutInstance::BindLayoutCalculation(EvalRangeSpotLibrary::EntryPoints().gridLayout);
    }
    std::unique_ptr<NewLayout> Open(int rangeCount, const PixelRect& area,
                                    const NewLayoutInputs& inputs = {}) {
        auto dialog = std::make_unique<NewLayout>(nullptr, nullptr, messages, nullptr, rangeCount, area, 980,
                                                  wxImage(980, 980), inputs);
        // wxWidgets calls this when a dialog is shown. These dialogs aren't shown, so without the
        // call the boxes would not be filled.
        dialog->TransferDataToWindow();
        return dialog;
    }
    // Centre of a preview spot (area-relative).
    static std::pair<float, float> Centre(const tagSpotData_define& spot) {
        // Midway between the first and last vertex. That is the centre for a spot given by two
        // opposite corners, but not for a polygon in general.
        return {(spot.vertices.front().x + spot.vertices.back().x) / 2.0f,
                (spot.vertices.front().y + spot.vertices.back().y) / 2.0f};
    }
    RecordedMessages messages;
};

} // namespace

TEST_F(NewLayoutTest, DefaultGridOverTheWholeImageAndTheMarginModeBothWays) {
    auto dialog = Open(1, {0, 0, 980, 980});
    const auto& spots = dialog->Model().Spots();
    ASSERT_EQ(9u, spots.size());
    // The default is a 3 x 3 grid with a margin of 10 percent: 0.1 * 980 = 98 for the first centre
    // and 980 - 98 = 882 for the last.
    EXPECT_NEAR(98.0f, Centre(spots.front()).first, 1.0f);
    EXPECT_NEAR(98.0f, Centre(spots.front()).second, 1.0f);
    EXPECT_NEAR(980.0f - 98.0f, Centre(spots.back()).first, 1.5f);
    EXPECT_EQ(9u, dialog->Preview()->Spots().Condition()->spotLayout.spots.size());
    // The guides mark the range's extent beside the preview.
    EXPECT_GT(dialog->Guide(0)->Area().width, 300);
    EXPECT_GT(dialog->Guide(1)->Area().height, 300);

    // The same margin in both units: 98 pixels of 980 read 10.0 as a fraction, so the box shows
    // percent. Switching back and forth must not alter the grid.
    dialog->ChooseMarginMode(NewLayoutInputs::Pixels);
    EXPECT_EQ("98", dialog->Box(NewLayout::kIdMarginLeft)->GetValue());
    EXPECT_EQ("98", dialog->Box(NewLayout::kIdMarginBottom)->GetValue());
    dialog->ChooseMarginMode(NewLayoutInputs::Fractions);
    double left = 0.0;
    ASSERT_TRUE(dialog->Box(NewLayout::kIdMarginLeft)->GetNumber(left));
    EXPECT_DOUBLE_EQ(10.0, left);
    EXPECT_EQ(9u, dialog->Model().Spots().size());
}

TEST_F(NewLayoutTest, TooLargeADiameterKeepsThePreviewAndOkStops) {
    auto dialog = Open(1, {100, 100, 400, 300});
    const std::vector<tagSpotData_define> before = dialog->Model().Spots();
    ASSERT_FALSE(before.empty());
    Type(dialog->Box(NewLayout::kIdSize), "250");
    // The check reads the boxes as they stand; the rejected value leaves the number of spots in
    // the model unchanged.
    EXPECT_EQ(-3, dialog->Model().CheckInput(dialog->ReadBoxes()));
    EXPECT_EQ(before.size(), dialog->Model().Spots().size());
    // A false result is what keeps a wxWidgets dialog open when OK is pressed.
    EXPECT_FALSE(dialog->TransferDataFromWindow());
    ASSERT_EQ(1u, messages.ids.size());
    EXPECT_EQ(61715, messages.ids.front()); // the range message of the data exchange
}

TEST_F(NewLayoutTest, RectangleThatDoesNotFitIsShrunkInStepsOfFive) {
    NewLayoutInputs inputs;
    // Four spots of 50 pixels would fill the 200 pixel side completely, so the rectangle has to
    // end up below 50, at a multiple of 5.
    inputs.rows = inputs.columns = 4;
    inputs.diameter = 20;
    auto dialog = Open(1, {0, 0, 200, 200}, inputs);
    EXPECT_EQ(20, dialog->Inputs().diameter);
    dialog->ChooseShape(NewLayoutInputs::Rectangle);
    const NewLayoutInputs& in = dialog->Inputs();
    EXPECT_EQ(NewLayoutInputs::Rectangle, in.shape);
    EXPECT_LT(in.rectWidth, 50);
    EXPECT_EQ(0, in.rectWidth % 5);
    EXPECT_EQ(in.rectWidth, in.rectHeight);
    EXPECT_TRUE(dialog->Model().PreviewInside());
    EXPECT_TRUE(dialog->Box(NewLayout::kIdWidth)->IsShown());
    // The size box now holds the height, and the width has a box of its own that appears with the
    // rectangle shape.
    EXPECT_EQ(wxString::Format("%d", in.rectHeight), dialog->Box(NewLayout::kIdSize)->GetValue());
}

TEST_F(NewLayoutTest, With101RangesTheCountsStopAtFive) {
    auto dialog = Open(101, {0, 0, 980, 980});
    Type(dialog->Box(NewLayout::kIdRows), "6");
    EXPECT_FALSE(dialog->TransferDataFromWindow());
    Type(dialog->Box(NewLayout::kIdRows), "5");
    // Drops whatever the rejected 6 reported, so that the next check sees only messages caused by
    // the 5.
    messages.ids.clear();
    EXPECT_TRUE(dialog->TransferDataFromWindow());
    EXPECT_TRUE(messages.ids.empty());
    EXPECT_EQ(5, dialog->Inputs().rows);
    // Five rows by the three default columns.
    EXPECT_EQ(15u, dialog->Model().Spots().size());
}

TEST_F(NewLayoutTest, OkOnTheSpotPageLaysTheGridOut) {
    EvaluationCondition condition;
    condition.rangeDef.ranges = {tagEvalRangeRect{0, 0, 979, 979}};
    condition.rangeDef.rangeCount = 1;
    // Starts with one explicit spot, so the switch to kind 1 and the new spots can only come from
    // the dialog.
    condition.spotLayout.layoutKind = 0;
    tagSpotData_define spot;
    SetSpotCorners(&spot, 10, 10, 60, 60, 1);
    condition.spotLayout.spots = {spot};
    condition.spotLayout.spotCount = 1;
    DisplayItemLists items;
    int changed = 0;
    auto* owner = new wxDialog(nullptr, wxID_ANY, "page", wxPoint(40, 40), wxSize(960, 640));
    ConditionPageBindings b;
    b.condition = &condition;
    b.displayItems = &items;
    b.grayPicture = b.colorPicture = wxImage(980, 980);
    b.conditionChanged = &changed;
    auto* page = new SpotSetting(owner, b, messages);
    ModalScript script;
    // Queued before the command, which blocks in the modal dialog until this step presses OK. The
    // cast to a reference throws if some other dialog opens.
    script.Then([&](wxDialog& dialog) {
        auto& layout = dynamic_cast<NewLayout&>(dialog);
        Type(layout.Box(NewLayout::kIdColumns), "4");
        Press(dialog, ZyDialog::kIdOk);
    });
    page->Command(SpotSetting::kIdNewLayout);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(1, condition.spotLayout.layoutKind);
    EXPECT_EQ(4, condition.spotLayout.columns);
    // Three default rows by the four typed columns.
    EXPECT_EQ(12u, condition.spotLayout.spots.size());
    EXPECT_EQ(4, items.gridColumns);
    EXPECT_EQ(1, changed);
    EXPECT_TRUE(page->Tool(SpotSetting::kLayout)->IsLatched());
    // The page points to the local condition, lists and counter, so its delayed deletion must run
    // before they go out of scope.
    owner->Destroy();
    guitest::Pump(10);
}

TEST_F(NewLayoutTest, ButtonsFitTheirCaptionsInThreeLanguages) {
    guitest::UseChildFontResolution();
    guitest::ForEachLanguage([&](LanguageTexts& texts, const char* suffix) {
        // Created with new and ended with Destroy, because this dialog is really shown and may
        // still have events pending.
        auto* dialog = new NewLayout(nullptr, &texts, messages, nullptr, 1, PixelRect{0, 0, 979, 979}, 980,
                                     wxImage(980, 980), {});
        dialog->TransferDataToWindow();
        dialog->SetPosition(wxPoint(40, 40));
        guitest::ShowAndPaint(dialog);
        ASSERT_EQ(TextDpi(dialog), guitest::At144DpiChild() ? 144 : 96);
        EXPECT_EQ(std::vector<std::string>{}, guitest::CaptionedButtonFaults(dialog)) << suffix;
        guitest::SaveScreenshot(dialog, std::string("new_layout_") + suffix + guitest::DpiSuffix());
        dialog->Destroy();
    });
}

TEST(NewLayoutAt144Dpi, ButtonsFitTheirCaptions) {
    // Without this, a child process that ran this test would start a child of its own.
    if (guitest::At144DpiChild()) GTEST_SKIP() << "the child itself";
    const guitest::ChildResult child =
        guitest::RunAt144Dpi("NewLayoutTest.ButtonsFitTheirCaptionsInThreeLanguages");
    EXPECT_EQ(0, child.exitCode) << child.output;
}
