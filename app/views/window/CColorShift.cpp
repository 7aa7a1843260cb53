/*
 * Builds the colour shift settings page, with its reference, circle, line, colour and arrow length
 * groups, around a page model that holds the values. Fill loads a record into the model and then
 * shows it; from there on, control events change the model, and UpdateEnables and UpdateAxisLabels
 * bring the dependent controls in line. Text boxes report while typing and are settled when the
 * user leaves them. m_showing marks writes made by the code itself, so that their events do not
 * reach the model. The arrow samples in the line type list are drawn with cairo and copied to the
 * list's device context.
 */
#include "app/views/window/CColorShift.h"

#include "app/controls/CCustomLineTypeComboBox.h"
#include "app/controls/CZyCKBox.h"
#include "app/controls/CZyCMBox.h"
#include "app/controls/CZyGroupBox.h"
#include "app/controls/CZyRDButton.h"
#include "app/controls/ColorSwatchButton.h"
#include "app/controls/FocusCommit.h"
#include "app/controls/ZyEditBox.h"
#include "app/views/DrawingCalls.h"
#include "extlibs/res/ResourceIds.h"

#include <algorithm>
#include <cairo.h>
#include <cstring>

#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace zy {
namespace {

// The arrow of a line type as the pseudo-colour view draws it, over what the item shows.
void DrawArrowSample(const views::DrawingLibrary* drawing, wxDC& dc, const wxColour& color, int lineType,
                     const wxPoint& from, const wxPoint& to) {
    // The margin leaves room around the line for what is drawn beside it, such as the arrow head.
    // From (10, 20) to (60, 20) the rectangle is 51 x 1, and inflated it starts at (-2, 8) and is
    // 75 x 25. In the surface's own coordinates the line then runs from (12, 12) to (62, 12).
    const int margin = 12;
    const wxRect area = wxRect(from, to).Inflate(margin);
    // A new ARGB32 surface is fully transparent, so pixels the arrow does not touch leave the list
    // item visible.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, area.width, area.height);
    cairo_t* cr = cairo_create(surface);
    // Packed as 0x00BBGGRR, with red in the lowest byte.
    const ZyColorRef ref = static_cast<ZyColorRef>(color.Red() | (color.Green() << 8) | (color.Blue() << 16));
    const ZyDrawRect line{from.x - area.x, from.y - area.y, to.x - area.x, to.y - area.y};
    views::DrawColorShift(drawing, cr, ref, lineType, line, 0, ZyDrawRect{0, 0, 0, 0});
    cairo_destroy(cr);
    // Cairo must finish its pending drawing before the pixel memory is read directly.
    cairo_surface_flush(surface);
    wxImage image(area.width, area.height);
    image.InitAlpha();
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x) {
            // A pixel is one 32-bit value in the machine's byte order, with alpha in the top byte.
            // Copying it as a whole keeps the shifts below independent of that order.
            std::uint32_t pixel;
            std::memcpy(&pixel, data + y * stride + x * 4, 4);
            const unsigned a = pixel >> 24;
            // Cairo stores colours multiplied by alpha, while wxImage wants them plain, so the
            // factor is divided out. With alpha 128 a stored 64 becomes 64 * 255 / 128 = 127.
            // Alpha 0 is handled apart to avoid a division by zero, and the minimum keeps the
            // result within a byte.
            auto channel = [&](int shift) {
                const unsigned v = (pixel >> shift) & 0xFF;
                return static_cast<unsigned char>(a == 0 ? 0 : std::min(255u, v * 255 / a));
            };
            image.SetRGB(x, y, channel(16), channel(8), channel(0));
            image.SetAlpha(x, y, static_cast<unsigned char>(a));
        }
    cairo_surface_destroy(surface);
    dc.DrawBitmap(wxBitmap(image), area.GetTopLeft(), true);
}

} // namespace

