/*
 * Times the drawing library on cairo image surfaces: a diagram taken from the background cache,
 * the same diagram drawn anew, and a picture scaled into a view. All of them share one library
 * object, and each draws on canvases of its own. The surface is flushed within every iteration, so
 * that pending drawing is counted where it arose.
 */
#include "app/views/DiagramBackgroundCache.h"
#include "app/views/DrawingLibrary.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using zy::views::DiagramBackgroundCache;
using zy::views::DrawingLibrary;

// One library object for the whole program, loaded on the first call. While loading fails, each
// further call tries again, and callers can ask IsLoaded for the outcome.
const DrawingLibrary& Library() {
    static DrawingLibrary library;
    if (!library.IsLoaded()) library.Load();
    return library;
}

// Owns a surface and the context that draws on it. The destructor frees both handles, so a canvas
// must not be copied.
struct Canvas {
    explicit Canvas(int width, int height)
        : surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)), cr(cairo_create(surface)) {}
    ~Canvas() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    // Declared before cr because members are initialised in this order and the context is created
    // from the surface.
    cairo_surface_t* surface;
    cairo_t* cr;
};

// The diagram window's paint: the background of a 1000 x 1000 diagram with labels, kept per kind,
// size and labels after the first paint.
void BM_DiagramRedrawCached(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    Canvas canvas(1000, 1000);
    DiagramBackgroundCache cache;
    if (!Library().IsLoaded()) state.SkipWithError("libZy2DDrawing.so is missing");
    cairo_set_source_rgb(canvas.cr, 0, 0, 0);
    // An untimed first draw fills the cache, so the loop meets only the kept background.
    cache.Draw(&Library(), canvas.cr, {0, 0, 1000, 1000}, kind, 0, 1);
    for (auto _ : state) {
        cairo_set_source_rgb(canvas.cr, 0, 0, 0);
        benchmark::DoNotOptimize(cache.Draw(&Library(), canvas.cr, {0, 0, 1000, 1000}, kind, 0, 1));
        cairo_surface_flush(canvas.surface);
    }
}
BENCHMARK(BM_DiagramRedrawCached)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same diagram drawn afresh by the library (the first paint, or any change of size or kind).
void BM_DiagramDrawnAfresh(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    Canvas canvas(1000, 1000);
    const DrawingLibrary* library = &Library();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ZY_DRAWING_CALL(library, CZy2DDrawing_ChromaticityDiagram, canvas.cr,
                                                 ZyDrawRect{0, 0, 1000, 1000}, kind, 0, 1));
        cairo_surface_flush(canvas.surface);
    }
}
BENCHMARK(BM_DiagramDrawnAfresh)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A 980 x 980 picture shown in an 800 x 800 view at the given zoom, from the picture's middle.
void BM_BitmapIntoView(benchmark::State& state) {
    const double zoom = static_cast<double>(state.range(0));
    Canvas picture(980, 980), view(800, 800);
    // Cairo requires a flush before its pixels are written directly and a mark_dirty afterwards;
    // otherwise it may work with stale contents.
    cairo_surface_flush(picture.surface);
    uint8_t* data = cairo_image_surface_get_data(picture.surface);
    // The stride is in bytes and may exceed four times the width, so rows are addressed through
    // it.
    const int stride = cairo_image_surface_get_stride(picture.surface);
    // Red grows from left to right and green from top to bottom over a constant blue: x = 490
    // gives 490 * 255 / 979 = 127, and x = 979 gives 255.
    for (int y = 0; y < 980; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < 980; ++x)
            row[x] = static_cast<uint32_t>((x * 255 / 979) << 16 | (y * 255 / 979) << 8 | 0x60);
    }
    cairo_surface_mark_dirty(picture.surface);
    const DrawingLibrary* library = &Library();
    for (auto _ : state) {
        // Set anew each time, because the call receives their addresses and could change them for
        // the next iteration.
        int x = 400, y = 400;
        benchmark::DoNotOptimize(ZY_DRAWING_CALL(library, CZy2DDrawing_Bitmap, view.cr, 0, 0, 800, 800,
                                                 picture.surface, zoom, &x, &y, 0, ZyColorRef{0}));
        cairo_surface_flush(view.surface);
    }
}
BENCHMARK(BM_BitmapIntoView)->Arg(100)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMillisecond);

} // namespace
