#include "RecordedMessages.h"
#include "app/controls/LanguageTexts.h"
#include "app/controls/MyFreezableListCtrl.h"
#include "app/controls/TextResolution.h"
#include "app/controls/ZyEditBox.h"
#include "app/core/ColorImage.h"
#include "app/core/MenuItemIds.h"
#include "app/res/LanguageLibrary.h"
#include "app/views/DataViewOperations.h"
#include "app/views/DrawingLibrary.h"
#include "app/views/ObservationCommand.h"
#include "app/views/ViewDisplaySettings.h"
#include "app/views/window/CChromaticityDiagramWnd.h"
#include "app/views/window/CCrossSectionWnd.h"
#include "app/views/window/CImgViewDlg.h"
#include "app/views/window/CStatisticsWnd.h"
#include "app/views/window/PseudoColorView.h"
#include "gui/CutTexts.h"
#include "gui/DpiChild.h"
#include "gui/GuiTest.h"
#include "gui/MessageBoxCatcher.h"
#include "platform/x11/ScreenGrab.h"
#include "shared/PixelSentinels.h"

#include <glib-object.h>
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include <chrono>
#include <cstdlib>
#include <map>

using zy::CImgViewDlg;

namespace {

std::optional<std::string> Texts(unsigned id) {
    static const std::map<unsigned, std::string> table{{452, "No."},
                                                       {677, "Upper"},
                                                       {678, "Lower"},
                                                       {453, "Max"},
                                                       {454, "Min"},
                                                       {455, "Average"},
                                                       {456, "SD"},
                                                       {542, "Spot"},
                                                       {283, "Lv"},
                                                       {284, "x"},
                                                       {285, "y"},
                                                       {82, "Invalid"},
                                                       {61343, "Cal"},
                                                       {579, "Regions"},
                                                       {111, "On"},
                                                       {112, "Off"},
                                                       {583, "Max"},
                                                       {584, "Min"},
                                                       {63, "Average"},
                                                       {64, "Standard deviation of the spots"},
                                                       {65, "Ratio"},
                                                       {662, "txt"},
                                                       {663, "Text|*.txt"},
                                                       {626, "Chromaticity x, y"},
                                                       {358, "Enter a number."}};
    const auto it = table.find(id);
    if (it == table.end()) return std::nullopt;
    return it->second;
}

zy::MenuDescription Menu() {
    using K = zy::MenuNode::Kind;
    zy::MenuNode popup{K::Popup, 0, "Observation", {}};
    popup.children = {
        {K::Item, 32856, "Condition", {}},
        {K::Item, 32857, "Data settings", {}},
        {K::Separator, 0, "", {}},
        {K::Popup, 0, "Copy", {{K::Item, 32858, "Whole image", {}}, {K::Item, 32861, "Statistics", {}}}},
        {K::Item, 32876, "Copy picture", {}}};
    return {popup};
}

// Pixels of the panel's light text colour (0xCCCCCC, black on a white page: alpha) in a part of a
// picture: labels drawn there.
int LightPixels(const wxImage& image, const wxRect& part) {
    int count = 0;
    const wxRect inside = part.Intersect(wxRect(image.GetSize()));
    for (int y = inside.GetTop(); y <= inside.GetBottom(); ++y)
        for (int x = inside.GetLeft(); x <= inside.GetRight(); ++x)
            if (image.GetRed(x, y) >= 0xA8 && image.GetGreen(x, y) >= 0xA8 && image.GetBlue(x, y) >= 0xA8)
                ++count;
    return count;
}

wxRect Between(int left, int top, int right, int bottom) {
    return wxRect(wxPoint(left, top), wxPoint(right - 1, bottom - 1));
}

// A 40 x 40 image whose luminance grows from left to right and from top to bottom.
class ObservationPanelTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(0, m_image.LoadColorLibrary());
        std::vector<float> x(1600), y(1600), z(1600);
        for (int i = 0; i < 1600; ++i) {
            y[std::size_t(i)] = (10.0f + float(i % 40) + float(i / 40)) * m_valueScale;
            x[std::size_t(i)] = y[std::size_t(i)] * 0.95f;
            z[std::size_t(i)] = y[std::size_t(i)] * 1.05f;
        }
        ASSERT_EQ(0, m_image.SetXyzPlanes(40, 40, x.data(), y.data(), z.data()));
        ASSERT_EQ(0, m_image.SetDisplayQuantity(3));
        m_settings.quantity = 3;
        m_settings.colorMode = 1; // the colour ramp
        m_settings.spots = {{1, 0, 0, 19, 19, 1}, {2, 20, 20, 39, 39, 1}};
        for (const zy::SpotEntry& e : m_settings.spots) {
            zy::ColorImage::ImageRegion region;
            region.left = e.left, region.top = e.top, region.right = e.right, region.bottom = e.bottom;
            region.automaticUpper = region.automaticLower = 1;
            ASSERT_EQ(0, m_image.AddRegion(region));
        }
        m_frame = new wxFrame(nullptr, wxID_ANY, "Observation panel", wxDefaultPosition, wxSize(1300, 620));
        CImgViewDlg::Services services;
        ASSERT_EQ(zy::views::DrawingLibrary::Loaded, m_drawing.Load());
        services.image = &m_image;
        services.drawing = &m_drawing;
        if (m_language != 0) {
            ASSERT_TRUE(m_library.Load(zy::LanguageLibrary::FileName(m_language))) << m_library.Error();
            services.text = [this](unsigned id) { return m_libraryTexts.String(id); };
        } else {
            services.text = Texts;
        }
        services.dpi = m_panelDpi > 0 ? m_panelDpi : std::max(wxGetDisplayPPI().y, zy::TextDpi(m_frame));
        services.menu = [](int id) -> std::optional<zy::MenuDescription> {
            if (id < 254 || id > 257) return std::nullopt;
            return Menu();
        };
        services.store = [this] { return ++m_stores, 0; };
        services.post = [this](int operation, long value) { m_posts.push_back({operation, value}); };
        services.spotCount = [](int range) { return range >= 0 && range < 2 ? 4 : -1; };
        services.showError = [this](int code) { m_errors.push_back(code); };
        services.runGraphSettings = [this] { return m_graphSettings; };
        services.dataTitle = [] { return std::string("Panel data"); };
        services.itemLists = [this] { return m_itemLists; };
        m_panel = new CImgViewDlg(m_frame, &m_settings, m_messages, services);
        m_frame->Show();
        m_panel->SetSize(m_frame->GetClientSize());
    }
    void TearDown() override {
        if (m_frame != nullptr) m_frame->Destroy();
        guitest::Pump();
    }

    void Load(int viewMode) {
        m_settings.viewMode = viewMode;
        m_panel->SetDataOpened(true);
        ASSERT_EQ(0, m_panel->CreateImageBitmap(40));
        ASSERT_EQ(0, m_panel->UpdateScaleRange(0));
        ASSERT_EQ(0, m_panel->SyncColorBar());
        ASSERT_EQ(0, m_panel->RebuildImage());
        ASSERT_EQ(0, m_panel->FillSpotList(1));
        ASSERT_EQ(0, m_panel->BuildSpotTabs());
        ASSERT_EQ(0, m_panel->LayoutCrossSections());
        ASSERT_EQ(0, m_panel->ShowPanelParts(zy::kShowWindowShow));
        ASSERT_EQ(0, m_panel->UpdateChromaticityVisibility());
        guitest::ShowAndPaint(m_frame);
    }

    static std::string Clipboard() {
        wxClipboardLocker locker;
        wxTextDataObject data;
        if (!locker || !wxTheClipboard->GetData(data)) return "<none>";
        return data.GetText().utf8_string();
    }

    std::uint16_t m_language = 0; // 0: the small English table above
    float m_valueScale = 1.0f;    // of the luminance ramp, 10 to 88 unscaled
    int m_panelDpi = 0;           // 0: the frame's resolution, as the program's view gives it
    zy::LanguageLibrary m_library;
    zy::LanguageTexts m_libraryTexts{m_library};
    zy::views::DrawingLibrary m_drawing;
    zy::ColorImage m_image;
    zy::ViewDisplaySettings m_settings;
    wxFrame* m_frame = nullptr;
    CImgViewDlg* m_panel = nullptr;
    int m_stores = 0;
    std::vector<zy::ObservationCommand> m_posts;
    std::vector<int> m_errors;
    RecordedMessages m_messages;
    std::optional<int> m_graphSettings; // what the graph settings dialog answers
    zy::DisplayItemLists m_itemLists;   // the project's chosen values and statistics
};

} // namespace

