#include "app/views/DrawingCalls.h"
#include "app/views/DrawingLibrary.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/init.h>

namespace {

// A wx device context on GTK 3 hands its cairo context to the drawing library, and what the library
// draws is what the bitmap behind the device context holds.
TEST(WxDeviceContext, DrawsThroughItsCairoContext) {
    int argc = 1;
    char name[] = "app_views_wx_tests";
    char* argv[] = {name, nullptr};
    // A GUI application object, so that the start-up opens the display (the GUI tests' main()
    // has made one already).
    const bool ownApp = wxTheApp == nullptr;
    if (ownApp) {
        wxApp::SetInstance(new wxApp());
        ASSERT_TRUE(wxEntryStart(argc, argv));
    }
    {
        zy::views::DrawingLibrary library;
        ASSERT_EQ(0, library.Load());
        wxBitmap bitmap(60, 50, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            wxGraphicsContext* graphics = dc.GetGraphicsContext();
            ASSERT_NE(nullptr, graphics);
            auto* cr = static_cast<cairo_t*>(graphics->GetNativeContext());
            ASSERT_NE(nullptr, cr);
            EXPECT_EQ(0, zy::views::DrawRectangle(&library, cr, {10, 10, 40, 30}, 0x000000FF, "", 0, 0));
            EXPECT_EQ(0, ZY_DRAWING_CALL(&library, CZy2DDrawing_Mark, cr, 50, 40, ZyColorRef{0x00FF0000},
                                         ZyColorRef{0x00191919}));
            cairo_surface_flush(cairo_get_target(cr));
        }
        const wxImage image = bitmap.ConvertToImage();
        auto rgb = [&](int x, int y) {
            return static_cast<unsigned>(image.GetRed(x, y)) << 16 |
                   static_cast<unsigned>(image.GetGreen(x, y)) << 8 | image.GetBlue(x, y);
        };
        EXPECT_EQ(0x191919u, rgb(10, 20));
        EXPECT_EQ(0xFF0000u, rgb(11, 20));
        EXPECT_EQ(0x191919u, rgb(12, 20));
        EXPECT_EQ(0xFFFFFFu, rgb(13, 20));
        EXPECT_EQ(0xFFFFFFu, rgb(40, 20));
        EXPECT_EQ(0x0000FFu, rgb(50, 40));
        EXPECT_EQ(0x191919u, rgb(51, 41));
    }
    if (ownApp) wxEntryCleanup();
}

} // namespace
