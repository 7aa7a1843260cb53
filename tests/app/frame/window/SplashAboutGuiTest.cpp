/*
 * Shows the start-up splash and the about dialog on a real display and compares them with the
 * picture they are drawn from, by sampled pixels, sizes and a simulated click on OK. A modal
 * window blocks its caller, so a script queued beforehand acts inside the modal loop and ends it.
 * The screenshots are taken at the resolution of the running process, and the last test repeats
 * them in a child process at 144 dpi.
 */
#include "app/controls/CSplashImage.h"
#include "app/controls/CZyBTButton.h"
#include "app/controls/PngResource.h"
#include "app/core/DpiScale.h"
#include "app/frame/window/CAboutDlg.h"
#include "app/frame/window/CStartDlg.h"
#include "gui/DpiChild.h"
#include "gui/GuiTest.h"
#include "gui/Languages.h"
#include "gui/ModalScript.h"

#include <gtest/gtest.h>

namespace zy {
namespace {

int TestDpi() {
    return guitest::At144DpiChild() ? 144 : 96;
}

SplashTexts TextsOf(LanguageTexts& texts, bool english) {
    // A missing text becomes an empty string. The last value is scaled with the resolution: the
    // English 10 becomes 15 at 144 dpi.
    return SplashTexts{"ZY-Q41w Ver. 1.0.0", texts.String(43).value_or(""), texts.String(925).value_or(""),
                       ScaleByDpi(english ? 10 : 11, TestDpi())};
}

unsigned PicturePixel(const wxImage& picture, int x, int y) {
    // Packs the colour as 0xRRGGBB, the form the screen pixels are compared in: red 0x12, green
    // 0x34, blue 0x56 give 0x123456.
    return (unsigned(picture.GetRed(x, y)) << 16) | (unsigned(picture.GetGreen(x, y)) << 8) |
           picture.GetBlue(x, y);
}

// The program's picture fills the window 1:1 at 96 dpi: a pixel away from the texts is the picture's.
TEST(SplashAndAbout, BothShowTheProgramsPictureAndAboutEndsWithItsSkinnedOk) {
    if (guitest::At144DpiChild()) GTEST_SKIP() << "checked at 96 dpi";
    wxImage picture;
    LoadPngResource(picture, CAboutDlg::kPicture, false);
    ASSERT_TRUE(picture.IsOk());
    // The probe points and the button's place below are worked out for this size.
    ASSERT_EQ(picture.GetSize(), wxSize(570, 330));
    const wxPoint probes[] = {{60, 60}, {285, 120}, {500, 40}};

    ModalScript script;
    // Queued before the splash is shown, because ShowStartupSplash returns only after this step
    // has ended the dialog.
    script.Then([&](wxDialog& splash) {
        EXPECT_EQ(splash.GetClientSize(), wxSize(570, 330));
        for (const wxPoint& at : probes)
            EXPECT_EQ(guitest::PixelAt(&splash, at), PicturePixel(picture, at.x, at.y))
                << at.x << "," << at.y;
        splash.EndModal(wxID_OK);
    });
    SplashTexts texts{"ZY-Q41w", "product", "copyright", 10};
    ShowStartupSplash(texts, 96);
    EXPECT_TRUE(script.Done());

    CAboutDlg about(nullptr, texts, "About", "OK", 96);
    about.SetPosition(wxPoint(40, 40));
    ASSERT_TRUE(about.Picture()->IsLoaded());
    CZyBTButton* ok = about.OkButton();
    // The button starts at (460, 296), which leaves 10 pixels free to its right and 10 below.
    EXPECT_EQ(ok->GetRect(), wxRect(570 - 110, 330 - 34, 100, 24));
    script.Then([&](wxDialog& dialog) {
        for (const wxPoint& at : probes)
            EXPECT_EQ(guitest::PixelAt(&dialog, at), PicturePixel(picture, at.x, at.y))
                << at.x << "," << at.y;
        // The middle of the 100 by 24 button. Only this click ends the dialog, so the wxID_OK
        // below comes from the button.
        guitest::MouseDown(ok, wxPoint(50, 12));
        guitest::MouseUp(ok, wxPoint(50, 12));
    });
    EXPECT_EQ(about.ShowModal(), wxID_OK);
    EXPECT_TRUE(script.Done());
}

TEST(SplashAndAboutScreens, Screenshots) {
    guitest::UseChildFontResolution();
    guitest::ForEachLanguage([&](LanguageTexts& language, const char* suffix) {
        const bool english = std::string(suffix) == "en";
        const SplashTexts texts = TextsOf(language, english);
        ModalScript script;
        script.Then([&](wxDialog& splash) {
            // 570 at 96 dpi, 855 at 144.
            EXPECT_EQ(splash.GetClientSize().x, ScaleByDpi(570, TestDpi()));
            guitest::SaveScreenshot(&splash, std::string("splash_") + suffix + guitest::DpiSuffix());
            splash.EndModal(wxID_OK);
        });
        ShowStartupSplash(texts, TestDpi());
        // Made with new because Destroy deletes it. It is shown without a modal loop and so needs
        // no script.
        auto* about = new CAboutDlg(nullptr, texts, language.String(41).value_or(""),
                                    language.String(30).value_or(""), TestDpi());
        about->SetPosition(wxPoint(40, 40));
        guitest::ShowAndPaint(about);
        guitest::WaitForPaint();
        guitest::SaveScreenshot(about, std::string("about_") + suffix + guitest::DpiSuffix());
        about->Destroy();
        guitest::Pump(30);
    });
}

TEST(SplashAndAboutScreens, ScreenshotsAt144Dpi) {
    if (guitest::At144DpiChild()) GTEST_SKIP() << "the child itself";
    // The name has to match the test above, so renaming that test means changing it here too.
    const guitest::ChildResult child = guitest::RunAt144Dpi("SplashAndAboutScreens.Screenshots");
    EXPECT_EQ(0, child.exitCode) << child.output;
}

} // namespace
} // namespace zy