TEST_F(ObservationPanelTest, ScaleListsAndScreenshotsOfEveryViewMode) {
    guitest::ShowAndPaint(m_frame);
    guitest::SaveScreenshot(m_frame, "observation-panel-no-data");
    // Without data the picture's place is black, and nothing of the scale is shown.
    EXPECT_EQ(0x000000u, guitest::PixelAt(m_panel, wxPoint(100, 100)));
    EXPECT_FALSE(m_panel->UpperEdit()->IsShown());

    Load(0);
    EXPECT_EQ(1, m_settings.upperLimitAutomatic);
    EXPECT_EQ(88.0f, m_settings.measuredMaximum);
    EXPECT_EQ(10.0f, m_settings.measuredMinimum);
    EXPECT_EQ("88.00", m_panel->UpperEdit()->GetValue().utf8_string());
    EXPECT_EQ("10.00", m_panel->LowerEdit()->GetValue().utf8_string());
    EXPECT_GT(m_stores, 0);
    zy::MyFreezableListCtrl* list = m_panel->RegionList();
    ASSERT_EQ(2, list->GetItemCount());
    EXPECT_EQ("2", list->GetItemText(1, 0).utf8_string());
    EXPECT_EQ("88.00", list->GetItemText(1, 1).utf8_string());
    EXPECT_EQ("50.00", list->GetItemText(1, 4).utf8_string());
    EXPECT_TRUE(list->IsShownOnScreen());
    // The region list sits in the statistics frame, below its heading band.
    auto* statistics = dynamic_cast<zy::CStatisticsWnd*>(list->GetParent());
    ASSERT_NE(nullptr, statistics);
    EXPECT_EQ(statistics->GetContentRect(), list->GetRect());
    // Every heading whole: "Upper limit" was cut to "Upper li...".
    wxClientDC dc(list);
    dc.SetFont(list->GetLabelFont());
    for (int c = 0; c < 7; ++c)
        EXPECT_GE(list->GetColumnWidth(c), dc.GetTextExtent(list->GetColumnCaption(c)).x) << c;
    guitest::SaveScreenshot(m_frame, "observation-panel-mode0");
    // The pseudo-colour picture shows the data: low values blue at the top left, high values red at
    // the bottom right.
    const wxImage picture = m_panel->Picture()->RenderBitmap().ConvertToImage();
    ASSERT_TRUE(picture.IsOk());
    const int w = picture.GetWidth(), h = picture.GetHeight();
    EXPECT_GT(picture.GetBlue(8, 8), 200);
    EXPECT_LT(picture.GetRed(8, 8), 60);
    EXPECT_GT(picture.GetRed(w - 8, h - 8), 200);
    EXPECT_LT(picture.GetBlue(w - 8, h - 8), 60);
    // Colour mode 0 shows picture and colour bar in grey.
    m_settings.colorMode = 0;
    ASSERT_EQ(0, m_panel->SyncColorBar());
    ASSERT_EQ(0, m_panel->RebuildImage());
    guitest::ShowAndPaint(m_frame);
    const wxImage grey = m_panel->Picture()->RenderBitmap().ConvertToImage();
    EXPECT_EQ(grey.GetRed(w - 8, h - 8), grey.GetBlue(w - 8, h - 8));
    EXPECT_EQ(grey.GetRed(w - 8, h - 8), grey.GetGreen(w - 8, h - 8));
    const zy::LayoutRect& bar = m_panel->Geometry().colorBar;
    const std::uint32_t barPixel = guitest::PixelAt(m_panel, wxPoint(bar.left + 6, bar.top + 12));
    EXPECT_EQ(barPixel & 0xFF, (barPixel >> 8) & 0xFF);
    EXPECT_EQ(barPixel & 0xFF, (barPixel >> 16) & 0xFF);
    m_settings.colorMode = 1;
    ASSERT_EQ(0, m_panel->SyncColorBar());
    ASSERT_EQ(0, m_panel->RebuildImage());
    guitest::ShowAndPaint(m_frame);
    const std::uint32_t colorPixel = guitest::PixelAt(m_panel, wxPoint(bar.left + 6, bar.top + 12));
    EXPECT_NE(colorPixel & 0xFF, (colorPixel >> 16) & 0xFF);

    // The panel's splitter: 21 pixels right of the list move the picture by 21.
    const zy::LayoutRect before = m_panel->Geometry().picture;
    m_panel->DragSplitterTo(m_panel->Geometry().regionList.left + 21);
    EXPECT_EQ(before.Width() + 21, m_panel->Geometry().picture.Width());
    guitest::ShowAndPaint(m_frame);
    guitest::SaveScreenshot(m_frame, "observation-panel-after-splitter");
    m_panel->DragSplitterTo(m_panel->Geometry().regionList.left - 21);

    Load(1);
    guitest::SaveScreenshot(m_frame, "observation-panel-mode1");
    // Cross-section mode shows both graphs beside and under the picture; the chromaticity diagram
    // only in its own mode.
    for (int id : {CImgViewDlg::kVerticalSectionId, CImgViewDlg::kHorizontalSectionId}) {
        auto* section = dynamic_cast<zy::CCrossSectionWnd*>(m_panel->FindWindow(id));
        ASSERT_NE(nullptr, section);
        EXPECT_TRUE(section->IsShownOnScreen());
    }
    auto* diagram = dynamic_cast<zy::CChromaticityDiagramWnd*>(m_panel->FindWindow(CImgViewDlg::kDiagramId));
    ASSERT_NE(nullptr, diagram);
    EXPECT_FALSE(diagram->IsShown());
    Load(2);
    EXPECT_TRUE(m_panel->ResultList()->IsShownOnScreen());
    EXPECT_FALSE(list->IsShownOnScreen());
    ASSERT_EQ(0, m_panel->FillSpotResultList(0));
    guitest::ShowAndPaint(m_frame);
    // Four spots, then maximum, minimum, average, deviation and ratio rows.
    EXPECT_EQ(9, m_panel->ResultList()->GetItemCount());
    EXPECT_EQ("Ratio", m_panel->ResultList()->GetItemText(8, 0).utf8_string());
    {
        // The row names are whole too ("Std. deviation" was cut to "td. deviatio").
        wxClientDC rows(m_panel->ResultList());
        rows.SetFont(m_panel->ResultList()->GetFont());
        EXPECT_GE(m_panel->ResultList()->GetColumnWidth(0),
                  rows.GetTextExtent(m_panel->ResultList()->GetItemText(7, 0)).x);
    }
    guitest::SaveScreenshot(m_frame, "observation-panel-mode2");
    ASSERT_EQ(0, m_panel->SetChromaticityPlanes(m_image));
    Load(3);
    guitest::SaveScreenshot(m_frame, "observation-panel-mode3");
    EXPECT_TRUE(diagram->IsShownOnScreen());
    EXPECT_FALSE(m_panel->FindWindow(CImgViewDlg::kVerticalSectionId)->IsShown());

    // A flat image hides the slider and disables the limit edits, which keep their texts.
    std::vector<float> flat(1600, 30.0f);
    ASSERT_EQ(0, m_image.SetXyzPlanes(40, 40, flat.data(), flat.data(), flat.data()));
    ASSERT_EQ(0, m_image.SetDisplayQuantity(1));
    m_settings.quantity = 1;
    m_settings.viewMode = 0;
    ASSERT_EQ(0, m_panel->UpdateScaleRange(0));
    EXPECT_FALSE(m_panel->Scale().sliderShown);
    EXPECT_FALSE(m_panel->UpperEdit()->IsEnabled());
    EXPECT_EQ("30.00", m_panel->UpperEdit()->GetValue().utf8_string());
}

