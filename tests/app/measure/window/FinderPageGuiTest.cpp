/*
 * Runs the finder page and its views in real windows while the simulated instrument delivers
 * frames of a made-up scene. SetUp starts the instrument and sets the scene; MakePage builds the
 * page hidden, and the test then calls Refresh and Show and waits for a frame in the shared
 * buffer. From there a test follows a change from the control through the working settings to the
 * facade's current condition. The last tests place a single page or view in a bare frame and check
 * its flags, keys and pointer input.
 */
#include "app/measure/window/LivePageFixture.h"
#include "gui/DpiChild.h"

#include "app/controls/CZyYSlider.h"
#include "app/controls/MyTabCtrl.h"
#include "app/controls/ZyEditBox.h"
#include "app/measure/RangeShapeEditor.h"
#include "app/measure/window/CrossSectionView.h"
#include "app/measure/window/ExposureRangeImageView.h"
#include "app/measure/window/FinderView.h"
#include "app/measure/window/FineTuningView.h"
#include "app/measure/window/MeasureFinderPage.h"

#include <wx/textctrl.h>

#include <wx/frame.h>

namespace zy {
namespace {

// The serial in the scenario text of SetUp has to match, since the scene is set for this
// instrument.
constexpr int kSerial = 21000001;

// A scene of grey Y 300 with two bright blocks that saturate the finder.
void SetScene() {
    const int side = 100;
    // Row by row, 100 by 100 cells: the cell at row r and column c is y[r * side + c]. The blocks
    // cover rows 20 to 34 with columns 15 to 39, and rows 60 to 79 with columns 60 to 74.
    std::vector<float> y(side * side, 300.0f);
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c)
            if ((r >= 20 && r < 35 && c >= 15 && c < 40) || (r >= 60 && r < 80 && c >= 60 && c < 75))
                y[r * side + c] = 60000.0f;
    // Copied after the blocks are in place, so all three planes carry them. The factors then give
    // the background X 285, Y 300 and Z 327.
    std::vector<float> x(y), z(y);
    for (auto& v : x)
        v *= 0.95f;
    for (auto& v : z)
        v *= 1.09f;
    ASSERT_EQ(1, zy5ksim_set_scene(kSerial, x.data(), y.data(), z.data(), side, side));
}

class FinderPageTest : public LivePageFixture {
protected:
    FinderPageTest() : LivePageFixture(kSerial, "zy_finder_gui_") {}
    void SetUp() override {
        // An ASSERT that fails inside Start returns from Start alone. This wrapper ends SetUp as
        // well, so SetScene is not tried on an instrument that did not start.
        ASSERT_NO_FATAL_FAILURE(Start("time_scale = 0\n[device]\nserial = 21000001\n"
                                      "hot_pixels = 400,400,12,100000000\n"));
        SetScene();
    }
    // Hands back a page that is still hidden, so that the first Show is the test's own step. The
    // frame owns the page, and wxWidgets owns the frame, so a test deletes neither with delete.
    MeasureFinderPage* MakePage(wxFrame*& frame) {
        frame = new wxFrame(nullptr, wxID_ANY, "finder", wxPoint(20, 20), wxSize(1040, 720));
        MeasureFinderPage::Context context;
        FillContext(context);
        // Set after FillContext, so these shapes hold whatever the fixture filled in.
        context.line = {120, 250, 860, 250};
        context.fineRect = {200, 200, 780, 780};
        auto* page = new MeasureFinderPage(frame, context);
        page->SetSize(frame->GetClientSize());
        // Child windows start out shown; hiding the page first keeps it from appearing along with
        // the frame.
        page->Hide();
        frame->Show();
        guitest::WaitForPaint();
        page->LayoutControls();
        return page;
    }
    // Pumps until the view's frame buffer holds a frame.
    bool WaitForFrame() {
        // Looks at every 97th sample and takes the first one that is not zero as a frame. Returns
        // false when the wait runs out.
        return guitest::WaitFor([this] {
            const std::uint16_t* frame = m_buffers.Buffer(4);
            for (std::size_t i = 0; i < kFinderSamples; i += 97)
                if (frame[i] != 0) return true;
            return false;
        });
    }
};

TEST_F(FinderPageTest, LiveFramesOnBothTabs) {
    wxFrame* frame = nullptr;
    MeasureFinderPage* page = MakePage(frame);
    page->Refresh();
    page->Show();
    ASSERT_TRUE(WaitForFrame());
    guitest::WaitForPaint();
    EXPECT_TRUE(m_errors.empty());
    EXPECT_EQ(0, m_cancels);
    EXPECT_EQ(0, page->SelectedRotation());
    EXPECT_EQ(wxString::FromUTF8(*m_language.String(17)), page->SyncText());

    // Saturated blocks show white; the cross-section profile reaches its top.
    ExposureRangeImageView* view = page->View();
    const wxImage composed = view->ComposeView();
    int white = 0;
    // wxImage stores three bytes for each pixel, so 3 * k is pixel k's red and the next byte its
    // green. Blue is not looked at.
    for (int k = 0; k < composed.GetWidth() * composed.GetHeight(); ++k)
        white += composed.GetData()[3 * k] == 255 && composed.GetData()[3 * k + 1] == 255;
    EXPECT_GT(white, 100);
    EXPECT_FALSE(page->CrossPage()->View()->Profile().Samples().empty());
    guitest::SaveScreenshot(frame, "finder-page-cross-section");

    page->Tabs()->SetSelection(1);
    // The event is sent by hand and carries the new tab's index, 1, to the page's handlers.
    wxBookCtrlEvent change(wxEVT_NOTEBOOK_PAGE_CHANGED, MeasureFinderPage::IdTabs, 1);
    page->Tabs()->GetEventHandler()->ProcessEvent(change);
    // The tool mode alone is not enough: the band becomes positive only once the fine-tuning
    // picture has something to show, so both are awaited.
    guitest::WaitFor([&] {
        return view->State().m_toolMode == TOOL_FINE_TUNING_RECT &&
               page->FinePage()->View()->Picture().Band() > 0;
    });
    EXPECT_EQ(TOOL_FINE_TUNING_RECT, view->State().m_toolMode);
    EXPECT_EQ(1, ExposureRangeImageView::s_showFineTuningOverlay);
    EXPECT_EQ(1, m_applies); // the layout's change did not count
    EXPECT_GT(page->FinePage()->View()->Picture().Band(), 0);
    guitest::SaveScreenshot(frame, "finder-page-fine-tuning");

    // Hiding has to stop the driver and clear the overlay flag. The flag is static, so left set it
    // would carry over to views made later.
    page->Hide();
    EXPECT_FALSE(page->Finder()->Driver().m_running);
    EXPECT_EQ(0, ExposureRangeImageView::s_showFineTuningOverlay);
}

TEST_F(FinderPageTest, RotationRestartsTheFinder) {
    wxFrame* frame = nullptr;
    MeasureFinderPage* page = MakePage(frame);
    page->Refresh();
    page->Show();
    ASSERT_TRUE(WaitForFrame());
    // Calls the model directly, without a click on a radio. The new code has to reach the working
    // settings and the instrument's condition, count as one apply, and leave the finder running.
    page->Model().OnRotation(2);
    EXPECT_EQ(2, m_working.rotation);
    EXPECT_EQ(2, m_facade.CurrentCondition().rotation);
    EXPECT_TRUE(page->Finder()->Driver().m_running);
    EXPECT_EQ(1, m_applies);
    EXPECT_TRUE(WaitForFrame());
    EXPECT_TRUE(m_errors.empty());
}

// Keys on the brightness slider act as a release of the mouse does: the shutter position the thumb
// shows is the one sent to the instrument, and Apply is offered.
TEST_F(FinderPageTest, KeysOnTheBrightnessSliderApplyTheShutter) {
    wxFrame* frame = nullptr;
    MeasureFinderPage* page = MakePage(frame);
    page->Refresh();
    page->Show();
    ASSERT_TRUE(WaitForFrame());
    CZyYSlider* slider = page->Slider();
    const int start = slider->GetPos();
    ASSERT_EQ(start, m_position);
    // Makes sure that three steps to the right fit below the slider's maximum; otherwise the thumb
    // would stop early.
    ASSERT_LE(start + 3, slider->Model().m_max);
    // Remembered here because only the applies caused by the keys matter.
    const int applies = m_applies;
    slider->SetFocus();
    ASSERT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == slider; }));
    for (int k = 0; k < 3; ++k)
        guitest::Key(slider, WXK_RIGHT);
    guitest::WaitFor([&] { return m_position == start + 3; });
    EXPECT_EQ(start + 3, slider->GetPos());
    EXPECT_EQ(start + 3, m_position);
    // Positions count from 1 and exposure rows from 0: three steps from start give position start
    // + 3 and row start + 2. Home, below, gives position 1 and row 0.
    EXPECT_EQ(start + 2, m_facade.CurrentCondition().exposureRow);
    EXPECT_GT(m_applies, applies);
    EXPECT_TRUE(page->Finder()->Driver().m_running);
    guitest::SaveScreenshot(frame, "finder-page-brightness-by-keys" + guitest::DpiSuffix());
    // Home: the first position, in effect at once
    guitest::Key(slider, WXK_HOME);
    guitest::WaitFor([&] { return m_position == 1; });
    EXPECT_EQ(1, m_position);
    EXPECT_EQ(0, m_facade.CurrentCondition().exposureRow);
    EXPECT_TRUE(m_errors.empty());
}

