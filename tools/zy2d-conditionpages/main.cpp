// zy2d-conditionpages: the range and spot pages and the new-layout and new-shape dialogs over a data
// file (".dzy", or the first of a project folder) or, without one, over made-up data.
//   zy2d-conditionpages [--language 0409|0411|0804] [--dpi N] [--screenshot FOLDER] [FILE.dzy |
//   PROJECT_FOLDER]
// With --screenshot the pages and dialogs are shot in the reviewed states into FOLDER and the tool ends.

#include "app/controls/LanguageTexts.h"
#include "app/core/DataFile.h"
#include "app/core/EvaluationConditionLists.h"
#include "app/core/SpotAdvanceSettingLists.h"
#include "app/core/SpotLayoutInstance.h"
#include "app/core/UserMessages.h"
#include "app/core/WorkingPlanes.h"
#include "app/res/LanguageLibrary.h"
#include "app/spot/EvalRangeSpotLibrary.h"
#include "app/views/CMyDibSection.h"
#include "app/views/XyzPictureRenderer.h"
#include "platform/DynamicLibrary.h"
#include "tools/harness/HarnessScreenshots.h"
#include "tools/harness/HarnessStartup.h"
#include "tools/zy2d-conditionpages/ConditionPagesHarness.h"

#include <wx/app.h>
#include <wx/image.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage = "usage: zy2d-conditionpages [--language 0409|0411|0804] [--dpi N] "
                               "[--screenshot FOLDER] [FILE.dzy | PROJECT_FOLDER]\n";
// Carries the --dpi value from main, which runs before the application object starts, to OnInit. 0
// means that none was given and the screen decides.
int g_dpi = 0;

// Message boxes on the screen; on standard error while pictures are taken.
class HarnessMessages : public zy::UserMessages {
public:
    HarnessMessages(const zy::TextSource* texts, bool quiet) : m_texts(texts), m_quiet(quiet) {}
    std::optional<std::string> Text(int id) override { return m_texts->String(unsigned(id)); }
    // Answers Ok whatever buttons were asked for. In quiet mode no box opens, since a modal box
    // would wait for a click and hold up the screenshot run.
    zy::MessageAnswer Show(int id, const std::string& text, zy::MessageIcon, zy::MessageButtons) override {
        if (m_quiet)
            std::fprintf(stderr, "message %d: %s\n", id, text.c_str());
        else
            wxMessageBox(wxString::FromUTF8(text));
        return zy::MessageAnswer::Ok;
    }

private:
    const zy::TextSource* m_texts;
    bool m_quiet;
};

// Copies the pixels only when there are exactly three bytes for each of size x size pixels.
// Otherwise the picture stays black, as wxImage creates it, and nothing is written past its
// buffer.
wxImage Picture(const zy::CMyDibSection& dib, int size) {
    const std::vector<unsigned char> rgb = dib.ToTopDownRgb();
    wxImage picture(size, size);
    if (rgb.size() == std::size_t(size) * size * 3) std::copy(rgb.begin(), rgb.end(), picture.GetData());
    return picture;
}