TEST_F(ObservationPanelTest, GraphSettingsRedrawAndStoreOnlyAfterOk) {
    Load(0);
    m_posts.clear();
    m_stores = 0;
    EXPECT_EQ(0, m_panel->RunCommand(32866)); // cancelled
    EXPECT_TRUE(m_posts.empty());
    EXPECT_EQ(m_stores, 0);
    m_graphSettings = 4;
    m_settings.colorMode = 0;
    m_settings.colorModeMirror = 1;
    EXPECT_EQ(0, m_panel->RunCommand(32866));
    ASSERT_EQ(m_posts.size(), 2u);
    EXPECT_EQ(m_posts[0].operation, 22);
    EXPECT_EQ(m_posts[1].operation, 5);
    EXPECT_EQ(m_posts[1].value, 4);
    EXPECT_EQ(m_settings.colorModeMirror, 0);
    EXPECT_EQ(m_stores, 1);
}

TEST_F(ObservationPanelTest, ContextMenuEnablingFollowsDataAndEditing) {
    guitest::ShowAndPaint(m_frame);
    std::unique_ptr<wxMenu> menu(m_panel->BuildContextMenu());
    ASSERT_NE(nullptr, menu);
    const auto enabled = [&](wxMenu& m, int command) {
        wxMenuItem* item = m.FindItem(zy::MenuItemId(command));
        return item != nullptr && item->IsEnabled();
    };
    for (int command : {32856, 32857, 32858, 32861, 32876})
        EXPECT_FALSE(enabled(*menu, command)) << command;
    Load(0);
    m_panel->SetEditingAllowed(false);
    menu.reset(m_panel->BuildContextMenu());
    EXPECT_FALSE(enabled(*menu, 32856));
    EXPECT_FALSE(enabled(*menu, 32857));
    EXPECT_TRUE(enabled(*menu, 32858));
    EXPECT_TRUE(enabled(*menu, 32876));
    m_panel->SetEditingAllowed(true);
    menu.reset(m_panel->BuildContextMenu());
    EXPECT_TRUE(enabled(*menu, 32856));
    m_settings.viewMode = 7;
    EXPECT_EQ(nullptr, m_panel->BuildContextMenu());
}

// The pictures of the menu's four items are drawn in every view mode: GTK 3 draws a menu item's
// picture only when the item asks for it.
TEST_F(ObservationPanelTest, ContextMenuItemsShowTheirPictures) {
    Load(0);
    for (int mode = 0; mode < 4; ++mode) {
        SCOPED_TRACE(mode);
        m_settings.viewMode = mode;
        std::unique_ptr<wxMenu> menu(m_panel->BuildContextMenu());
        ASSERT_NE(nullptr, menu);
        int found = 0;
        for (int command : {32856, 32857, 32876, 32866}) {
            SCOPED_TRACE(command);
            const wxMenuItem* item = menu->FindItem(zy::MenuItemId(command));
            if (item == nullptr) continue; // the test's menu leaves graph settings out
            ++found;
            EXPECT_TRUE(item->GetBitmap().IsOk());
            ASSERT_NE(item->GetMenuItem(), nullptr);
            gboolean shown = FALSE;
            g_object_get(item->GetMenuItem(), "always-show-image", &shown, nullptr);
            EXPECT_TRUE(shown);
        }
        EXPECT_GE(found, 3);
    }
    m_settings.viewMode = 0;
    // The menu as it opens, pictured from the screen (a GTK menu is a window of its own).
    guitest::ShowAndPaint(m_frame);
    std::unique_ptr<wxMenu> menu(m_panel->BuildContextMenu());
    ASSERT_NE(nullptr, menu);
    bool pictured = false;
    m_panel->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
        event.Skip();
        if (pictured) return;
        pictured = true;
        m_panel->CallAfter([&] {
            guitest::WaitForPaint();
            const wxRect screen = wxDisplay(0u).GetGeometry();
            const wxRect around(m_panel->GetScreenPosition(), wxSize(420, 360));
            const wxImage shot = zy::platform::GrabScreen(around.Intersect(screen));
            if (shot.IsOk()) {
                wxFileName::Mkdir("screenshots", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
                shot.SaveFile("screenshots/observation-panel-context-menu.png", wxBITMAP_TYPE_PNG);
            }
            guitest::Key(m_panel, WXK_ESCAPE);
        });
    });
    m_panel->PopupMenu(menu.get(), wxPoint(20, 20));
    EXPECT_TRUE(pictured);
}

TEST_F(ObservationPanelTest, ExportsAndResultRowsOnTheClipboard) {
    Load(0);
    ASSERT_EQ(0, m_panel->RunCommand(32859));
    const std::string ranges = Clipboard();
    EXPECT_EQ(0u, ranges.find("\t[1]\n\t\t0\t1\t"));
    EXPECT_NE(std::string::npos, ranges.find("\n\n\t[2]\n\t\t20\t21"));
    ASSERT_EQ(0, m_panel->ExportValues(0));
    const std::string whole = Clipboard();
    EXPECT_EQ(40, std::count(whole.begin(), whole.end(), '\n'));
    EXPECT_EQ(std::string::npos, whole.find('\r'));

    Load(2);
    ASSERT_EQ(0, m_panel->FillSpotResultList(0));
    m_panel->ResultList()->SelectItem(1);
    m_panel->ResultList()->SelectItem(3);
    ASSERT_EQ(0, m_panel->CopyResultRows());
    const std::string rows = Clipboard();
    EXPECT_EQ(2, std::count(rows.begin(), rows.end(), '\n'));
    EXPECT_EQ(0u, rows.find("2\t"));
    EXPECT_NE(std::string::npos, rows.find("\r\n4\t"));
}

// The result table's headings follow the project's chosen values whenever the table is filled, with
// or without the columns asked to be made again: headings made for another choice (the project's
// before it was read, another data's) would stand over the wrong values.
TEST_F(ObservationPanelTest, ResultHeadingsFollowTheChosenValuesAtEveryFill) {
    Load(2);
    zy::MyFreezableListCtrl* list = m_panel->ResultList();
    const auto headings = [list] {
        std::vector<std::string> out;
        for (int c = 0; c < list->GetColumnCount(); ++c)
            out.push_back(list->GetColumnCaption(c).utf8_string());
        return out;
    };
    struct Case {
        std::vector<std::int16_t> chosen;
        std::vector<std::string> headings;
    } cases[] = {
        {{3, 4, 5}, {"Lv", "x", "y"}},
        {{5, 3, 4}, {"y", "Lv", "x"}},
        {{4}, {"x"}},
        {{5, 3, 4}, {"y", "Lv", "x"}},
    };
    for (const Case& c : cases) {
        m_itemLists.chosenValues = c.chosen;
        m_itemLists.chosenValueCount = static_cast<std::int16_t>(c.chosen.size());
        for (int rebuild : {0, 1}) {
            ASSERT_EQ(0, m_panel->FillSpotResultList(rebuild));
            const std::vector<std::string> shown = headings();
            ASSERT_EQ(c.headings.size() + 3, shown.size()) << rebuild;
            EXPECT_EQ(c.headings, std::vector<std::string>(shown.begin() + 1, shown.end() - 2)) << rebuild;
        }
    }
}