// The sync box shows a frequency whole however narrow the page: the column is never narrower than
// the box that holds the highest frequency the dialog returns.
TEST_F(FinderPageTest, TheSyncBoxHoldsTheWidestFrequency) {
    guitest::UseChildFontResolution();
    wxFrame* frame = nullptr;
    MeasureFinderPage* page = MakePage(frame);
    frame->SetClientSize(400, 700); // below the page's least width: the column at its least
    page->SetSize(frame->GetClientSize());
    guitest::WaitForPaint();
    // Null when the id is not found or belongs to another kind of window.
    auto* box = dynamic_cast<ZyEditBox*>(page->FindWindow(MeasureFinderPage::IdSyncText));
    ASSERT_NE(nullptr, box);
    wxTextCtrl* text = box->TextCtrl();
    for (const char* value : {"2000.0000", "4.0000"}) {
        box->SetValue(value);
        // The width needed is that of the text plus the control's own borders, which
        // GetSizeFromTextSize adds. The value is printed on failure to tell the two passes apart.
        EXPECT_GE(text->GetSize().x, text->GetSizeFromTextSize(text->GetTextExtent(value).x).x) << value;
    }
    // as the user sees it after the sync dialog returned 4 Hz
    frame->SetClientSize(1040, 720);
    page->SetSize(frame->GetClientSize());
    page->Show();
    ASSERT_TRUE(WaitForFrame());
    box->SetValue("4.0000");
    guitest::WaitForPaint();
    EXPECT_GE(text->GetSize().x, text->GetSizeFromTextSize(text->GetTextExtent("4.0000").x).x);
    guitest::SaveScreenshot(frame, "finder-page-sync-4hz" + guitest::DpiSuffix());
    page->Hide();
}

