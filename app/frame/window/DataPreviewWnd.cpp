/*
 * Shows a preview of the current data with switchable range and spot overlays and a frame for the
 * visible area that the mouse can drag. ShowData hands the record to the display, which renders it
 * once into m_picture; Compose then scales that picture and draws the overlays and the frame on
 * top, both for painting and for the clipboard. The visible area is a rectangle owned elsewhere
 * and reached through a pointer: a drag rewrites it at each move, and the observation panel is
 * refreshed only when the drag ends. The project's switch values are likewise held by pointer, so
 * Toggle writes the user's choice straight back. ShowData has to supply data before
 * SetPreviewSettings can turn an overlay on.
 */
#include "app/frame/window/DataPreviewWnd.h"

#include "app/controls/CZyButton.h"
#include "app/controls/ProgramCursor.h"
#include "app/controls/TextResolution.h"
#include "app/core/CurrentData.h"
#include "app/core/DataFile.h"
#include "app/core/EvalRangePixels.h"
#include "app/core/FrameMediator.h"
#include "app/core/SpotLayoutInstance.h"
#include "app/core/WorkingPlanes.h"
#include "app/frame/PreviewGeometry.h"
#include "app/views/DrawingCalls.h"
#include "app/views/XyzPictureRenderer.h"

#include <cairo.h>

#include <wx/clipbrd.h>
#include <wx/dcbuffer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <vector>

namespace zy {

namespace {

constexpr unsigned kFrameColor = 0xCC0000; // RGB(204, 0, 0)

ZyDrawRect DrawRect(const PixelRect& r) {
    return ZyDrawRect{r.left, r.top, r.right, r.bottom};
}

// A cairo picture of the client area, read back into a wxImage at the end.
class Canvas {
public:
    // Sizes are raised to at least 1, so an empty client area still gives a surface with pixels to
    // read back.
    Canvas(int width, int height)
        : m_surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(width, 1), std::max(height, 1))),
          m_cr(cairo_create(m_surface)) {}
    ~Canvas() {
        cairo_destroy(m_cr);
        cairo_surface_destroy(m_surface);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    cairo_t* Context() const { return m_cr; }

    // Copies an image to the top left corner by writing the surface memory directly, clipped to
    // the smaller of both sizes. It overwrites what was there, so it has to run before anything is
    // drawn through Context().
    void Put(const wxImage& image) {
        // Cairo must finish its pending drawing before the memory is touched, and mark_dirty below
        // tells it that the pixels changed behind its back.
        cairo_surface_flush(m_surface);
        unsigned char* bits = cairo_image_surface_get_data(m_surface);
        const int stride = cairo_image_surface_get_stride(m_surface);
        const int w = std::min(image.GetWidth(), cairo_image_surface_get_width(m_surface));
        const int h = std::min(image.GetHeight(), cairo_image_surface_get_height(m_surface));
        const unsigned char* rgb = image.GetData();
        for (int y = 0; y < h; ++y) {
            // Surface rows are stepped by the stride, which may exceed the width times 4, while
            // wxImage rows are packed at 3 bytes a pixel. An RGB24 pixel is one native 32-bit
            // value, so red 204, green 0, blue 0 is stored as 0x00CC0000.
            auto* row = reinterpret_cast<std::uint32_t*>(bits + std::size_t(y) * stride);
            const unsigned char* in = rgb + std::size_t(y) * image.GetWidth() * 3;
            for (int x = 0; x < w; ++x)
                row[x] =
                    (std::uint32_t(in[x * 3]) << 16) | (std::uint32_t(in[x * 3 + 1]) << 8) | in[x * 3 + 2];
        }
        cairo_surface_mark_dirty(m_surface);
    }
    // Reads the finished drawing back by undoing the packing done in Put. The image is created
    // uncleared because the loops fill each pixel.
    wxImage Take() {
        cairo_surface_flush(m_surface);
        const int w = cairo_image_surface_get_width(m_surface);
        const int h = cairo_image_surface_get_height(m_surface);
        const int stride = cairo_image_surface_get_stride(m_surface);
        const unsigned char* bits = cairo_image_surface_get_data(m_surface);
        wxImage image(w, h, false);
        unsigned char* out = image.GetData();
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(bits + std::size_t(y) * stride);
            for (int x = 0; x < w; ++x, out += 3) {
                out[0] = (row[x] >> 16) & 0xFF;
                out[1] = (row[x] >> 8) & 0xFF;
                out[2] = row[x] & 0xFF;
            }
        }
        return image;
    }

private:
    // Declared before m_cr because members are initialised in declaration order and cairo_create
    // needs the surface.
    cairo_surface_t* m_surface;
    cairo_t* m_cr;
};

} // namespace