// Ctrl+C pressed in the spot result table puts the program's rows on the clipboard, each line
// ending in CR LF, for one row and for several; the grid's own copy never follows (it replaced the
// text with LF line ends, and refused several rows with a box of its own).
TEST_F(ObservationPanelTest, CtrlCInTheResultTableCopiesTheProgramsRowsOnly) {
    Load(2);
    ASSERT_EQ(0, m_panel->FillSpotResultList(0));
    zy::MyFreezableListCtrl* list = m_panel->ResultList();
    ASSERT_GE(list->GetItemCount(), 4);
    guitest::MessageBoxCatcher boxes;
    for (const std::vector<int>& rows : {std::vector<int>{1}, std::vector<int>{1, 2, 3}}) {
        SCOPED_TRACE(rows.size());
        list->ClearSelection();
        for (int r : rows)
            list->SelectItem(r);
        list->FocusCells();
        ASSERT_TRUE(guitest::WaitFor([&] {
            const wxWindow* focus = wxWindow::FindFocus();
            return focus == list || focus == list->GetGridWindow();
        }));
        std::string expected;
        for (int r : rows) {
            for (int c = 0; c < list->GetColumnCount(); ++c)
                expected += (c > 0 ? "\t" : "") + list->GetItemText(r, c).utf8_string();
            expected += "\r\n";
        }
        {
            wxClipboardLocker locker;
            wxTheClipboard->SetData(new wxTextDataObject("before"));
        }
        guitest::Key(list->GetGridWindow(), 'C', wxMOD_CONTROL);
        EXPECT_TRUE(guitest::WaitFor([&] { return Clipboard() != "before"; }));
        guitest::WaitForPaint();
        EXPECT_EQ(expected, Clipboard());
    }
    EXPECT_EQ(std::vector<std::string>{}, boxes.Texts());
}

// The statistics and result tables show results: a click on a cell of the selected row, a double
// click, Return, F2 or a digit opens no editor there, and the cells keep their values.
TEST_F(ObservationPanelTest, NoCellOfTheResultTablesOpensAnEditor) {
    m_settings.regionMode = 1; // rows of the statistics list are selectable
    ASSERT_EQ(0, m_panel->ApplyRegionMode());
    for (const int viewMode : {0, 2}) {
        Load(viewMode);
        zy::MyFreezableListCtrl* list = viewMode == 0 ? m_panel->RegionList() : m_panel->ResultList();
        if (viewMode == 2) ASSERT_EQ(0, m_panel->FillSpotResultList(0));
        guitest::ShowAndPaint(m_frame);
        SCOPED_TRACE(viewMode);
        ASSERT_TRUE(list->IsShownOnScreen());
        ASSERT_GE(list->GetItemCount(), 2);
        const int row = list->GetItemCount() - 1; // a statistics row of the result table
        const int col = 1;
        const auto editing = [list] { return list->Editor() != nullptr || list->IsCellEditControlShown(); };
        const auto inCell = [list](int r, int c) {
            const wxRect cell = list->CellRectInList(r, c);
            return cell.GetPosition() + wxPoint(cell.width / 2, cell.height / 2);
        };
        std::chrono::steady_clock::time_point last;
        const auto click = [&] {
            const auto apart = std::chrono::milliseconds(guitest::DoubleClickMs() + 50);
            guitest::WaitFor([&] { return std::chrono::steady_clock::now() - last > apart; });
            guitest::Click(list, inCell(row, col));
            last = std::chrono::steady_clock::now();
            guitest::WaitForPaint();
        };
        const wxString before = list->GetItemText(row, col);
        click();
        ASSERT_EQ(std::vector<int>{row}, list->GetSelectedItems());
        click();
        EXPECT_FALSE(editing()) << "a click on the selected row";
        guitest::Click(list, inCell(row, col));
        guitest::Click(list, inCell(row, col));
        last = std::chrono::steady_clock::now();
        guitest::WaitForPaint();
        EXPECT_FALSE(editing()) << "a double click";
        for (const int key : {int(WXK_RETURN), int(WXK_F2), int('5')}) {
            guitest::Key(list->GetGridWindow(), key);
            guitest::WaitForPaint();
            EXPECT_FALSE(editing()) << "key " << key;
        }
        EXPECT_EQ(before, list->GetItemText(row, col));
        // the moving keys choose the row they reach and never empty the selection; Left and Right
        // keep it
        const int end = list->GetItemCount() - 1;
        const struct {
            int key, modifiers, first, last;
        } moves[] = {{WXK_HOME, 0, 0, 0},
                     {WXK_DOWN, 0, 1, 1},
                     {WXK_RIGHT, 0, 1, 1},
                     {WXK_LEFT, 0, 1, 1},
                     {WXK_UP, 0, 0, 0},
                     {WXK_END, 0, end, end},
                     {WXK_HOME, wxMOD_SHIFT, 0, end},
                     {WXK_UP, 0, 0, 0}};
        for (const auto& move : moves) {
            guitest::Key(list->GetGridWindow(), move.key, move.modifiers);
            std::vector<int> expected;
            for (int r = move.first; r <= move.last; ++r)
                expected.push_back(r);
            EXPECT_TRUE(guitest::WaitFor([&] { return list->GetSelectedItems() == expected; }, 3000))
                << "key " << move.key << ": " << list->GetSelectedCount() << " rows selected";
            EXPECT_FALSE(editing()) << "key " << move.key;
        }
    }
}

// The statistics list is in the click mode of the view's region mode from the panel's making, not
// only after the first change of region mode: a display (clicks select nothing) in the whole-image
// and visible-area modes, rows chosen in spot mode.
class ObservationPanelRegionModeTest : public ObservationPanelTest,
                                       public testing::WithParamInterface<std::pair<int, int>> {
protected:
    ObservationPanelRegionModeTest() { m_settings.regionMode = GetParam().first; }
};

TEST_P(ObservationPanelRegionModeTest, StatisticsListIsInItsClickModeFromTheStart) {
    const auto [regionMode, clickMode] = GetParam();
    zy::MyFreezableListCtrl* list = m_panel->RegionList();
    EXPECT_EQ(clickMode, list->GetClickMode());
    Load(0);
    const wxRect cell = list->CellRectInList(0, 1);
    guitest::Click(list, cell.GetPosition() + wxPoint(cell.width / 2, cell.height / 2));
    guitest::WaitForPaint();
    EXPECT_EQ(regionMode == 1 ? std::vector<int>{0} : std::vector<int>{}, list->GetSelectedItems());
}

INSTANTIATE_TEST_SUITE_P(RegionModes, ObservationPanelRegionModeTest,
                         testing::Values(std::pair{0, 0}, std::pair{1, 3}, std::pair{2, 0}));

TEST_F(ObservationPanelTest, PictureCopiesHoldThePicturesBelowTheCaption) {
    Load(1);
    const zy::LayoutRect& p = m_panel->Geometry().picture;
    const zy::LayoutRect& section = m_panel->Geometry().horizontalSection;
    const wxImage grey = m_panel->ImageCopy(false);
    ASSERT_TRUE(grey.IsOk());
    EXPECT_EQ(m_panel->Geometry().slider.left - 1, grey.GetWidth());
    EXPECT_FALSE(grey.HasAlpha());
    EXPECT_EQ(0x66, grey.GetRed(1, 1)); // the panel's grey
    // The picture lies 20 pixels lower than on the panel, the cross section too.
    const wxImage shown = m_panel->Picture()->RenderBitmap().ConvertToImage();
    EXPECT_EQ(shown.GetRed(8, 8), grey.GetRed(p.left + 8, p.top + 28));
    EXPECT_EQ(shown.GetBlue(8, 8), grey.GetBlue(p.left + 8, p.top + 28));
    guitest::SaveScreenshot(m_frame, "observation-panel-copy-source");
    grey.SaveFile("screenshots/observation-panel-copy-grey.png", wxBITMAP_TYPE_PNG);

    // For a white page: background transparent, pictures opaque in colour, labels black.
    const wxImage page = m_panel->ImageCopy(true);
    ASSERT_TRUE(page.HasAlpha());
    EXPECT_EQ(0, page.GetAlpha(1, 1));
    EXPECT_EQ(255, page.GetAlpha(p.left + 8, p.top + 28));
    EXPECT_EQ(shown.GetBlue(8, 8), page.GetBlue(p.left + 8, p.top + 28));
    EXPECT_EQ(255, page.GetAlpha(section.left + 3, section.top + 23));
    int inked = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < page.GetWidth(); ++x)
            if (page.GetAlpha(x, y) > 128) {
                ++inked;
                EXPECT_EQ(0, page.GetRed(x, y));
            }
    EXPECT_GT(inked, 10); // the quantity's caption
    page.SaveFile("screenshots/observation-panel-copy-white.png", wxBITMAP_TYPE_PNG);

    Load(3);
    const wxImage diagram = m_panel->ChromaticityCopy(false);
    ASSERT_TRUE(diagram.IsOk());
    const zy::LayoutRect& d = m_panel->Geometry().diagram;
    const int margin = d.left - m_panel->Geometry().regionList.left;
    EXPECT_EQ(d.Width() + 2 * margin, diagram.GetWidth());
    diagram.SaveFile("screenshots/observation-panel-copy-diagram.png", wxBITMAP_TYPE_PNG);
}

