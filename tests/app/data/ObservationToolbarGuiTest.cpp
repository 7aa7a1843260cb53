/*
 * Drives the observation toolbar in a real frame and checks what it sends to its owner and how its
 * drop-down lists behave. The owner is replaced by callbacks that log operations and return
 * answers chosen by the test, so a test triggers an action or a mouse click and then reads the
 * logs, the settings or the list. Make has to run first in a test, since it loads the texts,
 * builds the toolbar and paints it.
 */
#include "gui/GuiTest.h"

#include "app/controls/CZyDDMenu.h"
#include "app/controls/CZyDList.h"
#include "app/controls/LanguageTexts.h"
#include "app/data/CObservationTabToolbarDlg.h"
#include "app/res/LanguageLibrary.h"
#include "app/views/ViewDisplaySettings.h"

#include <wx/frame.h>

#include <gtest/gtest.h>

namespace zy {
namespace {

class ObservationToolbarTest : public testing::Test {
protected:
    void Make(const char* language = "en", std::uint16_t code = 0x0409) {
        (void)language;
        ASSERT_TRUE(m_library.Load(LanguageLibrary::FileName(code))) << m_library.Error();
        // The frame is a raw pointer because wxWidgets windows are ended with Destroy, not delete;
        // the toolbar is its child and goes with it.
        m_frame = new wxFrame(nullptr, wxID_ANY, "Toolbar", wxPoint(20, 20), wxSize(1100, 260));
        CObservationTabToolbarDlg::Services services;
        services.text = [this](int id) { return m_texts.String(static_cast<unsigned>(id)).value_or(""); };
        services.language = m_texts.Language();
        services.post = [this](int operation, long value) {
            m_posts.push_back({operation, value});
            return true;
        };
        services.send = [this](int operation, long value) {
            m_sends.push_back({operation, value});
            // m_answer5 is the owner's answer to this one operation; anything but 0 stands for a
            // failure.
            return operation == OBS_REGION_LIMITS_CHANGED ? m_answer5 : 0;
        };
        services.runGraphSettings = [] { return std::optional<int>(5); };
        // The comma expression counts the call and still returns 0, the success value.
        services.store = [this] { return ++m_stores, 0; };
        services.applyViewMode = [](int) { return 0; };
        m_toolbar = new CObservationTabToolbarDlg(m_frame, &m_settings, services);
        m_toolbar->SetPosition(wxPoint(0, 0));
        m_toolbar->UpdateEnabling(true);
        guitest::ShowAndPaint(m_frame);
    }
    void TearDown() override {
        if (m_frame != nullptr) m_frame->Destroy();
        // Destroy may put off deleting a top-level window until events are processed, so they are
        // pumped before the fixture's settings and texts go away.
        guitest::Pump();
    }
    CZyDList* List(int id) const { return dynamic_cast<CZyDList*>(m_toolbar->Control(id)); }

    LanguageLibrary m_library;
    // Refers to m_library, which therefore has to be declared before it.
    LanguageTexts m_texts{m_library};
    ViewDisplaySettings m_settings;
    wxFrame* m_frame = nullptr;
    CObservationTabToolbarDlg* m_toolbar = nullptr;
    std::vector<std::pair<int, long>> m_posts;
    std::vector<std::pair<int, long>> m_sends;
    int m_answer5 = 0;
    int m_stores = 0;
};

TEST_F(ObservationToolbarTest, GraphSettingsOkSendsTheRangeCodeAndStopsOnAFailure) {
    Make();
    const int action = ObservationToolState::ActionOfControl(ObservationToolState::ButtonGraphSettings);
    EXPECT_EQ(m_toolbar->DoAction(action), 0);
    // The 5 is the range code from runGraphSettings. The visibility operation follows because the
    // first one was answered with 0.
    EXPECT_EQ(m_sends, (std::vector<std::pair<int, long>>{{OBS_REGION_LIMITS_CHANGED, 5},
                                                          {OBS_CHROMATICITY_VISIBILITY, 0}}));
    EXPECT_TRUE(m_posts.empty());
    EXPECT_EQ(m_stores, 1);
    m_sends.clear();
    m_answer5 = 3;
    m_toolbar->DoAction(action);
    EXPECT_EQ(m_sends, (std::vector<std::pair<int, long>>{{OBS_REGION_LIMITS_CHANGED, 5}}));
    EXPECT_EQ(m_stores, 1) << "nothing stored after a failed operation 5";
}

TEST_F(ObservationToolbarTest, ExportListKeepsTheEntriesOfTheViewModeAndNoSelection) {
    Make();
    CZyDList* list = List(ObservationToolState::ListExport);
    ASSERT_NE(list, nullptr);
    // Pairs with modes by index: view modes 0 and 3 offer four exports, 1 and 2 offer five.
    const std::size_t counts[] = {4, 4, 5, 5};
    const int modes[] = {0, 3, 1, 2};
    for (int i = 0; i < 4; ++i) {
        m_toolbar->SelectViewMode(modes[i]);
        EXPECT_EQ(list->Model().Items().size(), counts[i]) << modes[i];
        EXPECT_EQ(list->GetSelection(), -1);
    }
}

TEST_F(ObservationToolbarTest, RegionListMarksAndKeepsItsChoice) {
    Make();
    CZyDList* list = List(ObservationToolState::ListRegion);
    ASSERT_NE(list, nullptr);
    list->ShowDropDown();
    guitest::Pump(100);
    CZyDDMenu* popup = list->Popup();
    ASSERT_TRUE(popup->IsShown());
    EXPECT_EQ(popup->SelectedIndex(), 0);
    EXPECT_GT(popup->ItemSize().x, popup->ItemSize().y); // with the mark in front
    guitest::SaveScreenshot(m_frame, "observation_toolbar_region_list_en");
    // End takes a position counted from one, so 3 chooses index 2, while 0 closes the popup
    // without a choice.
    popup->End(3);
    guitest::Pump(50);
    EXPECT_FALSE(popup->IsShown());
    EXPECT_EQ(list->GetSelection(), 2);
    EXPECT_EQ(m_settings.regionMode, 2);
    // Escape-like dismissal changes nothing, and the click that dismissed it does not reopen it
    DropListModel::TimePoint now = std::chrono::steady_clock::now();
    // A clock that the test moves by hand makes the pause between dismissal and click exactly 0,
    // however slow the machine is; 200 ms later the same click opens the list again.
    list->SetClock([&] { return now; });
    list->ShowDropDown();
    guitest::Pump(50);
    popup->End(0);
    EXPECT_EQ(list->GetSelection(), 2);
    guitest::MouseDown(list, wxPoint(4, 4));
    guitest::MouseUp(list, wxPoint(4, 4));
    guitest::Pump(50);
    EXPECT_FALSE(popup->IsShown());
    now += std::chrono::milliseconds(200);
    guitest::MouseDown(list, wxPoint(4, 4));
    guitest::MouseUp(list, wxPoint(4, 4));
    EXPECT_TRUE(guitest::WaitFor([&] { return popup->IsShown(); }, 1000));
    popup->End(0);
}

} // namespace
} // namespace zy
