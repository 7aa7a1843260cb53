/*
 * Draws the glyph of a command into an image with an alpha channel and returns it as a bitmap.
 * CommandPicture prepares the ground, sets the pen and picks the glyph by command id; the Draw
 * helpers outline with whatever pen is then set and choose their own brushes. The helpers take the
 * glyph's reference corner, so centring is the caller's work.
 */
#include "app/frame/CommandPictures.h"

#include "app/frame/CommandIds.h"

#include <wx/brush.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/pen.h>

#include <algorithm>
#include <memory>

namespace zy {

namespace {

const wxColour Face(0xF2, 0xF2, 0xF2);
const wxColour Edge(0x99, 0x99, 0x99);
const wxColour Ink(0x66, 0x66, 0x66);

// A sheet 17 wide and 22 high whose top right corner is cut off by 5 pixels each way.
void DrawPage(wxGraphicsContext& gc, double x, double y) {
    gc.SetBrush(*wxWHITE_BRUSH);
    wxGraphicsPath p = gc.CreatePath();
    p.MoveToPoint(x, y);
    p.AddLineToPoint(x + 12, y);
    p.AddLineToPoint(x + 17, y + 5);
    p.AddLineToPoint(x + 17, y + 22);
    p.AddLineToPoint(x, y + 22);
    p.CloseSubpath();
    gc.DrawPath(p);
}

void DrawFolder(wxGraphicsContext& gc, double x, double y) {
    gc.SetBrush(wxBrush(wxColour(0xCC, 0xCC, 0xCC)));
    wxGraphicsPath p = gc.CreatePath();
    p.MoveToPoint(x, y + 3);
    p.AddLineToPoint(x + 8, y + 3);
    p.AddLineToPoint(x + 10, y + 6);
    p.AddLineToPoint(x + 24, y + 6);
    p.AddLineToPoint(x + 24, y + 20);
    p.AddLineToPoint(x, y + 20);
    p.CloseSubpath();
    gc.DrawPath(p);
}

void DrawDisk(wxGraphicsContext& gc, double x, double y) {
    gc.SetBrush(wxBrush(Ink));
    gc.DrawRectangle(x, y, 20, 20);
    gc.SetBrush(*wxWHITE_BRUSH);
    gc.DrawRectangle(x + 4, y + 2, 12, 7);
    gc.DrawRectangle(x + 5, y + 12, 10, 8);
}

// x is the left edge of the body, not of the glyph: the cable starts 8 pixels before it and the
// prongs end 18 after it. Called with cx - 5, the plug covers cx - 13 to cx + 13 and is centred.
void DrawPlug(wxGraphicsContext& gc, double x, double y, bool connected) {
    gc.SetBrush(wxBrush(connected ? wxColour(0x33, 0x99, 0x33) : Ink));
    gc.DrawRoundedRectangle(x, y + 6, 12, 12, 2);
    gc.DrawRectangle(x + 12, y + 9, 6, 2);
    gc.DrawRectangle(x + 12, y + 13, 6, 2);
    gc.DrawRectangle(x - 8, y + 11, 8, 2);
    if (!connected) {
        // The red pen stays set on return, so later strokes need a pen of their own.
        gc.SetPen(wxPen(wxColour(0xCC, 0x33, 0x33), 2));
        gc.StrokeLine(x - 6, y + 2, x + 18, y + 22);
    }
}

} // namespace

wxBitmap CommandPicture(int commandId, const wxSize& size, bool face) {
    wxImage canvas(size);
    canvas.InitAlpha();
    // One alpha byte per pixel: opaque under a face, transparent otherwise, so that without a face
    // just the drawn strokes and fills show.
    std::fill_n(canvas.GetAlpha(), size.x * size.y, face ? 255 : 0);
    if (face) canvas.SetRGB(wxRect(size), Face.Red(), Face.Green(), Face.Blue());
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(canvas));
    // Without a graphics context the bare ground is still returned, so the caller gets a bitmap of
    // the asked size.
    if (!gc) return wxBitmap(canvas);
    if (face) {
        gc->SetPen(wxPen(Edge, 1));
        gc->SetBrush(*wxTRANSPARENT_BRUSH);
        // The half-pixel offset puts the 1 pixel pen on pixel centres, which keeps the straight
        // edges sharp and inside the image.
        gc->DrawRoundedRectangle(0.5, 0.5, size.x - 1, size.y - 1, 3);
    }
    gc->SetPen(wxPen(Ink, 1));
    const double cx = size.x / 2.0;
    // Centres a glyph 22 pixels high: a size of 56 x 36 gives cx 28 and top 7, so the new-file
    // page spans 19 to 36 across and 7 to 29 down.
    const double top = (size.y - 22) / 2.0;
    switch (commandId) {
    case cmd::FileNew:
        DrawPage(*gc, cx - 9, top);
        gc->SetPen(wxPen(Ink, 2));
        gc->StrokeLine(cx + 6, top + 14, cx + 14, top + 14);
        gc->StrokeLine(cx + 10, top + 10, cx + 10, top + 18);
        break;
    case cmd::FileOpen:
        DrawFolder(*gc, cx - 12, top);
        break;
    case cmd::FileSave:
        DrawDisk(*gc, cx - 10, top + 1);
        break;
    case cmd::FileSaveAs:
        DrawDisk(*gc, cx - 13, top + 1);
        gc->SetPen(wxPen(wxColour(0x33, 0x66, 0x99), 3));
        gc->StrokeLine(cx + 3, top + 19, cx + 13, top + 5);
        break;
    case cmd::InstrumentConnect:
        DrawPlug(*gc, cx - 5, top, false);
        break;
    case cmd::InstrumentDisconnect:
        DrawPlug(*gc, cx - 5, top, true);
        break;
    // A command without a glyph gets the ground alone.
    default:
        break;
    }
    // The context draws into the image's data no later than its destruction, so it must go before
    // the bitmap is made from the canvas.
    gc.reset();
    return wxBitmap(canvas);
}

} // namespace zy