DataPreviewDisplay::DataPreviewDisplay(wxWindow* parent, const views::DrawingLibrary* drawing)
    : wxWindow(parent, kControlId, wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE), m_drawing(drawing) {
    // wxAutoBufferedPaintDC in OnPaint requires this style; it also stops the background from
    // being erased before each paint.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &DataPreviewDisplay::OnPaint, this);
    Bind(wxEVT_SIZE, &DataPreviewDisplay::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &DataPreviewDisplay::OnLeftDown, this);
    Bind(wxEVT_MOTION, &DataPreviewDisplay::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &DataPreviewDisplay::OnLeftUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &DataPreviewDisplay::OnCaptureLost, this);
}

// Keeps only the pointer, so the record must stay alive until another one is set. Clearing m_ready
// marks the old picture as stale, but nothing is rendered or repainted until the caller asks for
// it.
void DataPreviewDisplay::SetRecord(const DataFile* record) {
    m_record = record;
    m_ready = false;
}

// Dragging writes through shared, so it must outlive its use here. The width is a callback, asked
// anew each time, so a change of image needs no further call.
void DataPreviewDisplay::SetVisibleArea(PixelRect* shared, std::function<int()> imageWidth) {
    m_shared = shared;
    m_imageWidth = std::move(imageWidth);
}

bool DataPreviewDisplay::SetSwitches(int ranges, int spots) {
    const bool changed = ranges != m_ranges || spots != m_spots;
    m_ranges = ranges;
    m_spots = spots;
    if (changed) Refresh(false);
    return changed;
}

// Renders at most once per record: later calls, such as those from OnSize, only repaint, since
// Compose does the scaling. If rendering fails, m_ready stays false and the next call tries again.
void DataPreviewDisplay::RefreshPicture() {
    if (!m_ready) {
        Render();
        m_ready = m_picture.IsOk();
    }
    Refresh(false);
}

void DataPreviewDisplay::Render() {
    // Emptied first, so that each early return below leaves a picture that is not Ok and
    // RefreshPicture does not mark it ready.
    m_picture = wxImage();
    if (m_record == nullptr) return;
    // A data file carries its working planes, built from the same record by the same function
    // when it was opened; other records get them built here.
    std::vector<float> built;
    const float* working = nullptr;
    if (m_record->working.size() >= 3 * DataRecord::kPlaneValues) {
        working = m_record->working.data();
    } else {
        built.resize(3 * DataRecord::kPlaneValues);
        if (ApplyDataSettingsToXyz(built.data(), m_record) != 1) return;
        working = built.data();
    }
    // A singleFilter of 0 gives a colour picture from the planes; other values give a grey one
    // from luminance.
    const int side = m_record->dataSettings.dataSize;
    CMyDibSection dib;
    if (m_record->measureCondition.singleFilter == 0)
        RenderXyzColorBitmap(&dib, side, working);
    else
        RenderLuminanceGrayBitmap(side, working, &dib);
    if (!dib.IsCreated()) return;
    const std::vector<std::uint8_t> rgb = dib.ToTopDownRgb();
    // The picture is square, so the width serves for both sides. The copy is limited to the
    // shorter of the two buffers.
    wxImage picture(dib.Width(), dib.Width(), false);
    std::copy_n(rgb.data(), std::min<std::size_t>(rgb.size(), std::size_t(dib.Width()) * dib.Width() * 3),
                picture.GetData());
    m_picture = picture;
}

