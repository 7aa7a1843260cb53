/*
 * Draws the panel's background, frames, shadows, rulers, numbers and captions around the pictures
 * that other objects render. PaintTo is the complete pass, and its order matters because later
 * strokes lie over earlier ones. Positions come from the panel's geometry in client coordinates,
 * so a DC with a moved origin receives the same drawing elsewhere, as the clipboard copy does.
 * DrawCrossSectionScales also returns the height its numbers need, from which PaintTo finds the
 * bottom of the outer frames. DrawChromaticityCaptions takes its rectangle as an argument and can
 * therefore be used without the full pass.
 */
#include "app/views/window/ObservationPanelPainter.h"

#include "app/controls/TextResolution.h"
#include "app/controls/UiFont.h"
#include "app/core/DpiScale.h"
#include "app/core/ValueFormat.h"
#include "app/views/ObservationRulers.h"
#include "app/views/window/CChromaticityDiagramWnd.h"
#include "app/views/window/CImgViewDlg.h"
#include "app/views/window/ObservationPanelParts.h"
#include "app/views/window/PseudoColorView.h"
#include "extlibs/res/ResourceIds.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace zy {

// The white-page copy measures ink between kPanel and kText, so changing either also changes how
// dark lines and labels come out there. The two must stay clearly apart.
const wxColour ObservationPanelPainter::kPanel(0x66, 0x66, 0x66);
const wxColour ObservationPanelPainter::kFrameLine(0x99, 0x99, 0x99);
const wxColour ObservationPanelPainter::kText(0xCC, 0xCC, 0xCC);

namespace {

// The frame lines of a rectangle: side flag 1 leaves out the left side, 2 the right, 4 the top, 8 the bottom.
void DrawFrameLines(wxDC& dc, bool black, int sides, int left, int top, int right, int bottom) {
    dc.SetPen(wxPen(black ? *wxBLACK : ObservationPanelPainter::kFrameLine, 1));
    // The lines lie around the rectangle, not on it: for 10, 10, 50, 30 they run at y 9 and 30 and
    // at x 9 and 50. DrawLine leaves out its end point, which is why the vertical ones go to
    // bottom + 1.
    top -= 1;
    if (!(sides & 4)) dc.DrawLine(left, top, right, top);
    if (!(sides & 8)) dc.DrawLine(left, bottom, right, bottom);
    if (!(sides & 1)) dc.DrawLine(left - 1, top, left - 1, bottom + 1);
    if (!(sides & 2)) dc.DrawLine(right, top, right, bottom + 1);
}

// extendToOrigin: the shadow runs on to the panel's edges, under the rulers.
void DrawShadowFrame(wxDC& dc, int left, int top, int right, int bottom, bool extendToOrigin = false) {
    const int startX = extendToOrigin ? 0 : left - 1;
    const int startY = extendToOrigin ? 0 : top - 1;
    // Eight lines step outwards with levels from 48 to 97, ending just below the panel's 102, so
    // the shadow fades into the background. Each is one pixel longer than the one before, which
    // closes the corner.
    for (int i = 0; i < 8; ++i) {
        const unsigned char level = static_cast<unsigned char>(48 + 7 * i);
        dc.SetPen(wxPen(wxColour(level, level, level), 1));
        dc.DrawLine(startX, bottom + 1 + i, right + 2 + i, bottom + 1 + i);
        dc.DrawLine(right + 1 + i, startY, right + 1 + i, bottom + 2 + i);
    }
}

} // namespace

// The rectangle starts at minus the offset and grows by the same amount, so it still ends at the
// given size: offset 30, 20 and size 100, 50 give a rectangle of 130 by 70 from -30, -20.
void ObservationPanelPainter::PaintBackground(wxDC& dc, const wxPoint& offset, const wxSize& size) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(kPanel));
    dc.DrawRectangle(wxRect(-offset, size + wxSize(offset.x, offset.y)));
}

