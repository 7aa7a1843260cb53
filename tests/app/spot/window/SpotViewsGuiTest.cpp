/*
 * Drives the range and spot editing views with simulated mouse input and checks what ends up in
 * the evaluation condition and what the parent window is told. The host frame supplies one range
 * and no spots, converts image pixels to client points and collects the notifications. Input is
 * handled through the event loop, so the tests wait for the condition to change before they read
 * it. The last test has its own frame and compares painted bitmaps, since there the pixels matter
 * and not the notifications.
 */
#include "app/controls/ProgramCursor.h"
#include "app/core/EvaluationConditionLists.h"
#include "app/core/SpotShapes.h"
#include "app/spot/window/SpotImageView.h"
#include "app/views/DrawingLibrary.h"
#include "gui/GuiTest.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <cstring>
#include <vector>

using namespace zy;

namespace {

// A frame holding one editing view of 560 x 560 pixels over a 980 x 980 image, recording what the
// view tells its parent.
template <class View> struct Host {
    // The frame owns the view as its child window, so neither is deleted by hand.
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "views");
    View* view = new View(frame, 422, nullptr);
    EvaluationCondition condition;
    std::vector<int> codes;
    std::vector<long> pointers;

    Host() {
        // The minimum size, fitted by the sizer, is what gives the view its 560 pixels.
        view->SetMinSize(wxSize(560, 560));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(view, 1, wxEXPAND);
        frame->SetSizerAndFit(sizer);
        frame->Bind(EVT_EDIT_VIEW_NOTIFY, [this](wxCommandEvent& e) {
            // The identifier 422 given to the view singles out its notifications from others that
            // reach the frame.
            if (e.GetId() == 422) codes.push_back(e.GetInt());
        });
        frame->Bind(EVT_VIEW_POINTER, [this](wxCommandEvent& e) { pointers.push_back(e.GetExtraLong()); });
        condition.rangeDef.ranges = {tagEvalRangeRect{100, 100, 599, 599}};
        condition.spotLayout.layoutKind = 0;
        condition.spotLayout.spots.clear();
        MakeEvaluationConditionConsistent(condition);
        // Painted before any test asks for client points, because those depend on the size and
        // place of the picture in the view.
        guitest::ShowAndPaint(frame);
        // The editor works on this very object, so edits made with the mouse appear in the host's
        // condition.
        view->Editor().SetCondition(&condition);
    }
    // The frame goes at the next idle time, the condition its view draws from at once: hidden, the
    // view is not painted again in between.
    ~Host() {
        frame->Hide();
        frame->Destroy();
    }
    // The client point over an image pixel.
    wxPoint At(int x, int y) {
        // The square's corner, the margin and the pixel's corner add up to the client point, and 1
        // more leads off the edge. The view is smaller than the image, so neighbouring image
        // pixels can share a client point; that is why tests allow a deviation of 2 or 3.
        ImageViewState& s = view->State();
        const PixelRect r = s.ImageToClientRect(x, y, x, y);
        return {s.m_squareLeft + ImageViewState::kMargin + r.left + 1,
                s.m_squareTop + ImageViewState::kMargin + r.top + 1};
    }
    void Click(const wxPoint& p) {
        guitest::MouseDown(view, p);
        guitest::MouseUp(view, p);
        guitest::WaitForPaint();
    }
};

TEST(SpotViewsGui, DrawingARangeNotifiesTheParent) {
    Host<EvaluationRangeImageView> host;
    host.view->SetToolMode(TOOL_DRAW_RANGE);
    // The drag starts outside the existing range, which ends at 599, so it cannot take hold of
    // that one.
    guitest::MouseDown(host.view, host.At(650, 650));
    guitest::MouseTo(host.view, host.At(700, 720));
    guitest::MouseTo(host.view, host.At(750, 760));
    guitest::MouseUp(host.view, host.At(750, 760));
    ASSERT_TRUE(guitest::WaitFor([&] { return host.condition.rangeDef.ranges.size() == 2; }));
    const tagEvalRangeRect& added = host.condition.rangeDef.ranges[1];
    EXPECT_NEAR(added.left, 650, 2);
    EXPECT_NEAR(added.bottom, 760, 3);
    // The code is looked for anywhere in the list, since other notifications may come before or
    // after it.
    EXPECT_NE(std::find(host.codes.begin(), host.codes.end(), RVN_RANGE_ADDED), host.codes.end());
}

// The editing view's pointer comes from the program's cursor table: the selected range's edge, its
// body, and nothing.
TEST(SpotViewsGui, EditingShowsTheCursorsOfTheTable) {
    Host<EvaluationRangeImageView> host;
    host.view->Editor().SetManualMode(1);
    host.view->SetToolMode(TOOL_EDIT_RANGES);
    const int dpi = host.view->m_dpi;
    host.Click(host.At(350, 350)); // selects the range: its grips answer the pointer from now on
    const struct {
        int x, y;
        unsigned cursor;
    } cases[] = {{100, 350, 362}, {350, 350, 888}, {800, 800, 369}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cursor);
        guitest::MouseTo(host.view, host.At(c.x, c.y));
        EXPECT_TRUE(
            guitest::WaitFor([&] { return host.view->GetCursor().IsSameAs(ProgramCursor(c.cursor, dpi)); }));
    }
}