CColorShift::CColorShift(wxWindow* parent, const GraphSettingsServices& services)
    : GraphSettingsPageWindow(parent, services), m_model(services.decimal) {
    // the rules report their changes through the page
    m_model.SetChangeReport([this] { ReportChange(); });
    m_shown = new CZyCKBox(this, kIdShown, WxText(res::IDS_GRAPH_SHIFT_SHOWN, "Show color shift"));
    m_referenceFrame = new CZyGroupBox(this, 644, WxText(res::IDS_GRAPH_REFERENCE, "Reference"));
    m_systemLabel = new wxStaticText(this, 514, WxText(res::IDS_GRAPH_SYSTEM, "Chromaticity:"));
    wxArrayString systems;
    systems.Add(WxText(res::IDS_GRAPH_SYSTEM_XY, "xy"));
    systems.Add(WxText(res::IDS_GRAPH_SYSTEM_UV, "u'v'"));
    m_system = new CZyCMBox();
    m_system->Create(this, kIdSystem, wxDefaultPosition, wxSize(Dip(100), Dip(24)), systems, wxCB_READONLY);
    m_system->LoadImages(0);
    m_median =
        new CZyRDButton(this, kIdMedian, WxText(res::IDS_GRAPH_REFERENCE_MEDIAN, "Median of the screen"));
    m_entered = new CZyRDButton(this, kIdEntered, WxText(res::IDS_GRAPH_REFERENCE_ENTERED, "Entered value"));
    m_referenceLabels[0] =
        new wxStaticText(this, kIdLabel1, WxText(res::IDS_GRAPH_REFERENCE_X, "Reference x:"));
    m_referenceLabels[1] =
        new wxStaticText(this, kIdLabel2, WxText(res::IDS_GRAPH_REFERENCE_Y, "Reference y:"));
    // The order must match the values of ColorShiftPageModel::Box, because the same index is used
    // for m_boxes and, by a cast, for the model: 0 and 1 are the reference values, 2 the ratio and
    // 3 the limit.
    const int boxIds[] = {kIdReference1, kIdReference2, kIdRatio, kIdLimit};
    auto makeBox = [&](int i) {
        auto* box = new ZyEditBox(this, boxIds[i]);
        box->SetMode(3);
        box->SetDecimalAllowed(true);
        box->SetSignAllowed(false);
        box->SetDecimals(-1);
        box->BuildFilter();
        m_boxes[static_cast<std::size_t>(i)] = box;
    };
    // a group box is made before what it frames, which then lies above it
    makeBox(0);
    makeBox(1);
    m_lineFrame = new CZyGroupBox(this, 645, WxText(res::IDS_GRAPH_LINE, "Line"));
    m_lineLabel = new wxStaticText(this, 517, WxText(res::IDS_GRAPH_LINE_TYPE, "Line type:"));
    m_lineType = new CCustomLineTypeComboBox();
    m_lineType->Create(this, kIdLineType, wxDefaultPosition, wxSize(Dip(100), Dip(26)));
    // A sample drawer from the services goes first, then one made from the drawing library. With
    // neither, the combo box keeps its own behaviour. The lambda holds the library by pointer, so
    // the library must outlive the combo box.
    if (Services().drawLineSample)
        m_lineType->SetLineSampleDrawer(Services().drawLineSample);
    else if (const views::DrawingLibrary* drawing = Services().drawing)
        m_lineType->SetLineSampleDrawer(
            [drawing](wxDC& dc, const wxColour& color, int lineType, const wxPoint& from, const wxPoint& to) {
                DrawArrowSample(drawing, dc, color, lineType, from, to);
            });
    m_colorFrame = new CZyGroupBox(this, 646, WxText(res::IDS_GRAPH_LINE_COLOR, "Line color"));
    m_fixed = new CZyRDButton(this, kIdFixedColor, WxText(res::IDS_GRAPH_FIXED_COLOR, "Fixed color"));
    m_chromaticity = new CZyRDButton(this, kIdChromaticityColor,
                                     WxText(res::IDS_GRAPH_CHROMATICITY_COLOR, "Color from chromaticity"));
    m_swatch = new ColorSwatchButton(this, kIdSwatch, wxDefaultPosition, wxSize(Dip(48), Dip(18)));
    m_lengthFrame = new CZyGroupBox(this, 647, WxText(res::IDS_GRAPH_ARROW_LENGTH, "Arrow length"));
    m_ratioLabel = new wxStaticText(this, 518, WxText(res::IDS_GRAPH_RATIO, "Ratio:"));
    makeBox(2);
    m_ratioNote = new wxStaticText(this, 519, WxText(res::IDS_GRAPH_RATIO_NOTE, ""));
    m_circleFrame = new CZyGroupBox(this, 648, WxText(res::IDS_GRAPH_CIRCLE, "Circle"));
    m_circle = new CZyCKBox(this, kIdCircle, WxText(res::IDS_GRAPH_CIRCLE_SHOWN, "Show circle"));
    m_limitLabel = new wxStaticText(this, 520, WxText(res::IDS_GRAPH_SHIFT_LIMIT, "Limit:"));
    makeBox(3);
    m_limitNote = new wxStaticText(this, 521, WxText(res::IDS_GRAPH_SHIFT_LIMIT_NOTE, ""));
    for (CZyCKBox* box : {m_shown, m_circle}) {
        box->LoadImages();
        box->SetSize(box->GetBestSize());
    }
    for (CZyRDButton* radio : {m_median, m_entered, m_fixed, m_chromaticity}) {
        radio->LoadImages();
        radio->SetSize(radio->GetBestSize());
    }
    // Two separate rings of two, so that the choice of the reference and the choice of the colour
    // do not affect each other.
    RadioRingNode* reference[] = {m_median, m_entered};
    RadioRingNode::LinkCycle(reference, 2);
    RadioRingNode* color[] = {m_fixed, m_chromaticity};
    RadioRingNode::LinkCycle(color, 2);
    LayoutControls();

    // Command events travel up from the child controls, so one handler on the page serves both
    // check boxes and tells them apart by id.
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) {
        if (m_showing) return;
        if (e.GetId() == kIdShown) m_model.SetShown(m_shown->IsChecked());
        if (e.GetId() == kIdCircle) m_model.SetCircleShown(m_circle->IsChecked());
        UpdateEnables();
    });
    Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent& e) {
        if (m_showing) return;
        switch (e.GetId()) {
        case kIdMedian:
            m_model.SelectReference(0);
            break;
        case kIdEntered:
            m_model.SelectReference(1);
            break;
        case kIdFixedColor:
            m_model.SelectColorMode(0);
            break;
        case kIdChromaticityColor:
            m_model.SelectColorMode(1);
            break;
        // Radio buttons with other ids change nothing in the model, so the enabled states need no
        // update.
        default:
            return;
        }
        UpdateEnables();
    });
    Bind(
        wxEVT_COMBOBOX,
        [this](wxCommandEvent&) {
            if (m_showing) return;
            // The system decides which names the two reference boxes carry, so the labels follow
            // at once.
            m_model.SelectSystem(m_system->GetSelection());
            UpdateAxisLabels();
        },
        kIdSystem);
    Bind(
        wxEVT_COMBOBOX,
        [this](wxCommandEvent&) {
            if (!m_showing) m_model.SelectLineType(m_lineType->GetSelection());
        },
        kIdLineType);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // Without a chosen colour both the model and the swatch keep the old one.
            if (const auto color = ChooseColor(m_model.FixedColor())) {
                m_model.SetFixedColor(*color);
                m_swatch->SetColorRef(*color);
            }
        },
        kIdSwatch);
    // While the user types, the text goes to the model on every change; when the box is left, the
    // model settles it and ShowBox writes the result back. Writing back during typing would
    // disturb the user's entry.
    for (int i = 0; i < 4; ++i) {
        const auto box = static_cast<ColorShiftPageModel::Box>(i);
        Bind(
            wxEVT_TEXT,
            [this, box](wxCommandEvent&) {
                if (!m_showing)
                    m_model.TypeBox(box, m_boxes[static_cast<std::size_t>(box)]->GetValue().utf8_string());
            },
            boxIds[i]);
        FocusCommit::Attach(m_boxes[static_cast<std::size_t>(i)]->TextCtrl(),
                            [this, box](FocusCommit::Cause) {
                                m_model.LeaveBox(box);
                                ShowBox(box);
                            });
    }
}

