/*
 * Shows the cross-section and chromaticity diagram windows with made-up image data and checks
 * pixels, ranges and zoom values. Both windows are given pointers to the settings, a loaded
 * drawing library and either a data source or a host. The tests change the settings afterwards,
 * without setting them again, and expect the next paint or mouse action to follow. The data are
 * chosen so that the position of a profile or dot can be worked out by hand.
 */
#include "app/views/ViewDisplaySettings.h"
#include "app/views/window/CChromaticityDiagramWnd.h"
#include "app/views/window/CCrossSectionWnd.h"
#include "gui/GuiTest.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <utility>
#include <vector>

namespace zy {
namespace {

// A 100 by 100 plane whose value depends on the row alone, 0.2 + 0.006 * row, so each row's
// profile is a flat line: row 50 gives 0.5 and row 90 gives 0.74.
class PlaneSource : public views::CrossSectionSource {
public:
    PlaneSource() : m_values(100 * 100) {
        for (int r = 0; r < 100; ++r)
            for (int c = 0; c < 100; ++c)
                m_values[std::size_t(r) * 100 + c] = 0.2f + 0.006f * float(r);
    }
    int GetVisibleImageRect(PixelRect& out) const override {
        // The right and bottom edges are inclusive: 0 to 99 covers 100 pixels.
        out = {0, 0, 99, 99};
        return 0;
    }
    views::CrossSectionViewGeometry ViewGeometry() const override { return {100.0, 100, 100, 200, 200}; }
    views::CrossSectionPlane Plane() const override {
        views::CrossSectionPlane p;
        // The plane borrows this vector's memory, so the source has to outlive its use by the
        // window.
        p.values = m_values.data();
        p.width = p.height = 100;
        return p;
    }
    bool ShowsData() const override { return true; }

private:
    std::vector<float> m_values;
};

TEST(CrossSectionWindow, ShowsTheStoredGraphAndTheProfileUnderTheMouse) {
    // Library, source and settings stand before the frame because locals are destroyed in reverse
    // order: the window that was given their addresses goes first.
    views::DrawingLibrary library;
    ASSERT_EQ(0, library.Load());
    PlaneSource source;
    ViewDisplaySettings settings;
    settings.viewMode = 1;
    settings.lowerLimit = 0.0f;
    settings.upperLimit = 1.0f;
    settings.markCount = 1;
    settings.marks[0] = {10, 50, 0, 0, 0x000000FF, 0};
    wxFrame frame(nullptr, wxID_ANY, "cross section", wxDefaultPosition, wxSize(300, 200));
    auto* panel = new wxPanel(&frame); // a frame would stretch its only child
    auto* graph = new CCrossSectionWnd(panel, wxID_ANY, wxPoint(0, 0), wxSize(200, 100));
    EXPECT_EQ(7, graph->SetDisplaySettings(nullptr));
    ASSERT_EQ(0, graph->SetDisplaySettings(&settings));
    graph->SetSource(&source);
    graph->SetDrawingLibrary(&library);
    guitest::ShowAndPaint(&frame);
    ASSERT_EQ(0, graph->Redraw());
    // The limits 0 to 1 span 100 pixels, so 0.5 lies at y = 50. The result of the wait is not
    // used; the expectation after it decides and shows the pixel found.
    guitest::WaitFor([&] { return guitest::PixelAt(graph, wxPoint(120, 50)) == 0xFF0000u; });
    // Row 50 holds 0.5: the mark's profile runs across the middle in red.
    EXPECT_EQ(0xFF0000u, guitest::PixelAt(graph, wxPoint(120, 50)));
    EXPECT_EQ(0x999999u, guitest::PixelAt(graph, wxPoint(199, 20))) << "the grid's far edge";

    settings.cursorX = 30;
    settings.cursorY = 90; // 0.74: 74 pixels up
    graph->Refresh();
    guitest::WaitFor([&] { return guitest::PixelAt(graph, wxPoint(120, 26)) == 0x000000u; });
    EXPECT_EQ(0x000000u, guitest::PixelAt(graph, wxPoint(120, 26)));
    // Without a cursor position its profile goes and the background returns, while the stored mark
    // is left alone.
    settings.cursorX = settings.cursorY = -1;
    graph->Refresh();
    guitest::WaitFor([&] { return guitest::PixelAt(graph, wxPoint(120, 26)) == 0xFAFAFAu; });
    EXPECT_EQ(0xFAFAFAu, guitest::PixelAt(graph, wxPoint(120, 26)));
    guitest::SaveScreenshot(graph, "cross-section-window");
}

// Takes the diagram's calls to its host and keeps them for the test to compare.
class RecordingHost : public views::ChromaticityDiagramHost {
public:
    void PostObservationCommand(int operation, int value) override { posts.emplace_back(operation, value); }
    // The comma counts the call and still returns 0.
    int UpdateChromaticityDiagram() override { return ++rangeUpdates, 0; }
    int InvalidateChromaticityMargins() override { return 0; }
    void ShowInternalError(int code) override { errors.push_back(code); }
    std::vector<std::pair<int, int>> posts;
    std::vector<int> errors;
    int rangeUpdates = 0;
};

TEST(ChromaticityDiagramWindow, ZoomsAndDragsTheRangeWithTheMouse) {
    views::DrawingLibrary library;
    ASSERT_EQ(0, library.Load());
    ViewDisplaySettings settings;
    settings.viewMode = 3;
    settings.diagramIsZoomTarget = 1;
    // Sixteen equal values per plane put every pixel on the same spot, so the scatter is a single
    // dot.
    std::vector<float> x(16, 0.3f), y(16, 0.3f), u(16, 0.2f), v(16, 0.45f);
    RecordingHost host;
    wxFrame frame(nullptr, wxID_ANY, "diagram", wxDefaultPosition, wxSize(420, 420));
    auto* panel = new wxPanel(&frame);
    auto* diagram = new CChromaticityDiagramWnd(panel, wxID_ANY, wxPoint(0, 0), wxSize(400, 400));
    diagram->SetDisplaySettings(&settings);
    diagram->SetHost(&host);
    diagram->SetDrawingLibrary(&library);
    // A missing plane is refused with 4; the same call with all four planes succeeds.
    EXPECT_EQ(4, diagram->SetChromaticityPlanes(
                     views::ChromaticityPlanes{x.data(), y.data(), nullptr, v.data(), 16, 4}));
    ASSERT_EQ(0, diagram->SetChromaticityPlanes(
                     views::ChromaticityPlanes{x.data(), y.data(), u.data(), v.data(), 16, 4}));
    ASSERT_EQ(0, diagram->BuildChromaticityScatter(0, {}, {0, 0, 3, 3}, {0, 0, 0, 0}));
    guitest::ShowAndPaint(&frame);
    EXPECT_EQ(0x808080u, guitest::PixelAt(diagram, wxPoint(390, 10))) << "outside the diagram";
    // The dot of (0.3, 0.3), smoothed into the diagram's light inside by the reduction to 40 %.
    EXPECT_LT(guitest::PixelAt(diagram, wxPoint(120, 279)) >> 16, 0x60u);
    EXPECT_GT(guitest::PixelAt(diagram, wxPoint(140, 279)) >> 16, 0x90u);

    // A range dragged in range-selection mode goes to the panel.
    settings.diagramRangeSelection = 1;
    guitest::MouseDown(diagram, wxPoint(100, 300));
    guitest::MouseTo(diagram, wxPoint(200, 200));
    guitest::MouseUp(diagram, wxPoint(200, 200));
    guitest::WaitFor([&] { return host.rangeUpdates == 1; });
    EXPECT_EQ(1, host.rangeUpdates);
    // The range is in thousandths with y upwards: x = 100 of 400 is 250, and y = 300 is 100 above
    // the bottom, again 250. The corner (200, 200) gives 500 both ways.
    EXPECT_EQ((views::DiagramRange{250, 250, 500, 500}), diagram->GetRange());

    // A click of the zoom-in tool.
    settings.tool = 2;
    // Range selection is still on, but the zoom tool takes this click. One step multiplies the
    // zoom by about the square root of 2, from 100 to 141.
    guitest::MouseDown(diagram, wxPoint(200, 200));
    guitest::MouseUp(diagram, wxPoint(200, 200));
    guitest::WaitFor([&] { return diagram->Model().ZoomPercent() == 141; });
    EXPECT_EQ(141, diagram->Model().ZoomPercent());
    EXPECT_EQ(141, settings.diagramZoom);
    // The single entry comes from the zoom; the range drag before it posted no command.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{19, 1}}), host.posts);
    EXPECT_TRUE(host.errors.empty());
    guitest::SaveScreenshot(diagram, "chromaticity-diagram-window");

    // Operation 20 of the data view: back to 100 %.
    ASSERT_EQ(0, diagram->SetZoom(0, 0, false, 100.0, 0, 0));
    EXPECT_EQ((PixelRect{0, 0, 1000, 1000}), diagram->GetVisibleRange());
}

} // namespace
} // namespace zy