int DataPreviewDisplay::ImageWidth() const {
    return m_imageWidth ? m_imageWidth() : 0;
}

// Gives the frame in display pixels, or nothing while there is no picture or no shared area.
// During a drag m_dragFrame is returned as it stands instead of being derived again from the
// shared area.
std::optional<PixelRect> DataPreviewDisplay::CurrentFrame() const {
    if (!m_ready || m_shared == nullptr) return std::nullopt;
    if (m_dragging) return m_dragFrame;
    return PreviewGeometry::FrameOf(*m_shared, ImageWidth(), GetClientSize().x);
}

// Draws from back to front: black, picture, ranges, spots, frame. It changes no state, so OnPaint
// and CopyToClipboard get the same result, at the current display size.
wxImage DataPreviewDisplay::Compose() const {
    const wxSize size = GetClientSize();
    const int cw = std::max(size.x, 1), ch = std::max(size.y, 1);
    Canvas canvas(cw, ch);
    cairo_t* cr = canvas.Context();
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    if (m_ready && m_picture.IsOk()) canvas.Put(m_picture.Scale(cw, ch, wxIMAGE_QUALITY_HIGH));
    if (m_record != nullptr && m_ranges != 0) {
        const auto& ranges = m_record->evaluationCondition.rangeDef.ranges;
        for (std::size_t i = 0; i < ranges.size(); ++i)
            views::DrawEvaluation(m_drawing, cr, DrawRect(PreviewGeometry::MapRange(*m_record, i, cw, ch)),
                                  0x0000F0F0, 0x00191919, 2, -1, 0, 0);
    }
    if (m_record != nullptr && m_spots != 0) {
        const EvaluationCondition& condition = m_record->evaluationCondition;
        const int side = m_record->dataSettings.dataSize;
        // A local copy, so the instance works on its own layout and the const record is left
        // alone.
        SpotLayoutDef layout = condition.spotLayout;
        SpotLayoutInstance instance(&layout);
        // Spots are laid out in the data's own pixels, as the ranges they sit in.
        instance.m_imageWidth = side;
        instance.m_imageHeight = side;
        instance.SetScale(DataScale(side));
        for (const tagEvalRangeRect& range : condition.rangeDef.ranges) {
            const tagEvalRangeRect area = RangeToImagePixels(range, condition.rangeDef.rangeMode, side);
            instance.SetArea(area);
            for (int n = 0; n < instance.GetSpotCount(); ++n) {
                const int shape = instance.GetSpotShape(n);
                if (shape == tagSpotData_define::Ellipse || shape == tagSpotData_define::Rectangle) {
                    const PixelRect r = instance.GetSpotRect(n);
                    // The spot's right and bottom are its last pixels, so 1 is added to get the
                    // outer edges: pixels 10 to 19 become edges 10 and 20, ten wide.
                    PixelRect mapped =
                        PreviewGeometry::MapRect({r.left, r.top, r.right + 1, r.bottom + 1}, cw, ch, side);
                    // Mapping may return the edges in reverse order; they are swapped so that left
                    // and top are the smaller ones.
                    if (mapped.left > mapped.right) std::swap(mapped.left, mapped.right);
                    if (mapped.top > mapped.bottom) std::swap(mapped.top, mapped.bottom);
                    if (shape == tagSpotData_define::Ellipse)
                        views::DrawCircle(m_drawing, cr, DrawRect(mapped), 0x00FFFFFF, "", 0, 0);
                    else
                        views::DrawRectangle(m_drawing, cr, DrawRect(mapped), 0x00FFFFFF, "", 0, 0);
                } else if (shape == tagSpotData_define::Polygon) {
                    const tagSpotData_define* spot = instance.GetSpot(n);
                    // Vertices are cut to whole data pixels and mapped one by one. A missing spot
                    // or one without vertices leaves the list empty and draws nothing.
                    std::vector<ZyDrawPoint> points;
                    for (int v = 0; spot != nullptr && v < static_cast<int>(spot->vertices.size()); ++v) {
                        const tagPoint p = instance.GetSpotVertex(n, v);
                        const auto mapped = PreviewGeometry::MapPoint(int(p.x), int(p.y), cw, ch, side);
                        points.push_back(ZyDrawPoint{mapped.x, mapped.y});
                    }
                    if (!points.empty())
                        ZY_DRAWING_CALL(m_drawing, CZy2DDrawing_Polygon, cr, points.data(),
                                        int(points.size()), ZyColorRef(0x00FFFFFF), "", 0, 0);
                }
            }
            // The instance is reused for the next range, so this range's spots are dropped first.
            instance.ClearSpots();
        }
    }
    if (const auto frame = CurrentFrame()) {
        const PixelRect drawn = PreviewGeometry::DrawnFrame(*frame, cw, ch);
        cairo_set_source_rgb(cr, ((kFrameColor >> 16) & 0xFF) / 255.0, ((kFrameColor >> 8) & 0xFF) / 255.0,
                             (kFrameColor & 0xFF) / 255.0);
        cairo_set_line_width(cr, 1.0);
        cairo_rectangle(cr, drawn.left + 0.5, drawn.top + 0.5, drawn.right - drawn.left - 1.0,
                        drawn.bottom - drawn.top - 1.0);
        cairo_stroke(cr);
    }
    return canvas.Take();
}