void ObservationPanelPainter::PaintTo(wxDC& dc) {
    const wxSize size = m_panel.GetClientSize();
    const ObservationPanelGeometry& g = m_panel.m_geometry;
    const int dpi = m_panel.m_services.dpi;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(kPanel));
    dc.DrawRectangle(wxRect(size));
    dc.SetBrush(*wxBLACK_BRUSH);
    dc.DrawRectangle(ObservationPanelParts::ToWx(g.picture));
    // A disabled panel shows only the grey background and the black picture area.
    if (!m_panel.m_enabled) return;
    const LayoutRect& p = g.picture;
    const bool rulers = m_panel.m_dataShown && m_panel.m_settings->rulersShown != 0;
    if (rulers) DrawRulers(dc);
    DrawFrameLines(dc, false, 0, p.left, p.top, p.right, p.bottom);
    // The first branch draws as well as measures, so the call cannot be dropped or repeated for
    // the value alone. With the graph ending at 500 and digits 13 high, y is 500 + 15 = 515.
    const int y = m_panel.m_settings->viewMode == 1 ? g.horizontalSection.bottom + DrawCrossSectionScales(dc)
                                                    : p.bottom + ObservationPanelLayout::RulerBand(dpi);
    if (m_panel.m_dataShown) {
        const int s5 = ScaleByDpi(5, dpi);
        DrawFrameLines(dc, false, 0, 2, 2, g.colorBar.left - 1, y);
        // The flags add up to 13, which leaves only the right side; the other sides come from the
        // neighbouring frames or stay open.
        DrawFrameLines(dc, false, 1 | 4 | 8, g.colorBar.left, g.colorBar.top + 1, g.colorBar.right,
                       g.colorBar.bottom - 1);
        DrawFrameLines(dc, false, 1, g.colorBar.left, 2, g.slider.left - s5 - 1, y);
        DrawFrameLines(dc, false, 0, g.slider.left - s5, 2, g.slider.right + s5, y);
        // One shadow serves the whole group of picture, scale and slider. With rulers it starts at
        // the panel's edges.
        if (m_shadows) DrawShadowFrame(dc, p.left, p.top, g.slider.right + s5, y, rulers);
        DrawScaleLabels(dc);
    } else {
        if (m_shadows) DrawShadowFrame(dc, p.left, p.top, p.right, p.bottom);
    }
    DrawReadoutText(dc);
    // A light and a black line side by side form the divider. ToClipboard uses the same x to tell
    // which part a menu point belongs to.
    const int x = g.regionList.left - 6;
    dc.SetPen(wxPen(wxColour(0xDC, 0xDC, 0xDC), 1));
    dc.DrawLine(x, 0, x, size.y);
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawLine(x + 1, 0, x + 1, size.y);
    // Without a visible diagram its place is filled with a plain grey area, and no captions are
    // drawn.
    if (m_panel.m_settings->viewMode == 3 && m_panel.m_diagram->IsShown()) {
        DrawChromaticityCaptions(dc, g.diagram, m_shadows);
    } else if (m_panel.m_settings->viewMode == 3) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(wxColour(0x80, 0x80, 0x80)));
        dc.DrawRectangle(ObservationPanelParts::ToWx(g.diagram));
        DrawShadowFrame(dc, g.diagram.left, g.diagram.top, g.diagram.right, g.diagram.bottom);
    }
}

