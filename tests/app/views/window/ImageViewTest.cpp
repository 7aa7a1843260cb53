/*
 * Checks the picture view by driving it without a user: each test builds a frame with one view,
 * gives it a size, image size and sometimes a picture, and renders it into a bitmap for pixel
 * checks. Mouse input goes straight into the view's state object, so clicks and drags need no
 * event loop, while zoom changes come back as command events on the frame. Sizes must be set
 * before coordinates are worked out, because the square and margin that the tests click into are
 * read from that state. The last test shows its frame and depends on the text resolution.
 */
#include "app/views/window/ImageView.h"
#include "app/controls/TextResolution.h"
#include "app/core/DpiScale.h"
#include "app/views/CMyDibSection.h"
#include "app/views/XyzPictureRenderer.h"
#include "gui/DpiChild.h"
#include "gui/GuiTest.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace zy {
namespace {

class ImageViewWindow : public ::testing::Test {
protected:
    // The GUI tests' main() has made the application and its image handlers already.
    static void SetUpTestSuite() { ASSERT_NE(nullptr, wxTheApp); }

    // A luminance picture of smooth hills through the grey renderer.
    static wxImage Picture(int size) {
        // All three planes start at 1 and the hills go into the second one, packed with a row
        // stride of size, so size * size must not exceed kXyzPlaneValues. The values stay within
        // 100 ± 80 ± 20, that is 0 to 200.
        std::vector<float> xyz(3 * kXyzPlaneValues, 1.0f);
        for (int r = 0; r < size; ++r)
            for (int c = 0; c < size; ++c)
                xyz[kXyzPlaneValues + r * size + c] = 100.0f +
                                                      80.0f * std::sin(r * 0.03f) * std::cos(c * 0.02f) +
                                                      20.0f * std::sin((r + c) * 0.1f);
        CMyDibSection dib;
        RenderLuminanceGrayBitmap(size, xyz.data(), &dib);
        auto rgb = dib.ToTopDownRgb();
        // The copy below runs to the end of rgb, which therefore may not be longer than the 3 *
        // size * size bytes this image owns: 720,300 for size 490.
        wxImage image(size, size);
        std::copy(rgb.begin(), rgb.end(), image.GetData());
        return image;
    }

    static wxBitmap Shot(ImageView& view) {
        const wxSize size = view.GetClientSize();
        wxBitmap bitmap(size);
        wxMemoryDC dc(bitmap);
        view.PaintTo(dc);
        // Takes the bitmap out of the DC, so that the finished drawing is no longer tied to it
        // when the caller converts or saves it.
        dc.SelectObject(wxNullBitmap);
        return bitmap;
    }