void DataPreviewDisplay::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.DrawBitmap(wxBitmap(Compose()), 0, 0);
}

void DataPreviewDisplay::OnSize(wxSizeEvent& event) {
    // With a record the existing picture is reused at the new size; without one the overlays are
    // switched off as well.
    if (m_record != nullptr) {
        RefreshPicture();
    } else {
        m_ready = false;
        m_ranges = m_spots = 0;
        Refresh(false);
    }
    event.Skip();
}

void DataPreviewDisplay::OnLeftDown(wxMouseEvent& event) {
    m_last = event.GetPosition();
    // Reset before CurrentFrame is called, so that the frame comes from the shared area and not
    // from an earlier drag.
    m_dragging = false;
    const auto frame = CurrentFrame();
    // m_hover is set by OnMotion, so a drag starts only after a move has found the pointer on a
    // frame that can be dragged.
    if (frame && m_ready && m_hover && PreviewGeometry::Contains(*frame, m_last.x, m_last.y)) {
        m_dragFrame = *frame;
        m_dragging = true;
        m_buttonDown = true;
        SetCursor(ProgramCursor(912, this));
        // The frame is kept inside the display in software while the mouse is captured.
        if (!HasCapture()) CaptureMouse();
    }
    event.Skip();
}

void DataPreviewDisplay::OnMotion(wxMouseEvent& event) {
    const wxPoint point = event.GetPosition();
    // m_buttonDown is set only by a press that started a drag. A button pressed elsewhere and held
    // while entering falls through to the hover test.
    if (event.LeftIsDown() && m_buttonDown) {
        const wxPoint d = point - m_last;
        // Moved on with each event, so d is the step since the last event and not the distance
        // from the press.
        m_last = point;
        if (m_dragging && m_shared != nullptr) {
            const wxSize size = GetClientSize();
            m_dragFrame = PreviewGeometry::MoveFrame(m_dragFrame, d.x, d.y, size.x, size.y);
            *m_shared = PreviewGeometry::SharedFromFrame(*m_shared, m_dragFrame, ImageWidth(), size.x);
            Refresh(false);
        }
        return;
    }
    if (m_ready && m_shared != nullptr) {
        const int w = ImageWidth();
        const auto frame = CurrentFrame();
        // When the shared area is the whole image, for example {0, 0, 1000, 1000} at width 1000,
        // there is nowhere to move the frame, so it does not react to the pointer.
        m_hover = *m_shared != PixelRect{0, 0, w, w} && frame &&
                  PreviewGeometry::Contains(*frame, point.x, point.y);
        SetCursor(m_hover ? ProgramCursor(360, this) : wxNullCursor);
    }
    event.Skip();
}