TEST(SpotViewsGui, DoubleClickClosesAPolygonWithoutADuplicateVertex) {
    Host<SpotImageView> host;
    host.view->SetToolMode(TOOL_POLYGON);
    host.Click(host.At(200, 200));
    host.Click(host.At(400, 220));
    // The simulated double click happens wherever the pointer stands, so the pointer is moved to
    // the third corner first.
    guitest::MouseTo(host.view, host.At(300, 400));
    wxUIActionSimulator().MouseDblClick();
    ASSERT_TRUE(guitest::WaitFor([&] { return host.condition.spotLayout.spots.size() == 1; }));
    guitest::WaitForPaint();
    const tagSpotData_define& polygon = host.condition.spotLayout.spots[0];
    EXPECT_EQ(polygon.shape, tagSpotData_define::Polygon);
    // Two clicks and the double click make three vertices; a double click counted twice would give
    // four.
    EXPECT_EQ(polygon.vertexCount, 3);
    EXPECT_EQ(host.view->Spots().m_polygonActive, 0);
    EXPECT_NE(std::find(host.codes.begin(), host.codes.end(), SVN_SPOT_ADDED), host.codes.end());
    // Every move was posted with its pixel.
    ASSERT_FALSE(host.pointers.empty());
    const long last = host.pointers.back();
    // The pixel is packed into one number, x in the low 16 bits and y in the next 16: (300, 400)
    // becomes 400 * 65536 + 300 = 26214700.
    EXPECT_NEAR(last & 0xFFFF, 300, 2);
    EXPECT_NEAR((last >> 16) & 0xFFFF, 400, 2);
}

// The spot outlines kept as a picture repaint the very pixels of drawing each outline: over three
// ranges with circles (crossed), rectangles, a polygon and overlapping spots, after a zoom, and after
// the selected spots moved.
TEST(SpotViewsGui, KeptOutlinesRepaintThePixelsOfDrawnOnes) {
    views::DrawingLibrary drawing;
    ASSERT_EQ(drawing.Load(), 0);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "kept");
    auto* view = new SpotImageView(frame, wxID_ANY, &drawing);
    view->SetSize(0, 0, 600, 600);
    guitest::ShowAndPaint(frame);
    EvaluationCondition condition;
    condition.rangeDef.ranges = {tagEvalRangeRect{100, 100, 399, 399}, tagEvalRangeRect{420, 120, 619, 319},
                                 tagEvalRangeRect{150, 500, 849, 899}};
    condition.spotLayout.layoutKind = 0;
    // Each row is left, top, right, bottom and the kind of shape. The first two overlap between x
    // 50 and 60, and the third has corners just one pixel apart. The fourth reaches 280 x 290,
    // which the first range of 300 pixels holds but the second of 200 does not.
    const int corners[][5] = {{10, 10, 60, 60, 1},
                              {50, 40, 120, 90, 2},
                              {130, 20, 131, 21, 1},
                              {200, 200, 280, 290, 1},
                              {30, 150, 36, 156, 2}};
    for (const auto& c : corners) {
        tagSpotData_define spot;
        SetSpotCorners(&spot, c[0], c[1], c[2], c[3], c[4]);
        condition.spotLayout.spots.push_back(spot);
    }
    tagSpotData_define polygon;
    polygon.shape = tagSpotData_define::Polygon;
    polygon.vertices = {{150, 150}, {250, 170}, {190, 260}, {160, 200}};
    polygon.vertexCount = 4;
    condition.spotLayout.spots.push_back(polygon);
    MakeEvaluationConditionConsistent(condition);
    view->Spots().SetCondition(&condition);
    view->Spots().m_showCircleCross = 1;
    view->SetToolMode(TOOL_EDIT_SPOTS);
    view->Spots().SelectSpot(0);
    // Index 5 is the polygon, added after the five spots of the table, so both a cornered spot and
    // a polygon are selected.
    view->Spots().SelectSpot(5);

    // Paints the view into a bitmap with or without the kept picture. The inner block ends the
    // memory DC, which releases the bitmap before it is converted.
    auto paint = [&](bool keep) {
        view->m_keepOutlines = keep;
        const wxSize size = view->GetClientSize();
        wxBitmap target(size);
        {
            wxMemoryDC dc(target);
            view->PaintTo(dc);
        }
        return target.ConvertToImage();
    };
    auto same = [](const wxImage& a, const wxImage& b) {
        // Sizes are compared first, so the byte comparison over three bytes a pixel stays within
        // both images.
        return a.GetSize() == b.GetSize() &&
               std::memcmp(a.GetData(), b.GetData(), std::size_t(a.GetWidth()) * a.GetHeight() * 3) == 0;
    };
    const wxImage drawn = paint(false);
    EXPECT_TRUE(same(paint(true), drawn));
    EXPECT_TRUE(same(paint(true), drawn)); // from the kept picture

    view->Spots().ArrowKey(1, 1);
    const wxImage moved = paint(true);
    // The picture has to differ from the one before the move; otherwise the equality that follows
    // would also hold for outdated outlines.
    EXPECT_FALSE(same(moved, drawn));
    EXPECT_TRUE(same(moved, paint(false)));

    ImageViewState& s = view->State();
    view->SetToolMode(TOOL_ZOOM_IN);
    s.LeftDown(s.m_squareLeft + 200, s.m_squareTop + 220);
    s.LeftUp(s.m_squareLeft + 200, s.m_squareTop + 220);
    // Back to the tool of the earlier pictures, so that zoomed and moved differ by the zoom and
    // not by the tool.
    view->SetToolMode(TOOL_EDIT_SPOTS);
    const wxImage zoomed = paint(true);
    EXPECT_FALSE(same(zoomed, moved));
    EXPECT_TRUE(same(zoomed, paint(false)));
    frame->Destroy();
}

} // namespace
