#include "app/controls/ProgramCursor.h"
#include "app/core/EvaluationConditionLists.h"
#include "app/spot/window/SpotImageView.h"
#include "gui/GuiTest.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <vector>

using namespace zy;

namespace {

// A frame holding one editing view of 560 x 560 pixels over a 980 x 980 image, recording what the
// view tells its parent.
template <class View> struct Host {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "views");
    View* view = new View(frame, 422, nullptr);
    EvaluationCondition condition;
    std::vector<int> codes;
    std::vector<long> pointers;

    Host() {
        view->SetMinSize(wxSize(560, 560));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(view, 1, wxEXPAND);
        frame->SetSizerAndFit(sizer);
        frame->Bind(EVT_EDIT_VIEW_NOTIFY, [this](wxCommandEvent& e) {
            if (e.GetId() == 422) codes.push_back(e.GetInt());
        });
        frame->Bind(EVT_VIEW_POINTER, [this](wxCommandEvent& e) { pointers.push_back(e.GetExtraLong()); });
        condition.rangeDef.ranges = {tagEvalRangeRect{100, 100, 599, 599}};
        condition.spotLayout.layoutKind = 0;
        condition.spotLayout.spots.clear();
        MakeEvaluationConditionConsistent(condition);
        guitest::ShowAndPaint(frame);
        view->Editor().SetCondition(&condition);
    }
    ~Host() { frame->Destroy(); }
    // The client point over an image pixel.
    wxPoint At(int x, int y) {
        ImageViewState& s = view->State();
        const PixelRect r = s.ImageToClientRect(x, y, x, y);
        return {s.m_squareLeft + ImageViewState::kMargin + r.left + 1,
                s.m_squareTop + ImageViewState::kMargin + r.top + 1};
    }
    void Click(const wxPoint& p) {
        guitest::MouseDown(view, p);
        guitest::MouseUp(view, p);
        guitest::Pump(40);
    }
};

TEST(SpotViewsGui, DrawingARangeNotifiesTheParent) {
    Host<EvaluationRangeImageView> host;
    host.view->SetToolMode(TOOL_DRAW_RANGE);
    guitest::MouseDown(host.view, host.At(650, 650));
    guitest::MouseTo(host.view, host.At(700, 720));
    guitest::MouseTo(host.view, host.At(750, 760));
    guitest::MouseUp(host.view, host.At(750, 760));
    ASSERT_TRUE(guitest::WaitFor([&] { return host.condition.rangeDef.ranges.size() == 2; }));
    const tagEvalRangeRect& added = host.condition.rangeDef.ranges[1];
    EXPECT_NEAR(added.left, 650, 2);
    EXPECT_NEAR(added.bottom, 760, 3);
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
    guitest::MouseTo(host.view, host.At(300, 400));
    wxUIActionSimulator().MouseDblClick();
    ASSERT_TRUE(guitest::WaitFor([&] { return host.condition.spotLayout.spots.size() == 1; }));
    guitest::Pump(60);
    const tagSpotData_define& polygon = host.condition.spotLayout.spots[0];
    EXPECT_EQ(polygon.shape, tagSpotData_define::Polygon);
    EXPECT_EQ(polygon.vertexCount, 3);
    EXPECT_EQ(host.view->Spots().m_polygonActive, 0);
    EXPECT_NE(std::find(host.codes.begin(), host.codes.end(), SVN_SPOT_ADDED), host.codes.end());
    // Every move was posted with its pixel.
    ASSERT_FALSE(host.pointers.empty());
    const long last = host.pointers.back();
    EXPECT_NEAR(last & 0xFFFF, 300, 2);
    EXPECT_NEAR((last >> 16) & 0xFFFF, 400, 2);
}

} // namespace