// Ends a drag for both button release and lost capture; after a plain click it changes nothing
// visible.
void DataPreviewDisplay::EndDrag() {
    m_buttonDown = false;
    // wxWidgets asserts if the mouse is released by a window without capture, as after a capture
    // loss, hence the test.
    if (HasCapture()) ReleaseMouse();
    if (m_dragging) {
        Refresh(false);
        m_dragging = false;
        if (m_frame != nullptr) m_frame->RefreshObservationPanel();
        SetCursor(m_hover ? ProgramCursor(360, this) : wxNullCursor);
    }
}

void DataPreviewDisplay::OnLeftUp(wxMouseEvent& event) {
    EndDrag();
    event.Skip();
}

// wxWidgets expects a window that captures the mouse to handle this event. The frame stays where
// the last move put it.
void DataPreviewDisplay::OnCaptureLost(wxMouseCaptureLostEvent&) {
    EndDrag();
}

DataPreviewWnd::DataPreviewWnd(wxWindow* parent, int paneId, const views::DrawingLibrary* drawing,
                               const std::function<std::string(int)>& text)
    : DataWndBase(parent, DataPreview, paneId) {
    m_background = new wxWindow(this, 1, wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE);
    m_background->SetBackgroundColour(wxColour(153, 153, 153));
    m_display = new DataPreviewDisplay(m_background, drawing);
    struct ButtonRow {
        int command;
        unsigned normal, pressed, hover, disabled;
        int tip;
        // Address of the member that receives the created button, so one loop can fill all three.
        CZyButton** button;
    } rows[] = {{ShowRanges, 3073, 3075, 3074, 3072, 37, &m_rangesButton},
                {ShowSpots, 3121, 3123, 3122, 3120, 38, &m_spotsButton},
                {CopyPicture, 3033, 3035, 3034, 3032, 39, &m_copyButton}};
    for (const ButtonRow& row : rows) {
        auto* button = new CZyButton(this, ButtonId(row.command), wxDefaultPosition, wxSize(48, 32));
        button->LoadImages(row.normal, row.pressed, row.hover, row.disabled, false);
        button->ScalePictures(TextDpi(this));
        if (text) button->SetToolTip(wxString::FromUTF8(text(row.tip)));
        *row.button = button;
    }
    // Button events propagate from the child to this window, so they are bound here and told apart
    // by id.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Toggle(ShowRanges); }, ButtonId(ShowRanges));
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Toggle(ShowSpots); }, ButtonId(ShowSpots));
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { CopyToClipboard(); }, ButtonId(CopyPicture));
    // Bound after the children exist, because AdjustLayout uses the buttons, the background and
    // the display without testing them.
    Bind(wxEVT_SIZE, &DataPreviewWnd::OnResize, this);
    SyncButtons();
    AdjustLayout();
}

