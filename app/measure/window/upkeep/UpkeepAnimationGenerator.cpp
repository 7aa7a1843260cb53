// zy-animgen OUT.cpp [GIF_FOLDER]: draws the self-diagnosis animations (3288 running, 3289 passed,
// 3290 failed) frame by frame with cairo, encodes each as an animated GIF (the format wx's
// animation control plays) and writes them as byte arrays into one C++ source.
#include <cairo.h>
#include <wx/anidecod.h>
#include <wx/gifdecod.h>
#include <wx/image.h>
#include <wx/imaggif.h>
#include <wx/init.h>
#include <wx/mstream.h>
#include <wx/quantize.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Frames are square, with this side in pixels. Several radii and coordinates below are plain
// numbers chosen to fit 72, so a new size means adjusting the drawings too.
constexpr int kSize = 72;
constexpr double kPi = 3.14159265358979323846;

void Grey(cairo_t* cr, int value) {
    cairo_set_source_rgb(cr, value / 255.0, value / 255.0, value / 255.0);
}

// The running diagnosis: a lens under its cap, a sweep going round it.
void DrawRunning(cairo_t* cr, int frame, int frames) {
    const double c = kSize / 2.0;
    cairo_set_line_width(cr, 6);
    Grey(cr, 0xCC);
    // The stroke lies half on either side of its path: radius 28 with width 6 reaches 31 from the
    // centre at 36, which leaves 5 pixels to the edge.
    cairo_arc(cr, c, c, 28, 0, 2 * kPi);
    cairo_stroke(cr);
    // Cairo's angle 0 points right and angles grow clockwise here, so -kPi / 2 puts frame 0 at the
    // top. Of 12 frames, frame 3 starts at the right. Frame 12 would equal frame 0, so the loop
    // closes without a jump.
    const double start = 2 * kPi * frame / frames - kPi / 2;
    Grey(cr, 0x66);
    cairo_arc(cr, c, c, 28, start, start + kPi / 2);
    cairo_stroke(cr);
    Grey(cr, 0x99);
    cairo_arc(cr, c, c, 16, 0, 2 * kPi);
    cairo_fill(cr);
    Grey(cr, 0x66);
    cairo_arc(cr, c, c, 8, 0, 2 * kPi);
    cairo_fill(cr);
    // a highlight that blinks with the sweep
    Grey(cr, frame % 2 == 0 ? 0xFF : 0xCC);
    cairo_arc(cr, c - 4, c - 4, 3, 0, 2 * kPi);
    cairo_fill(cr);
}

// Passed: a tick drawn stroke by stroke inside a ring, then held.
void DrawPassed(cairo_t* cr, int frame, int frames) {
    const double c = kSize / 2.0;
    cairo_set_line_width(cr, 5);
    cairo_set_source_rgb(cr, 0x33 / 255.0, 0x99 / 255.0, 0x55 / 255.0);
    cairo_arc(cr, c, c, 30, 0, 2 * kPi);
    cairo_stroke(cr);
    // The tick is complete at frame frames - 3: with 12 frames t is 1 from frame 9 on, and frames
    // 9 to 11 hold it. The divisor requires more than 3 frames.
    const double t = std::min(1.0, static_cast<double>(frame) / (frames - 3));
    cairo_set_line_width(cr, 7);
    // With round caps even the zero-length line of frame 0 shows, as a dot where the tick begins.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const double x0 = c - 15, y0 = c + 1, x1 = c - 4, y1 = c + 12, x2 = c + 16, y2 = c - 12;
    cairo_move_to(cr, x0, y0);
    // The short stroke takes the first 0.4 of t and the long one the rest. Frame 3 of 12 has t =
    // 1/3 and draws 5/6 of the short stroke; frame 6 has t = 2/3, so u is about 0.44 of the long
    // one. At t = 0.4 both branches end in the corner.
    if (t < 0.4) {
        cairo_line_to(cr, x0 + (x1 - x0) * t / 0.4, y0 + (y1 - y0) * t / 0.4);
    } else {
        cairo_line_to(cr, x1, y1);
        const double u = (t - 0.4) / 0.6;
        cairo_line_to(cr, x1 + (x2 - x1) * u, y1 + (y2 - y1) * u);
    }
    cairo_stroke(cr);
}

// Failed: a warning triangle whose mark blinks.
void DrawFailed(cairo_t* cr, int frame, int) {
    const double c = kSize / 2.0;
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 5);
    cairo_move_to(cr, c, 8);
    cairo_line_to(cr, kSize - 6, kSize - 10);
    cairo_line_to(cr, 6, kSize - 10);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0xE0 / 255.0, 0x9A / 255.0, 0x20 / 255.0);
    // The path is kept for the outline stroked next; a plain fill would clear it.
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0xB0 / 255.0, 0x70 / 255.0, 0x10 / 255.0);
    cairo_stroke(cr);
    // The mark is drawn in even frames and left out in odd ones, so a blink needs an even number
    // of frames to loop evenly.
    if (frame % 2 == 0) {
        Grey(cr, 0xFF);
        cairo_rectangle(cr, c - 3, 26, 6, 20);
        cairo_fill(cr);
        cairo_arc(cr, c, 53, 3.5, 0, 2 * kPi);
        cairo_fill(cr);
    }
}