// Six bright coloured patches (three by two) on a darker, softly shaded ground.
std::vector<float> MadeUpPlanes() {
    // Three planes of 980 x 980 = 960400 floats, one behind the other: X, Y, then Z. The frame and
    // the renderers get them in this layout.
    std::vector<float> planes(3 * 960400);
    for (int y = 0; y < 980; ++y)
        for (int x = 0; x < 980; ++x) {
            const std::size_t i = std::size_t(y) * 980 + std::size_t(x);
            const float ground = 20.0f + 10.0f * std::sin(x * 0.01f) * std::cos(y * 0.013f);
            float X = ground * 0.95f, Y = ground, Z = ground * 1.09f;
            // Patches start every 290 pixels across and 330 down and are 220 x 260 in size. For x
            // = 400, 310 / 290 gives column 1 with remainder 20, so the pixel lies in that patch.
            // The tests x >= 90 and y >= 180 are needed because integer division rounds towards
            // zero: x = 50 would otherwise count as column 0.
            const int column = (x - 90) / 290, row = (y - 180) / 330;
            const bool inside =
                x >= 90 && y >= 180 && column < 3 && row < 2 && (x - 90) % 290 < 220 && (y - 180) % 330 < 260;
            if (inside) {
                // Numbers the patches 0 to 5 row by row, giving each its own brightness and
                // colour. For k = 4, Y is 520, X is 520 * 0.88 = 457.6 and Z is 520 * 0.85 = 442,
                // against a ground whose Y stays between 10 and 30.
                const int k = row * 3 + column;
                Y = 400.0f + 30.0f * float(k);
                X = Y * (0.8f + 0.08f * float(k % 3));
                Z = Y * (0.7f + 0.15f * float(k / 3 + k % 2));
            }
            planes[i] = X;
            planes[960400 + i] = Y;
            planes[2 * 960400 + i] = Z;
        }
    return planes;
}

// Builds the condition that goes with MadeUpPlanes: one range on each bright patch. The offsets
// and steps here repeat the ones used there, so the two functions have to change together.
zy::EvaluationCondition MadeUpCondition() {
    zy::EvaluationCondition c;
    // Emptied first so that the list holds just the six ranges pushed below and agrees with
    // rangeCount and the 3 x 2 counts.
    c.rangeDef.ranges.clear();
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column) {
            const auto left = std::int16_t(90 + column * 290), top = std::int16_t(180 + row * 330);
            // The right and bottom edges are inclusive, hence 219 and 259 for a patch of 220 x
            // 260. Row 1, column 2 becomes 670, 510, 889, 769.
            c.rangeDef.ranges.push_back({left, top, std::int16_t(left + 219), std::int16_t(top + 259)});
        }
    c.rangeDef.rangeCount = 6;
    c.rangeDef.countX = 3;
    c.rangeDef.countY = 2;
    c.rangeDef.extractPercent = 50.0f;
    c.spotLayout.layoutKind = 1;
    zy::ResetSpotAdvanceSettings(c.advancedSettings, 6, 9);
    // Comes last, because it works on the fields set above.
    zy::MakeEvaluationConditionConsistent(c);
    return c;
}

