// Runs the display-area detection and the perspective correction on a data file and writes PNG
// pictures of its Y plane before and after, the detected corners marked, for people to look at.
//
//   zy2d-correctpng [--rows R] [--columns C] [--threshold PERCENT] [--pitch P] <file.dzy | --demo> <out-dir>
//
// Rows, columns and threshold default to the file's data settings. Without --pitch the correction
// keeps the first display's top side length (the lens tables need the language library).
#include "app/core/DataFile.h"
#include "app/core/WorkingPlanes.h"
#include "app/data/ImageCorrection.h"
#include "shared/PixelSentinels.h"
#include "shared/archive/Archive.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kN = zy::DataRecord::kPlaneEdge;

// Loads a data file into record and brings it to the full plane edge kN. On failure it prints the
// reason and returns false, and main then ends with code 1.
bool ReadRecord(const std::string& path, zy::DataRecord& record) {
    std::ifstream in(path, std::ios::binary);
    // A folder is tested for separately, because on Linux opening one as a stream can succeed and
    // only the reading fails.
    if (!in || !std::filesystem::is_regular_file(path)) {
        std::fprintf(stderr, "refused: cannot read %s\n", path.c_str());
        return false;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::byte> bytes(raw.size());
    std::transform(raw.begin(), raw.end(), bytes.begin(), [](char c) { return std::byte(c); });
    zy::Archive ar = zy::Archive::ForLoading(std::move(bytes));
    std::string reason;
    if (zy::SerializeDataFile(ar, record, &reason) != 1) {
        std::fprintf(stderr, "refused: %s: %s\n", path.c_str(), reason.c_str());
        return false;
    }
    if (record.size != kN) {
        zy::EnlargeDataRecord(record); // in memory only; the file stays as it is
    }
    return true;
}

// A tilted 3 x 3 panel of displays, each with a darker cross that is still above the threshold.
void MakeDemo(zy::DataRecord& record) {
    record.xyz.assign(3 * zy::DataRecord::kPlaneValues, 2.0f);
    const double tilt = 5.0 * 3.14159265358979323846 / 180.0;
    // Goes through the target pixels and computes for each the point (u, v) of the straight panel
    // that it shows. Working backwards like this leaves no holes, which drawing the panel forwards
    // and rotating it could do.
    for (int y = 0; y < kN; ++y) {
        for (int x = 0; x < kN; ++x) {
            // Undo a rotation about the image centre and a mild perspective squeeze to the right.
            const double squeeze = 1.0 + 0.00025 * (x - kN / 2);
            // The divisor grows to the right: 400 pixels right of the centre it is 1.1, so the
            // offset 400 becomes about 363.6, while at the centre nothing changes.
            const double dx = (x - kN / 2) / squeeze;
            const double dy = (y - kN / 2) / squeeze;
            const double u = dx * std::cos(tilt) + dy * std::sin(tilt) + kN / 2;
            const double v = -dx * std::sin(tilt) + dy * std::cos(tilt) + kN / 2;
            // Rounds down and not towards zero: u = 100 gives cell -1 and is rejected below, where
            // a plain cast would give 0 and widen the first column.
            const int cellX = int(std::floor((u - 110) / 260));
            const int cellY = int(std::floor((v - 140) / 240));
            if (cellX < 0 || cellX > 2 || cellY < 0 || cellY > 2) {
                continue;
            }
            // The position inside the cell. Cells repeat every 260 x 240 but a display fills only
            // 200 x 160, so the rest is dark gap. For u = 400 the cell is 1 and lu is 30, which is
            // inside a display.
            const double lu = u - 110 - cellX * 260;
            const double lv = v - 140 - cellY * 240;
            if (lu > 200 || lv > 160) {
                continue;
            }
            const bool cross = std::fabs(lu - 100) < 6 || std::fabs(lv - 80) < 6;
            // The displays run from 80 to 160 and their crosses, at three quarters, from 60 to
            // 120, all far above the ground of 2.
            const float bright = float(80 + 10 * (cellY * 3 + cellX));
            const float value = cross ? bright * 0.75f : bright;
            for (int p = 0; p < 3; ++p) {
                record.Plane(p)[std::size_t(y) * kN + std::size_t(x)] = value;
            }
        }
    }
    // The detection is later told to look for this many displays, so the counts must match the
    // panel drawn above.
    record.dataSettings.rows = 3;
    record.dataSettings.columns = 3;
}

// Writes one plane as a grey picture scaled to its own brightest value, with a red cross on each
// corner. Two pictures therefore need not share a scale, and equal greys in them can stand for
// different values.
bool WritePicture(const std::vector<float>& plane, int size, const std::vector<zy::CornerPoint>& corners,
                  const std::string& file) {
    // Sentinels and non-finite values are left out, as a single one could spoil the scale. If no
    // value is above zero, top stays 0 and the division below is avoided.
    float top = 0.0f;
    for (float v : plane) {
        if (!zy::IsSentinel(v) && std::isfinite(v)) {
            top = std::max(top, v);
        }
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size, size);
    unsigned char* bits = cairo_image_surface_get_data(surface);
    // Cairo may pad its rows, so each row is found by the stride in bytes and not by size * 4.
    const int stride = cairo_image_surface_get_stride(surface);
    // Cairo requires a flush before its pixels are written directly, and the mark_dirty call after
    // it, before it draws on them again.
    cairo_surface_flush(surface);
    for (int y = 0; y < size; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(bits + std::size_t(y) * std::size_t(stride));
        for (int x = 0; x < size; ++x) {
            const float v = plane[std::size_t(y) * std::size_t(size) + std::size_t(x)];
            if (zy::IsSentinel(v) || !std::isfinite(v)) {
                row[x] = 0x002040A0u; // sentinels in dark blue
                continue;
            }
            // With top = 160 a value of 120 gives 191.25 and is stored as 191. Negative values are
            // clamped to 0.
            const auto g = std::uint32_t(std::clamp(top > 0.0f ? v / top * 255.0f : 0.0f, 0.0f, 255.0f));
            row[x] = (g << 16) | (g << 8) | g;
        }
    }
    cairo_surface_mark_dirty(surface);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1.0, 0.1, 0.1);
    cairo_set_line_width(cr, 2.0);
    for (const zy::CornerPoint& p : corners) {
        // A corner with a negative coordinate gets no mark.
        if (p.x < 0 || p.y < 0) {
            continue;
        }
        cairo_move_to(cr, p.x - 8, p.y);
        cairo_line_to(cr, p.x + 8, p.y);
        cairo_move_to(cr, p.x, p.y - 8);
        cairo_line_to(cr, p.x, p.y + 8);
    }
    // Draws all crosses at once, as the moves and lines above only collect them in one path.
    cairo_stroke(cr);
    cairo_destroy(cr);
    const cairo_status_t status = cairo_surface_write_to_png(surface, file.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
        return false;
    }
    std::printf("%s\n", file.c_str());
    return true;
}

} // namespace

