// The pseudo-colour view's rebuild of a 980 x 980 picture (statistics, colour table, eight contour
// levels, rendering) and its repaint after a mouse move at 3200 %, on one core, without a window.

#include "app/core/ColorImage.h"
#include "app/core/ProjectSettings.h"
#include "app/views/DrawingLibrary.h"
#include "app/views/PseudoColorPainter.h"
#include "app/views/PseudoColorViewState.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kSize = 980;
constexpr int kClient = 980;

// A complete view without a window. The members point at one another: ref at settings and link,
// link at project, state at settings, ref and image. A copied or moved fixture would still point
// into the old one, so it is built in place and stays there.
struct ViewFixture {
    ViewFixture() {
        std::vector<float> x(std::size_t(kSize) * kSize), y(x.size()), z(x.size());
        for (int r = 0; r < kSize; ++r)
            for (int c = 0; c < kSize; ++c) {
                const std::size_t k = std::size_t(r) * kSize + c;
                // Rings around the centre: Y is 180 in the middle, falls to 20 about 188 pixels
                // out and rises again, with a full period of about 377 pixels.
                const double d = std::hypot(c - kSize / 2.0, r - kSize / 2.0);
                y[k] = float(100.0 + 80.0 * std::cos(d / 60.0));
                x[k] = y[k] * 0.95f;
                z[k] = y[k] * 1.05f;
            }
        image.SetXyzPlanes(kSize, kSize, x.data(), y.data(), z.data());
        image.SetDisplayQuantity(zy::ColorImage::Y);
        settings.contoursShown = 1;
        settings.contourLevels = 8;
        settings.colorMode = 1;
        ref = {&settings, 980, kSize, &link};
        state.SetDisplaySettings(&settings, &ref);
        state.SetColorImage(&image);
        state.SetClientSize(kClient, kClient);
        state.CreateImageBitmap(kSize);
    }

    // The state is declared last and so destroyed first, while the image and settings it was given
    // still exist.
    zy::ColorImage image;
    zy::ProjectSettings project;
    zy::DisplayProjectLink link{&project, [] {}};
    zy::ViewDisplaySettings settings;
    zy::DisplaySettingsRef ref;
    zy::PseudoColorViewState state;
};

void RebuildImage(benchmark::State& run) {
    ViewFixture view;
    for (auto _ : run) {
        const int code = view.state.RebuildImage();
        benchmark::DoNotOptimize(code);
    }
    // Taken from the last rebuild, to show how many contour pieces the time covers.
    run.counters["segments"] = double(view.state.m_contours.size());
}
BENCHMARK(RebuildImage)->Unit(benchmark::kMillisecond);

// One mouse move in cross-section mode at 3200 % (tip, cross-hair, marks and lines) and the paint it
// asks for, into a client-sized image surface.
void RepaintAfterMouseMove(benchmark::State& run) {
    ViewFixture view;
    zy::views::DrawingLibrary library;
    if (library.Load() != zy::views::DrawingLibrary::Loaded) {
        run.SkipWithError("libZy2DDrawing.so is not beside the benchmark");
        return;
    }
    // One untimed rebuild supplies the picture. The loop below never rebuilds, so its time is that
    // of the move and the paint alone.
    view.state.RebuildImage();
    view.settings.viewMode = 1;
    view.settings.markCount = 3;
    // Marks at 480, 480, then 485, 483, then 490, 486. At 3200 % the 980-pixel client spans only
    // about 31 picture pixels, so marks and line must lie close to the 490, 490 given to SetZoom.
    for (int i = 0; i < 3; ++i)
        view.settings.marks[std::size_t(i)] = {std::int16_t(480 + i * 5),
                                               std::int16_t(480 + i * 3),
                                               0,
                                               0,
                                               zy::kMarkColorTable[std::size_t(i)],
                                               0};
    view.settings.lineCount = 1;
    view.settings.lines[0] = {470, 470, 0, 0, 500, 495, 0, 0, 0xFF, 1};
    view.state.SetZoom(490, 490, 1, 3200.0, kClient / 2, kClient / 2);
    zy::PseudoColorPainter painter;
    painter.SetLibrary(&library);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kClient, kClient);
    cairo_t* cr = cairo_create(surface);
    int x = 100;
    for (auto _ : run) {
        // The mouse alternates between 101 and 100, so each move is a real change of position and
        // cannot be passed over as a repeat.
        x = x == 100 ? 101 : 100;
        view.state.MouseMove(x, 300, {});
        // Covers the previous paint with grey, so each iteration starts from the same surface.
        cairo_set_source_rgb(cr, 0.4, 0.4, 0.4);
        cairo_paint(cr);
        benchmark::DoNotOptimize(painter.Paint(cr, view.state));
        // Completes any pending drawing, so that its cost falls into the iteration that caused it.
        cairo_surface_flush(surface);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(RepaintAfterMouseMove)->Unit(benchmark::kMillisecond);

} // namespace
