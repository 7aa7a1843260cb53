/*
 * Shows a colour image in a child ImageView and ties its scale, zoom and visible area to the
 * display settings. UpdateScaleRange measures pixels and moves the automatic limits; RebuildImage
 * renders with the limits it finds in the settings, so it has to run afterwards for new ones to
 * appear. CreateImageBitmap sets the size that the visible-area, scroll and copy calls need, and
 * they return 4 while it is not positive.
 */
#include "app/data/DataImagePanel.h"

#include "app/core/ColorImage.h"
#include "app/data/model/DataTextExport.h"
#include "app/views/ViewDisplaySettings.h"
#include "app/views/window/ImageView.h"

#include <wx/clipbrd.h>
#include <wx/dcmemory.h>

#include <algorithm>
#include <cfloat>

namespace zy {

DataImagePanel::DataImagePanel(wxWindow* parent, ViewDisplaySettings* settings, Services services)
    : wxPanel(parent, 236, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE),
      m_settings(settings), m_services(std::move(services)) {
    SetBackgroundColour(*wxWHITE);
    m_view = new ImageView(this, wxID_ANY);
    m_view->m_rulers = true;
    m_view->Bind(IVN_ZOOM_CHANGED, [this](wxCommandEvent&) {
        // The factor becomes a rounded percentage: 0.666 gives 66.6 + 0.5 = 67.1, stored as 67.
        m_settings->zoom = static_cast<int>(m_view->State().m_zoom * 100.0f + 0.5f);
        PublishVisibleRect();
        if (m_services.post) m_services.post(19, 1);
    });
    Bind(wxEVT_SIZE, &DataImagePanel::OnResize, this);
}

void DataImagePanel::OnResize(wxSizeEvent& event) {
    m_view->SetSize(GetClientSize());
    event.Skip();
}

int DataImagePanel::UpdateScaleRange(int reason) {
    ColorImage* image = m_services.image;
    if (image == nullptr || image->Width() <= 0) return 4;
    ViewDisplaySettings& s = *m_settings;
    // Automatic limits follow the pixels of the region mode: the whole image or the visible area.
    PixelRect area{0, 0, image->Width() - 1, image->Height() - 1};
    if (s.regionMode == 2) {
        // The visible rectangle excludes its right and bottom edges but the statistics area
        // includes them, so 0 to 490 becomes 0 to 489. Without a visible rectangle the whole image
        // stays.
        PixelRect visible{};
        if (GetVisibleImageRect(visible) == 0)
            area = {visible.left, visible.top, visible.right - 1, visible.bottom - 1};
    }
    ColorImage::RectStatistics statistics{};
    // Nonzero means the statistics are usable; otherwise the earlier limits and measured values
    // stay.
    if (image->GetRectStatistics(area, statistics) != 0) {
        s.measuredMaximum = statistics.maximum;
        s.measuredMinimum = statistics.minimum;
        if (s.upperLimitAutomatic != 0) s.upperLimit = statistics.maximum;
        if (s.lowerLimitAutomatic != 0) s.lowerLimit = statistics.minimum;
    }
    // Reason 3 and m_suppressStore both change the settings without calling store, whose result is
    // otherwise the return value.
    if (reason != 3 && !m_suppressStore && m_services.store) return m_services.store();
    return 0;
}

int DataImagePanel::ApplyRegionMode() {
    return m_settings->regionMode >= 0 && m_settings->regionMode <= 2 ? 0 : 5;
}

int DataImagePanel::OnViewAreaChanged() {
    return PublishVisibleRect();
}

int DataImagePanel::InvalidateImageMargins() {
    m_view->Refresh(true);
    return 0;
}

int DataImagePanel::ShowPanelParts(int showCommand) {
    m_view->Show(showCommand != 0);
    return 0;
}

int DataImagePanel::CreateImageBitmap(int size) {
    if (size <= 0 || size > 980) return 7;
    // Only a new size resets the zoom, so a call with the same size keeps the user's view.
    if (size != m_imageSize) {
        m_imageSize = size;
        m_view->SetImageSize(size);
        m_view->ResetZoom();
    }
    return 0;
}

int DataImagePanel::RebuildImage() {
    ColorImage* image = m_services.image;
    if (image == nullptr || image->Width() <= 0) return 4;
    const ViewDisplaySettings& s = *m_settings;
    image->BuildColorTable(s.colorMode != 0 ? 1 : 0);
    ColorImage::DisplaySettings display;
    display.levels = s.tones > 0 ? s.tones : 256;
    display.upperLimit = s.upperLimit;
    display.lowerLimit = s.lowerLimit;
    display.overColor = s.overColor;
    display.underColor = s.underColor;
    display.errorColor = s.errorColor;
    image->SetDisplaySettings(display);
    const int width = image->Width(), height = image->Height();
    std::vector<std::uint8_t> bits(std::size_t(image->BitmapStride()) * std::size_t(height));
    // On failure the code returns before the view is touched, so the former picture stays on
    // screen.
    if (int code = image->RenderImage(bits.data(), s.regionMode == 1 ? 1 : 0); code != 0) return code;
    wxImage picture(width, height, false);
    unsigned char* out = picture.GetData();
    // Bottom-up rows of blue, green, red, as a device-independent bitmap holds them.
    for (int row = 0; row < height; ++row) {
        // wxImage wants the top row first, so with height 490 row 0 reads stored row 489. Rows are
        // reached by the stride, which need not equal width * 3.
        const std::uint8_t* line =
            bits.data() + std::size_t(height - 1 - row) * std::size_t(image->BitmapStride());
        for (int column = 0; column < width; ++column, out += 3) {
            out[0] = line[column * 3 + 2];
            out[1] = line[column * 3 + 1];
            out[2] = line[column * 3];
        }
    }
    m_view->SetImage(picture);
    m_view->Refresh(false);
    return 0;
}

int DataImagePanel::SetImageZoom100() {
    m_view->ResetZoom();
    m_view->Refresh(false);
    return 0;
}

void DataImagePanel::RepaintImage() {
    m_view->m_grid = m_settings->gridShown != 0;
    m_view->Refresh(true);
}

// Maps two opposite corners of the view's square to image pixels. Right and bottom are exclusive,
// so they may equal m_imageSize.
int DataImagePanel::GetVisibleImageRect(PixelRect& out) {
    if (m_imageSize <= 0) return 4;
    const ImageViewState& state = m_view->State();
    int a[2] = {0, 0}, b[2] = {0, 0};
    state.ClientToImage(a, state.m_squareLeft, state.m_squareTop);
    state.ClientToImage(b, state.m_squareLeft + state.m_squareSide, state.m_squareTop + state.m_squareSide);
    const auto clamp = [this](int v) { return std::clamp(v, 0, m_imageSize); };
    out = PixelRect{clamp(a[0]), clamp(a[1]), clamp(b[0]), clamp(b[1])};
    // Clamping can leave nothing: at size 490, edges 500 and 600 both become 490. Callers then get
    // the whole image instead of an empty rectangle.
    if (out.right <= out.left || out.bottom <= out.top) out = PixelRect{0, 0, m_imageSize, m_imageSize};
    return 0;
}

int DataImagePanel::PublishVisibleRect() {
    PixelRect visible{};
    if (int code = GetVisibleImageRect(visible); code != 0) return code;
    // Written before the preview is invalidated, so a repaint that follows can read the new
    // rectangle.
    if (m_services.sharedVisibleRect != nullptr) *m_services.sharedVisibleRect = visible;
    if (m_services.invalidatePreview) m_services.invalidatePreview();
    return 0;
}

int DataImagePanel::ScrollToSharedRect() {
    if (m_services.sharedVisibleRect == nullptr || m_imageSize <= 0) return 4;
    const PixelRect& r = *m_services.sharedVisibleRect;
    m_view->ZoomToRect(r.left, r.top, r.right, r.bottom);
    m_view->Refresh(false);
    return 0;
}

int DataImagePanel::CopyViewToClipboard(int) {
    if (m_imageSize <= 0) return 4;
    const wxSize size = m_view->GetClientSize();
    wxBitmap bitmap(size);
    {
        // The inner block ends the device context before the bitmap is copied, because a bitmap
        // still selected into one should not be used elsewhere.
        wxMemoryDC dc(bitmap);
        m_view->PaintTo(dc);
    }
    wxClipboardLocker locker;
    if (!locker) return 4;
    // The clipboard takes ownership of the data object, so it must not be deleted here.
    return wxTheClipboard->SetData(new wxBitmapDataObject(bitmap)) ? 0 : 4;
}

int DataImagePanel::ExportValues(int selection) {
    ColorImage* image = m_services.image;
    if (image == nullptr || image->Width() <= 0) return 4;
    DataTextRequest request;
    if (selection == 0) {
        request.rects.push_back({0, 0, image->Width() - 1, image->Height() - 1});
    } else if (selection == 1) {
        // Each checked spot adds one rectangle and one entry, keeping both lists equal in length
        // and order.
        for (const SpotEntry& spot : m_settings->spots)
            if (spot.checked != 0) {
                request.rects.push_back({spot.left, spot.top, spot.right, spot.bottom});
                request.entries.push_back(spot);
            }
    } else {
        return 5; // cross sections belong to the panel's cross-section part
    }
    const std::string text = DataRequestText(request, image->ValuePlane(), image->Width());
    wxClipboardLocker locker;
    if (!locker) return 4;
    return wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text))) ? 0 : 4;
}

int DataImagePanel::MoveFocus(bool) {
    m_view->SetFocus();
    return 0;
}

} // namespace zy