class ConditionPagesApp : public wxApp {
public:
    // Reads the arguments, gets planes and condition from a file or makes them up, binds the
    // calculation library and then builds the frame. Returning false ends the program before the
    // event loop starts.
    bool OnInit() override {
        std::string path, screenshots;
        unsigned long language = 0x0409;
        // An option counts only when a value follows it. An option without one, an unknown option
        // or a second path prints the usage and stops the start.
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i].ToStdString();
            if (arg == "--dpi" && i + 1 < argc) {
                ++i; // read by PrepareToolkit
            } else if (arg == "--language" && i + 1 < argc) {
                // Read as hexadecimal, so "0411" becomes 0x0411. Text that is no hexadecimal
                // number gives 0.
                language = std::strtoul(argv[++i].ToStdString().c_str(), nullptr, 16);
            } else if (arg == "--screenshot" && i + 1 < argc) {
                screenshots = argv[++i].ToStdString();
            } else if (!arg.empty() && arg[0] != '-' && path.empty()) {
                path = arg;
            } else {
                std::fputs(kUsage, stderr);
                return false;
            }
        }
        std::vector<float> planes;
        zy::EvaluationCondition condition;
        int size = 980;
        if (!path.empty()) {
            const std::string file = zy::harness::ChooseDataFile(path);
            auto data = std::make_unique<zy::DataFile>();
            // The order matters: a file must have been chosen before it is loaded, and loaded
            // before its settings are applied. Each of the two calls reports success with 1.
            if (file.empty() || data->Load(file) != 1 ||
                zy::ApplyDataSettingsToXyz(data->working.data(), data.get()) != 1) {
                std::fprintf(stderr, "zy2d-conditionpages: no readable data file in %s\n", path.c_str());
                return false;
            }
            size = data->dataSettings.dataSize;
            // Copied out, because the loaded file is released at the end of this block.
            planes.assign(data->working.begin(), data->working.end());
            condition = data->evaluationCondition;
        } else {
            planes = MadeUpPlanes();
            condition = MadeUpCondition();
        }
        wxInitAllImageHandlers();
        m_rangeLibrary.Load("Zy2DEvalRange_Spot",
                            reinterpret_cast<const void*>(&zy::EvalRangeSpotLibrary::Bind));
        // The entry points are bound before the grid layout function is fetched from them, and
        // both steps come before the frame, whose pages work with spot layouts.
        zy::EvalRangeSpotLibrary::Bind(m_rangeLibrary);
        zy::SpotLayoutInstance::BindLayoutCalculation(zy::EvalRangeSpotLibrary::EntryPoints().gridLayout);
        zy::CMyDibSection color, gray;
        // Both pictures are drawn here because planes is moved into the frame further down and is
        // empty afterwards.
        zy::RenderXyzColorBitmap(&color, size, planes.data());
        zy::RenderLuminanceGrayBitmap(size, planes.data(), &gray);
        // A missing language library is only reported; the tool still starts.
        if (!m_library.Load(zy::LanguageLibrary::FileName(static_cast<std::uint16_t>(language))))
            std::fprintf(stderr, "zy2d-conditionpages: no language library %04lx\n", language);
        // The texts read from m_library and the messages from the texts. The frame keeps using
        // them after OnInit returns, so they are members of the application and not locals.
        m_texts = std::make_unique<zy::LanguageTexts>(m_library);
        m_messages = std::make_unique<HarnessMessages>(m_texts.get(), !screenshots.empty());
        // Asked for here and not in main, since the screen's resolution can only be read once the
        // toolkit runs.
        const int dpi = zy::harness::DrawingDpi(g_dpi);
        // Not deleted here: wxWidgets destroys a top-level window after it has been closed.
        auto* frame =
            new zy::ConditionPagesHarness(std::move(planes), size, Picture(color, size), Picture(gray, size),
                                          condition, m_texts.get(), &m_library, *m_messages, dpi);
        frame->Show();
        if (!screenshots.empty())
            zy::harness::ScreenshotsThenClose(frame, screenshots, "zy2d-conditionpages", &m_exitCode);
        return true;
    }
    int OnExit() override {
        // Undoes the start in reverse: the layout function is taken back first, so nothing still
        // points into the library when its entry points are unbound.
        zy::SpotLayoutInstance::BindLayoutCalculation(nullptr);
        zy::EvalRangeSpotLibrary::Unbind();
        return wxApp::OnExit();
    }
    int OnRun() override {
        // The screenshot run sets m_exitCode while the event loop is running, so it is looked at
        // afterwards and wins over the toolkit's own code.
        const int rc = wxApp::OnRun();
        return m_exitCode != 0 ? m_exitCode : rc;
    }

private:
    // Members are destroyed from the bottom up, so the messages go before the texts they use, and
    // the texts before the language library.
    zy::platform::DynamicLibrary m_rangeLibrary;
    zy::LanguageLibrary m_library;
    std::unique_ptr<zy::LanguageTexts> m_texts;
    std::unique_ptr<HarnessMessages> m_messages;
    int m_exitCode = 0;
};

} // namespace

// Leaves out the toolkit's own main, because the one below has work to do before wxEntry.
wxIMPLEMENT_APP_NO_MAIN(ConditionPagesApp);

int main(int argc, char** argv) {
    // Has to run before wxEntry, as it prepares settings that the toolkit reads when it starts. A
    // negative result means a bad --dpi value; 0 just means none was given.
    const int dpi = zy::harness::PrepareToolkit(argc, argv);
    if (dpi < 0) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    g_dpi = dpi;
    return wxEntry(argc, argv);
}
