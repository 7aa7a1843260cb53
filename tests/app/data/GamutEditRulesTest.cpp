#include "app/data/GamutEditRules.h"

#include "app/core/RecordHelpers.h"
#include "app/data/ColorGamutEngine.h"
#include "app/data/GamutDiagramView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using zy::GamutDiagramView;
using zy::GamutEditRules;

namespace {

zy::tagColorGamut GamutOf(std::initializer_list<tagPoint> points) {
    zy::tagColorGamut g;
    zy::ClearColorGamut(&g);
    for (const tagPoint& p : points)
        EXPECT_EQ(0, GamutEditRules::AddPoint(g, p.x, p.y)) << p.x << ", " << p.y;
    g.calibration.white.measured = {100, 0.3, 0.3};
    g.calibration.white.reference = {110, 0.31, 0.32};
    return g;
}

TEST(GamutEditRules, CalibrationValuesKeepTheirRanges) {
    struct Case {
        int column;
        double value;
        bool accepted;
    } cases[] = {{0, 0.05, true},      {0, 100000, true}, {0, 0.0499, false}, {0, 0.049, false},
                 {0, 100000.1, false}, {1, 0.0, false},   {1, 1.0, false},    {1, 0.0001, true},
                 {2, 0.9999, true},    {2, -0.1, false}};
    for (const Case& c : cases)
        EXPECT_EQ(c.accepted, GamutEditRules::CalibrationValueAccepted(c.column, c.value)) << c.value;
    // Column by column, row by row within a column: the measured y of row 0 comes after every Lv.
    const double cells[] = {100, 0.3, 1.5, 0.01, 0.3, 0.3};
    EXPECT_EQ(3, GamutEditRules::FirstRefusedCell(cells, 2));
    EXPECT_EQ(2, GamutEditRules::FirstRefusedCell(cells, 1)); // a point calibration checks one row
    const double good[] = {100, 0.3, 0.3};
    EXPECT_EQ(-1, GamutEditRules::FirstRefusedCell(good, 1));
}

TEST(GamutEditRules, PointsAreRefusedOutOfRangeTwiceOrCrossing) {
    zy::tagColorGamut g;
    zy::ClearColorGamut(&g);
    EXPECT_EQ(532, GamutEditRules::AddPoint(g, 0.0f, 0.5f));
    EXPECT_EQ(532, GamutEditRules::AddPoint(g, 1.0f, 0.5f));
    EXPECT_EQ(532, GamutEditRules::AddPoint(g, float(0.99999999), 0.5f)); // rounds to 1
    EXPECT_EQ(0, GamutEditRules::AddPoint(g, 0.0001f, 0.9999f));
    EXPECT_EQ(75, GamutEditRules::AddPoint(g, 0.0001f, 0.9999f));

    zy::tagColorGamut t = GamutOf({{0.1f, 0.1f}, {0.5f, 0.1f}, {0.5f, 0.5f}});
    EXPECT_EQ(159, GamutEditRules::AddPoint(t, 0.6f, 0.3f)); // the closing edge crosses
    EXPECT_EQ(3, t.pointCount);
    EXPECT_EQ(0, GamutEditRules::AddPoint(t, 0.1f, 0.5f));
    EXPECT_EQ(4, t.pointCount);

    zy::tagColorGamut line = GamutOf({{0.1f, 0.1f}, {0.2f, 0.2f}});
    EXPECT_EQ(159, GamutEditRules::AddPoint(line, 0.3f, 0.3f)) << "a third point on the line";
    // A simple parallelogram with parallel 45-degree edges is accepted.
    GamutOf({{0.1f, 0.1f}, {0.5f, 0.1f}, {0.6f, 0.2f}, {0.2f, 0.2f}});

    zy::tagColorGamut ten;
    zy::ClearColorGamut(&ten);
    for (int k = 0; k < 10; ++k) {
        const double a = 2 * 3.14159265358979 * k / 10;
        ASSERT_EQ(
            0, GamutEditRules::AddPoint(ten, float(0.4 + 0.2 * std::cos(a)), float(0.4 + 0.2 * std::sin(a))));
    }
    EXPECT_EQ(10, ten.pointCount);
}

TEST(GamutEditRules, DeletingKeepsTheGamutSimple) {
    // Deleting a corner of a convex quadrilateral is fine; fewer than three points too.
    zy::tagColorGamut quad = GamutOf({{0.1f, 0.1f}, {0.5f, 0.1f}, {0.5f, 0.5f}, {0.1f, 0.5f}});
    EXPECT_EQ(0, GamutEditRules::DeletePoints(quad, {2}));
    EXPECT_EQ(3, quad.pointCount);
    EXPECT_EQ(0, GamutEditRules::DeletePoints(quad, {0, 1}));
    EXPECT_EQ(1, quad.pointCount);

    // A notched square: dropping the corner next to the notch makes the rest cross itself.
    zy::tagColorGamut notched =
        GamutOf({{0.1f, 0.1f}, {0.5f, 0.1f}, {0.5f, 0.5f}, {0.3f, 0.2f}, {0.1f, 0.5f}});
    const zy::tagColorGamut before = notched;
    EXPECT_EQ(159, GamutEditRules::DeletePoints(notched, {0}));
    EXPECT_EQ(before, notched);
    EXPECT_EQ(0, GamutEditRules::DeletePoints(notched, {3}));
    EXPECT_EQ(4, notched.pointCount);
}

TEST(GamutEditRules, ARefusedOkRestoresTheSetAndTheNextOkWorks) {
    zy::ColorGamutEngine engine;
    zy::ColorGamutSet set;
    const zy::tagColorGamut first = GamutOf({{0.1f, 0.1f}, {0.3f, 0.1f}, {0.2f, 0.3f}});
    zy::AddColorGamut(&set, &first);
    const zy::ColorGamutSet before = set;

    // Edit mode: a calibrated colour with x + y >= 1 is refused by the engine.
    zy::tagColorGamut working = set.gamuts[0];
    working.name = u"edited";
    working.calibration.white.reference = {100, 0.7, 0.4};
    EXPECT_EQ(19, GamutEditRules::CommitGamut(set, 0, working, engine));
    EXPECT_EQ(before, set);
    working.calibration.white.reference = {100, 0.3, 0.4};
    EXPECT_EQ(0, GamutEditRules::CommitGamut(set, 0, working, engine));
    EXPECT_EQ(u"edited", set.gamuts[0].name);
    EXPECT_EQ(1, engine.LoadedSet().gamutCount);

    // Add mode: the 21st gamut is refused and the set keeps 20.
    for (int i = 1; i < 20; ++i)
        ASSERT_EQ(0, GamutEditRules::CommitGamut(set, -1, first, engine));
    EXPECT_EQ(20, set.gamutCount);
    EXPECT_EQ(19, GamutEditRules::CommitGamut(set, -1, first, engine));
    EXPECT_EQ(20, set.gamutCount);
    EXPECT_EQ(20u, set.gamuts.size());
}

TEST(GamutDiagramView, FitsOntoThePolygonWithinItsLimits) {
    GamutDiagramView view;
    view.SetClientSize(499, 499);
    view.SetAutoFit(true);
    const tagPoint two[] = {{0.3f, 0.3f}, {0.31f, 0.31f}};
    view.SetGamutPolygon(two);
    EXPECT_EQ(100, view.IntegerZoom());
    EXPECT_EQ(0, view.ScrollX());
    EXPECT_EQ(0, view.ScrollY());

    const tagPoint tiny[] = {{0.300f, 0.300f}, {0.301f, 0.300f}, {0.3005f, 0.301f}};
    view.SetGamutPolygon(tiny);
    EXPECT_GT(view.IntegerZoom(), 100);
    EXPECT_LE(view.IntegerZoom(), 3200);
    EXPECT_LE(view.Zoom(), 3200.0);
    // A zoom whose integer part equals the current one changes neither zoom nor scroll.
    const int zoom = view.IntegerZoom(), sx = view.ScrollX(), sy = view.ScrollY();
    view.ApplyDiagramZoom(zoom + 0.5, 0, 1000, true);
    EXPECT_EQ(zoom, view.IntegerZoom());
    EXPECT_EQ(sx, view.ScrollX());
    EXPECT_EQ(sy, view.ScrollY());
    // The polygon lies inside what is shown.
    const GamutDiagramView::Range r = view.VisibleRange();
    EXPECT_LE(r.left, 300);
    EXPECT_GE(r.right, 301);
    EXPECT_LE(r.bottom, 300);
    EXPECT_GE(r.top, 301);

    // Fitting again from the zoomed view only zooms further, up to the limit.
    view.SetGamutPolygon(tiny);
    EXPECT_EQ(3200, view.IntegerZoom());
    // Two points again: back to the whole diagram.
    view.SetGamutPolygon(two);
    EXPECT_EQ(100, view.IntegerZoom());
    EXPECT_EQ(0, view.ScrollX());
    EXPECT_EQ(0, view.ScrollY());

    // Without auto-fit (the management dialog) the whole diagram always shows.
    GamutDiagramView whole;
    whole.SetClientSize(300, 300);
    whole.SetGamutPolygon(tiny);
    EXPECT_EQ(100, whole.IntegerZoom());
    EXPECT_EQ(3u, whole.Vertices().size());
    // More than ten points: no polygon.
    std::vector<tagPoint> eleven(11, tagPoint{0.2f, 0.2f});
    whole.SetGamutPolygon(eleven);
    EXPECT_TRUE(whole.Vertices().empty());
}

TEST(GamutDiagramView, MapsDataAndLabelsTheAxes) {
    GamutDiagramView view;
    view.SetClientSize(500, 500);
    EXPECT_EQ(0, view.PixelX(0));
    EXPECT_EQ(250, view.PixelX(500));
    EXPECT_EQ(500, view.PixelY(0));
    EXPECT_EQ(1000, view.DataY(0));
    EXPECT_EQ(999, view.DataX(499)); // the last column
    EXPECT_EQ((GamutDiagramView::Range{0, 0, 1000, 1000}), view.VisibleRange());

    const auto labels = view.AxisLabels(100, 50, 600, 550, 24, 12, GamutDiagramView::Owner::EditDialog);
    std::vector<std::string> xLabels;
    for (const auto& l : labels)
        if (l.y == 550 + 20) xLabels.push_back(l.text);
    EXPECT_EQ((std::vector<std::string>{"0.00", "0.50", "1.00"}), xLabels);
    const auto manage = view.AxisLabels(100, 50, 600, 550, 24, 12, GamutDiagramView::Owner::ManageDialog);
    EXPECT_NE(std::find(manage.begin(), manage.end(), GamutDiagramView::Label{"X", 100 + 250 - 12, 550 + 36}),
              manage.end());
    EXPECT_NE(
        std::find(manage.begin(), manage.end(), GamutDiagramView::Label{"Y", 100 - 24 - 20 - 16, 300 - 6}),
        manage.end());
}

TEST(GamutDiagramView, AxisNamesStayClearOfTheTickLabelsAtALargerFont) {
    GamutDiagramView view;
    view.SetClientSize(500, 500);
    // label boxes of "9.99" at 96 dpi and at 144 dpi
    struct Box {
        int w, h;
    };
    using Owner = GamutDiagramView::Owner;
    for (const Owner owner : {Owner::ManageDialog, Owner::EditDialog})
        for (const Box box : {Box{24, 13}, Box{36, 19}, Box{44, 24}}) {
            SCOPED_TRACE(owner == Owner::EditDialog ? "edit dialog" : "management dialog");
            const auto labels = view.AxisLabels(100, 50, 600, 550, box.w, box.h, owner);
            const auto find = [&labels](const std::string& text) {
                return *std::find_if(labels.begin(), labels.end(),
                                     [&text](const GamutDiagramView::Label& l) { return l.text == text; });
            };
            const GamutDiagramView::Label x = find("X");
            const GamutDiagramView::Label y = find("Y");
            int ticks = 0;
            for (const GamutDiagramView::Label& tick : labels) {
                if (tick.text == "0.50" && tick.y == 550 + 20) {
                    EXPECT_GE(x.y, tick.y + box.h + 3) << box.h;
                    ++ticks;
                }
                if (tick.text == "0.50" && tick.y != 550 + 20) {
                    EXPECT_LE(y.x + box.h, tick.x) << box.h;
                    ++ticks;
                }
            }
            EXPECT_EQ(2, ticks) << "both middle tick labels shown";
        }
}

} // namespace

namespace {

// Checked by the library's rules without touching any library state: one good RGB set, one with
// a blue outside the library's ranges (groups the dialog does not show are still checked).
TEST(GamutEditRules, MatrixCalibrationsAreCheckedByTheLibrarysRules) {
    zy::UserCalibData record;
    record.type = zy::UserCalibData::Rgb;
    EXPECT_TRUE(GamutEditRules::MatrixCalibrationAccepted(record));
    record.type = zy::UserCalibData::Point;
    record.blue.measured.x = 1.5;
    EXPECT_FALSE(GamutEditRules::MatrixCalibrationAccepted(record));
}

} // namespace