void ObservationPanelPainter::DrawChromaticityCaptions(wxDC& dc, const LayoutRect& d, bool shadow) {
    dc.SetFont(UiFont::Make(UiLanguage::English, -10, TextResolution()));
    dc.SetTextForeground(kText);
    const wxString title = wxString::FromUTF8(
        m_panel.Text(m_panel.m_settings->diagramColorSpace == 0 ? res::IDS_DIAGRAM_XY : res::IDS_DIAGRAM_UV));
    // The title stands at the top edge of the DC whatever d.top is, so the caller has to leave
    // room above the diagram.
    dc.DrawText(title, d.left, 0);
    const std::string data = m_panel.m_services.dataTitle ? m_panel.m_services.dataTitle() : std::string();
    if (!data.empty()) dc.DrawText(wxString::FromUTF8(data), d.left + dc.GetTextExtent(title).x + 20, 0);
    if (shadow) DrawShadowFrame(dc, d.left, d.top, d.right, d.bottom);
    // Values every 0.1 in diagram units of 1/1000; the client positions follow the diagram's zoom.
    constexpr int kScale = views::ChromaticityDiagramModel::kSize;
    const PixelRect visible = m_panel.m_diagram->GetVisibleRange(); // left, lower y, right, upper y
    const bool zoomed = m_panel.m_diagram->Model().ZoomPercent() > 100;
    const auto value = [](int units) { return wxString::Format("%.2f", double(units) / kScale); };
    const wxSize label = dc.GetTextExtent("0.00");
    // Zoomed in, the ends of the axes keep half a label free for the corner values.
    const int xEnd = d.right - (zoomed ? label.x / 2 : 0);
    const int yTop = d.top + (zoomed ? label.y / 2 : 0), yBottom = d.bottom - (zoomed ? label.y / 2 : 0);
    const int below = d.bottom + 20 - label.y / 2;
    // Half the smallest integer lets the first label pass the distance test without 5 +
    // previousEnd overflowing; previousTop below starts at the other extreme for the same reason.
    int previousEnd = INT_MIN / 2;
    for (int t = 0; t <= kScale; t += kScale / 10) {
        if (t < visible.left || t > visible.right) continue;
        const wxString text = value(t);
        const int w = dc.GetTextExtent(text).x;
        const int x = d.left + m_panel.m_diagram->DiagramToClient(t, 1, 0) - w / 2;
        // A label must start at least 5 pixels after the one before it: if that ended at 120, the
        // next may start at 125. Those reaching past xEnd are dropped, not shifted.
        if (x < previousEnd + 5 || x + w > xEnd) continue;
        dc.DrawText(text, x, below);
        previousEnd = x + w;
    }
    int previousTop = INT_MAX / 2;
    for (int t = 0; t <= kScale; t += kScale / 10) {
        if (t < visible.top || t > visible.bottom) continue;
        const wxString text = value(t);
        const wxSize extent = dc.GetTextExtent(text);
        // The last argument selects the axis: 0 above for x, 1 here for y.
        const int centre = d.top + m_panel.m_diagram->DiagramToClient(t, 1, 1);
        const int y = centre - extent.y / 2;
        // upwards from the lowest value: each keeps clear of the one below it
        if (centre < yTop || centre > yBottom || y + extent.y + 2 > previousTop) continue;
        dc.DrawText(text, d.left - 5 - extent.x, y);
        // Tops get smaller going up. After a label with its top at 300, a text 13 high needs y of
        // at most 285, which leaves two pixels between them.
        previousTop = y;
    }
    // At 100 percent the regular values already label the axes; zoomed in, the corners show where
    // the visible part begins and ends.
    if (!zoomed) return;
    // Cuts to whole hundredths before formatting: with 1000 units to 1, 347 becomes 340 and reads
    // 0.34, where the format alone would round it to 0.35.
    const auto down = [](int units) { return units / 10 * 10; };
    const wxString left = value(down(visible.left)), right = value(down(visible.right));
    // The names cross over because the visible range keeps the lower y in top and the upper y in
    // bottom, while the y values grow upwards on screen.
    const wxString bottom = value(down(visible.top)), top = value(down(visible.bottom));
    dc.DrawText(left, d.left, below);
    dc.DrawText(right, d.right - dc.GetTextExtent(right).x, below);
    dc.DrawText(top, d.left - 5 - dc.GetTextExtent(top).x, d.top);
    dc.DrawText(bottom, d.left - 5 - dc.GetTextExtent(bottom).x, d.bottom - dc.GetTextExtent(bottom).y);
}

