/*
 * Checks the panel that shows the current measuring condition as read-only text. The panel gets
 * pointers to the conditions and the text table, plus callbacks for the focus text, the
 * calibration kind and the page in front; LoadFromCondition fills the boxes only while page 2 is
 * in front. The test loads once with another page in front and once with the right one, then
 * compares the texts and finally the position of each row.
 */
#include "gui/GuiTest.h"

#include "app/controls/ZyEditBox.h"
#include "app/core/MeasureCondition.h"
#include "app/measure/window/Measureparam_Simple_Panel.h"

#include <wx/dialog.h>
#include <wx/stattext.h>

#include <gtest/gtest.h>

#include <map>

namespace zy {
namespace {

class Texts : public TextSource {
public:
    // The texts all differ, so a row that looks up the wrong id shows up as a wrong word. Id 15
    // starts with a space because it is joined directly to the number: 16 gives "16 times".
    std::optional<std::string> String(unsigned id) const override {
        static const std::map<unsigned, std::string> table = {{140, "Measurement condition"},
                                                              {168, "Lens"},
                                                              {8, "Focus"},
                                                              {2, "Synchronization"},
                                                              {3, "Exposure mode"},
                                                              {4, "Shutter speed"},
                                                              {61343, "User calibration"},
                                                              {5, "Integration count"},
                                                              {273, "Standard lens"},
                                                              {17, "Off"},
                                                              {278, "Fixed"},
                                                              {245, "None"},
                                                              {96, "Matrix (RGB)"},
                                                              {15, " times"}};
        auto it = table.find(id);
        if (it == table.end()) return std::nullopt;
        return it->second;
    }
    UiLanguage Language() const override { return UiLanguage::English; }
};

TEST(SimpleParameterPanel, ShowsTheWorkingConditionWhileThePerformPageIsInFront) {
    Texts texts;
    MeasureCondition condition;
    condition.lens = 0;
    condition.focusIndex = 3;
    condition.exposureMode = 0;
    condition.exposureRow = 7;
    condition.accumulation = 16;
    condition.userCalibration = 1;
    condition.userCalibrationFile = u"/home/user/matrix.ucl";
    // Starts zeroed; the load is expected to carry the exposure row, 7, over into it.
    InstrumentCondition working{};
    int page = 1;
    Measureparam_Simple_Panel::Context context;
    context.measure = &condition;
    context.instrument = &working;
    context.texts = &texts;
    // Only index 3 yields a text, so "1.5 m" proves that the condition's focusIndex was passed on.
    context.focusText = [](int index, int) { return index == 3 ? std::string("1.5 m") : std::string(); };
    context.calibrationKind = [] { return 1; };
    // Captures page by reference, so assigning 2 below changes the answer without building a new
    // context.
    context.currentPage = [&page] { return page; };

    auto* dialog = new wxDialog(nullptr, wxID_ANY, "Perform", wxDefaultPosition, wxSize(420, 360));
    auto* panel = new Measureparam_Simple_Panel(dialog, wxID_ANY, wxPoint(10, 10), 380, context);
    // The panel decides its own height. The dialog follows it with 10 pixels above and below, and
    // its width of 400 is the panel's 380 with the same margin on both sides.
    dialog->SetClientSize(400, panel->GetSize().y + 20);
    guitest::ShowAndPaint(dialog);

    panel->LoadFromCondition();
    EXPECT_EQ(panel->Value(Measureparam_Simple_Panel::Lens)->GetValue(), "") << "another page is in front";
    page = 2;
    panel->LoadFromCondition();
    guitest::WaitFor(
        [&] { return panel->Value(Measureparam_Simple_Panel::Lens)->GetValue() == "Standard lens"; });
    using P = Measureparam_Simple_Panel;
    EXPECT_EQ(panel->Value(P::Lens)->GetValue(), "Standard lens");
    EXPECT_EQ(panel->Value(P::Focus)->GetValue(), "1.5 m");
    EXPECT_EQ(panel->Value(P::Sync)->GetValue(), "Off");
    EXPECT_EQ(panel->Value(P::ExposureMode)->GetValue(), "Fixed");
    EXPECT_EQ(panel->Value(P::UserCalibration)->GetValue(), "Matrix (RGB)");
    EXPECT_EQ(panel->Value(P::Accumulation)->GetValue(), "16 times");
    EXPECT_TRUE(panel->Value(P::Lens)->IsReadOnly());
    EXPECT_EQ(working.exposureRow, 7);

    // the rows: labels left, values right, one under the other inside the group
    for (int row = 1; row < P::RowCount; ++row) {
        const wxRect above = panel->Value(static_cast<P::Row>(row - 1))->GetRect();
        const wxRect value = panel->Value(static_cast<P::Row>(row))->GetRect();
        // GetBottom is the last pixel inside the rectangle, so 1 leads to the first pixel below
        // and 8 is the gap. A box at y 20 that is 22 high has its bottom at 41, and the next must
        // start at 50.
        EXPECT_EQ(value.y, above.GetBottom() + 1 + 8);
        EXPECT_LT(panel->Label(static_cast<P::Row>(row))->GetRect().GetRight(), value.x);
    }
    EXPECT_LE(panel->Value(P::Accumulation)->GetRect().GetBottom(), panel->GetClientSize().y);
    guitest::SaveScreenshot(dialog, "simple-parameter-panel");
    // The panel is a child and goes with the dialog. The pump carries out the deletion while the
    // texts, condition and page it refers to are still in scope.
    dialog->Destroy();
    guitest::Pump(30);
}

} // namespace
} // namespace zy