// Spot mode with the pointer's value tip shown over the picture (the menu opened there): the copy
// holds the picture without the tip, and the screen keeps it.
TEST_F(ObservationPanelTest, APictureCopyLeavesThePointersValueTipOnTheScreen) {
    Load(2);
    zy::PseudoColorView* view = m_panel->Picture();
    zy::PseudoColorViewState& state = view->State();
    zy::ViewDisplaySettings* settings = state.Settings();
    ASSERT_NE(settings, nullptr);
    const wxSize size = view->GetClientSize();
    settings->cursorX = 480;
    settings->cursorY = 385;
    settings->cursorValue = 385.49f;
    state.m_mouseX = size.x / 3;
    state.m_mouseY = size.y / 3;
    state.m_fadeLevel = 100;
    state.m_tipShown = 0;
    const wxImage bare = view->RenderBitmap().ConvertToImage();
    state.m_tipShown = 1;
    const wxImage tipped = view->RenderBitmap().ConvertToImage();
    const auto same = [](const wxImage& a, const wxImage& b) {
        return a.GetSize() == b.GetSize() &&
               std::equal(a.GetData(), a.GetData() + 3 * a.GetWidth() * a.GetHeight(), b.GetData());
    };
    ASSERT_FALSE(same(bare, tipped)) << "no tip drawn: the test shows nothing";
    const zy::LayoutRect& p = m_panel->Geometry().picture;
    const wxImage copy = m_panel->ImageCopy(false);
    ASSERT_TRUE(copy.IsOk());
    EXPECT_TRUE(same(bare, copy.GetSubImage(wxRect(wxPoint(p.left, p.top + 20), bare.GetSize()))));
    EXPECT_EQ(1, state.m_tipShown);
    EXPECT_TRUE(same(tipped, view->RenderBitmap().ConvertToImage()));
}

// Cross-section mode: the first and last visible column under the horizontal graph and the limits
// left of it, the rows right of the vertical graph and its limits below it; on screen and, 20 pixels
// lower, in the picture copy.
TEST_F(ObservationPanelTest, CrossSectionScalesOnScreenAndInTheCopy) {
    Load(1);
    const zy::LayoutRect h = m_panel->Geometry().horizontalSection;
    const zy::LayoutRect v = m_panel->Geometry().verticalSection;
    struct Place {
        const char* what;
        wxRect part;
    } places[] = {
        {"columns below the horizontal graph", Between(h.left, h.bottom + 1, h.right, h.bottom + 14)},
        {"limits left of the horizontal graph", Between(0, h.top, h.left - 1, h.bottom)},
        {"rows right of the vertical graph", Between(v.right + 1, v.top, v.right + 16, v.bottom)},
        {"limits below the vertical graph", Between(v.left, v.bottom + 1, v.right, h.bottom)},
    };
    const wxImage screen = guitest::Grab(m_panel);
    const wxImage copy = m_panel->ImageCopy(false);
    ASSERT_TRUE(copy.IsOk());
    guitest::SaveScreenshot(m_frame, "observation-panel-cross-section-scales");
    copy.SaveFile("screenshots/observation-panel-copy-cross-section-scales.png", wxBITMAP_TYPE_PNG);
    for (const Place& p : places) {
        EXPECT_GT(LightPixels(screen, p.part), 5) << "screen: " << p.what;
        const wxRect lower(p.part.GetPosition() + wxPoint(0, 20), p.part.GetSize());
        EXPECT_GT(LightPixels(copy, lower), 5) << "copy: " << p.what;
    }
    // without data nothing is numbered
    m_panel->SetDataOpened(false);
    m_panel->Refresh();
    guitest::ShowAndPaint(m_frame);
    EXPECT_EQ(LightPixels(guitest::Grab(m_panel), places[0].part), 0);
}

// Chromaticity mode: the diagram's title with the data's title above it, the axis values below and
// left of it; on screen and in the diagram copy, whose diagram stands at the side margin.
TEST_F(ObservationPanelTest, ChromaticityCaptionsOnScreenAndInTheCopy) {
    ASSERT_EQ(0, m_panel->SetChromaticityPlanes(m_image));
    Load(3);
    const zy::LayoutRect d = m_panel->Geometry().diagram;
    const int margin = d.left - m_panel->Geometry().regionList.left;
    const wxImage screen = guitest::Grab(m_panel);
    const wxImage copy = m_panel->ChromaticityCopy(false);
    ASSERT_TRUE(copy.IsOk());
    guitest::SaveScreenshot(m_frame, "observation-panel-chromaticity-captions");
    copy.SaveFile("screenshots/observation-panel-copy-diagram-captions.png", wxBITMAP_TYPE_PNG);
    for (const auto& [image, left] : {std::pair{screen, d.left}, std::pair{copy, margin}}) {
        const bool onScreen = left == d.left;
        SCOPED_TRACE(onScreen ? "screen" : "copy");
        EXPECT_GT(LightPixels(image, Between(left, 0, left + d.Width(), d.top - 2)), 20) << "titles";
        EXPECT_GT(LightPixels(image, Between(left, d.bottom + 9, left + d.Width(), d.bottom + 34)), 40)
            << "x values";
        EXPECT_GT(LightPixels(image, Between(std::max(left - 40, 0), d.top, left - 1, d.bottom)), 40)
            << "y values";
    }
    // The data title stands right of the diagram's title.
    const int titleRight = [&] {
        int right = -1;
        for (int y = 0; y < d.top - 2; ++y)
            for (int x = d.left; x < d.right; ++x)
                if (screen.GetGreen(x, y) >= 0xB0) right = std::max(right, x);
        return right;
    }();
    EXPECT_GT(titleRight, d.left + 60);
}

// The readout under the scale reads a sentinel pixel as the picture's tool tip does.
TEST_F(ObservationPanelTest, ReadoutShowsSentinelsAsDashes) {
    Load(0);
    m_settings.cursorX = 3;
    m_settings.cursorY = 4;
    struct Case {
        float value;
        const char* text;
    } cases[] = {{zy::OverRangeValue, " [3.4] ----"},
                 {zy::UnderRangeValue, " [3.4] ----"},
                 {zy::ErrorValue, " [3.4] ----"},
                 {12.5f, " [3.4] 12.50"}};
    for (const Case& c : cases) {
        m_settings.cursorValue = c.value;
        EXPECT_EQ(m_panel->ReadoutText(), c.text) << c.value;
    }
    m_settings.cursorX = -1;
    EXPECT_EQ(m_panel->ReadoutText(), "");
}

TEST_F(ObservationPanelTest, KeysCommitLimitsSwallowEscapeAndLeaveByTab) {
    Load(0);
    // Enter in the upper edit commits the typed limit.
    m_settings.upperLimitAutomatic = 0;
    ASSERT_EQ(0, m_panel->UpdateScaleRange(2));
    wxTextCtrl* upper = m_panel->UpperEdit()->TextCtrl();
    upper->SetFocus();
    upper->SelectAll();
    guitest::WaitForPaint();
    const int stores = m_stores;
    guitest::Key(upper, '7');
    guitest::Key(upper, '5');
    guitest::Key(upper, WXK_RETURN);
    ASSERT_TRUE(guitest::WaitFor([&] { return m_settings.upperLimit == 75.0f; }));
    EXPECT_EQ("75.00", m_panel->UpperEdit()->GetValue().utf8_string());
    EXPECT_GT(m_stores, stores);
    EXPECT_TRUE(upper->HasFocus());
    guitest::Key(upper, WXK_ESCAPE);
    EXPECT_TRUE(m_frame->IsShown());

    // Tab from the region list leaves the panel forwards.
    m_posts.clear();
    m_panel->RegionList()->SetFocus();
    guitest::WaitForPaint();
    m_panel->MoveFocus(false);
    ASSERT_FALSE(m_posts.empty());
    EXPECT_EQ(zy::OBS_FOCUS_TOOLBAR_NEXT, m_posts.back().operation);
    // Shift+Tab from the first stop, the upper automatic box, leaves it backwards.
    m_posts.clear();
    wxWindow* upperBox = m_panel->FindWindow(zy::CImgViewDlg::kUpperBoxId);
    upperBox->SetFocus();
    guitest::WaitFor([&] { return wxWindow::FindFocus() == upperBox; });
    m_panel->MoveFocus(true);
    ASSERT_FALSE(m_posts.empty());
    EXPECT_EQ(zy::OBS_FOCUS_TOOLBAR_PREVIOUS, m_posts.back().operation);
    EXPECT_TRUE(m_errors.empty());
}