void ObservationPanelPainter::DrawRulers(wxDC& dc) {
    const PseudoColorViewState& state = m_panel.m_picture->State();
    ObservationRulers::View view;
    view.picture = m_panel.m_geometry.picture;
    view.imageWidth = state.PictureSize();
    view.span = state.VisibleSpan();
    view.originX = m_panel.m_settings->originX;
    view.originY = m_panel.m_settings->originY;
    view.zoomPercent = m_panel.m_settings->zoom;
    view.dpi = std::max(m_panel.m_services.dpi, 96);
    // A result other than 0 means there is no visible image part to measure, so neither ticks nor
    // numbers are drawn.
    if (state.GetVisibleImageRect(view.visible) != 0) return;
    // nine pixels at 96 dpi: seven leave the digits unreadable; labels that would touch are left out
    dc.SetFont(UiFont::Make(UiLanguage::English, -9, TextResolution()));
    // Three digits stand for a typical label. The size is taken with the font just set and passed
    // to Compute, which needs it to space the labels.
    const wxSize label = dc.GetTextExtent("999");
    view.labelWidth = label.x;
    view.labelHeight = label.y;
    const ObservationRulers::Marks marks = ObservationRulers::Compute(view);
    dc.SetPen(wxPen(kText, 1));
    for (const ObservationRulers::Tick& t : marks.ticks)
        dc.DrawLine(t.x1, t.y1, t.x2, t.y2);
    dc.SetTextForeground(kText);
    for (const ObservationRulers::Label& l : marks.labels) {
        const wxString text = wxString::Format("%d", l.value);
        const wxSize extent = dc.GetTextExtent(text);
        // The label's point is its top left corner unless the anchor says otherwise. A TopRight
        // label at x 40 with text 18 wide is drawn from x 22.
        int x = l.x, y = l.y;
        if (l.anchor == ObservationRulers::Anchor::BottomLeft) y -= extent.y;
        if (l.anchor == ObservationRulers::Anchor::TopRight) x -= extent.x;
        dc.DrawText(text, x, y);
    }
}

// Takes the larger of the panel's dpi and the window's text resolution, so labels do not shrink
// when the two differ.
int ObservationPanelPainter::TextResolution() const {
    return std::max(m_panel.m_services.dpi, TextDpi(&m_panel));
}

// Writes the two limits at the ends of the colour bar and evenly scaled values at the given
// fractions between them. It also records in m_lastLabel whether the optional label found room.
void ObservationPanelPainter::DrawScaleLabels(wxDC& dc) {
    const ObservationPanelGeometry& g = m_panel.m_geometry;
    const ViewDisplaySettings& s = *m_panel.m_settings;
    const DataOutputSettings output = m_panel.Output();
    dc.SetFont(UiFont::Make(UiLanguage::English, -10, TextResolution()));
    dc.SetTextForeground(kText);
    const int x = g.colorBar.right + 1;
    const wxString upper =
        wxString::FromUTF8(FormatQuantityValue(unsigned(s.quantity), s.upperLimit, output));
    const wxString lower =
        wxString::FromUTF8(FormatQuantityValue(unsigned(s.quantity), s.lowerLimit, output));
    // the labels' middles on their marks, whatever their size
    const int half = ScaleByDpi(7, TextResolution());
    dc.DrawText(upper, x, g.colorBar.top - half);
    dc.DrawText(lower, x, g.colorBar.bottom - half);
    // The lower edge of the top label decides below whether the optional eighth one would touch
    // it.
    const int upperBottom = g.colorBar.top - half + dc.GetTextExtent(upper).y;
    // A tone count of zero or less is treated as 256.
    const int count = s.tones > 0 ? s.tones : 256;
    const std::vector<double> fractions = ScaleRange::LabelFractions(count);
    const bool optional = ScaleRange::HasOptionalEighth(count);
    const int height = g.colorBar.Height();
    m_panel.m_lastLabel = true;
    for (std::size_t k = 0; k < fractions.size(); ++k) {
        // Fraction 0 is the bar's bottom and 1 its top. With the bottom at 300, a height of 200
        // and a fraction of 0.25 the mark is at 250, and the text starts half a label higher.
        const int top = static_cast<int>(std::lround(g.colorBar.bottom - fractions[k] * height)) - half;
        // Index 7 is the eighth label. When it would run into the upper limit's text it is left
        // out, and the panel's flag tells that.
        if (optional && k == 7 && top <= upperBottom) {
            m_panel.m_lastLabel = false;
            break;
        }
        // With limits 10 and 50, a fraction of 0.25 gives 20. The sum is done in double and
        // narrowed to float only at the end.
        const float value =
            float(double(s.lowerLimit) + (double(s.upperLimit) - double(s.lowerLimit)) * fractions[k]);
        dc.DrawText(wxString::FromUTF8(FormatQuantityValue(unsigned(s.quantity), value, output)), x, top);
    }
}

