#include "gui/GuiTest.h"

#include "app/controls/CZyCMBox.h"
#include "app/controls/CZyDDMenu.h"
#include "app/controls/CZyDList.h"
#include "app/controls/CZyTab.h"
#include "app/controls/LanguageTexts.h"
#include "app/controls/PngResource.h"
#include "app/controls/TextResolution.h"
#include "app/res/LanguageLibrary.h"
#include "app/views/ViewDisplaySettings.h"
#include "app/views/window/CObservationTabToolbarDlg.h"
#include "gui/DpiChild.h"
#include "gui/Languages.h"

#include <wx/dcclient.h>
#include <wx/frame.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace zy {
namespace {

class ObservationToolbarTest : public testing::Test {
protected:
    void Make(const char* language = "en", std::uint16_t code = 0x0409) {
        (void)language;
        ASSERT_TRUE(m_library.Load(LanguageLibrary::FileName(code))) << m_library.Error();
        Make(m_texts);
    }
    void Make(LanguageTexts& texts) {
        // the strip grows with the text resolution: at 144 dpi its tool row is half as wide again
        const wxSize size = guitest::At144DpiChild() ? wxSize(1400, 360) : wxSize(1100, 260);
        m_frame = new wxFrame(nullptr, wxID_ANY, "Toolbar", wxPoint(20, 20), size);
        CObservationTabToolbarDlg::Services services;
        services.text = [&texts](int id) { return texts.String(static_cast<unsigned>(id)).value_or(""); };
        services.language = texts.Language();
        services.post = [this](int operation, long value) {
            m_posts.push_back({operation, value});
            return true;
        };
        services.send = [this](int operation, long value) {
            m_sends.push_back({operation, value});
            return operation == OBS_REGION_LIMITS_CHANGED ? m_answer5 : 0;
        };
        services.runGraphSettings = [] { return std::optional<int>(5); };
        services.store = [this] { return ++m_stores, 0; };
        services.applyViewMode = [](int) { return 0; };
        m_toolbar = new CObservationTabToolbarDlg(m_frame, &m_settings, services);
        m_toolbar->SetPosition(wxPoint(0, 0));
        m_toolbar->UpdateEnabling(true);
        guitest::ShowAndPaint(m_frame);
    }
    void TearDown() override {
        if (m_frame != nullptr) m_frame->Destroy();
        guitest::Pump();
    }
    CZyDList* List(int id) const { return dynamic_cast<CZyDList*>(m_toolbar->Control(id)); }

