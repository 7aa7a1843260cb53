// zy2d-pseudocolor: a stand-in data view that shows a measured data file (".dzy", or the first of a
// project folder) in the pseudo-colour view, with the observation tools and view modes, and lists
// the observation operations the view posts.
//   zy2d-pseudocolor [--dpi N] [--screenshot FOLDER] FILE.dzy | PROJECT_FOLDER
//   zy2d-pseudocolor --write-demo FILE.dzy
// --write-demo writes a colour wheel measured in four evaluation ranges of nine spots each.

#include "app/core/DataFile.h"
#include "app/core/WorkingPlanes.h"
#include "tools/harness/HarnessStartup.h"
#include "tools/zy2d-pseudocolor/HarnessDataView.h"

#include <pango/pangocairo.h>
#include <wx/app.h>
#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage = "usage: zy2d-pseudocolor [--dpi N (96 to 480)] [--screenshot FOLDER] "
                               "FILE.dzy | PROJECT_FOLDER\n       zy2d-pseudocolor --write-demo FILE.dzy\n";

// Carries the result of PrepareToolkit from main to OnInit, which wxWidgets calls without
// arguments. It must be set before wxEntry.
int g_dpi = 0;

// A colour wheel, dark at the centre, in four ranges of three by three ellipses; the middle spot of
// the first range is evaluated with user calibration.
int WriteDemo(const std::string& path) {
    constexpr int n = zy::DataRecord::kPlaneEdge;
    // One buffer for X, Y and Z in that order, each plane kPlaneValues long.
    std::vector<float> xyz(3 * zy::DataRecord::kPlaneValues);
    for (int row = 0; row < n; ++row)
        for (int col = 0; col < n; ++col) {
            const double dx = col - n / 2.0, dy = row - n / 2.0;
            const double hue = std::atan2(dy, dx);
            // Brightness grows from 0.1 at the centre to 1.0 at the rim. Halfway out it is 0.5 *
            // 0.9 + 0.1 = 0.55, and the corners beyond the rim are capped at 1.0.
            const double level = std::min(1.0, std::hypot(dx, dy) / (n / 2.0)) * 0.9 + 0.1;
            const double saturation = 0.35;
            // The three channels follow the hue 120 degrees (2.0944 radians) apart. With a
            // saturation of 0.35 each factor stays between 0.3 and 1, so no channel turns
            // negative.
            const double r = level * (1 - saturation + saturation * std::cos(hue));
            const double g = level * (1 - saturation + saturation * std::cos(hue - 2.0944));
            const double b = level * (1 - saturation + saturation * std::cos(hue + 2.0944));
            const std::size_t k = std::size_t(row) * n + col;
            // The usual matrix from linear sRGB to XYZ, scaled by 400. The Y weights add up to 1,
            // so r = g = b = 1 would give Y = 400.
            xyz[k] = float(400 * (0.4124 * r + 0.3576 * g + 0.1805 * b));
            xyz[zy::DataRecord::kPlaneValues + k] = float(400 * (0.2126 * r + 0.7152 * g + 0.0722 * b));
            xyz[2 * zy::DataRecord::kPlaneValues + k] = float(400 * (0.0193 * r + 0.1192 * g + 0.9505 * b));
        }
    auto data = std::make_unique<zy::DataFile>();
    data->SetDefaults();
    data->SetPlanes(xyz.data(), u"Wheel");
    zy::EvaluationCondition& condition = data->evaluationCondition;
    // Two by two squares covering 60 to 459 and 520 to 919 on each axis, with a gap between them.
    // The count below and the advanced settings must match these four.
    condition.rangeDef.ranges = {
        {60, 60, 459, 459}, {520, 60, 919, 459}, {60, 520, 459, 919}, {520, 520, 919, 919}};
    condition.rangeDef.rangeCount = 4;
    zy::SpotLayoutDef& layout = condition.spotLayout;
    layout.layoutKind = 0;
    layout.spots.clear();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            tagSpotData_define spot;
            spot.shape = tagSpotData_define::Ellipse;
            // Corners fall at 40, 170 and 300. With a box 60 wide the last spot ends at 360, which
            // fits within the extent of a range.
            const float x = 40.0f + c * 130.0f, y = 40.0f + r * 130.0f;
            spot.vertices = {{x, y}, {x + 60.0f, y + 60.0f}};
            spot.vertexCount = 2;
            layout.spots.push_back(spot);
        }
    layout.spotCount = static_cast<std::int16_t>(layout.spots.size());
    // One entry per range, each with as many spots as the layout, so that the indexing below stays
    // within bounds.
    condition.advancedSettings.assign(4, {});
    for (auto& range : condition.advancedSettings)
        range.spots.assign(layout.spots.size(), {});
    // Spots are added row by row, so row 1, column 1 is index 1 * 3 + 1 = 4, the middle one.
    condition.advancedSettings[0].spots[4].userCalibrationOn = 1;
    // Save reports success with 0, whereas Load and ApplyDataSettingsToXyz in OnInit report it
    // with 1.
    if (data->Save(path) != 0) {
        std::fprintf(stderr, "zy2d-pseudocolor: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}

class PseudoColorHarnessApp : public wxApp {
public:
    // Returning false ends the program before the event loop starts, so bad arguments and
    // unreadable files never open a window.
    bool OnInit() override {
        std::string path, screenshots;
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i].ToStdString();
            if (arg == "--dpi" && i + 1 < argc) {
                // Skips the value only, since main has already had the resolution read by
                // PrepareToolkit.
                ++i;
            } else if (arg == "--screenshot" && i + 1 < argc) {
                screenshots = argv[++i].ToStdString();
            } else if (!arg.empty() && arg[0] != '-' && path.empty()) {
                // A second path fails the path.empty() test and ends in the usage text, as does an
                // option whose value is absent.
                path = arg;
            } else {
                std::fputs(kUsage, stderr);
                return false;
            }
        }
        if (path.empty()) {
            std::fputs(kUsage, stderr);
            return false;
        }
        const std::string file = zy::harness::ChooseDataFile(path);
        auto data = std::make_unique<zy::DataFile>();
        if (file.empty() || data->Load(file) != 1) {
            std::fprintf(stderr, "zy2d-pseudocolor: %s is not a readable data file\n", path.c_str());
            return false;
        }
        // Changes the working planes in place, so it has to come before the frame passes them to
        // its image.
        if (zy::ApplyDataSettingsToXyz(data->working.data(), data.get()) != 1) {
            std::fprintf(stderr, "zy2d-pseudocolor: the data settings of %s cannot be applied\n",
                         file.c_str());
            return false;
        }
        wxInitAllImageHandlers();
        const int dpi = zy::harness::DrawingDpi(g_dpi);
        // The drawing library's labels follow the screen's resolution, as in the program.
        pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(pango_cairo_font_map_get_default()), dpi);
        // Not deleted here: wxWidgets destroys a top-level frame itself after it is closed.
        auto* frame =
            new zy::HarnessDataView(std::move(data), std::filesystem::path(file).filename().string(), dpi);
        frame->Show();
        // Deferred until the event loop runs, when the frame has been shown. The folder name is
        // captured by copy because OnInit has returned by then.
        if (!screenshots.empty())
            frame->CallAfter([this, frame, screenshots] {
                if (!frame->SaveScreenshots(screenshots)) {
                    std::fprintf(stderr, "zy2d-pseudocolor: cannot write the pictures into %s\n",
                                 screenshots.c_str());
                    m_exitCode = 1;
                }
                for (const auto& [operation, value] : frame->Operations())
                    std::printf("operation %d %ld\n", operation, value);
                // Closing the only frame ends the event loop, and OnRun then returns the exit
                // code.
                frame->Close(true);
            });
        return true;
    }

    int OnRun() override {
        const int rc = wxApp::OnRun();
        // A failed screenshot run takes precedence over the event loop's own result.
        return m_exitCode != 0 ? m_exitCode : rc;
    }

private:
    int m_exitCode = 0;
};

} // namespace

wxIMPLEMENT_APP_NO_MAIN(PseudoColorHarnessApp);

int main(int argc, char** argv) {
    // Handled before the toolkit is prepared, so writing the demo file opens no window. It needs
    // exactly these two arguments.
    if (argc == 3 && std::strcmp(argv[1], "--write-demo") == 0) return WriteDemo(argv[2]);
    // Must run before wxEntry starts the toolkit. A negative result means the arguments were not
    // accepted.
    const int dpi = zy::harness::PrepareToolkit(argc, argv);
    if (dpi < 0) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    g_dpi = dpi;
    return wxEntry(argc, argv);
}