void DataPreviewWnd::AdjustLayout() {
    const wxSize client = GetClientSize();
    // drawn for 96 dpi, growing with the texts as the pictures do (the toolkit's DIP stays 1)
    const int dpi = TextDpi(this);
    // Whole number scaling that rounds down: at 120 dpi the button width 48 becomes 60 and the top
    // offset 38 becomes 47.
    const auto scaled = [dpi](int pixels) { return pixels * dpi / 96; };
    const int buttonX[] = {0, 48, 101};
    CZyButton* buttons[] = {m_rangesButton, m_spotsButton, m_copyButton};
    for (int i = 0; i < 3; ++i)
        buttons[i]->SetSize(scaled(buttonX[i]), scaled(3), scaled(48), scaled(32));
    const int top = scaled(38);
    // The height is held at 0 or more when the window is lower than the button row.
    m_background->SetSize(0, top, client.x, std::max(client.y - top, 0));
    const wxSize frame = m_background->GetClientSize();
    const PixelRect square = PreviewGeometry::DisplayRect(frame.x, frame.y);
    m_display->SetSize(square.left, square.top, square.right - square.left, square.bottom - square.top);
    Refresh(false);
}

void DataPreviewWnd::OnResize(wxSizeEvent& event) {
    AdjustLayout();
    event.Skip();
}

// Brings the buttons in line with the switches and the presence of data. Call it after changing
// m_ranges, m_spots or m_dataPresent.
void DataPreviewWnd::SyncButtons() {
    m_rangesButton->SetPressed(m_ranges == 1);
    m_spotsButton->SetPressed(m_spots == 1);
    m_rangesButton->Enable(m_dataPresent);
    m_spotsButton->Enable(m_dataPresent);
    m_copyButton->Enable(m_dataPresent);
}

// Accepts null, or data without a file, as no data. The display's overlays are then turned off
// while m_ranges and m_spots keep their values for the next data.
void DataPreviewWnd::ShowData(CurrentData* data) {
    const DataFile* file = data != nullptr ? data->dataFile : nullptr;
    m_display->SetFrameMediator(m_frame);
    m_display->SetRecord(file);
    if (file != nullptr) {
        m_display->RefreshPicture();
        m_display->SetSwitches(m_ranges, m_spots);
        m_dataPresent = true;
    } else {
        m_display->SetSwitches(0, 0);
        // SetSwitches repaints only on a change, so this is needed to clear the old picture when
        // both overlays were already off.
        m_display->Refresh(false);
        m_dataPresent = false;
    }
    SyncButtons();
}

void DataPreviewWnd::ClearCurrentData() {
    ShowData(nullptr);
}

// Keeps both pointers for Toggle to write through, so they must stay valid until replaced; null is
// allowed. Only the value 1 counts as on. If called before data is shown, both switches come out
// off, so it belongs after ShowData.
void DataPreviewWnd::SetPreviewSettings(std::int16_t* ranges, std::int16_t* spots) {
    m_projectRanges = ranges;
    m_projectSpots = spots;
    // Without data the pane shows no overlay, but the project keeps its choice.
    m_ranges = m_dataPresent && ranges != nullptr && *ranges == 1 ? 1 : 0;
    m_spots = m_dataPresent && spots != nullptr && *spots == 1 ? 1 : 0;
    SyncButtons();
    m_display->SetSwitches(m_ranges, m_spots);
}

void DataPreviewWnd::Toggle(int command) {
    if (!m_dataPresent) return;
    // A reference, so the flip below changes the member itself. Commands other than ShowRanges act
    // on the spots.
    int& value = command == ShowRanges ? m_ranges : m_spots;
    std::int16_t* project = command == ShowRanges ? m_projectRanges : m_projectSpots;
    value = value != 0 ? 0 : 1;
    if (project != nullptr) *project = static_cast<std::int16_t>(value);
    m_display->SetSwitches(m_ranges, m_spots);
    SyncButtons();
    if (m_frame != nullptr) m_frame->SetModified();
}

// Copies the preview as displayed, with overlays and frame, and returns false without data or if
// the clipboard cannot be opened. The locker closes the clipboard on return.
bool DataPreviewWnd::CopyToClipboard() {
    if (!m_dataPresent) return false;
    wxClipboardLocker locker;
    if (!locker) return false;
    // The clipboard takes ownership of the data object, so it must not be deleted here.
    return wxTheClipboard->SetData(new wxBitmapDataObject(wxBitmap(m_display->Compose())));
}

} // namespace zy