// The limit edits take a signed decimal number and nothing else; an emptied limit is refused with
// the warning box, and the stored limit comes back.
TEST_F(ObservationPanelTest, LimitEditsTakeNumbersOnlyAndWarnOfAnEmptyLimit) {
    Load(0);
    m_settings.upperLimitAutomatic = m_settings.lowerLimitAutomatic = 0;
    ASSERT_EQ(0, m_panel->UpdateScaleRange(2));
    ASSERT_EQ(0, m_panel->UpdateScaleEditState());
    for (zy::ZyEditBox* edit : {m_panel->UpperEdit(), m_panel->LowerEdit()}) {
        wxTextCtrl* text = edit->TextCtrl();
        ASSERT_TRUE(text->IsEnabled());
        const wxString before = edit->GetValue();
        text->SetFocus();
        text->SetInsertionPointEnd();
        guitest::WaitFor([&] { return wxWindow::FindFocus() == text; });
        for (int key : {'X', '9', '-', ' '}) {
            text->SetInsertionPointEnd();
            guitest::Key(text, key);
        }
        EXPECT_EQ(before + "9", edit->GetValue()) << "only the digit stays";
        text->SelectAll();
        guitest::Key(text, '-');
        guitest::Key(text, '.');
        guitest::Key(text, '5');
        EXPECT_EQ("-.5", edit->GetValue());
        edit->SetValue(before);
    }
    const float lower = m_settings.lowerLimit;
    wxTextCtrl* text = m_panel->LowerEdit()->TextCtrl();
    text->SetFocus();
    text->SelectAll();
    guitest::Key(text, WXK_DELETE);
    guitest::Key(text, WXK_RETURN);
    ASSERT_EQ(1u, m_messages.boxes.size());
    EXPECT_EQ(358, m_messages.boxes[0].id);
    EXPECT_EQ(zy::MessageIcon::Warning, m_messages.boxes[0].icon);
    EXPECT_EQ(lower, m_settings.lowerLimit);
    EXPECT_FALSE(m_panel->LowerEdit()->GetValue().empty());
}

// Without data the panel shows no control of its own: a focus move handed to it keeps the focus
// where it is and hands nothing back.
TEST_F(ObservationPanelTest, AFocusMoveIntoAPanelWithoutStopsIsNotHandedBack) {
    guitest::ShowAndPaint(m_frame);
    ASSERT_TRUE(m_panel->TabStops().empty());
    auto* outside = new wxButton(m_frame, wxID_ANY, "outside", wxPoint(0, 0));
    outside->SetFocus();
    guitest::WaitFor([&] { return wxWindow::FindFocus() == outside; });
    for (bool previous : {false, true}) {
        m_posts.clear();
        EXPECT_EQ(0, m_panel->MoveFocus(previous));
        EXPECT_TRUE(m_posts.empty()) << previous;
    }
    outside->Destroy();
}

TEST_F(ObservationPanelTest, AltLettersOpenTheFramesMenus) {
    auto* bar = new wxMenuBar;
    const char* titles[] = {"&File", "&Edit", "&View", "&Instrument", "&Help"};
    for (const char* title : titles) {
        auto* menu = new wxMenu;
        menu->Append(wxID_ANY, "Item");
        bar->Append(menu, title);
    }
    m_frame->SetMenuBar(bar);
    std::vector<wxString> opened;
    m_frame->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
        if (event.GetMenu() != nullptr) opened.push_back(event.GetMenu()->GetTitle());
        event.Skip();
    });
    Load(0);
    struct Case {
        wxWindow* focus;
        int letter;
    } cases[] = {{m_panel->UpperEdit()->TextCtrl(), 'F'}, {m_panel->RegionList(), 'H'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter);
        opened.clear();
        c.focus->SetFocus();
        guitest::WaitForPaint();
        guitest::Key(c.focus, c.letter, wxMOD_ALT);
        EXPECT_TRUE(guitest::WaitFor([&] { return !opened.empty(); }, 10000));
        guitest::Key(c.focus, WXK_ESCAPE);
        guitest::Key(c.focus, WXK_ESCAPE);
        guitest::WaitForPaint();
    }
}

// The panel in every view mode with the language library's texts, rulers shown and the mouse over
// the picture, at the screen's resolution (the CTest screen is 96 dpi; a run by hand with
// GDK_DPI_SCALE=1.5 takes the 144-dpi pictures and names them so).
class ObservationPanelLanguageTest : public ObservationPanelTest {
protected:
    explicit ObservationPanelLanguageTest(std::uint16_t language) {
        guitest::UseChildFontResolution();
        m_language = language;
    }
    void ScreenshotsOfEveryViewMode(const std::string& prefix) {
        const char* scale = std::getenv("GDK_DPI_SCALE");
        if (scale != nullptr && std::string(scale) == "1") {
            EXPECT_EQ(96, zy::TextDpi(m_frame));
        }
        const int ppi = std::max(wxGetDisplayPPI().y, zy::TextDpi(m_frame));
        const std::string dpi = ppi > 96 ? "-" + std::to_string(ppi) + "dpi" : "";
        m_settings.rulersShown = 1;
        if (ppi > 96) { // room for the larger panel
            m_frame->SetSize(wxSize(1900, 940));
            m_panel->SetSize(m_frame->GetClientSize());
        }
        ASSERT_EQ(0, m_panel->SetChromaticityPlanes(m_image));
        for (int mode = 0; mode < 4; ++mode) {
            Load(mode);
            // a cursor over the picture: the readout under the scale
            m_settings.cursorX = 12;
            m_settings.cursorY = 30;
            m_settings.cursorValue = mode == 1 ? zy::OverRangeValue : 51.5f;
            m_panel->Refresh();
            guitest::ShowAndPaint(m_frame);
            guitest::SaveScreenshot(m_frame, prefix + std::to_string(mode) + dpi);
        }
        // The rulers' ticks lie in the light grey of the panel's texts above the picture.
        const zy::LayoutRect picture = m_panel->Geometry().picture;
        EXPECT_EQ(0xCCCCCCu, guitest::PixelAt(m_panel, wxPoint(picture.left, picture.top - 3)));
        m_settings.rulersShown = 0;
        m_panel->Refresh();
        guitest::ShowAndPaint(m_frame);
        EXPECT_NE(0xCCCCCCu, guitest::PixelAt(m_panel, wxPoint(picture.left, picture.top - 3)));
    }
};

class ObservationPanelJapaneseTest : public ObservationPanelLanguageTest {
protected:
    ObservationPanelJapaneseTest() : ObservationPanelLanguageTest(0x0411) {}
};

class ObservationPanelEnglishTest : public ObservationPanelLanguageTest {
protected:
    ObservationPanelEnglishTest() : ObservationPanelLanguageTest(0x0409) {}
};

TEST_F(ObservationPanelJapaneseTest, ScreenshotsOfEveryViewModeWithRulers) {
    ScreenshotsOfEveryViewMode("observation-panel-ja-mode");
}

TEST_F(ObservationPanelEnglishTest, ScreenshotsOfEveryViewModeWithRulers) {
    ScreenshotsOfEveryViewMode("observation-panel-en-mode");
}