    LanguageLibrary m_library;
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
    const std::size_t counts[] = {4, 4, 5, 5};
    const int modes[] = {0, 3, 1, 2};
    for (int i = 0; i < 4; ++i) {
        m_toolbar->SelectViewMode(modes[i]);
        EXPECT_EQ(list->Model().Items().size(), counts[i]) << modes[i];
        EXPECT_EQ(list->GetSelection(), -1);
    }
}

// The height of a window as the toolkit shows it.
int ShownHeight(wxWindow* w) {
    static const auto window = guitest::GtkCall<void* (*)(void*)>("gtk_widget_get_window");
    static const auto height = guitest::GtkCall<int (*)(void*)>("gdk_window_get_height");
    void* gdk = window != nullptr ? window(w->GetHandle()) : nullptr;
    return gdk != nullptr && height != nullptr ? height(gdk) : -1;
}

// The export list's popup holds the view mode's entries whatever came before: a choice made in one
// mode, then another mode's tab, shows that mode's entries, each drawn.
TEST_F(ObservationToolbarTest, ExportPopupShowsTheEntriesOfTheModeAfterAChoice) {
    guitest::UseChildFontResolution();
    Make("ja", 0x0411);
    CZyDList* list = List(ObservationToolState::ListExport);
    ASSERT_NE(list, nullptr);
    const auto open = [&](std::size_t count) {
        list->ShowDropDown();
        CZyDDMenu* popup = list->Popup();
        EXPECT_TRUE(guitest::WaitFor([&] { return popup->IsShown(); }));
        EXPECT_EQ(count, list->Model().Items().size());
        // the window on the screen, not only the size wx asked for: a popup shown before kept its
        // old height and cut the last entry off
        EXPECT_TRUE(guitest::WaitFor([&] { return ShownHeight(popup) == popup->ItemSize().y * int(count); }))
            << ShownHeight(popup) << " for " << count << " of " << popup->ItemSize().y;
        return popup;
    };
    for (const int mode : {2, 1}) {
        SCOPED_TRACE(mode);
        m_toolbar->SelectViewMode(0);
        CZyDDMenu* popup = open(4);
        popup->End(2); // the ranges' statistics
        guitest::WaitFor([&] { return !popup->IsShown(); });
        guitest::Pump(250); // past the gate that keeps the dismissing click from reopening
        m_toolbar->SelectViewMode(mode);
        popup = open(5);
        if (mode == 2)
            guitest::SaveScreenshot(m_frame,
                                    "observation_toolbar_export_list_after_choice_ja" + guitest::DpiSuffix());
        popup->End(0);
        guitest::WaitFor([&] { return !popup->IsShown(); });
        guitest::Pump(250);
    }
}

TEST_F(ObservationToolbarTest, RegionListMarksAndKeepsItsChoice) {
    Make();
    CZyDList* list = List(ObservationToolState::ListRegion);
    ASSERT_NE(list, nullptr);
    list->ShowDropDown();
    guitest::WaitFor([&] { return list->Popup() != nullptr && list->Popup()->IsShown(); });
    CZyDDMenu* popup = list->Popup();
    ASSERT_TRUE(popup->IsShown());
    EXPECT_EQ(popup->SelectedIndex(), 0);
    EXPECT_GT(popup->ItemSize().x, popup->ItemSize().y); // with the mark in front
    guitest::SaveScreenshot(m_frame, "observation_toolbar_region_list_en");
    popup->End(3);
    guitest::WaitFor([&] { return !popup->IsShown(); });
    EXPECT_FALSE(popup->IsShown());
    EXPECT_EQ(list->GetSelection(), 2);
    EXPECT_EQ(m_settings.regionMode, 2);
    // Escape-like dismissal changes nothing, and the click that dismissed it does not reopen it
    DropListModel::TimePoint now = std::chrono::steady_clock::now();
    list->SetClock([&] { return now; });
    list->ShowDropDown();
    guitest::WaitFor([&] { return popup->IsShown(); });
    popup->End(0);
    EXPECT_EQ(list->GetSelection(), 2);
    guitest::MouseDown(list, wxPoint(4, 4));
    guitest::MouseUp(list, wxPoint(4, 4));
    guitest::WaitForPaint();
    EXPECT_FALSE(popup->IsShown());
    now += std::chrono::milliseconds(200);
    guitest::MouseDown(list, wxPoint(4, 4));
    guitest::MouseUp(list, wxPoint(4, 4));
    EXPECT_TRUE(guitest::WaitFor([&] { return popup->IsShown(); }, 10000));
    popup->End(0);
}

// The scale-range list of the cross-section mode, opened by a click, answers the keys the X server
// delivers while it is open, as a menu does: Down moves the highlight, Return chooses, Escape
// closes it and changes nothing.
TEST_F(ObservationToolbarTest, RegionListAnswersTheKeysOfTheXServer) {
    Make();
    m_toolbar->SelectViewMode(1);
    CZyDList* list = List(ObservationToolState::ListRegion);
    ASSERT_NE(list, nullptr);
    guitest::WaitForPaint();
    ASSERT_TRUE(list->IsShownOnScreen());
    ASSERT_EQ(list->GetSelection(), 0);
    std::chrono::steady_clock::time_point closed;
    const auto open = [&] {
        // a click of its own, never inside the reopen delay of the last dismissal
        const auto apart = DropListModel::kReopenDelay + std::chrono::milliseconds(50);
        guitest::WaitFor([&] { return std::chrono::steady_clock::now() - closed > apart; });
        guitest::Click(list, wxPoint(4, 4));
        return guitest::WaitFor([&] { return list->Popup()->IsShown(); });
    };
    ASSERT_TRUE(open());
    CZyDDMenu* popup = list->Popup();
    EXPECT_EQ(popup->Highlighted(), 0);
    guitest::Key(list, WXK_DOWN);
    EXPECT_TRUE(guitest::WaitFor([&] { return popup->Highlighted() == 1; })) << popup->Highlighted();
    guitest::WaitForPaint();
    guitest::SaveScreenshot(popup, "observation_toolbar_region_list_down_key");
    guitest::Key(list, WXK_RETURN);
    EXPECT_TRUE(guitest::WaitFor([&] { return !popup->IsShown(); }));
    closed = std::chrono::steady_clock::now();
    EXPECT_EQ(list->GetSelection(), 1);
    EXPECT_EQ(m_settings.regionMode, 1);

    ASSERT_TRUE(open());
    guitest::Key(list, WXK_DOWN);
    guitest::Key(list, WXK_ESCAPE);
    EXPECT_TRUE(guitest::WaitFor([&] { return !popup->IsShown(); }));
    EXPECT_EQ(list->GetSelection(), 1) << "Escape changes nothing";
    EXPECT_EQ(m_settings.regionMode, 1);
    // the keys are the button's again: Space opens the list once more
    EXPECT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == list; }));
    closed = std::chrono::steady_clock::now();
    guitest::WaitFor(
        [&] { return std::chrono::steady_clock::now() - closed > 2 * DropListModel::kReopenDelay; });
    guitest::Key(list, WXK_SPACE);
    EXPECT_TRUE(guitest::WaitFor([&] { return popup->IsShown(); }));
    guitest::Key(list, WXK_ESCAPE);
    EXPECT_TRUE(guitest::WaitFor([&] { return !popup->IsShown(); }));
}

