/*
 * Opens the gallery dialog page by page, drives its controls with simulated mouse and keyboard
 * input, checks control states and single pixels, and saves screenshots. A test loads a language
 * library, wraps it in LanguageTexts, opens the dialog at a fixed position and lets it paint
 * before any input goes in. Input takes effect through the event loop, so the tests wait for a
 * state before they rely on it. The dialogs shown stay open when a test body ends; the fixtures'
 * TearDown destroys them.
 */
#include "gui/GuiTest.h"
#include "tools/zy2d-gallery/CursorsPage.h"
#include "tools/zy2d-gallery/GalleryDialog.h"
#include "tools/zy2d-gallery/SpotViewsPage.h"
#include "tools/zy2d-gallery/TablesPage.h"

#include "app/controls/CListCtrlEx.h"
#include "app/controls/CSplashImage.h"
#include "app/controls/CZyBTButton.h"
#include "app/controls/CZyButton.h"
#include "app/controls/CZyCKBox.h"
#include "app/controls/CZyDynamicTab.h"
#include "app/controls/CZyTab.h"
#include "app/controls/CZyTabFlow.h"
#include "app/controls/CZyXSlider.h"
#include "app/controls/CustomPropertyGridCtrl.h"
#include "app/controls/CustomPropertyGridProperty.h"
#include "app/controls/LanguageTexts.h"
#include "app/controls/ProgramCursor.h"
#include "app/controls/ZyEditBox.h"
#include "app/res/CursorResources.h"
#include "app/res/LanguageLibrary.h"
#include "app/spot/window/EvaluationRangeImageView.h"
#include "app/spot/window/SpotResultImageView.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace zy {
namespace {

using guitest::PixelAt;
// Greys as 0xRRGGBB, the form PixelAt returns. On the buttons the tests expect white at rest,
// light for hover, focus and disabled, and mid for pressed or latched.
constexpr unsigned kWhite = 0xFFFFFF, kLight = 0xCCCCCC, kMid = 0x999999;

// The parameter is the language code: it picks the library file and goes into the screenshot
// names, so the languages don't overwrite each other's pictures.
class Gallery : public testing::TestWithParam<std::uint16_t> {
protected:
    void TearDown() override {
        // Destroy on a top-level window puts the deletion off until the event loop runs, hence the
        // pump afterwards, before the next test opens its own dialog.
        for (wxWindow* w : wxTopLevelWindows)
            w->Destroy();
        guitest::Pump(30);
    }
};

// Every state in one picture per language: hover under the pointer, pressed by a held Space, the
// rest set by the dialog; then the focus look in a second picture.
TEST_P(Gallery, ShowsEveryStateInTheLanguage) {
    const std::uint16_t code = GetParam();
    LanguageLibrary library;
    ASSERT_TRUE(library.Load(LanguageLibrary::FileName(code))) << library.Error();
    LanguageTexts texts(library);
    auto* gallery = new GalleryDialog(&texts);
    gallery->SetPosition(wxPoint(20, 20));
    guitest::ShowAndPaint(gallery);
    // value_or gives a plain "?" to compare with when the library lacks the string, so a missing
    // text shows up as a failed comparison and not as a read of an empty optional.
    EXPECT_EQ(gallery->GetTitle().utf8_string(), library.String(241).value_or("?"));
    EXPECT_EQ(gallery->Button(GalleryDialog::IdNormal)->GetLabel().utf8_string(),
              library.String(30).value_or("?"));

    CZyBTButton* pressed = gallery->Button(GalleryDialog::IdPressed);
    pressed->SetFocus();
    // The focus may arrive later than SetFocus returns, and the Space is meant for the focused
    // button. The key then stays down through the screenshot and the pixel checks, which need the
    // pressed look.
    ASSERT_TRUE(guitest::WaitFor([&] { return pressed->HasFocusFlag(); }));
    guitest::MouseTo(gallery->Button(GalleryDialog::IdHover), {50, 12});
    guitest::KeyDown(pressed, WXK_SPACE);
    guitest::WaitForPaint();

    char name[64];
    // Four hex digits: code 0x0411 gives "gallery-0411".
    std::snprintf(name, sizeof name, "gallery-%04x", code);
    guitest::SaveScreenshot(gallery, name);
    EXPECT_EQ(PixelAt(gallery->Button(GalleryDialog::IdNormal), {4, 4}), kWhite);
    EXPECT_EQ(PixelAt(gallery->Button(GalleryDialog::IdHover), {4, 4}), kLight);
    EXPECT_EQ(PixelAt(pressed, {4, 4}), kMid);
    EXPECT_EQ(PixelAt(gallery->Button(GalleryDialog::IdDisabled), {0, 4}), kLight);
    EXPECT_EQ(PixelAt(gallery->PictureButton(GalleryDialog::IdSave), {3, 3}), kMid) << "latched";
    EXPECT_EQ(gallery->Button(GalleryDialog::IdStretched)->GetSize(), wxSize(160, 24));
    EXPECT_EQ(PixelAt(gallery->Splash(), {300, 320}), 0xF2F2F2u) << "the splash picture's light band";
    // The key is let go before the focus moves on, so the press ends on the button where it began.
    guitest::KeyUp(pressed, WXK_SPACE);

    gallery->Button(GalleryDialog::IdFocused)->SetFocus();
    // The pointer leaves the hover button for another spot of the dialog, so that the light grey
    // checked next comes from the focus and not from the pointer.
    guitest::MouseTo(gallery, {600, 540});
    // The result of WaitFor is dropped on purpose: on a timeout the EXPECT below fails and reports
    // the colour actually found.
    guitest::WaitFor([&] { return PixelAt(gallery->Button(GalleryDialog::IdFocused), {4, 4}) == kLight; });
    EXPECT_EQ(PixelAt(gallery->Button(GalleryDialog::IdFocused), {4, 4}), kLight) << "focus shows hover";
    std::snprintf(name, sizeof name, "gallery-%04x-focus", code);
    guitest::SaveScreenshot(gallery, name);
}

// The input controls: a hovered tab button and a focused edit box, then a held scroll button and a
// focused check box; the other states are set by the dialog.
TEST_P(Gallery, ShowsTheInputControlsInTheirStates) {
    const std::uint16_t code = GetParam();
    LanguageLibrary library;
    ASSERT_TRUE(library.Load(LanguageLibrary::FileName(code))) << library.Error();
    LanguageTexts texts(library);
    auto* gallery = new GalleryDialog(&texts, GalleryDialog::Page::Inputs);
    gallery->SetPosition(wxPoint(20, 20));
    guitest::ShowAndPaint(gallery);
    using G = GalleryDialog;

    auto* edit = gallery->Get<ZyEditBox>(G::IdEditText);
    // The focus goes to the inner text control, while the highlight and the frame belong to the
    // box around it.
    edit->TextCtrl()->SetFocus();
    ASSERT_TRUE(guitest::WaitFor([&] { return edit->IsHighlighted(); }));
    auto* hovered = gallery->Get<CZyTab>(G::IdTab3);
    guitest::MouseTo(hovered, {150, 13});
    // Waits for the hover flag and the repainted frame together, since the screenshot below has to
    // show both.
    guitest::WaitFor([&] { return hovered->IsHover() && PixelAt(edit, {0, 12}) == 0x666666u; });
    EXPECT_TRUE(hovered->IsHover());
    EXPECT_EQ(PixelAt(edit, {0, 12}), 0x666666u) << "focused frame";
    char name[64];
    std::snprintf(name, sizeof name, "gallery-%04x-inputs", code);
    guitest::SaveScreenshot(gallery, name);

    auto* strip = gallery->Get<CZyDynamicTab>(G::IdStrip);
    // Twelve pixels in from the right end lies on the right scroll button: in a strip 300 wide
    // that is x = 288. The model calls this button 1, and -1 means that none is held.
    const wxPoint right(strip->GetClientSize().x - 12, 12);
    guitest::MouseDown(strip, right);
    auto* check = gallery->Get<CZyCKBox>(G::IdCheckOn);
    // The focus moves while the mouse button is still held on the strip, so one picture shows both
    // the pressed scroll button and the focused check box.
    check->SetFocus();
    ASSERT_TRUE(guitest::WaitFor([&] { return check->HasFocusFlag(); }));
    guitest::WaitFor([&] { return strip->Model().PressedButton() == 1; });
    EXPECT_EQ(strip->Model().PressedButton(), 1);
    EXPECT_EQ(strip->Model().FirstVisible(), 5) << "paged once at the press";
    std::snprintf(name, sizeof name, "gallery-%04x-pressed", code);
    guitest::SaveScreenshot(gallery, name);
    guitest::MouseUp(strip, right);
    EXPECT_EQ(strip->Model().PressedButton(), -1);

    // grabbing the upper thumb clears its automatic box; the drag's end is told once
    auto* slider = gallery->Get<CZyXSlider>(G::IdSlider);
    int dragEnds = 0;
    // Bound on the dialog because command events travel up from a child control to its parents.
    gallery->Bind(EVT_ZY_SLIDER_DRAG_END, [&](wxCommandEvent&) { ++dragEnds; });
    EXPECT_EQ(gallery->Get<ZyEditBox>(G::IdLowerBuddy)->GetValue(), "-0.40");
    ASSERT_TRUE(gallery->Get<CZyCKBox>(G::IdUpperAuto)->IsChecked());
    const auto& thumb = slider->Model().Upper();
    // The middle of the thumb, fixed before the press: with top 20 and bottom 30 it is y = 25. The
    // drag's end is counted from this same point.
    const wxPoint grip(16, (thumb.top + thumb.bottom) / 2);
    guitest::MouseDown(slider, grip);
    // Checked between the press and the first move: the press alone has to switch the upper limit
    // from automatic to manual, and the lower one has to keep its setting.
    EXPECT_FALSE(gallery->Get<CZyCKBox>(G::IdUpperAuto)->IsChecked());
    EXPECT_FALSE(slider->UpperAutomatic());
    EXPECT_TRUE(gallery->Get<CZyCKBox>(G::IdLowerAuto)->IsChecked());
    // Down means lower values on this slider, so 40 pixels have to bring the high limit below 0.6.
    guitest::MouseTo(slider, grip + wxPoint(0, 40));
    guitest::MouseUp(slider, grip + wxPoint(0, 40));
    EXPECT_EQ(dragEnds, 1);
    EXPECT_LT(slider->GetHigh(), 0.6f);
    // The edit box may follow the slider with a delay. Both sides are compared as text with two
    // decimals, so a value of 0.456 has to read "0.46".
    guitest::WaitFor([&] {
        return gallery->Get<ZyEditBox>(G::IdUpperBuddy)->GetValue() ==
               wxString::Format("%.2f", slider->GetHigh());
    });
    EXPECT_EQ(gallery->Get<ZyEditBox>(G::IdUpperBuddy)->GetValue(),
              wxString::Format("%.2f", slider->GetHigh()));
}

// The step row, combo boxes, progress, spin and lists page: every page fits a 1080-line screen.
TEST_P(Gallery, ShowsTheStepsCombosAndLists) {
    const std::uint16_t code = GetParam();
    LanguageLibrary library;
    ASSERT_TRUE(library.Load(LanguageLibrary::FileName(code))) << library.Error();
    LanguageTexts texts(library);
    // The probes are built only to be measured and are never shown; each is gone at the end of its
    // round. The limit of 1000 leaves 80 of the 1080 lines for whatever else the desktop shows.
    for (auto page : GalleryDialog::kPages) {
        GalleryDialog probe(&texts, page);
        EXPECT_LE(probe.GetSize().y, 1000) << GalleryDialog::PageName(page);
    }
    auto* gallery = new GalleryDialog(&texts, GalleryDialog::Page::Steps);
    gallery->SetPosition(wxPoint(20, 20));
    guitest::ShowAndPaint(gallery);
    EXPECT_EQ(gallery->Steps()->GetCurSel(), 1);
    char name[64];
    std::snprintf(name, sizeof name, "gallery-%04x-steps", code);
    guitest::SaveScreenshot(gallery, name);
}

// The tables page: the two property grids and the one-row grid list with its editor open.
TEST_P(Gallery, ShowsThePropertyGridsAndTheGridList) {
    const std::uint16_t code = GetParam();
    LanguageLibrary library;
    ASSERT_TRUE(library.Load(LanguageLibrary::FileName(code))) << library.Error();
    LanguageTexts texts(library);
    auto* gallery = new GalleryDialog(&texts, GalleryDialog::Page::Tables);
    gallery->SetPosition(wxPoint(20, 20));
    guitest::ShowAndPaint(gallery);
    TablesPage* tables = gallery->Tables();
    // Row and column of the cell whose editor has to be open in the picture; any result but 1 ends
    // the test here.
    ASSERT_EQ(tables->RangeTable()->BeginCellEdit(0, 2), 1);
    guitest::WaitFor([&] { return tables->LongValue()->IsTruncated(); });
    EXPECT_TRUE(tables->LongValue()->IsTruncated());
    EXPECT_FALSE(tables->ResultGrid()->HasScrollbar(wxVERTICAL));
    char name[64];
    std::snprintf(name, sizeof name, "gallery-%04x-tables", code);
    guitest::SaveScreenshot(gallery, name);
}

// The cursors page: every cursor of the table at 96, 144 and 192 dpi, black ink at the cross-hair's
// hot spot in each size. One language: the page has no texts of the libraries.
class GalleryCursors : public testing::Test {
protected:
    // The same clean-up as in Gallery, repeated because this fixture has no language parameter and
    // so can serve TEST_F.
    void TearDown() override {
        for (wxWindow* w : wxTopLevelWindows)
            w->Destroy();
        guitest::Pump(30);
    }
};

TEST_F(GalleryCursors, ShowsEveryCursorAtThreeResolutions) {
    LanguageLibrary library;
    ASSERT_TRUE(library.Load(LanguageLibrary::FileName(0x0409))) << library.Error();
    LanguageTexts texts(library);
    auto* gallery = new GalleryDialog(&texts, GalleryDialog::Page::Cursors);
    gallery->SetPosition(wxPoint(20, 20));
    guitest::ShowAndPaint(gallery);
    CursorsPage* page = gallery->Cursors();
    ASSERT_NE(page, nullptr);
    const auto all = AllCursorPictures();
    // Becomes the cursor's position in the table, not its id, since PictureOrigin goes by
    // position. It stays -1 when no entry has id 578, which the ASSERT_GE catches before the value
    // is used.
    int cross = -1;
    for (std::size_t n = 0; n < all.size(); ++n)
        if (all[n].id == 578) cross = static_cast<int>(n);
    ASSERT_GE(cross, 0);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(CursorsPage::kDpis[k]);
        const wxImage image = ProgramCursorImage(578, CursorsPage::kDpis[k]);
        // Read from the image made for each resolution, because the hot spot moves with the size.
        // With a hot spot at (16, 16) the black pixel is looked for at (16, 8).
        const wxPoint hot(image.GetOptionInt(wxIMAGE_OPTION_CUR_HOTSPOT_X),
                          image.GetOptionInt(wxIMAGE_OPTION_CUR_HOTSPOT_Y));
        const wxPoint origin = CursorsPage::PictureOrigin(cross, k);
        // above the ring around the hot spot, on the vertical line
        EXPECT_EQ(PixelAt(page, origin + wxPoint(hot.x, hot.y - 8)), 0x000000u);
        EXPECT_EQ(PixelAt(page, origin + wxPoint(0, 0)), kMid) << "the views' grey around the shape";
    }
    guitest::SaveScreenshot(gallery, "gallery-cursors");
}