namespace {

// Imported data of values around 100,000 (six digits and a decimal) in the statistics table and in
// the spot results, in each language: every value shows whole in its column. At 96 dpi and in a
// 144-dpi child run.
class ObservationPanelLargeValuesTest : public ObservationPanelTest, public testing::WithParamInterface<int> {
protected:
    ObservationPanelLargeValuesTest() {
        guitest::UseChildFontResolution();
        m_language = std::uint16_t(GetParam());
        m_valueScale = 1234.5f;
    }
};

TEST_P(ObservationPanelLargeValuesTest, EveryValueShowsWholeInItsColumn) {
    if (zy::TextDpi(m_frame) > 96) { // room for the larger panel
        m_frame->SetSize(wxSize(1900, 940));
        m_panel->SetSize(m_frame->GetClientSize());
    }
    Load(0);
    zy::MyFreezableListCtrl* regions = m_panel->RegionList();
    ASSERT_EQ(2, regions->GetItemCount());
    EXPECT_TRUE(regions->GetItemText(1, 3).Matches("??????.*")) << regions->GetItemText(1, 3);
    EXPECT_EQ(std::vector<std::string>{}, guitest::CutCells(regions, "statistics")) << GetParam();
    // the limits likewise: a box that cut "575059.69" showed "575059.6", another number
    for (int id : {zy::CImgViewDlg::kUpperEditId, zy::CImgViewDlg::kLowerEditId}) {
        auto* limit = dynamic_cast<zy::ZyEditBox*>(m_panel->FindWindow(id));
        ASSERT_NE(limit, nullptr);
        EXPECT_FALSE(limit->IsTextCut()) << limit->GetValue() << " in " << limit->GetSize().x << " pixels";
    }
    auto* upper = dynamic_cast<zy::ZyEditBox*>(m_panel->FindWindow(zy::CImgViewDlg::kUpperEditId));
    EXPECT_TRUE(upper->GetValue().Matches("??????.*")) << upper->GetValue();
    for (const char* widest : {"-999999.99", "-000000.00"}) {
        upper->SetValue(widest);
        EXPECT_FALSE(upper->IsTextCut()) << widest << " in " << upper->GetSize().x << " pixels";
    }
    Load(0);
    const std::string name = "statistics-large-values-" + std::to_string(GetParam()) + guitest::DpiSuffix();
    guitest::SaveScreenshot(m_frame, name);
    Load(2);
    ASSERT_EQ(0, m_panel->FillSpotResultList(0));
    EXPECT_EQ(std::vector<std::string>{}, guitest::CutCells(m_panel->ResultList(), "spot results"))
        << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Languages, ObservationPanelLargeValuesTest, testing::Values(0x0409, 0x0411, 0x0804));

TEST(ObservationPanelAt144Dpi, LargeValuesShowWhole) {
    if (guitest::At144DpiChild()) GTEST_SKIP() << "the child itself";
    const guitest::ChildResult child = guitest::RunAt144Dpi("Languages/ObservationPanelLargeValuesTest.*");
    EXPECT_EQ(0, child.exitCode) << child.output;
}

// The rows of a part of a picture that hold a pixel lighter (or darker) than the threshold: the
// height of a text's ink.
int InkRows(const wxImage& image, const wxRect& part, bool light, int threshold) {
    int first = -1, last = -1;
    for (int y = part.GetTop(); y <= part.GetBottom(); ++y)
        for (int x = part.GetLeft(); x <= part.GetRight(); ++x)
            if (light ? image.GetGreen(x, y) >= threshold : image.GetGreen(x, y) <= threshold) {
                if (first < 0) first = y;
                last = y;
                break;
            }
    return first < 0 ? 0 : last - first + 1;
}

} // namespace

// A panel laid out at 96 dpi (the view's canvas may answer 96 before it is shown) under a text
// resolution of 144: the statistics heading, the rulers' and the colour bar's labels follow the text, as the
// rest of the window's texts do. Checked at 96 dpi and in a 144-dpi child run.
class ObservationPanelLaidOutAt96Test : public ObservationPanelTest {
protected:
    ObservationPanelLaidOutAt96Test() {
        guitest::UseChildFontResolution();
        m_panelDpi = 96;
    }
};

TEST_F(ObservationPanelLaidOutAt96Test, HeadingAndRulerLabelsFollowTheTextResolution) {
    const int dpi = zy::TextDpi(m_frame);
    EXPECT_EQ(dpi, guitest::At144DpiChild() ? 144 : 96);
    m_settings.rulersShown = 1;
    m_settings.zoom = 200; // the corners are numbered
    Load(0);
    const wxImage shot = guitest::Grab(m_panel);
    const zy::ObservationPanelGeometry& g = m_panel->Geometry();
    // heading: 12 pixels at 96 dpi, grey (0x66) on white in its band; ruler labels: 7 pixels, light
    // grey (0xCC) on the panel's grey (0x66)
    const wxRect heading(g.statistics.left, g.statistics.top, 80, zy::CStatisticsWnd::HeadingHeight(96));
    const wxRect ruler(g.picture.left + 1, 0, 40, g.picture.top - 2);
    // the colour bar's upper label, right of the bar (light grey above the frames' 0x99)
    const wxRect scaleLabel(g.colorBar.right + 2, g.colorBar.top - 12 * dpi / 96, 40, 24 * dpi / 96);
    const int headingInk = InkRows(shot, heading, false, 0x99);
    const int rulerInk = InkRows(shot, ruler, true, 0x99);
    const int scaleInk = InkRows(shot, scaleLabel, true, 0xB0);
    guitest::SaveScreenshot(m_frame, "observation-panel-laid-out-at-96" + guitest::DpiSuffix());
    // a text's ink is some three quarters of its pixel height (at 96 dpi's sizes under 144: two thirds)
    EXPECT_GE(headingInk, 12 * dpi / 96 * 65 / 100) << "statistics heading";
    EXPECT_LE(headingInk, zy::CStatisticsWnd::HeadingHeight(96)) << "statistics heading";
    EXPECT_GE(rulerInk, 7 * dpi / 96 * 65 / 100) << "ruler labels";
    EXPECT_GE(scaleInk, 10 * dpi / 96 * 65 / 100) << "colour bar labels";
}

TEST(ObservationPanelAt144Dpi, LaidOutAt96) {
    if (guitest::At144DpiChild()) GTEST_SKIP() << "the child itself";
    const guitest::ChildResult child =
        guitest::RunAt144Dpi("ObservationPanelLaidOutAt96Test.HeadingAndRulerLabelsFollowTheTextResolution");
    EXPECT_EQ(0, child.exitCode) << child.output;
}

