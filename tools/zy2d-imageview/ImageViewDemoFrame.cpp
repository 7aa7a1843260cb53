/*
 * Lays out a tool row over an image view and drives that view for screenshots. The buttons switch
 * the view's tool mode or reset its zoom, and the view's zoom event leads back to ShowZoom, which
 * rewrites the status bar. SaveScreenshots feeds mouse presses and moves straight into the view's
 * state, so the pictures need no real pointer. Its steps build on each other: the pan starts from
 * the zoom that the clicks left.
 */
#include "tools/zy2d-imageview/ImageViewDemoFrame.h"

#include "app/core/DpiScale.h"
#include "app/views/window/ImageView.h"

#include "tools/harness/HarnessScreenshots.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include <algorithm>

namespace zy {

namespace {} // namespace

ImageViewDemoFrame::ImageViewDemoFrame(const wxString& title, const wxImage& picture, int imageSize, int dpi)
    : wxFrame(nullptr, wxID_ANY, title), m_dpi(dpi) {
    auto* panel = new wxPanel(this);
    auto* tools = new wxBoxSizer(wxHORIZONTAL);
    auto addTool = [&](const wxString& label, auto action) {
        auto* button = new wxButton(panel, wxID_ANY, label);
        button->Bind(wxEVT_BUTTON, [action](wxCommandEvent&) { action(); });
        tools->Add(button, 0, wxRIGHT, ScaleByDpi(4, dpi));
    };
    m_view = new ImageView(panel, wxID_ANY);
    m_view->SetImageSize(imageSize);
    m_view->m_dpi = dpi;
    m_view->m_rulers = true;
    m_view->m_grid = true;
    m_view->SetImage(picture);
    addTool("Zoom in", [this] { m_view->SetToolMode(TOOL_ZOOM_IN); });
    addTool("Zoom out", [this] { m_view->SetToolMode(TOOL_ZOOM_OUT); });
    addTool("Pan", [this] { m_view->SetToolMode(TOOL_PAN); });
    addTool("100 %", [this] { m_view->ResetZoom(); });

    // The view square at the picture's own size plus its rulers, as far as the screen allows.
    const int side = std::min(imageSize + 2 * ImageViewState::kMargin, ScaleByDpi(800, dpi));
    // SetSizeHints below fits the frame around this minimum, so it decides how large the window
    // opens.
    m_view->SetMinSize(wxSize(side, side));
    auto* column = new wxBoxSizer(wxVERTICAL);
    const int gap = ScaleByDpi(6, dpi);
    column->Add(tools, 0, wxALL, gap);
    column->Add(m_view, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    panel->SetSizer(column);
    // The status bar has to exist before ShowZoom first writes to it.
    CreateStatusBar();
    column->SetSizeHints(this);
    m_view->Bind(IVN_ZOOM_CHANGED, [this](wxCommandEvent& event) {
        ShowZoom();
        event.Skip();
    });
    ShowZoom();
}

void ImageViewDemoFrame::ShowZoom() {
    // Adding 0.5 before the cut rounds to the nearest percent: a zoom of 0.667 gives 67.2 and
    // shows 67.
    SetStatusText(wxString::Format("Zoom %d %%", static_cast<int>(m_view->State().m_zoom * 100.0f + 0.5f)));
}

bool ImageViewDemoFrame::Shoot(const std::string& path) {
    return harness::Shoot(this, GetScreenRect(), path);
}

bool ImageViewDemoFrame::SaveScreenshots(const std::string& folder) {
    const std::string suffix = "-" + std::to_string(m_dpi) + "dpi.png";
    const std::string base = folder + "/imageview-demo-";
    ImageViewState& s = m_view->State();
    bool ok = Shoot(base + "100" + suffix);

    // Three clicks of the zoom-in tool a little above and left of the centre, as a user makes them,
    // then a zoom frame dragged and held.
    const int x = s.m_squareLeft + ImageViewState::kMargin + s.m_viewWidth * 2 / 5;
    const int y = s.m_squareTop + ImageViewState::kMargin + s.m_viewHeight * 2 / 5;
    m_view->SetToolMode(TOOL_ZOOM_IN);
    for (int i = 0; i < 3; ++i) {
        s.LeftDown(x, y);
        s.LeftUp(x, y);
    }
    // Press and move without a release keep the frame on screen for the picture. It spans a third
    // of the view's width and a quarter of its height.
    s.LeftDown(x - s.m_viewWidth / 6, y - s.m_viewHeight / 8);
    s.MouseMove(x + s.m_viewWidth / 6, y + s.m_viewHeight / 8);
    // Shoot stands before ok, so later pictures are still taken when an earlier one failed.
    ok = Shoot(base + "3-steps" + suffix) && ok;
    // The held drag is dropped by clearing its flags, with no LeftUp sent for it, before the pan
    // begins with a press of its own.
    s.m_leftDown = 0;
    s.m_rectShown = 0;

    m_view->SetToolMode(TOOL_PAN);
    s.LeftDown(x, y);
    s.MouseMove(x + s.m_viewWidth / 5, y + s.m_viewHeight / 6);
    s.LeftUp(x + s.m_viewWidth / 5, y + s.m_viewHeight / 6);
    ok = Shoot(base + "panned" + suffix) && ok;
    return ok;
}

} // namespace zy