void CColorShift::LayoutControls() {
    // The page has two columns of frames, 232 units wide. The first starts at 8 and the second at
    // 8 + 232 + 8 = 248, before scaling by Dip.
    const int pad = Dip(8), line = Dip(24), gap = Dip(6), width = Dip(232);
    // Centres a control in a row by its present height: one 14 high in a row of 24 moves down by
    // 5. Its size must therefore be set beforehand.
    auto vcenter = [&](wxWindow* w, int x, int y) { w->Move(x, y + (line - w->GetSize().y) / 2); };
    // Places a frame and returns the top of its first row, just below the caption. The height of
    // 60 is provisional, since the real one is known after the rows are placed; close then sets
    // it.
    auto captionTop = [&](CZyGroupBox* box, int x, int y, int w) {
        box->SetSize(x, y, w, Dip(60));
        return y + box->GetCaptionRect().GetBottom() + Dip(6);
    };
    // Fits the frame's height to its last row and returns the top of the next frame. A frame at y
    // 38 whose rows end at 200 becomes 166 high; its last pixel row is 203, so the next frame
    // starts at 209.
    auto close = [&](CZyGroupBox* box, int bottom) {
        box->SetSize(box->GetSize().x, bottom + Dip(4) - box->GetPosition().y);
        return box->GetRect().GetBottom() + gap;
    };
    vcenter(m_shown, pad, pad);
    int y = pad + line + gap;
    int x = pad;
    int top = captionTop(m_referenceFrame, x, y, width);
    // Position and width add up so that a box ends 12 units before the frame's right edge: 8 + 110
    // + (232 - 122) = 228, and the frame ends at 240. The second column keeps the same distance
    // with 100 and 112.
    const int inner = x + Dip(12), boxX = x + Dip(110), boxW = width - Dip(122);
    vcenter(m_systemLabel, inner, top);
    m_system->SetSize(boxX, top, boxW, line);
    top += line + gap;
    vcenter(m_median, inner, top);
    top += line + gap;
    vcenter(m_entered, inner, top);
    top += line + gap;
    for (int i = 0; i < 2; ++i) {
        vcenter(m_referenceLabels[static_cast<std::size_t>(i)], inner + Dip(16), top);
        m_boxes[static_cast<std::size_t>(i)]->SetSize(boxX, top, boxW, line);
        top += line + gap;
    }
    y = close(m_referenceFrame, top);
    top = captionTop(m_circleFrame, x, y, width);
    vcenter(m_circle, inner, top);
    top += line + gap;
    vcenter(m_limitLabel, inner, top);
    m_boxes[3]->SetSize(boxX, top, boxW, line);
    top += line + gap;
    vcenter(m_limitNote, inner, top);
    top += line;
    // The circle frame is the last one in the left column, so the returned position is not needed.
    close(m_circleFrame, top);

    x = pad + width + pad;
    // The right column starts at the height of the first frame, below the row with the main check
    // box, which stands alone at the top.
    y = pad + line + gap;
    const int inner2 = x + Dip(12), box2X = x + Dip(100), box2W = width - Dip(112);
    top = captionTop(m_lineFrame, x, y, width);
    vcenter(m_lineLabel, inner2, top);
    m_lineType->SetSize(box2X, top, box2W, line + Dip(2));
    top += line + gap;
    y = close(m_lineFrame, top);
    top = captionTop(m_colorFrame, x, y, width);
    vcenter(m_fixed, inner2, top);
    m_swatch->SetSize(x + width - Dip(60), top + (line - Dip(18)) / 2, Dip(48), Dip(18));
    top += line + gap;
    vcenter(m_chromaticity, inner2, top);
    top += line + gap;
    y = close(m_colorFrame, top);
    top = captionTop(m_lengthFrame, x, y, width);
    vcenter(m_ratioLabel, inner2, top);
    m_boxes[2]->SetSize(box2X, top, box2W, line);
    top += line + gap;
    vcenter(m_ratioNote, inner2, top);
    top += line;
    close(m_lengthFrame, top);
}