void ObservationPanelPainter::DrawReadoutText(wxDC& dc) {
    const ViewDisplaySettings& s = *m_panel.m_settings;
    // A negative cursor coordinate means there is no position to report, so nothing is drawn.
    if (!m_panel.m_dataShown || s.cursorX < 0 || s.cursorY < 0) return;
    const int y = m_panel.m_geometry.lowerEdit.bottom;
    dc.SetFont(UiFont::Make(UiLanguage::English, -10, TextResolution()));
    dc.SetTextForeground(kText);
    const std::string text = m_panel.ReadoutText();
    if (!text.empty()) dc.DrawText(wxString::FromUTF8(text), 0, y + 19);
}

// Returns the same height with and without data, so the frames in PaintTo do not jump when data
// arrives.
int ObservationPanelPainter::DrawCrossSectionScales(wxDC& dc) {
    const LayoutRect& h = m_panel.m_geometry.horizontalSection;
    const LayoutRect& v = m_panel.m_geometry.verticalSection;
    // the shadows first: the numbers lie partly over them
    if (m_shadows) {
        DrawShadowFrame(dc, h.left, h.top, h.right, h.bottom);
        DrawShadowFrame(dc, v.left, v.top, v.right, v.bottom);
    }
    // the size of the scale's labels: smaller digits, rotated, are not readable
    dc.SetFont(UiFont::Make(UiLanguage::English, -10, TextResolution()));
    dc.SetTextForeground(kText);
    const int height = dc.GetTextExtent("0").y;
    PixelRect visible{};
    // the frame below keeps a pixel clear of the numbers
    if (!m_panel.m_dataShown || m_panel.m_picture->State().GetVisibleImageRect(visible) != 0)
        return height + 2;
    const ViewDisplaySettings& s = *m_panel.m_settings;
    const auto number = [](int value) { return wxString::Format("%d", value); };
    // Rounds a limit to a whole number: 12.4 becomes 12 and 12.5 becomes 13.
    const auto limit = [&](float value) { return number(int(std::trunc(double(value) + 0.5))); };
    // Below the horizontal graph its first and last column; its limits, reading upwards, in the
    // margin to its left, the lower one ending at the graph's bottom, the upper one starting at its top.
    const wxString first = number(visible.left), last = number(visible.right);
    dc.DrawText(first, h.left, h.bottom + 1);
    dc.DrawText(last, h.right - dc.GetTextExtent(last).x, h.bottom + 1);
    // Text turned by 90 degrees takes its height as width, so the margin is that far left of the
    // graph plus two pixels. It stops at 0 to stay inside the panel.
    const int margin = std::max(h.left - 2 - height, 0);
    const wxString lower = limit(s.lowerLimit), upper = limit(s.upperLimit);
    dc.DrawRotatedText(lower, margin, h.bottom, 90);
    // Turned text runs upwards from its starting point. To end at the graph's top it starts one
    // text length below: with the top at 400 and a text 30 long, at 430.
    dc.DrawRotatedText(upper, margin, h.top + dc.GetTextExtent(upper).x, 90);
    // The vertical graph turned: its first and last row right of it, its limits below it, the lower
    // one at its right edge (the values grow leftwards).
    const wxString top = number(visible.top), bottom = number(visible.bottom);
    dc.DrawRotatedText(top, v.right + 1, v.top + dc.GetTextExtent(top).x, 90);
    dc.DrawRotatedText(bottom, v.right + 1, v.bottom, 90);
    const int below = v.bottom + 2;
    // Subtracting the text height makes the turned digits end at the graph's right edge. Both
    // limits hang from the same line, each starting its own length below it.
    dc.DrawRotatedText(lower, v.right - height, below + dc.GetTextExtent(lower).x, 90);
    dc.DrawRotatedText(upper, v.left, below + dc.GetTextExtent(upper).x, 90);
    return height + 2;
}

} // namespace zy