// The editing views page: selected ranges in azure with handles, the others in yellow; the result
// view's labels; all drawn through the drawing library.
TEST_F(GalleryCursors, ShowsTheRangeAndSpotViews) {
    LanguageLibrary library;
    ASSERT_TRUE(library.Load(LanguageLibrary::FileName(0x0409))) << library.Error();
    LanguageTexts texts(library);
    auto* gallery = new GalleryDialog(&texts, GalleryDialog::Page::SpotViews);
    gallery->SetPosition(wxPoint(20, 20));
    guitest::ShowAndPaint(gallery);
    SpotViewsPage* page = gallery->SpotViews();
    ASSERT_NE(page, nullptr);
    // Fatal, because the colour checks below say nothing about the views if the drawing library
    // did not load.
    ASSERT_TRUE(page->DrawingLoaded());
    // the selected first range's left edge and the unselected third range's, half-way down
    EvaluationRangeImageView* ranges = page->RangeView();
    const ImageViewState& s = ranges->State();
    // Gives the client position of an image pixel at the current zoom. ImageToClientRect counts
    // from the picture's own corner, so the square's offset and the margin are added: with
    // m_squareLeft 10 and r.left 30, x is 40 plus kMargin.
    const auto edge = [&](int imageX, int imageY) {
        const PixelRect r = s.ImageToClientRect(imageX, imageY, imageX, imageY);
        return wxPoint(s.m_squareLeft + ImageViewState::kMargin + r.left,
                       s.m_squareTop + ImageViewState::kMargin + r.top);
    };
    bool azure = false, yellow = false;
    // Tries five pixels, from two left to two right of the computed edge, and one match is enough.
    // Rounding in the scale may put the line slightly beside the computed column.
    for (int dx = -2; dx <= 2; ++dx) {
        azure = azure || PixelAt(ranges, edge(60, 300) + wxPoint(dx, 0)) == 0x33CCFFu;
        yellow = yellow || PixelAt(ranges, edge(700, 300) + wxPoint(dx, 0)) == 0xF0F000u;
    }
    EXPECT_TRUE(azure) << "selected range";
    EXPECT_TRUE(yellow) << "unselected range";
    guitest::SaveScreenshot(gallery, "gallery-spotviews");
}

// Runs each of the four TEST_P tests once per language, twelve tests in all; the GalleryCursors
// tests are not multiplied.
INSTANTIATE_TEST_SUITE_P(Languages, Gallery, testing::Values(0x0409, 0x0411, 0x0804));

} // namespace
} // namespace zy