void CColorShift::ShowBox(ColorShiftPageModel::Box box) {
    // SetValue raises wxEVT_TEXT. Without the flag the handler would pass the model's own text
    // back to it as typed input.
    m_showing = true;
    m_boxes[static_cast<std::size_t>(box)]->SetValue(wxString::FromUTF8(m_model.Text(box)));
    m_showing = false;
}

void CColorShift::UpdateAxisLabels() {
    const auto ids = m_model.ReferenceLabelIds();
    const char* fallback[] = {"Reference x:", "Reference y:", "Reference u':", "Reference v':"};
    // The fallback list holds two pairs. The first label id tells which pair applies: offset 0
    // gives x and y, offset 2 gives u' and v'.
    const int offset = ids[0] == res::IDS_GRAPH_REFERENCE_X ? 0 : 2;
    for (int i = 0; i < 2; ++i)
        m_referenceLabels[static_cast<std::size_t>(i)]->SetLabel(
            WxText(ids[static_cast<std::size_t>(i)], fallback[offset + i]));
}

void CColorShift::UpdateEnables() {
    // The states are read from the model, not from the controls, so a handler has to change the
    // model before it calls this. The reference boxes, the swatch and the limit each have a
    // condition of their own, while the remaining controls share the common one. The main check
    // box is not in the lists and stays usable, so that the rest can be switched on again.
    const bool common = m_model.CommonEnabled();
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_systemLabel, m_system, m_median, m_entered,
                                                        m_lineLabel, m_lineType, m_fixed, m_chromaticity,
                                                        m_ratioLabel, m_boxes[2], m_ratioNote, m_circle})
        w->Enable(common);
    for (wxWindow* w :
         std::initializer_list<wxWindow*>{m_referenceLabels[0], m_referenceLabels[1], m_boxes[0], m_boxes[1]})
        w->Enable(m_model.ReferenceBoxesEnabled());
    m_swatch->Enable(m_model.SwatchEnabled());
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_limitLabel, m_boxes[3], m_limitNote})
        w->Enable(m_model.LimitEnabled());
}