TEST_F(FinderPageTest, RotationOutsideTheCodesShowsTheFirstRadioAndSpaceChoosesOne) {
    // Has to be set before MakePage, because the page takes its rotation when it is built. The
    // code 7 has no radio and falls back to 0, in the working settings as well.
    m_measure.rotation = 7;
    wxFrame* frame = nullptr;
    MeasureFinderPage* page = MakePage(frame);
    EXPECT_EQ(0, page->SelectedRotation());
    EXPECT_EQ(0, m_working.rotation);
    page->Refresh();
    page->Show();
    ASSERT_TRUE(WaitForFrame());
    // The radios' ids run on from IdRotation0 by rotation code, so + 1 is the radio for code 1.
    wxWindow* radio = page->FindWindow(MeasureFinderPage::IdRotation0 + 1);
    ASSERT_NE(nullptr, radio);
    radio->SetFocus();
    guitest::WaitFor([&] { return wxWindow::FindFocus() == radio; });
    guitest::Key(radio, WXK_SPACE);
    guitest::WaitFor([&] { return m_working.rotation == 1; });
    EXPECT_EQ(1, m_working.rotation);
    EXPECT_EQ(1, page->SelectedRotation());
    EXPECT_TRUE(page->Finder()->Driver().m_running);
}

TEST_F(FinderPageTest, CrossSectionGridShowsFromTheFirstShowing) {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "cross", wxPoint(20, 20), wxSize(400, 300));
    auto* page = new CrossSectionPage(frame, m_buffers.Buffer(2));
    // Hidden before the frame appears, so that the grid flag can be seen at 0 before the page's
    // first Show and at 1 after it.
    page->Hide();
    frame->Show();
    guitest::WaitForPaint();
    EXPECT_EQ(0, page->View()->m_grid);
    page->Show();
    EXPECT_EQ(1, page->View()->m_grid);
}