using T = ObservationToolState;

TEST_F(ObservationToolbarTest, TabsTakeTheFocusAndSpaceOrTheArrowsSwitchTheViewMode) {
    Make();
    CZyTab* pseudo = m_toolbar->Tab(T::TabPseudoColor);
    CZyTab* spot = m_toolbar->Tab(T::TabSpot);
    CZyTab* cross = m_toolbar->Tab(T::TabCrossSection);
    CZyTab* diagram = m_toolbar->Tab(T::TabChromaticity);
    ASSERT_TRUE(pseudo && spot && cross && diagram);
    EXPECT_TRUE(pseudo->IsCurrentTab());
    spot->SetFocus();
    guitest::WaitFor([&] { return wxWindow::FindFocus() == spot; });
    ASSERT_EQ(wxWindow::FindFocus(), spot);
    guitest::Key(spot, WXK_SPACE);
    guitest::WaitFor([&] { return m_settings.viewMode == 2; });
    EXPECT_EQ(m_settings.viewMode, 2);
    EXPECT_TRUE(spot->IsCurrentTab());
    EXPECT_FALSE(pseudo->IsCurrentTab());
    // the arrows move to the neighbouring tab and switch to its mode
    guitest::Key(spot, WXK_RIGHT);
    guitest::WaitFor([&] { return m_settings.viewMode == 1; });
    EXPECT_EQ(m_settings.viewMode, 1);
    EXPECT_EQ(wxWindow::FindFocus(), cross);
    guitest::Key(cross, WXK_RIGHT);
    guitest::WaitFor([&] { return m_settings.viewMode == 3; });
    EXPECT_EQ(m_settings.viewMode, 3);
    // the next stop after the last tab is the quantity box: nothing moves
    guitest::Key(diagram, WXK_RIGHT);
    guitest::WaitForPaint();
    EXPECT_EQ(m_settings.viewMode, 3);
    EXPECT_EQ(wxWindow::FindFocus(), diagram);
    guitest::Key(diagram, WXK_LEFT);
    guitest::WaitFor([&] { return m_settings.viewMode == 1; });
    EXPECT_EQ(m_settings.viewMode, 1);
    // Tab leaves the tabs for the quantity box, then the strip for the panel
    guitest::Key(cross, WXK_TAB);
    guitest::WaitFor([&] { return wxWindow::FindFocus() == m_toolbar->Control(T::ComboQuantity); });
    EXPECT_EQ(wxWindow::FindFocus(), m_toolbar->Control(T::ComboQuantity));
    m_posts.clear();
    EXPECT_EQ(m_toolbar->MoveFocus(false), 0);
    EXPECT_EQ(m_posts, (std::vector<std::pair<int, long>>{{OBS_FOCUS_PANEL_NEXT, 1}}));
    // back from the box: only the current tab is a stop
    m_toolbar->MoveFocus(true);
    EXPECT_EQ(wxWindow::FindFocus(), cross);
}

