/*
 * Common base for pages that show a live image: it creates the image view, the finder that feeds
 * it and the row of tool buttons, and keeps tool, grid and zoom in step with the buttons. A
 * derived page calls BuildLiveImage before BuildToolRow and supplies the reaction to the buttons
 * and the choice of tool after a zoom. The view's state is the source for the button display,
 * while grid and zoom placement are also stored in state shared through the context.
 */
#include "app/measure/window/LiveImagePage.h"

#include "app/controls/CZyButton.h"
#include "app/controls/TextSource.h"
#include "app/core/DpiScale.h"
#include "app/measure/FinderBuffers.h"
#include "app/measure/InstrumentFacade.h"
#include "app/measure/MeasurementParameterHelper.h"
#include "app/measure/window/ExposureRangeImageView.h"
#include "app/measure/window/FinderView.h"
#include "app/measure/window/MeasureToolRow.h"

#include <algorithm>

namespace zy {

LiveImagePage::LiveImagePage(wxWindow* parent, bool hidden, const Context& context)
    : MeasurePageFrame(parent, hidden), m_context(context) {}

LiveImagePage::~LiveImagePage() {
    // The finder must not run past the page.
    if (m_finder && m_finder->IsShown()) m_finder->Hide();
}

wxString LiveImagePage::TextOf(unsigned id) const {
    // Without a text source or a matching text the result is empty, which callers can test for.
    if (m_context.texts)
        if (auto text = m_context.texts->String(id)) return wxString::FromUTF8(*text);
    return {};
}

void LiveImagePage::BuildLiveImage(int viewId, int viewLeft) {
    const int viewWidth = LiveImageWidth();
    // The view gets buffer 4 and the finder below buffer 1, so the two are not handed the same
    // buffer.
    m_view = new ExposureRangeImageView(this, viewId, m_context.buffers->Buffer(4), m_context.drawing);
    m_view->SetSize(viewLeft, m_viewTop, viewWidth, viewWidth);

    FinderView::Context finder;
    finder.sdk = &m_context.helper->facade->Sdk();
    finder.frameBuffer = m_context.buffers->Buffer(1);
    finder.texts = m_context.texts;
    finder.showError = m_context.showError;
    finder.cancelDialog = m_context.cancelDialog;
    finder.sleep = m_context.sleep;
    m_finder = new FinderView(this, m_view, std::move(finder));
}

int LiveImagePage::LiveImageWidth() const {
    // Resolutions under 96 count as 96, so the width does not shrink below its 96 dpi value.
    return ScaleByDpi(550, std::max(96, GetDPI().y));
}

int LiveImagePage::LeastLiveImageHeight() const {
    return ScaleByDpi(200, std::max(96, GetDPI().y));
}

void LiveImagePage::BuildToolRow(const LiveImageToolRow::Ids& ids) {
    m_toolRow.Build(this, m_context.texts, ids);
    for (CZyButton* button : m_toolRow.Buttons())
        button->Bind(wxEVT_BUTTON, &LiveImagePage::OnToolButton, this);
    // Tab reaches the row before the image below it
    if (m_view != nullptr && !m_toolRow.Buttons().empty())
        m_view->MoveAfterInTabOrder(m_toolRow.Buttons().back());
    // Only raises the top edge. A view that already exists is not moved here; it follows when the
    // derived page places its controls.
    m_viewTop = std::max(m_viewTop, m_toolRow.ViewTop());
}

void LiveImagePage::HandleKey(wxKeyEvent& event) {
    // Shift, Ctrl and Space steer the image view's temporary zoom and pan tools; the view's own keys
    // reach it anyway.
    if (event.GetEventObject() == m_view) return;
    m_view->GetEventHandler()->ProcessEvent(event);
}

void LiveImagePage::SetTool(int tool) {
    m_view->SetToolMode(tool);
    UpdateToolButtons();
}

// Unlike a change of tool, the grid counts as a change that can be applied.
void LiveImagePage::ToggleGrid() {
    ToggleViewGrid(m_view, *m_context.viewState);
    UpdateToolButtons();
    EnableApply();
}

void LiveImagePage::OnZoomChanged(wxCommandEvent&) {
    const int tool = m_view->State().m_toolMode;
    const int next = ToolAfterZoomChange(tool, m_view->State().m_zoom);
    // The tool is settled before the buttons are updated, since their state is derived from it.
    if (next != tool) m_view->SetToolMode(next);
    UpdateToolButtons();
    StoreZoomPlacement(m_view->State(), m_context.zoom);
}

void LiveImagePage::EnableApply() {
    if (m_context.enableApply) m_context.enableApply();
}

} // namespace zy
