/*
 * Composes off-screen images of the observation panel and puts one on the clipboard. ToClipboard
 * picks the part and calls ImageCopy or ChromaticityCopy, which both work in two layers: an ink
 * bitmap with background, frames and text, and a copy of it with the pictures drawn on top. For a
 * white page OnWhitePage joins the layers, taking picture areas from the second and turning the
 * rest of the ink into black of varying opacity. An image that cannot be made comes back invalid,
 * and ToClipboard reports that as 4.
 */
#include "app/views/window/ObservationPanelCopy.h"

#include "app/controls/UiFont.h"
#include "app/views/ObservationListTexts.h"
#include "app/views/window/CChromaticityDiagramWnd.h"
#include "app/views/window/CCrossSectionWnd.h"
#include "app/views/window/CImgViewDlg.h"
#include "app/views/window/CStaticColorVerticalBar.h"
#include "app/views/window/ObservationPanelPainter.h"
#include "app/views/window/PseudoColorView.h"

#include <wx/clipbrd.h>
#include <wx/dcmemory.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace zy {

namespace {

// A copy for a white page: the pictures keep their colours, the panel's grey becomes transparent
// and its light labels and frames black, their edges as partly covering black.
wxImage OnWhitePage(const wxImage& composed, const wxImage& ink, const std::vector<wxRect>& pictures) {
    wxImage out(composed.GetWidth(), composed.GetHeight());
    // SetAlpha needs an alpha channel, which a new wxImage does not have.
    out.InitAlpha();
    // The panel's average grey counts as no ink, and the distance from it to the text grey as full
    // ink. With 0x66 and 0xCC these are 102 and 204 - 102 = 102.
    const int background = (ObservationPanelPainter::kPanel.Red() + ObservationPanelPainter::kPanel.Green() +
                            ObservationPanelPainter::kPanel.Blue()) /
                           3;
    const int full = (ObservationPanelPainter::kText.Red() + ObservationPanelPainter::kText.Green() +
                      ObservationPanelPainter::kText.Blue()) /
                         3 -
                     background;
    for (int y = 0; y < out.GetHeight(); ++y)
        for (int x = 0; x < out.GetWidth(); ++x) {
            const bool picture = std::any_of(pictures.begin(), pictures.end(),
                                             [&](const wxRect& r) { return r.Contains(x, y); });
            if (picture) {
                out.SetRGB(x, y, composed.GetRed(x, y), composed.GetGreen(x, y), composed.GetBlue(x, y));
                out.SetAlpha(x, y, 255);
                continue;
            }
            const int level = (ink.GetRed(x, y) + ink.GetGreen(x, y) + ink.GetBlue(x, y)) / 3;
            // A frame line of 0x99 has level 153, so it gets (153 - 102) * 255 / 102 = 127, about
            // half opaque. The absolute difference makes pixels darker than the panel count as ink
            // too, and the lower limit of 1 prevents a division by zero.
            const int cover = std::clamp(std::abs(level - background) * 255 / std::max(full, 1), 0, 255);
            out.SetRGB(x, y, 0, 0, 0);
            out.SetAlpha(x, y, static_cast<unsigned char>(cover));
        }
    return out;
}

} // namespace

// Returns 0 once the clipboard has taken the image and 4 for each failure on the way, including a
// panel with nothing to show.
int ObservationPanelCopy::ToClipboard(int atPoint) {
    if (m_panel.m_imageSize <= 0 && !m_panel.m_dataShown) return 4;
    const bool white = m_panel.Output().imageCopy != 1;
    const ObservationPanelGeometry& g = m_panel.m_geometry;
    // Only view mode 3 has a diagram part. A menu opened left of the dividing line asks for the
    // picture instead: with regionList.left at 500 the limit is 494, so x 300 copies the picture
    // and x 495 the diagram. A negative x counts as no point.
    const bool diagramPart =
        m_panel.m_settings->viewMode == 3 &&
        !(atPoint != 0 && m_panel.m_menuPoint.x >= 0 && m_panel.m_menuPoint.x < g.regionList.left - 6);
    wxBusyCursor wait;
    const wxImage image = diagramPart ? ChromaticityCopy(white) : ImageCopy(white);
    if (!image.IsOk()) return 4;
    // The image is finished before the clipboard is opened, so other programs are not kept waiting
    // while it is drawn. The locker closes the clipboard on each way out.
    wxClipboardLocker locker;
    if (!locker) return 4;
    // The clipboard takes ownership of the data object, so it is not deleted here.
    return wxTheClipboard->SetData(new wxBitmapDataObject(wxBitmap(image))) ? 0 : 4;
}