TEST_F(ObservationToolbarTest, TabsBlendOverTheBandAndTheHoveredCurrentTabOpensDownwards) {
    Make();
    guitest::WaitForPaint();
    CZyTab* pseudo = m_toolbar->Tab(T::TabPseudoColor);
    CZyTab* spot = m_toolbar->Tab(T::TabSpot);
    EXPECT_TRUE(pseudo->BackgroundSupplied());
    const wxSize size = pseudo->GetClientSize();
    EXPECT_EQ(size, wxSize(200, 26)) << "English tabs take the wide pictures";
    // the transparent corner right of the tab's curve shows the band, not the strip's white
    const wxPoint corner(size.x - 2, 1);
    EXPECT_NE(guitest::PixelAt(pseudo, corner), 0xFFFFFFu);
    EXPECT_EQ(guitest::PixelAt(pseudo, corner), guitest::PixelAt(spot, corner));
    // handing the tabs their band does not keep the strip painting: however late a busy machine
    // brings the opening's paints, they come to an end (a strip that repaints itself never does)
    int paints = 0;
    spot->Bind(wxEVT_PAINT, [&paints](wxPaintEvent& event) {
        ++paints;
        event.Skip();
    });
    EXPECT_TRUE(guitest::WaitFor([&] {
        const int before = paints;
        guitest::WaitForPaint();
        return paints == before;
    })) << paints
        << " paints";
    const wxPoint bottom(size.x / 2, size.y - 1);
    guitest::MouseTo(spot, wxPoint(size.x / 2, size.y / 2));
    guitest::WaitFor([&] { return spot->IsHover(); });
    ASSERT_TRUE(spot->IsHover());
    const unsigned otherBottom = guitest::PixelAt(spot, bottom);
    guitest::MouseTo(pseudo, wxPoint(size.x / 2, size.y / 2));
    guitest::WaitFor([&] { return pseudo->IsHover() && guitest::PixelAt(pseudo, bottom) == 0xFFFFFFu; });
    ASSERT_TRUE(pseudo->IsHover());
    EXPECT_EQ(guitest::PixelAt(pseudo, bottom), 0xFFFFFFu) << "the hovered current tab";
    EXPECT_NE(otherBottom, 0xFFFFFFu) << "a hovered tab that is not the current one";
    guitest::MouseTo(m_frame, wxPoint(600, 200));
}

TEST_F(ObservationToolbarTest, QuantityBoxIsTheSkinnedComboAndItsChoicePostsOnce) {
    m_settings.quantity = 3;
    Make();
    auto* box = dynamic_cast<CZyCMBox*>(m_toolbar->Control(T::ComboQuantity));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetCount(), 13u);
    EXPECT_EQ(box->GetString(box->GetSelection()), wxString::FromUTF8(*m_texts.String(283)));
    m_posts.clear();
    box->SetSelection(0);
    wxCommandEvent chosen(wxEVT_COMBOBOX, T::ComboQuantity);
    chosen.SetEventObject(box);
    chosen.SetInt(0);
    box->ProcessWindowEvent(chosen);
    EXPECT_EQ(m_settings.quantity, 0);
    EXPECT_EQ(m_posts, (std::vector<std::pair<int, long>>{{3, 0}}));
}