// Ends with 2 for wrong arguments, 1 when the data cannot be used or a picture cannot be written,
// and otherwise 0. The results of the detection and the correction are printed but do not change
// the exit code.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    int rows = 0;
    int columns = 0;
    // Starts below zero because a threshold of 0 can be asked for. For rows, columns and pitch, 0
    // itself means not given.
    double threshold = -1.0;
    double pitch = 0.0;
    std::vector<std::string> rest;
    // Whatever is not an option with its value is collected in order, so options may stand before,
    // between or after the two paths.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--rows" && hasValue) {
            rows = std::atoi(args[++i].c_str());
        } else if (args[i] == "--columns" && hasValue) {
            columns = std::atoi(args[++i].c_str());
        } else if (args[i] == "--threshold" && hasValue) {
            threshold = std::atof(args[++i].c_str());
        } else if (args[i] == "--pitch" && hasValue) {
            pitch = std::atof(args[++i].c_str());
        } else {
            rest.push_back(args[i]);
        }
    }
    if (rest.size() != 2) {
        std::fprintf(stderr,
                     "usage: zy2d-correctpng [--rows R] [--columns C] [--threshold PERCENT] [--pitch P] "
                     "<file.dzy | --demo> <out-dir>\n");
        return 2;
    }
    zy::DataRecord record;
    if (rest[0] == "--demo") {
        MakeDemo(record);
    } else if (!ReadRecord(rest[0], record)) {
        return 1;
    }
    std::filesystem::create_directories(rest[1]);
    const std::string out = rest[1] + "/";

    zy::DataSettingsRecord settings = record.dataSettings;
    settings.imageCorrection = 0; // the "before" picture: the planes as the data view shows them uncorrected
    if (rows > 0) {
        settings.rows = std::int16_t(rows);
    }
    if (columns > 0) {
        settings.columns = std::int16_t(columns);
    }
    if (threshold >= 0.0) {
        settings.thresholdOfY = float(threshold);
    }
    // Written back because ApplyDataSettingsToXyz takes its settings from the record.
    record.dataSettings = settings;
    std::vector<float> working(3 * zy::DataRecord::kPlaneValues, 0.0f);
    if (zy::ApplyDataSettingsToXyz(working.data(), &record) != 1) {
        std::fprintf(stderr, "refused: data size %d\n", int(settings.dataSize));
        return 1;
    }
    const int size = settings.dataSize;
    std::vector<float> planes[3];
    for (int p = 0; p < 3; ++p) {
        // In the working buffer the planes start kPlaneValues apart, whatever the data size. Only
        // the first size * size values of each are in use, so they are copied into tightly packed
        // planes.
        const float* from = working.data() + std::size_t(p) * zy::DataRecord::kPlaneValues;
        planes[p].assign(from, from + std::size_t(size) * std::size_t(size));
    }
    // Kept as a copy, because the correction works in place on planes and the first picture needs
    // the values from before.
    const std::vector<float> before = planes[1];

    zy::ImageCorrection correction;
    const zy::ImageCorrectionSettings cs = zy::ImageCorrectionSettings::FromRecord(settings, size);
    std::vector<zy::CornerPoint> detected;
    // The detector has to be given its source before it can search. This run supplies the printed
    // corners, the marks in the first picture and the default pitch.
    correction.Detector().LoadSource(before.data(), size);
    double maximum = 0.0;
    double minimum = 0.0;
    const int found = correction.Detector().DetectDisplayArea(size, cs.columns, cs.rows, detected, &maximum,
                                                              cs.thresholdFraction, &minimum);
    std::printf("detection: %d, %zu displays\n", found, detected.size() / 4);
    // Each display takes four consecutive corners; the loop condition ignores an incomplete group
    // at the end.
    for (std::size_t i = 0; i + 4 <= detected.size(); i += 4) {
        std::printf("  (%d,%d) (%d,%d) (%d,%d) (%d,%d)\n", detected[i].x, detected[i].y, detected[i + 1].x,
                    detected[i + 1].y, detected[i + 2].x, detected[i + 2].y, detected[i + 3].x,
                    detected[i + 3].y);
    }
    // Picks the pitch at which the first display's top side keeps its length in pixels. With a
    // target width of 600 and corners at (100,100) and (400,100), it is 0.6 / 300 = 0.002.
    // Requiring the second corner to lie further right also rules out a division by zero.
    if (pitch <= 0.0 && detected.size() >= 4 && detected[1].x > detected[0].x) {
        pitch = cs.targetWidth / 1000.0 /
                std::hypot(detected[1].x - detected[0].x, detected[1].y - detected[0].y);
    }
    // Overwrites the three planes, so planes[1] holds the corrected Y from here on.
    const int result = correction.Apply(cs, planes[0].data(), planes[1].data(), planes[2].data(), pitch);
    std::printf("correction: %d (pitch %g)\n", result, pitch);
    // The second picture is only tried when the first one was written.
    const bool ok = WritePicture(before, size, detected, out + "before.png") &&
                    WritePicture(planes[1], size, {}, out + "after.png");
    return ok ? 0 : 1;
}