    static void Save(const wxBitmap& bitmap, const char* name) {
        // Without the variable nothing is written, and no check depends on the file.
        if (const char* dir = std::getenv("ZY_SCREENSHOT_DIR"))
            bitmap.ConvertToImage().SaveFile(std::string(dir) + "/" + name, wxBITMAP_TYPE_PNG);
    }
};

TEST_F(ImageViewWindow, ZoomPanAndNotificationsInARealWindow) {
    wxFrame frame(nullptr, wxID_ANY, "ImageView", wxDefaultPosition, wxSize(600, 560));
    // The frame owns the view as its child and deletes it when it goes out of scope, so the test
    // never deletes it.
    auto* view = new ImageView(&frame, 7);
    view->SetImageSize(490);
    view->m_rulers = true;
    view->m_grid = true;
    view->SetImage(Picture(490));
    view->SetSize(0, 0, 560, 530);
    // The frame is never shown, so the size event is handed to the view directly instead of being
    // awaited from the event loop.
    wxSizeEvent size(wxSize(560, 530));
    view->GetEventHandler()->ProcessEvent(size);
    view->ResetZoom();
    int notified = 0;
    frame.Bind(IVN_ZOOM_CHANGED, [&](wxCommandEvent& e) {
        EXPECT_EQ(e.GetId(), 7);
        ++notified;
    });
    // The reset before Bind went uncounted. This one changes nothing in the zoom and must still
    // notify, so the count starts from 1.
    view->ResetZoom();
    EXPECT_EQ(notified, 1);
    ImageViewState& s = view->State();
    // The square takes the shorter side of 560 x 530, and a margin of 20 on both sides leaves 530
    // - 40 = 490 for the picture, one pixel for each image pixel.
    EXPECT_EQ(s.m_squareSide, 530);
    EXPECT_EQ(s.m_viewWidth, 490);
    Save(Shot(*view), "image-view-100.png");

    view->SetToolMode(TOOL_ZOOM_IN);
    const int cx = s.m_squareLeft + 20 + 200;
    const int cy = s.m_squareTop + 20 + 150;
    for (int i = 0; i < 3; ++i) {
        s.LeftDown(cx, cy);
        s.LeftUp(cx, cy);
    }
    // One notification for each of the three clicks, on top of the reset's.
    EXPECT_EQ(notified, 4);
    // A zoom rectangle being dragged, drawn by inversion.
    s.LeftDown(cx - 60, cy - 40);
    s.MouseMove(cx + 60, cy + 50);
    EXPECT_EQ(s.m_rectShown, 1);
    Save(Shot(*view), "image-view-3-steps.png");
    // The drag is dropped by hand instead of with LeftUp, so the rectangle is not applied as a
    // zoom and the count stays at 4 for the pan below.
    s.m_leftDown = 0;
    s.m_rectShown = 0;

    view->SetToolMode(TOOL_PAN);
    s.LeftDown(cx, cy);
    s.MouseMove(cx - 80, cy - 60);
    s.LeftUp(cx - 80, cy - 60);
    // The whole drag of press, move and release counts as one change.
    EXPECT_EQ(notified, 5);
    const wxBitmap panned = Shot(*view);
    Save(panned, "image-view-panned.png");

    // The paint at the largest view and the deepest zoom stays interactive.
    view->SetSize(0, 0, 840, 840);
    wxSizeEvent big(wxSize(840, 840));
    view->GetEventHandler()->ProcessEvent(big);
    for (int i = 0; i < 10; ++i) {
        view->SetToolMode(TOOL_ZOOM_IN);
        // The position is read again from the state: the resize to 840 x 840 moved the square, so
        // cx and cy no longer fit.
        s.LeftDown(s.m_squareLeft + 300, s.m_squareTop + 300);
        s.LeftUp(s.m_squareLeft + 300, s.m_squareTop + 300);
    }
    EXPECT_EQ(s.m_zoom, 32.0f);
    Shot(*view);
}

// The scaled picture is kept between paints: a repaint gives the same pixels, and a new picture, a
// zoom or a pan shows at once.
TEST_F(ImageViewWindow, RepaintsKeepTheScaledPictureUntilItChanges) {
    wxFrame frame(nullptr, wxID_ANY, "ImageView", wxDefaultPosition, wxSize(600, 560));
    auto* view = new ImageView(&frame, 3);
    view->SetImageSize(490);
    view->SetImage(Picture(490));
    view->SetSize(0, 0, 560, 530);
    wxSizeEvent size(wxSize(560, 530));
    view->GetEventHandler()->ProcessEvent(size);
    view->ResetZoom();
    ImageViewState& s = view->State();
    // Sizes are compared first, since std::equal reads as many bytes from b as a has.
    auto same = [](const wxImage& a, const wxImage& b) {
        return a.GetSize() == b.GetSize() &&
               std::equal(a.GetData(), a.GetData() + 3 * a.GetWidth() * a.GetHeight(), b.GetData());
    };
    const wxImage first = Shot(*view).ConvertToImage();
    EXPECT_TRUE(same(first, Shot(*view).ConvertToImage()));

    const int x = s.m_squareLeft + s.m_margin + s.m_viewWidth / 2;
    const int y = s.m_squareTop + s.m_margin + s.m_viewWidth / 2;
    // The red picture has the size and zoom of the one before, so a scaled copy kept by mistake
    // would show up here as grey in the middle.
    wxImage red(490, 490);
    red.SetRGB(wxRect(0, 0, 490, 490), 255, 0, 0);
    view->SetImage(red);
    const wxImage redShot = Shot(*view).ConvertToImage();
    EXPECT_EQ(255, redShot.GetRed(x, y));
    EXPECT_EQ(0, redShot.GetGreen(x, y));

    // Zoomed in (scaled smoothly), then panned: each repaint matches the first paint of its state.
    view->SetImage(Picture(490));
    view->SetToolMode(TOOL_ZOOM_IN);
    s.LeftDown(x, y);
    s.LeftUp(x, y);
    const wxImage zoomed = Shot(*view).ConvertToImage();
    // The first picture is back in the view, so the difference can come from the zoom alone.
    EXPECT_FALSE(same(first, zoomed));
    EXPECT_TRUE(same(zoomed, Shot(*view).ConvertToImage()));
    view->SetToolMode(TOOL_PAN);
    s.LeftDown(x, y);
    s.MouseMove(x - 40, y - 30);
    s.LeftUp(x - 40, y - 30);
    const wxImage panned = Shot(*view).ConvertToImage();
    EXPECT_FALSE(same(zoomed, panned));
    EXPECT_TRUE(same(panned, Shot(*view).ConvertToImage()));
}

TEST_F(ImageViewWindow, WithoutPictureTheViewIsBackgroundGrey) {
    wxFrame frame(nullptr, wxID_ANY, "ImageView", wxDefaultPosition, wxSize(300, 300));
    auto* view = new ImageView(&frame, 1);
    view->SetSize(0, 0, 200, 200);
    wxSizeEvent size(wxSize(200, 200));
    view->GetEventHandler()->ProcessEvent(size);
    // No picture was set. The centre must be the grey 153 (0x99), while (5, 5) lies in the margin.
    const wxImage shot = Shot(*view).ConvertToImage();
    EXPECT_EQ(shot.GetRed(100, 100), 153);
    EXPECT_EQ(shot.GetGreen(100, 100), 153);
    EXPECT_EQ(shot.GetRed(5, 5), 255); // rulers off: a white band
}

// Run at 96 dpi and, from the graph-settings test's child run, at 144.
TEST_F(ImageViewWindow, RulersBandAndLabelsFollowTheTextResolution) {
    guitest::UseChildFontResolution();
    wxFrame frame(nullptr, wxID_ANY, "ImageView", wxPoint(40, 40), wxSize(520, 520));
    auto* view = new ImageView(&frame, 7);
    view->SetImageSize(980);
    view->m_rulers = true;
    frame.Show();
    view->SetSize(frame.GetClientSize());
    guitest::WaitForPaint();
    const int dpi = TextDpi(view);
    // Stops here on another resolution, because the pixel heights below are derived from this
    // value.
    ASSERT_EQ(dpi, guitest::At144DpiChild() ? 144 : 96);
    const ImageViewState& s = view->State();
    EXPECT_EQ(ScaleByDpi(ImageViewState::kMargin, dpi), s.m_margin);
    const wxImage shot = Shot(*view).ConvertToImage();
    guitest::SaveScreenshot(view, "image-view-rulers" + guitest::DpiSuffix());
    // Nothing of the labels over the empty view area (the page's grey), and the top labels (what is
    // neither the band's grey nor a tick line, smoothed white text) as high as the resolution makes them.
    const auto grey = [&shot](int x, int y) {
        // A coloured pixel gives -1, which equals none of the greys compared below, so it counts
        // as spill or as label ink.
        return shot.GetRed(x, y) == shot.GetGreen(x, y) && shot.GetGreen(x, y) == shot.GetBlue(x, y)
                   ? int(shot.GetRed(x, y))
                   : -1;
    };
    // Started so that a band without ink fails: with a margin of 20, bottom - top + 1 is -1 - 20 +
    // 1 = -20, below the height required at the end.
    int spill = 0, top = s.m_margin, bottom = -1;
    for (int vy = 0; vy < s.m_viewHeight; ++vy)
        for (int vx = 0; vx < s.m_viewWidth; ++vx)
            if (grey(s.m_squareLeft + s.m_margin + vx, s.m_squareTop + s.m_margin + vy) != 0x99) ++spill;
    // Looks at the top band above the view's columns and leaves out the corners on both sides.
    for (int y = 0; y < s.m_margin; ++y)
        for (int x = s.m_margin; x < s.m_squareSide - s.m_margin; ++x) {
            const int g = grey(s.m_squareLeft + x, s.m_squareTop + y);
            if (g != 0x66 && g != 0xCC) top = std::min(top, y), bottom = std::max(bottom, y);
        }
    // No picture is set in this test, so the view area is plain 0x99 and any other pixel there was
    // drawn by something reaching out of the band.
    EXPECT_EQ(0, spill);
    // eleven pixels at 96 dpi
    EXPECT_GE(bottom - top + 1, ScaleByDpi(10, dpi)) << top << " " << bottom;
}

} // namespace
} // namespace zy
