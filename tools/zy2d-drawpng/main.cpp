// Writes PNG pictures of the drawing library's output for people to look at: both chromaticity
// diagrams with and without wavelength labels, and a sheet with every overlay shape.
//
//   zy2d-drawpng [--dpi N] OUTPUT_FOLDER

#include "app/views/DrawingCalls.h"
#include "app/views/DrawingLibrary.h"

#include <pango/pangocairo.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using zy::views::DrawingLibrary;

// Writes the surface and prints the path on success, or cairo's reason on stderr. The surface
// stays the caller's to destroy.
bool WritePng(cairo_surface_t* surface, const std::filesystem::path& file) {
    const cairo_status_t status = cairo_surface_write_to_png(surface, file.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "cannot write %s: %s\n", file.c_str(), cairo_status_to_string(status));
        return false;
    }
    std::printf("%s\n", file.c_str());
    return true;
}

// Draws text with the top left corner of its layout at x, y. The source colour and current point
// of cr are left changed.
void Caption(cairo_t* cr, const char* text, int x, int y) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans");
    // An absolute size is in device units, so captions stay 11 pixels high at every --dpi value.
    pango_font_description_set_absolute_size(font, 11 * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, text, -1);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    // The layout keeps its own copy of the description, so this one is freed here.
    pango_font_description_free(font);
    g_object_unref(layout);
}

// Draws one diagram on a white 600 by 600 surface and saves it, for example as
// diagram-uv-labels.png for kind 1 with labels. If the drawing call returns anything but 0, no
// file is written and the result is false.
bool WriteDiagram(const DrawingLibrary& library, const std::filesystem::path& folder, int kind, int labels) {
    const int side = 600;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, side, side);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    const int result = ZY_DRAWING_CALL(&library, CZy2DDrawing_ChromaticityDiagram, cr,
                                       ZyDrawRect{0, 0, side, side}, kind, 0, labels);
    cairo_destroy(cr);
    const std::string name =
        std::string("diagram-") + (kind == 0 ? "xy" : "uv") + (labels ? "-labels" : "") + ".png";
    const bool written = result == 0 && WritePng(surface, folder / name);
    // Released only after WritePng has read it; destroying the context above dropped just the
    // context's own reference.
    cairo_surface_destroy(surface);
    return written;
}

// A picture to draw the overlays on: a smooth gradient, as an image view shows.
cairo_surface_t* Backdrop(int width, int height) {
    // The caller owns the returned surface and must destroy it.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    // The gradient runs from corner to corner, so a 20 by 20 backdrop shows the same range of
    // colours as a full cell.
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, width, height);
    cairo_pattern_add_color_stop_rgb(gradient, 0, 0.15, 0.25, 0.55);
    cairo_pattern_add_color_stop_rgb(gradient, 0.5, 0.35, 0.65, 0.35);
    cairo_pattern_add_color_stop_rgb(gradient, 1, 0.9, 0.8, 0.3);
    cairo_set_source(cr, gradient);
    cairo_paint(cr);
    cairo_pattern_destroy(gradient);
    cairo_destroy(cr);
    return surface;
}