// Draws one frame on a white surface and copies it into a wxImage. The surface and its context are
// released here; the image owns its own pixels.
wxImage Frame(const std::function<void(cairo_t*, int, int)>& draw, int frame, int frames) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSize, kSize);
    cairo_t* cr = cairo_create(surface);
    Grey(cr, 0xFF); // the dialogs' framed area is white
    cairo_paint(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
    draw(cr, frame, frames);
    cairo_destroy(cr);
    // Pending drawing must reach the surface's memory before the pixels are read directly.
    cairo_surface_flush(surface);
    wxImage image(kSize, kSize);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Cairo may pad its rows, so they are stepped by the stride and not by kSize * 4.
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            std::uint32_t pixel;
            // An RGB24 pixel is a 32-bit number in the machine's byte order with red in bits 16 to
            // 23. Reading it whole and shifting gives the right colours on either byte order:
            // 0x00339955 becomes 0x33, 0x99, 0x55.
            std::memcpy(&pixel, data + y * stride + x * 4, 4);
            image.SetRGB(x, y, (pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
        }
    cairo_surface_destroy(surface);
    return image;
}

// Renders the frames in order and packs them into one GIF in out, with delayMs between frames. A
// frame that cannot be reduced, a failed save or an empty result gives false.
bool Encode(const std::function<void(cairo_t*, int, int)>& draw, int frames, int delayMs,
            std::vector<unsigned char>& out) {
    wxImageArray images;
    for (int i = 0; i < frames; ++i) {
        wxImage frame = Frame(draw, i, frames);
        // GIF frames are paletted: every frame gets its own 256 colours
        wxImage reduced;
        if (!wxQuantize::Quantize(frame, reduced, 256, nullptr, wxQUANTIZE_FILL_DESTINATION_IMAGE))
            return false;
        reduced.SetOption(wxIMAGE_OPTION_GIF_COMMENT, "");
        images.Add(reduced);
    }
    wxMemoryOutputStream stream;
    wxGIFHandler handler;
    if (!handler.SaveAnimation(images, &stream, false, delayMs)) return false;
    out.resize(stream.GetSize());
    stream.CopyTo(out.data(), out.size());
    return !out.empty();
}

} // namespace

// Exits with 2 for missing arguments, 1 for a failure and 0 once OUT.cpp is in place.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: zy-animgen OUT.cpp [GIF_FOLDER]\n";
        return 2;
    }
    // There is no wxApp here, so this object keeps the wx library initialised until main returns.
    wxInitializer initializer;
    if (!initializer.IsOk()) return 1;
    // Frames times delay give one pass: the sweep takes 12 * 100 ms = 1.2 s, the tick 0.96 s and
    // the blink 1 s.
    struct Animation {
        unsigned id;
        std::function<void(cairo_t*, int, int)> draw;
        int frames;
        int delayMs;
    } animations[] = {
        {3288, DrawRunning, 12, 100},
        {3289, DrawPassed, 12, 80},
        {3290, DrawFailed, 2, 500},
    };
    std::string source =
        "// Generated by zy-animgen: the self-diagnosis animations as GIF bytes.\n"
        "#include \"app/measure/window/upkeep/UpkeepAnimation.h\"\n\nnamespace zy {\n\nnamespace {\n";
    // The table's rows are gathered apart from the arrays, because the arrays must be defined
    // before the table that names them. Building both in one pass keeps id, array and size
    // together.
    std::string table;
    for (const Animation& a : animations) {
        std::vector<unsigned char> gif;
        if (!Encode(a.draw, a.frames, a.delayMs, gif)) {
            std::cerr << "zy-animgen: animation " << a.id << " could not be encoded\n";
            return 1;
        }
        if (argc > 2) {
            std::ofstream file(std::string(argv[2]) + "/" + std::to_string(a.id) + ".gif", std::ios::binary);
            file.write(reinterpret_cast<const char*>(gif.data()), static_cast<std::streamsize>(gif.size()));
        }
        source += "const unsigned char kGif" + std::to_string(a.id) + "[] = {";
        for (std::size_t i = 0; i < gif.size(); ++i) {
            if (i % 20 == 0) source += "\n    ";
            source += std::to_string(gif[i]) + ",";
        }
        source += "\n};\n";
        table += "    {" + std::to_string(a.id) + "u, kGif" + std::to_string(a.id) + ", sizeof kGif" +
                 std::to_string(a.id) + "},\n";
    }
    source += "\n} // namespace\n\nconst UpkeepAnimation::Data UpkeepAnimation::kTable[] = {\n" + table +
              "};\nconst std::size_t UpkeepAnimation::kTableSize = sizeof kTable / sizeof kTable[0];\n\n"
              "} // namespace zy\n";
    // The source is written beside its target and renamed at the end, so a run that fails while
    // encoding or writing leaves an earlier OUT.cpp as it was.
    const std::string temporary = std::string(argv[1]) + ".tmp";
    {
        // The inner block closes the stream, so the buffered text is written out before the
        // rename.
        std::ofstream out(temporary, std::ios::binary);
        out << source;
        if (!out) return 1;
    }
    return std::rename(temporary.c_str(), argv[1]) == 0 ? 0 : 1;
}
