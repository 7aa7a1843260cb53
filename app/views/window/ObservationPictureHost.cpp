/*
 * Passes requests from the picture, the cross sections and the chromaticity diagram on to the
 * panel, and answers their questions about the view and the data. It keeps no state beyond the
 * reference to the panel, so answers reflect the panel at the moment of the call. Integer results
 * are codes with 0 for success, and sequences stop at the first other value. Optional services of
 * the panel are tested before use.
 */
#include "app/views/window/ObservationPictureHost.h"

#include "app/controls/CZyDynamicTab.h"
#include "app/core/ColorImage.h"
#include "app/core/UserMessages.h"
#include "app/views/CrossSectionProfile.h"
#include "app/views/window/CCrossSectionWnd.h"
#include "app/views/window/CImgViewDlg.h"
#include "app/views/window/PseudoColorView.h"

namespace zy {

int ObservationPictureHost::UpdateCrossSections() {
    return m_panel.UpdateCrossSections();
}

int ObservationPictureHost::InvalidateCrossSections() {
    return m_panel.InvalidateCrossSections();
}

// The margins belong to the panel, so the panel is repainted, but only while both sections are
// shown. Hidden sections are no error: the result is 0 either way.
int ObservationPictureHost::RepaintCrossSectionMargins() {
    if (CrossSectionsVisible()) m_panel.Refresh(false);
    return 0;
}

// IsShown reports each window's own flag, not whether its parents are visible too.
bool ObservationPictureHost::CrossSectionsVisible() const {
    return m_panel.m_verticalSection->IsShown() && m_panel.m_horizontalSection->IsShown();
}

// A failed update returns its code at once, and the sections are then not invalidated.
int ObservationPictureHost::RedrawCrossSections() {
    if (const int code = m_panel.UpdateCrossSections(); code != 0) return code;
    return m_panel.InvalidateCrossSections();
}

// The rulers and the readout are drawn by the panel around the picture.
void ObservationPictureHost::RepaintRulerMargins() {
    m_panel.Refresh(false);
}

// Refresh only queues a paint, so several calls before the next paint event merge into one; false
// leaves the background unerased.
void ObservationPictureHost::RepaintReadout() {
    m_panel.Refresh(false);
}

int ObservationPictureHost::UpdateScaleRange(int reason) {
    return m_panel.UpdateScaleRange(reason);
}

// The panel's call returns a code, which is dropped because this interface returns nothing.
void ObservationPictureHost::InvalidateScaleArea() {
    m_panel.InvalidateScaleArea();
}

int ObservationPictureHost::FillSpotList(int rebuild) {
    return m_panel.FillSpotList(rebuild);
}

// An index outside the captions is ignored: with three tabs, 0 to 2 are taken while -1 and 3 do
// nothing. The tab is selected before the list is filled, so the filling can go by the new
// selection.
void ObservationPictureHost::SelectSpotTab(int entryIndex) {
    if (entryIndex < 0 || entryIndex >= int(m_panel.m_spotTabs->Captions().size())) return;
    m_panel.m_spotTabs->SetCurSel(entryIndex);
    m_panel.FillSpotResultList(0);
}

// Each step runs only if the ones before returned 0. If invalidating the scale area fails, the
// edits and the image are left alone and that code is returned.
int ObservationPictureHost::RefreshVisibleAreaRange() {
    int code = m_panel.UpdateScaleRange(2);
    if (code == 0) code = m_panel.InvalidateScaleArea();
    if (code == 0) code = m_panel.UpdateScaleEditState();
    if (code == 0) code = m_panel.RefreshImage();
    return code;
}

int ObservationPictureHost::UpdateChromaticityDiagram() {
    return m_panel.UpdateChromaticityDiagram();
}

// Without a post callback the observation is dropped and the caller is not told.
// PostObservationCommand ends here as well.
void ObservationPictureHost::PostObservation(int operation, long value) {
    if (m_panel.m_services.post) m_panel.m_services.post(operation, value);
}

// The shared rectangle is written before the preview is invalidated, so a repaint finds the new
// values. Either target may be absent without affecting the other.
void ObservationPictureHost::PublishVisibleRect(const PixelRect& visible) {
    if (m_panel.m_services.sharedVisibleRect != nullptr) *m_panel.m_services.sharedVisibleRect = visible;
    if (m_panel.m_services.invalidatePreview) m_panel.m_services.invalidatePreview();
}

// Negative ids are refused before the cast, which would turn -1 into the largest unsigned value.
// On false the caller's text is unchanged.
bool ObservationPictureHost::LoadText(int stringId, std::string& text) {
    if (!m_panel.m_services.text || stringId < 0) return false;
    const std::optional<std::string> loaded = m_panel.m_services.text(unsigned(stringId));
    if (!loaded) return false;
    text = *loaded;
    return true;
}

void ObservationPictureHost::ShowWarning(int stringId, const std::string& text) {
    m_panel.m_messages.Show(stringId, text, MessageIcon::Warning);
}

void ObservationPictureHost::ShowInternalError(int code) {
    m_panel.ShowCode(code);
}

int ObservationPictureHost::GetVisibleImageRect(PixelRect& out) const {
    return m_panel.m_picture->State().GetVisibleImageRect(out);
}

// The state has a single picture size, which fills two fields of the geometry.
views::CrossSectionViewGeometry ObservationPictureHost::ViewGeometry() const {
    const PseudoColorViewState& state = m_panel.m_picture->State();
    const int n = state.PictureSize();
    return {state.m_zoom, n, n, state.ClientWidth(), state.ClientHeight()};
}

// Without an image the caller gets a default plane, so the null pointer is never dereferenced.
views::CrossSectionPlane ObservationPictureHost::Plane() const {
    if (m_panel.m_services.image == nullptr) return {};
    return views::CrossSectionPlaneOf(*m_panel.m_services.image);
}

bool ObservationPictureHost::ShowsData() const {
    return m_panel.m_dataShown;
}

int ObservationPictureHost::InvalidateChromaticityMargins() {
    m_panel.Refresh(false);
    return 0;
}

} // namespace zy