// Draws each overlay shape in its own captioned cell and saves the sheet as shapes.png. Results of
// the single drawing calls are not checked; the return value tells only whether the file was
// written.
bool WriteShapes(const DrawingLibrary& library, const std::filesystem::path& folder) {
    // The sheet is 640 by 712 pixels with 16 cells, and the calls below fill all of them. A
    // seventeenth would start at y = 712, below the sheet, so rows must grow with it.
    const int cell = 160, columns = 4, rows = 4, caption = 18;
    cairo_surface_t* sheet =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, columns * cell, rows * (cell + caption));
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.93, 0.93, 0.93);
    cairo_paint(cr);
    cairo_surface_t* backdrop = Backdrop(cell - 8, cell - 8);

    const DrawingLibrary* lib = &library;
    int index = 0;
    // Places the next cell from left to right, then down: index 5 goes to x = 160, y = 178. The
    // caption is drawn first, in sheet coordinates. After the translation, draw works from 0, 0 in
    // a 152 by 152 area, and the clip keeps a shape from spilling into its neighbours. Restoring
    // undoes both.
    auto next = [&](const char* name, auto draw) {
        const int x = (index % columns) * cell, y = (index / columns) * (cell + caption);
        ++index;
        Caption(cr, name, x + 4, y + 2);
        cairo_save(cr);
        cairo_translate(cr, x + 4, y + caption);
        cairo_rectangle(cr, 0, 0, cell - 8, cell - 8);
        cairo_clip(cr);
        cairo_set_source_surface(cr, backdrop, 0, 0);
        cairo_paint(cr);
        draw(cr);
        cairo_restore(cr);
    };
    // Shared by the "Polygon" and "Vertex handles" cells.
    const ZyDrawPoint polygon[] = {{20, 30}, {120, 20}, {135, 110}, {60, 130}, {30, 90}};
    next("Rectangle", [&](cairo_t* c) {
        zy::views::DrawRectangle(lib, c, {20, 25, 130, 115}, 0x0000FFFF, "S1", 22, 118);
    });
    next("Circle", [&](cairo_t* c) {
        zy::views::DrawCircle(lib, c, {25, 20, 125, 120}, 0x00FFFF00, "S2", 60, 122);
    });
    next("Polygon", [&](cairo_t* c) {
        ZY_DRAWING_CALL(lib, CZy2DDrawing_Polygon, c, polygon, 5, static_cast<ZyColorRef>(0x0000FF00), "R3",
                        64, 133);
    });
    next("Evaluation", [&](cairo_t* c) {
        zy::views::DrawEvaluation(lib, c, {20, 20, 130, 110}, 0x000000FF, 0x00191919, 2, 4, 24, 114);
    });
    next("Mark", [&](cairo_t* c) {
        ZY_DRAWING_CALL(lib, CZy2DDrawing_Mark, c, 50, 50, static_cast<ZyColorRef>(0x000000FF),
                        static_cast<ZyColorRef>(0x00191919));
        ZY_DRAWING_CALL(lib, CZy2DDrawing_Mark, c, 100, 100, static_cast<ZyColorRef>(0x00FFFFFF),
                        static_cast<ZyColorRef>(0x00191919));
    });
    next("Cross", [&](cairo_t* c) {
        ZY_DRAWING_CALL(lib, CZy2DDrawing_Cross, c, ZyDrawRect{20, 30, 130, 120});
    });
    // The corners are given in reverse, 130, 120 before 20, 25, as when dragging up and to the
    // left.
    next("DragRect", [&](cairo_t* c) { zy::views::DrawDragRect(lib, c, {130, 120, 20, 25}); });
    next("Drag handles", [&](cairo_t* c) {
        zy::views::DrawRectangle(lib, c, {30, 30, 120, 110}, 0x0000FFFF, "", 0, 0);
        // Handles for a rectangle: the bounds are given, with a null vertex list and a count of 0.
        ZY_DRAWING_CALL(lib, CZy2DDrawing_PolygonDrawDragHandles, c, ZyDrawRect{30, 30, 120, 110},
                        static_cast<const ZyDrawPoint*>(nullptr), 0, 2, 7);
    });
    next("Vertex handles", [&](cairo_t* c) {
        ZY_DRAWING_CALL(lib, CZy2DDrawing_Polygon, c, polygon, 5, static_cast<ZyColorRef>(0x0000FF00), "", 0,
                        0);
        // The opposite case: an empty rectangle and the five vertices of the polygon.
        ZY_DRAWING_CALL(lib, CZy2DDrawing_PolygonDrawDragHandles, c, ZyDrawRect{}, polygon, 5, 3, 7);
    });
    next("SelectAnyTwoPoints",
         [&](cairo_t* c) { ZY_DRAWING_CALL(lib, CZy2DDrawing_SelectAnyTwoPoints, c, 30, 40, 120, 110); });
    next("EditLine", [&](cairo_t* c) {
        ZY_DRAWING_CALL(lib, CZy2DDrawing_EditLine, c, 20, 120, 130, 30, static_cast<ZyColorRef>(0x0000FFFF));
    });
    next("VHLine", [&](cairo_t* c) { zy::views::DrawVHLine(lib, c, 0x00FFFFFF, {0, 0, 152, 152}, 60, 90); });
    next("ColorShift 1-6", [&](cairo_t* c) {
        // Each type moves 20 down and gets 12 longer, so the six stay apart: type 1 gets {10, 30,
        // 72, 20}, type 6 {10, 130, 132, 120}.
        for (int type = 1; type <= 6; ++type)
            zy::views::DrawColorShift(lib, c, 0x00FFFFFF, type,
                                      {10, 10 + type * 20, 60 + type * 12, type * 20}, 0, {});
    });
    next("ColorShift circle", [&](cairo_t* c) {
        // The last rectangle is 31 wide and high and lies around the point 40, 110, where the
        // shift's coordinates begin.
        zy::views::DrawColorShift(lib, c, 0x0000FFFF, 5, {40, 110, 110, 40}, 1, {25, 95, 56, 126});
    });
    next("ToolTip 255 / 128", [&](cairo_t* c) {
        // Both values are drawn over the same backdrop, 60 pixels apart, so their effect can be
        // compared.
        zy::views::DrawToolTip(lib, c, "Y 98.76", 255, {0, 0, 152, 152}, 5, 10);
        zy::views::DrawToolTip(lib, c, "x 0.3127", 128, {0, 0, 152, 152}, 5, 70);
    });
    next("Bitmap / color key", [&](cairo_t* c) {
        // A small picture with a magenta square in its middle. The square's edges lie on whole
        // pixels, so no blended colours arise around it, and its colour is the key passed in the
        // second call.
        cairo_surface_t* small = Backdrop(20, 20);
        cairo_t* sc = cairo_create(small);
        cairo_set_source_rgb(sc, 1, 0, 1);
        cairo_rectangle(sc, 5, 5, 10, 10);
        cairo_fill(sc);
        cairo_destroy(sc);
        int sx = 0, sy = 0;
        ZY_DRAWING_CALL(lib, CZy2DDrawing_Bitmap, c, 0, 0, 76, 76, small, 100.0, &sx, &sy, 0,
                        static_cast<ZyColorRef>(0));
        // Reset because the first call received the addresses of both variables and may have
        // changed them.
        sx = 0, sy = 0;
        ZY_DRAWING_CALL(lib, CZy2DDrawing_Bitmap, c, 76, 76, 152, 152, small, 100.0, &sx, &sy, 1,
                        static_cast<ZyColorRef>(0x00FF00FF));
        cairo_surface_destroy(small);
    });

    cairo_surface_destroy(backdrop);
    cairo_destroy(cr);
    // Written after the context is gone and before the sheet's last reference is dropped.
    const bool written = WritePng(sheet, folder / "shapes.png");
    cairo_surface_destroy(sheet);
    return written;
}

} // namespace