namespace {

// The lines drawn over a picture: where `lined` differs from `plain`, clusters of rows (horizontal
// lines) or of columns (vertical lines) that differ over more than half the picture's width or
// height; each at the mean of its cluster.
std::vector<double> DrawnLines(const wxImage& plain, const wxImage& lined, bool horizontal) {
    const int w = plain.GetWidth(), h = plain.GetHeight();
    const int across = horizontal ? h : w, along = horizontal ? w : h;
    std::vector<int> counts(std::size_t(across), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (plain.GetRed(x, y) != lined.GetRed(x, y) || plain.GetGreen(x, y) != lined.GetGreen(x, y) ||
                plain.GetBlue(x, y) != lined.GetBlue(x, y))
                ++counts[std::size_t(horizontal ? y : x)];
    std::vector<double> lines;
    for (int i = 0; i < across;) {
        if (counts[std::size_t(i)] * 10 < along) {
            ++i;
            continue;
        }
        long total = 0;
        double weighted = 0;
        for (; i < across && counts[std::size_t(i)] * 10 >= along; ++i) {
            total += counts[std::size_t(i)];
            weighted += double(i) * counts[std::size_t(i)];
        }
        if (total * 2 > along) lines.push_back(weighted / double(total));
    }
    return lines;
}

} // namespace

// The contour lines are drawn at the press of the contour button, not at the next rebuild of the
// picture, and they are always the lines of the quantity shown: lines of Lv, growing down the rows,
// run across; lines of y, growing along the columns, run down.
TEST_F(ObservationPanelTest, ContourLinesComeAtThePressAndFollowTheQuantity) {
    std::vector<float> x(1600), y(1600), z(1600);
    for (int r = 0; r < 40; ++r)
        for (int c = 0; c < 40; ++c) {
            const std::size_t i = std::size_t(r * 40 + c);
            y[i] = 10.0f + float(r);
            const float sum = y[i] / (0.30f + 0.004f * float(c)); // X + Y + Z for this y
            x[i] = z[i] = (sum - y[i]) / 2.0f;
        }
    ASSERT_EQ(0, m_image.SetXyzPlanes(40, 40, x.data(), y.data(), z.data()));
    ASSERT_EQ(0, m_image.SetDisplayQuantity(3));
    m_image.UpdateRegionStatistics();
    m_settings.contourLevels = 5;
    Load(0);
    zy::DataViewOperations operations(m_settings);
    zy::DataViewOperations::Services services;
    services.image = &m_image;
    services.panel = m_panel;
    services.showError = [this](int code) { m_errors.push_back(code); };
    operations.SetServices(services);
    zy::PseudoColorView* view = m_panel->Picture();
    const auto picture = [view] { return view->RenderBitmap(false).ConvertToImage(); };
    // Lines at lower + k (upper - lower) / 5, k = 1 to 4, where the quantity crosses them: on the edge
    // after the last image pixel below the level, (level - lower) / perPixel pixels from the
    // picture's edge, and within a pixel of it (the lines are traced on a resampled picture).
    const zy::PseudoColorViewState& state = view->State();
    const auto expectLines = [&](const std::vector<double>& lines, double lower, double upper,
                                 double perPixel, bool rows, const char* what) {
        const auto axis = rows ? zy::PseudoColorViewState::Vertical : zy::PseudoColorViewState::Horizontal;
        const double origin = state.ImageToWindow(0, axis);
        const double scale = (state.ImageToWindow(40, axis) - origin) / 40.0;
        std::string drawn;
        for (double line : lines)
            drawn += " " + std::to_string(line);
        ASSERT_EQ(4u, lines.size()) << what << ", drawn at" << drawn;
        for (int k = 1; k <= 4; ++k) {
            const double level = lower + k * (upper - lower) / 5.0;
            const double at = origin + (std::floor((level - lower) / perPixel) + 1.0) * scale;
            EXPECT_NEAR(at, lines[std::size_t(k - 1)], scale + 2.0) << what << " level " << level << drawn;
        }
    };

    const wxImage lvPlain = picture();
    ASSERT_NEAR(10.0, m_settings.lowerLimit, 1e-3); // Lv is Y here
    ASSERT_NEAR(49.0, m_settings.upperLimit, 1e-3);
    m_settings.contoursShown = 1;
    EXPECT_EQ(0, operations.RunObservationCommand(zy::OBS_REBUILD_CONTOURS, 0));
    const wxImage lvLined = picture();
    expectLines(DrawnLines(lvPlain, lvLined, true), 10.0, 49.0, 1.0, true, "Lv, at the press");
    guitest::SaveScreenshot(m_frame, "observation-panel-contours" + guitest::DpiSuffix());
    EXPECT_TRUE(DrawnLines(lvPlain, lvLined, false).empty());

    m_settings.contoursShown = 0;
    EXPECT_EQ(0, operations.RunObservationCommand(zy::OBS_REBUILD_CONTOURS, 0));
    EXPECT_TRUE(DrawnLines(lvPlain, picture(), true).empty()) << "lines gone";
    m_settings.quantity = 5;
    EXPECT_EQ(0, operations.RunObservationCommand(zy::OBS_QUANTITY_CHANGED, 0));
    ASSERT_NEAR(0.300, m_settings.lowerLimit, 1e-4);
    ASSERT_NEAR(0.456, m_settings.upperLimit, 1e-4);
    const wxImage yPlain = picture();
    m_settings.contoursShown = 1;
    EXPECT_EQ(0, operations.RunObservationCommand(zy::OBS_REBUILD_CONTOURS, 0));
    const wxImage yLined = picture();
    EXPECT_TRUE(DrawnLines(yPlain, yLined, true).empty()) << "no line of Lv left";
    expectLines(DrawnLines(yPlain, yLined, false), 0.300, 0.456, 0.004, false,
                "y, after the quantity change");
    EXPECT_TRUE(m_errors.empty());
}

// A tool change unselects the picture's marks; a new picture empties its zoom band.
TEST_F(ObservationPanelTest, AToolChangeAndANewPictureClearTheMarkSelectionAndTheBand) {
    Load(1);
    zy::PointMark mark;
    mark.imageX = mark.imageY = 10;
    mark.selected = 1;
    m_settings.marks = {mark};
    zy::DataViewOperations operations(m_settings);
    zy::DataViewOperations::Services services;
    services.image = &m_image;
    services.panel = m_panel;
    operations.SetServices(services);
    EXPECT_EQ(0, operations.RunObservationCommand(zy::OBS_TOOL_CHANGED, 0));
    EXPECT_EQ(0, m_settings.marks[0].selected);
    m_panel->Picture()->State().m_dragRect = {5, 5, 60, 60};
    m_panel->ClearDragRect();
    EXPECT_EQ((PixelRect{0, 0, 0, 0}), m_panel->Picture()->State().m_dragRect);
}

// In spot mode a click on the region row already chosen, or a key that leaves it chosen, keeps the
// limit the user typed for it: the boxes, the edits and the picture stay as they were.
TEST_F(ObservationPanelTest, AClickOnTheChosenRegionKeepsItsTypedLimit) {
    m_settings.regionMode = 1;
    m_settings.spots.resize(1);
    ASSERT_EQ(0, m_panel->ApplyRegionMode()); // rows are chosen by clicks
    Load(0);
    zy::MyFreezableListCtrl* list = m_panel->RegionList();
    ASSERT_EQ(std::vector<int>{0}, list->GetSelectedItems());
    wxWindow* lowerBox = m_panel->FindWindow(CImgViewDlg::kLowerBoxId);
    guitest::Click(lowerBox, wxPoint(lowerBox->GetClientSize().x / 2, lowerBox->GetClientSize().y / 2));
    ASSERT_TRUE(guitest::WaitFor([&] { return m_settings.lowerLimitAutomatic == 0; }));
    wxTextCtrl* lower = m_panel->LowerEdit()->TextCtrl();
    ASSERT_TRUE(lower->IsEnabled());
    lower->SetFocus();
    lower->SelectAll();
    guitest::Key(lower, '3');
    guitest::Key(lower, '0');
    guitest::Key(lower, WXK_RETURN);
    ASSERT_TRUE(guitest::WaitFor([&] { return m_settings.lowerLimit == 30.0f; }));
    guitest::WaitForPaint();
    const wxImage typed = m_panel->Picture()->RenderBitmap(false).ConvertToImage();
    const auto same = [&](const char* what) {
        EXPECT_EQ(0, m_settings.lowerLimitAutomatic) << what;
        EXPECT_EQ(30.0f, m_settings.lowerLimit) << what;
        EXPECT_EQ("30.00", m_panel->LowerEdit()->GetValue().utf8_string()) << what;
        EXPECT_EQ(std::vector<int>{0}, list->GetSelectedItems()) << what;
        zy::ColorImage::Limits limits;
        ASSERT_EQ(0, m_image.GetRegionLimits(1, limits));
        EXPECT_EQ(30.0f, limits.lower) << what;
        const wxImage now = m_panel->Picture()->RenderBitmap(false).ConvertToImage();
        EXPECT_TRUE(std::equal(typed.GetData(), typed.GetData() + typed.GetWidth() * typed.GetHeight() * 3,
                               now.GetData()))
            << what;
    };
    const wxRect cell = list->CellRectInList(0, 1);
    guitest::Click(list, cell.GetPosition() + wxPoint(cell.width / 2, cell.height / 2));
    guitest::WaitForPaint();
    same("a click on the chosen row");
    guitest::Key(list->GetGridWindow(), WXK_DOWN);
    guitest::WaitForPaint();
    same("Down on the only row");
    EXPECT_TRUE(m_errors.empty());
}
