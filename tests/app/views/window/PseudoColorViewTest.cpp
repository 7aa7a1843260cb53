/*
 * Checks two real wx windows by painting them, sending mouse and key input and reading back
 * pixels. The fixture builds image, settings and view in a fixed order: planes first, then the
 * links into the view, then the client size and bitmap, and the frame is shown last. Input changes
 * the shared settings struct, which the view holds by pointer, while notifications land in the
 * recorder. The statistics tests check the layout arithmetic first, then a painted window.
 */
#include "app/views/window/PseudoColorView.h"

#include "app/controls/ProgramCursor.h"
#include "app/core/ColorImage.h"
#include "app/core/ProjectSettings.h"
#include "app/views/DrawingLibrary.h"
#include "app/views/window/CStatisticsWnd.h"
#include "gui/GuiTest.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <vector>

namespace zy {
namespace {

struct PostRecorder : PseudoColorViewHost {
    // Posts are kept in call order, with the value narrowed to int so that a post compares
    // directly with a pair of ints.
    void PostObservation(int operation, long value) override { posts.push_back({operation, int(value)}); }
    std::vector<std::pair<int, int>> posts;
};

// A 100 x 100 image, dark on the left half and bright on the right, shown at 200 x 200 pixels.
class PseudoColorViewWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(0, m_library.Load());
        std::vector<float> x(100 * 100, 10.0f), y(x.size()), z(x.size(), 10.0f);
        for (int r = 0; r < 100; ++r)
            for (int c = 0; c < 100; ++c)
                y[std::size_t(r) * 100 + c] = c < 50 ? 1.0f : 100.0f;
        ASSERT_EQ(0, m_image.SetXyzPlanes(100, 100, x.data(), y.data(), z.data()));
        ASSERT_EQ(0, m_image.SetDisplayQuantity(ColorImage::Y));
        // The view reaches the settings both directly and through this reference, so both must
        // point at the same fixture member.
        m_ref = {&m_settings, 980, 100, &m_link};
        m_frame = new wxFrame(nullptr, wxID_ANY, "Pseudo colour", wxDefaultPosition, wxSize(260, 260));
        auto* panel = new wxPanel(m_frame);
        m_view = new PseudoColorView(panel, wxID_ANY, &m_library);
        m_view->SetSize(10, 10, 200, 200);
        m_view->SetHost(&m_host);
        m_view->SetDisplaySettings(&m_settings, &m_ref);
        m_view->SetColorImage(&m_image);
        m_view->State().SetClientSize(200, 200);
        ASSERT_EQ(0, m_view->State().CreateImageBitmap(100));
        ASSERT_EQ(0, m_view->State().RebuildImage());
        guitest::ShowAndPaint(m_frame);
    }
    void TearDown() override {
        // Gone before the settings and the image it points at.
        delete m_frame;
    }

    views::DrawingLibrary m_library;
    ColorImage m_image;
    ProjectSettings m_project;
    DisplayProjectLink m_link{&m_project, [] {}};
    ViewDisplaySettings m_settings;
    DisplaySettingsRef m_ref;
    PostRecorder m_host;
    wxFrame* m_frame = nullptr;
    PseudoColorView* m_view = nullptr;
};

TEST_F(PseudoColorViewWindow, ShowsThePictureZoomsByClickAndDeletesMarks) {
    // Grey picture: black on the left, white on the right.
    EXPECT_EQ(0x000000u, guitest::PixelAt(m_view, wxPoint(40, 150)));
    // 200 pixels show 100 columns, so x 160 falls on column 80 in the bright half and x 40 on
    // column 20 in the dark half.
    EXPECT_EQ(0xFFFFFFu, guitest::PixelAt(m_view, wxPoint(160, 150)));

    m_settings.tool = OBS_TOOL_ZOOM_IN;
    guitest::MouseTo(m_view, wxPoint(100, 100));
    // the zoom-in cursor of the program's cursor table, not a stock one
    ASSERT_TRUE(
        guitest::WaitFor([this] { return m_view->GetCursor().IsSameAs(ProgramCursor(379, m_view)); }));
    guitest::MouseDown(m_view, wxPoint(100, 100));
    guitest::MouseUp(m_view, wxPoint(100, 100));
    // Input is handled by the event loop, so the test waits for the first post. The assertion also
    // guards front() below, which must not run on an empty vector.
    ASSERT_TRUE(guitest::WaitFor([this] { return !m_host.posts.empty(); }));
    EXPECT_EQ(141, m_settings.zoom);
    EXPECT_EQ((std::pair{19, 1}), m_host.posts.front());

    m_settings.tool = OBS_TOOL_NONE;
    m_settings.viewMode = 1;
    m_settings.markCount = 1;
    m_settings.marks[0] = {60, 60, 588, 588, 0xFF, 1};
    guitest::MouseTo(m_view, wxPoint(20, 20));
    guitest::Key(m_view, WXK_DELETE);
    ASSERT_TRUE(guitest::WaitFor([this] { return m_settings.markCount == 0; }));
    guitest::SaveScreenshot(m_frame, "pseudocolor-view-window");
}

TEST(StatisticsWindow, HeadingBandAndContentRectFollowTheDpi) {
    const wxRect client(0, 0, 200, 120);
    EXPECT_EQ(wxRect(4, 23, 192, 97), CStatisticsWnd::ContentRect(client, 96));
    // The heading band grows with the DPI and the content takes the rest: 23 + 97 and 34 + 86 both
    // give 120. The 4-pixel side margins stay, and 72 dpi gets the 96 dpi layout.
    EXPECT_EQ(wxRect(4, 34, 192, 86), CStatisticsWnd::ContentRect(client, 144));
    EXPECT_EQ(wxRect(4, 23, 192, 97), CStatisticsWnd::ContentRect(client, 72));

    wxFrame frame(nullptr, wxID_ANY, "Statistics", wxDefaultPosition, wxSize(260, 200));
    auto* panel = new wxPanel(&frame);
    auto* window = new CStatisticsWnd(panel, wxID_ANY, wxRect(10, 10, 200, 120), "Statistics");
    window->SetDpi(144);
    // The rectangle is relative to the window itself, so its position (10, 10) in the panel does
    // not show.
    EXPECT_EQ(wxRect(4, 34, 192, 86), window->GetContentRect());
    guitest::ShowAndPaint(&frame);
    EXPECT_EQ(0xFFFFFFu, guitest::PixelAt(window, wxPoint(100, 80)));
    // The bold grey heading lies in the band, left-aligned after 8 pixels.
    bool headingInk = false;
    // The scan stops at the first pixel that is not white; one is enough.
    for (int x = 8; x < 80 && !headingInk; ++x)
        for (int y = 4; y < 30 && !headingInk; ++y)
            headingInk = guitest::PixelAt(window, wxPoint(x, y)) != 0xFFFFFFu;
    EXPECT_TRUE(headingInk);
    guitest::SaveScreenshot(&frame, "statistics-window-144dpi");
}

} // namespace
} // namespace zy