int main(int argc, char** argv) {
    int dpi = 96;
    std::filesystem::path folder;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--dpi" && i + 1 < argc) {
            // Text that is not a number gives 0, which the range check below refuses.
            dpi = std::atoi(argv[++i]);
        } else if (!arg.empty() && arg[0] != '-' && folder.empty()) {
            // Only the first plain argument is taken as the folder; a second one leads to the
            // usage text.
            folder = arg;
        } else {
            std::fprintf(stderr, "usage: zy2d-drawpng [--dpi N] OUTPUT_FOLDER\n");
            return 2;
        }
    }
    if (folder.empty() || dpi < 48 || dpi > 480) {
        std::fprintf(stderr, "usage: zy2d-drawpng [--dpi N] OUTPUT_FOLDER (N from 48 to 480)\n");
        return 2;
    }
    std::error_code ec;
    // The error code is not examined, as the check below decides: a folder that already exists is
    // fine, a path that is no folder ends with 1.
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder)) {
        std::fprintf(stderr, "not a folder: %s\n", folder.c_str());
        return 1;
    }
    // The label font follows the screen's resolution, which the library reads from Pango's font map.
    pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(pango_cairo_font_map_get_default()), dpi);

    DrawingLibrary library;
    // Without the library there is nothing to draw, so the program ends here.
    if (zy::views::LoadDrawingLibrary(&library) != DrawingLibrary::Loaded) {
        std::fprintf(stderr, "%s is missing beside the program\n", DrawingLibrary::FileName);
        return 1;
    }
    bool ok = true;
    // Four diagrams, one for each pairing of kind and labels. The call stands before "&& ok" so
    // that one failure does not skip the rest, and the exit code is 0 only if all five files were
    // written.
    for (int kind : {0, 1})
        for (int labels : {0, 1})
            ok = WriteDiagram(library, folder, kind, labels) && ok;
    ok = WriteShapes(library, folder) && ok;
    return ok ? 0 : 1;
}