wxImage ObservationPanelCopy::ImageCopy(bool white) {
    const ObservationPanelGeometry& g = m_panel.m_geometry;
    constexpr int kTitle = 20; // the quantity's caption above the picture
    int textHeight = 0;
    {
        // A memory DC needs a bitmap before it can measure text; one pixel is enough. The height
        // is needed before the real bitmap can be sized.
        wxBitmap probe(1, 1);
        wxMemoryDC dc(probe);
        dc.SetFont(UiFont::Make(UiLanguage::English, -10, m_panel.m_services.dpi));
        textHeight = dc.GetTextExtent("X:0").y;
    }
    // The 19 pixels match the gap DrawReadoutText leaves under the lower edit field. With that
    // field ending at 600 and text 13 high, this is 632 and the image height 632 + 20 + 20 = 672.
    const int readoutBottom = g.lowerEdit.bottom + 19 + textHeight;
    // The copy stops just left of the slider, which is therefore not part of it.
    const int w = g.slider.left - 1, h = readoutBottom + kTitle + 20;
    if (w <= 0 || h <= 0) return {};
    // The panel's frames, labels and readout without its pictures: what becomes ink on a white page.
    wxBitmap ink(w, h, 24);
    {
        // The block ends the DC's hold on the bitmap before the bitmap is copied or converted
        // below.
        wxMemoryDC dc(ink);
        dc.SetBackground(wxBrush(ObservationPanelPainter::kPanel));
        dc.Clear();
        wxFont title = UiFont::Make(UiLanguage::English, -12, m_panel.m_services.dpi);
        title.SetWeight(wxFONTWEIGHT_BOLD);
        dc.SetFont(title);
        dc.SetTextForeground(ObservationPanelPainter::kText);
        // The quantity is used as an array index, so a value outside 0 to 14 is pulled back to the
        // nearest end.
        const unsigned quantity = unsigned(std::clamp(int(m_panel.m_settings->quantity), 0, 14));
        const wxString caption =
            wxString::FromUTF8(m_panel.Text(ObservationListTexts::kQuantityCaptions[quantity]));
        const wxSize extent = dc.GetTextExtent(caption);
        dc.DrawText(caption, w - 5 - extent.x, (kTitle - extent.y) / 2);
        // PaintTo draws in panel coordinates and begins by filling the background. Moving the
        // origin down shifts the drawing below the caption and keeps that fill from wiping it out.
        dc.SetDeviceOrigin(0, kTitle);
        // On a white page the shadows would turn into ink, so they are switched off for this one
        // pass. The painter is shared, hence the switch back on.
        m_painter.SetShadows(!white);
        m_painter.PaintTo(dc);
        m_painter.SetShadows(true);
    }
    // The pictures, each where the panel shows it, moved down by the caption's band.
    std::vector<wxRect> pictures;
    // The sub-bitmap has its own pixels. A plain assignment would share them, and the pictures
    // could end up in the ink layer.
    wxBitmap composed = ink.GetSubBitmap(wxRect(0, 0, w, h));
    {
        wxMemoryDC dc(composed);
        // The recorded rectangle has the bitmap's real size, not the layout's, so OnWhitePage
        // keeps exactly the area that was drawn over.
        const auto place = [&](const wxBitmap& picture, const LayoutRect& r) {
            if (!picture.IsOk()) return;
            const wxRect at(r.left, r.top + kTitle, picture.GetWidth(), picture.GetHeight());
            dc.DrawBitmap(picture, at.GetPosition());
            pictures.push_back(at);
        };
        place(m_panel.m_picture->RenderBitmap(false), g.picture);
        if (m_panel.m_dataShown && m_panel.m_colorBar->IsShown()) {
            wxBitmap bar(m_panel.m_colorBar->GetSize());
            {
                wxMemoryDC bdc(bar);
                m_panel.m_colorBar->PaintTo(bdc);
            }
            place(bar, g.colorBar);
        }
        if (m_panel.m_settings->viewMode == 1) {
            place(m_panel.m_horizontalSection->RenderBitmap(), g.horizontalSection);
            place(m_panel.m_verticalSection->RenderBitmap(), g.verticalSection);
        }
    }
    const wxImage out = composed.ConvertToImage();
    return white ? OnWhitePage(out, ink.ConvertToImage(), pictures) : out;
}

// Keeps the captions in the ink layer and adds the diagram only to the composed one, so that its
// colours survive on a white page.
wxImage ObservationPanelCopy::ChromaticityCopy(bool white) {
    const ObservationPanelGeometry& g = m_panel.m_geometry;
    const wxBitmap diagram = m_panel.m_diagram->RenderBitmap();
    if (!diagram.IsOk()) return {};
    // the diagram with equal margins left, right and below, its title in the top margin
    const int margin = g.diagram.left - g.regionList.left;
    // With regionList.left at 500 and diagram.left at 550 the margin is 50; a diagram 600 wide
    // then covers x 50 to 649, and the image is 700 wide.
    const wxRect at(margin, g.diagram.top, diagram.GetWidth(), diagram.GetHeight());
    // the axis values below the diagram need their room even when the side margin is narrow
    const int w = at.GetRight() + 1 + margin, h = at.GetBottom() + 1 + std::max(margin, 20 + 20);
    // A diagram that starts left of the region list gives a negative margin, for which no image is
    // made.
    if (margin < 0 || w <= 0 || h <= 0) return {};
    wxBitmap ink(w, h, 24);
    {
        wxMemoryDC dc(ink);
        dc.SetBackground(wxBrush(ObservationPanelPainter::kPanel));
        dc.Clear();
        m_painter.DrawChromaticityCaptions(dc, LayoutRect::At(at.x, at.y, at.width, at.height), !white);
    }
    wxBitmap composed = ink.GetSubBitmap(wxRect(0, 0, w, h));
    {
        wxMemoryDC dc(composed);
        dc.DrawBitmap(diagram, at.GetPosition());
    }
    const wxImage out = composed.ConvertToImage();
    return white ? OnWhitePage(out, ink.ConvertToImage(), {at}) : out;
}

} // namespace zy