// WCAG's contrast ratio of two colours (1 to 21).
double Contrast(const wxColour& a, const wxColour& b) {
    const auto luminance = [](const wxColour& c) {
        const auto channel = [](unsigned char v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.Red()) + 0.7152 * channel(c.Green()) + 0.0722 * channel(c.Blue());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Each view-mode icon stands out from the tab face it is drawn on, in every state of the tab: the
// icon's inked pixels over the face (the face itself over the band, as the strip shows it).
TEST(ObservationTabIcons, EachStateContrastsWithItsFace) {
    struct Icons {
        unsigned normal, selected, disabled;
    } const icons[] = {{3209, 3210, 3208}, {3212, 3213, 3211}, {3203, 3204, 3202}, {3200, 3201, 3199}};
    struct State {
        const char* name;
        int faceOffset; // from the set's disabled picture: disabled, normal, hover, selected
        unsigned Icons::*icon;
        double least;
    } const states[] = {{"normal", 1, &Icons::normal, 3.0},
                        {"hover", 2, &Icons::normal, 3.0},
                        {"selected", 3, &Icons::selected, 3.0},
                        {"disabled", 0, &Icons::disabled, 2.0}};
    const wxColour band(0x66, 0x66, 0x66);
    for (const unsigned faces : {3214u, 3321u}) {
        for (const State& state : states) {
            wxImage face;
            LoadPngResource(face, faces + unsigned(state.faceOffset), false);
            ASSERT_TRUE(face.IsOk()) << faces;
            // the face's colour where the icon stands, over the band
            const int x = 20, y = face.GetHeight() / 2;
            const double a = face.HasAlpha() ? face.GetAlpha(x, y) / 255.0 : 1.0;
            const auto over = [a](unsigned char top, unsigned char bottom) {
                return static_cast<unsigned char>(std::lround(top * a + bottom * (1 - a)));
            };
            const wxColour ground(over(face.GetRed(x, y), band.Red()),
                                  over(face.GetGreen(x, y), band.Green()),
                                  over(face.GetBlue(x, y), band.Blue()));
            for (const Icons& set : icons) {
                SCOPED_TRACE(std::string(state.name) + " " + std::to_string(set.*state.icon));
                wxImage icon;
                LoadPngResource(icon, set.*state.icon, false);
                ASSERT_TRUE(icon.IsOk());
                ASSERT_TRUE(icon.HasAlpha());
                double best = 1.0;
                for (int py = 0; py < icon.GetHeight(); ++py)
                    for (int px = 0; px < icon.GetWidth(); ++px)
                        if (icon.GetAlpha(px, py) >= 230)
                            best =
                                std::max(best, Contrast(wxColour(icon.GetRed(px, py), icon.GetGreen(px, py),
                                                                 icon.GetBlue(px, py)),
                                                        ground));
                EXPECT_GE(best, state.least);
            }
        }
    }
}

class ObservationToolbarScreens : public ObservationToolbarTest {};

TEST_F(ObservationToolbarScreens, Screenshots) {
    guitest::UseChildFontResolution();
    guitest::ForEachLanguage([&](LanguageTexts& texts, const char* suffix) {
        m_settings = ViewDisplaySettings();
        Make(texts);
        m_toolbar->SelectViewMode(2);
        guitest::MouseTo(m_toolbar->Tab(T::TabSpot), wxPoint(40, 12));
        guitest::WaitForPaint();
        guitest::SaveScreenshot(m_toolbar,
                                std::string("observation_toolbar_") + suffix + guitest::DpiSuffix());
        // the 36 x 30 tool pictures grow with the texts, as the tabs do
        const int dpi = TextDpi(m_toolbar);
        for (int id : {T::ButtonPointer, T::ListRegion})
            EXPECT_EQ(m_toolbar->Control(id)->GetSize(), wxSize(36 * dpi / 96, 30 * dpi / 96))
                << suffix << id;
        // Every item of both lists fits, its text and a margin inside the popup's right edge.
        for (const int id : {T::ListRegion, T::ListExport}) {
            CZyDList* list = List(id);
            list->ShowDropDown();
            guitest::WaitFor([&] { return list->Popup() != nullptr && list->Popup()->IsShown(); });
            CZyDDMenu* popup = list->Popup();
            EXPECT_TRUE(popup->IsShown());
            wxClientDC dc(popup);
            dc.SetFont(popup->GetFont());
            for (const std::string& item : list->Model().Items()) {
                const wxSize text = dc.GetTextExtent(wxString::FromUTF8(item));
                EXPECT_LE(popup->TextLeft() + text.x + 4, popup->GetClientSize().x - 1)
                    << item << " " << suffix;
                EXPECT_LE(text.y, popup->ItemSize().y) << item;
            }
            if (id == T::ListRegion) {
                // the check marks grow with the items, in front of the text
                wxImage mark;
                LoadPngResource(mark, CZyDDMenu::kMarkOff, false);
                ASSERT_TRUE(mark.IsOk());
                const wxSize size = popup->MarkSize();
                EXPECT_EQ(size, wxSize(mark.GetWidth() * dpi / 96, mark.GetHeight() * dpi / 96)) << suffix;
                EXPECT_LE(size.y, popup->ItemSize().y) << suffix;
                EXPECT_LE(size.x, popup->TextLeft()) << suffix;
            }
            guitest::SaveScreenshot(m_frame, std::string("observation_toolbar_") +
                                                 (id == T::ListRegion ? "region_list_" : "export_list_") +
                                                 suffix + guitest::DpiSuffix());
            popup->End(0);
            guitest::WaitFor([&] { return !popup->IsShown(); });
        }
        guitest::MouseTo(m_frame, wxPoint(600, 200));
        m_frame->Destroy();
        m_frame = nullptr;
        guitest::Pump(30);
    });
}

TEST(ObservationToolbarAt144, ExportPopupShowsTheEntriesOfTheModeAfterAChoice) {
    if (guitest::At144DpiChild()) GTEST_SKIP() << "the child itself";
    const guitest::ChildResult child =
        guitest::RunAt144Dpi("ObservationToolbarTest.ExportPopupShowsTheEntriesOfTheModeAfterAChoice");
    EXPECT_EQ(0, child.exitCode) << child.output;
}

TEST(ObservationToolbarScreensAt144, Screenshots) {
    if (guitest::At144DpiChild()) GTEST_SKIP() << "the child itself";
    const guitest::ChildResult child = guitest::RunAt144Dpi("ObservationToolbarScreens.Screenshots");
    EXPECT_EQ(0, child.exitCode) << child.output;
}

} // namespace
} // namespace zy
