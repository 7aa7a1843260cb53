#pragma once

#include <benchmark/benchmark.h>
#include <wx/image.h>

// What the repaint benchmarks of the image views share: the toolkit, the picture, the view's layout
// and zoom, the timed paint.
namespace zy {

class ImageView;

// wx started once for every benchmark of the program; false without a display.
bool StartPaintToolkit(const char* programName);
// 980 x 980, smooth in every channel.
wxImage PaintBenchPicture();
// Shows the picture with rulers in an 840 x 840 view and zooms in `steps` times around a point off
// the centre, so the visible part is not symmetric; the view keeps its tool.
void PrepareViewForPaint(ImageView* view, int steps);
// One paint into an 840 x 840 bitmap an iteration; the label gives the zoom.
void PaintViewTimed(benchmark::State& state, ImageView* view);

} // namespace zy