TEST_F(FinderPageTest, ArrowKeysMoveTheSelectedAreaByOnePixel) {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "view", wxPoint(20, 20), wxSize(600, 600));
    auto* view = new ExposureRangeImageView(frame, 353, m_buffers.Buffer(4), &m_drawing);
    view->SetSize(frame->GetClientSize());
    frame->Show();
    guitest::WaitForPaint();
    int notified = 0;
    // Counts the notices, so a key that moves nothing can be told from one that moves the area.
    view->Bind(ERV_SHAPE_CHANGED, [&](wxCommandEvent&) { ++notified; });
    view->SetToolMode(TOOL_MEASURING_AREA);
    view->m_showArea = 1;
    view->m_areaRect = {100, 100, 299, 299};
    // Hands the key straight to the view's handler, so the view needs no focus and the result can
    // be checked at once.
    auto press = [&](int key) {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = key;
        event.SetEventObject(view);
        view->GetEventHandler()->ProcessEvent(event);
    };
    // The area is shown but not selected, so the key has to leave it alone and send no notice.
    press(WXK_LEFT);
    EXPECT_EQ((PixelRect{100, 100, 299, 299}), view->m_areaRect);
    EXPECT_EQ(0, notified);
    view->m_areaSelected = 1;
    press(WXK_LEFT);
    // Both sides move together, 100 to 99 and 299 to 298, so the area keeps its size.
    EXPECT_EQ((PixelRect{99, 100, 298, 299}), view->m_areaRect);
    EXPECT_EQ(1, notified);
    press(WXK_DOWN);
    EXPECT_EQ((PixelRect{99, 101, 298, 300}), view->m_areaRect);
    guitest::SaveScreenshot(frame, "exposure-range-area");
}

// The measuring area's grips reach 5 pixels past its edges: at the picture's edges they catch in the
// margin outside the picture too, by real pointer input.
TEST_F(FinderPageTest, TheAreasGripsCatchOutsideThePicturesEdges) {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "view", wxPoint(20, 20), wxSize(600, 600));
    auto* view = new ExposureRangeImageView(frame, 353, m_buffers.Buffer(4), &m_drawing);
    view->SetSize(frame->GetClientSize());
    frame->Show();
    guitest::WaitForPaint();
    view->SetToolMode(TOOL_MEASURING_AREA);
    view->m_showArea = 1;
    const ImageViewState& shown = view->State();
    // The picture starts inside the view by the square's offset and the margin. The cases count
    // from this point, so a negative coordinate lies in the margin.
    const wxPoint origin(shown.m_squareLeft + ImageViewState::kMargin,
                         shown.m_squareTop + ImageViewState::kMargin);
    const PixelRect whole = shown.ImageToClientRect(0, 0, 980, 980);
    const int midX = (whole.left + whole.right) / 2, midY = (whole.top + whole.bottom) / 2;
    // Points 3 pixels outside an edge lie within the grips' reach of 5 and have to catch; the last
    // case, at 8 pixels, lies beyond it and must not.
    const struct {
        const char* grip;
        wxPoint at;   // in the picture's coordinates
        wxPoint move; // the drag
        bool moves;
    } cases[] = {
        {"right edge", {whole.right + 3, midY}, {-40, 0}, true},
        {"bottom edge", {midX, whole.bottom + 3}, {0, -40}, true},
        {"bottom right corner", {whole.right + 3, whole.bottom + 3}, {-40, -40}, true},
        {"left edge", {whole.left - 3, midY}, {40, 0}, true},
        {"top edge", {midX, whole.top - 3}, {0, 40}, true},
        {"past the ring", {whole.right + 8, midY}, {-40, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grip);
        // Put back to the whole picture on each pass, since the drag before may have shrunk it.
        // The bounds are inclusive: 0 to 979 covers 980 pixels.
        view->m_areaRect = {0, 0, 979, 979};
        const wxPoint from = origin + c.at;
        guitest::MouseDown(view, from);
        // The pointer stops halfway, so the view sees a drag in progress and not just one jump to
        // the end.
        guitest::MouseTo(view, from + c.move / 2);
        guitest::MouseTo(view, from + c.move);
        guitest::MouseUp(view, from + c.move);
        const PixelRect& area = view->m_areaRect;
        EXPECT_EQ(c.moves, area != PixelRect({0, 0, 979, 979}))
            << area.left << "," << area.top << " " << area.right << "," << area.bottom;
        if (!c.moves) continue;
        // An edge may move only when the drag pulls it inwards. A drag of -40 in x has to bring
        // the right edge below 979 and leave the left at 0, and the same holds for y with bottom
        // and top.
        EXPECT_EQ(c.move.x < 0, area.right < 979);
        EXPECT_EQ(c.move.y < 0, area.bottom < 979);
        EXPECT_EQ(c.move.x > 0, area.left > 0);
        EXPECT_EQ(c.move.y > 0, area.top > 0);
    }
    frame->Destroy();
}

} // namespace
} // namespace zy