void CColorShift::Fill(const ViewDisplaySettings& record) {
    // The model takes the whole record before a control is touched, and the controls are then set
    // from the model. m_showing covers this stretch, because events raised halfway would mix old
    // control values into the new state.
    m_model.Fill(record);
    m_showing = true;
    m_shown->SetCheck(m_model.Shown() ? 1 : 0);
    m_system->SetSelection(m_model.System());
    (m_model.Reference() != 0 ? m_entered : m_median)->SetCheck(1);
    m_lineType->SetSelection(m_model.LineType());
    (m_model.ColorMode() != 0 ? m_chromaticity : m_fixed)->SetCheck(1);
    m_swatch->SetColorRef(m_model.FixedColor());
    m_circle->SetCheck(m_model.CircleShown() ? 1 : 0);
    for (int i = 0; i < 4; ++i)
        m_boxes[static_cast<std::size_t>(i)]->SetValue(
            wxString::FromUTF8(m_model.Text(static_cast<ColorShiftPageModel::Box>(i))));
    m_showing = false;
    // Labels and enabled states depend on several values at once, so they are brought up to date
    // after the controls are filled.
    UpdateAxisLabels();
    UpdateEnables();
}

void CColorShift::FixUp(int field, int code) {
    // The model corrects its value first, so that ShowBox puts the corrected text into the box
    // before it is selected. Selecting first would be undone by the new text.
    m_model.FixUp(field, code);
    // The field number doubles as the box index, so numbers outside 0 to 3 must stop here; they
    // have no box to show or focus.
    if (field < 0 || field > 3) return;
    ShowBox(static_cast<ColorShiftPageModel::Box>(field));
    SelectAndFocus(m_boxes[static_cast<std::size_t>(field)]);
}

} // namespace zy
