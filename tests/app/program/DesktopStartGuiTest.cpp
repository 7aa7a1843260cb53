#include "DesktopWindows.h"

#include "app/res/LanguageLibrary.h"
#include "extlibs/res/ResourceIds.h"
#include "gui/ChildProcess.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// The start sequence on a desktop: the program started as a user starts it, with a fresh home, on a
// display where a window manager (openbox) stacks and activates windows. Each dialog of the sequence
// must come up transient for the main window, active and on top, and take the keys typed into it.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using desktoptest::Client;
using desktoptest::DesktopWindows;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Polls until the condition holds or the limit has passed (a loaded machine is slow, never wrong);
// whether it held.
bool WaitUntil(const std::function<bool()>& condition, int seconds = 60) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The program as a child process on the given display, with the home given (its output in a file
// there), not unattended: its dialogs wait for the keys.
class ProgramChild {
public:
    ProgramChild(const fs::path& home, const std::string& display, const std::string& xauthority,
                 bool at144Dpi)
        : m_log(home / "output.txt") {
        fs::create_directories(home / "run");
        fs::permissions(home / "run", fs::perms::owner_all);
        if (at144Dpi) {
            // as a desktop at 144 dpi sets the toolkit's font resolution (GDK_DPI_SCALE scales 96)
            fs::create_directories(home / ".config/gtk-3.0");
            std::ofstream(home / ".config/gtk-3.0/settings.ini") << "[Settings]\ngtk-xft-dpi=98304\n";
        }
        // the test's pinned environment (theme, backend, locale), this home and this display
        std::vector<std::string> env;
        const std::vector<std::string> replaced{"HOME",           "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                                "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "DISPLAY",
                                                "XAUTHORITY",     "GDK_DPI_SCALE",   "ZY_UNATTENDED"};
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string text = *entry;
            const std::string key = text.substr(0, text.find('='));
            if (std::find(replaced.begin(), replaced.end(), key) == replaced.end()) env.push_back(text);
        }
        for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
                 {"HOME", home.string()},
                 {"XDG_CONFIG_HOME", (home / ".config").string()},
                 {"XDG_DATA_HOME", (home / ".local/share").string()},
                 {"XDG_CACHE_HOME", (home / ".cache").string()},
                 {"XDG_RUNTIME_DIR", (home / "run").string()},
                 {"DISPLAY", display},
                 {"XAUTHORITY", xauthority},
                 {"GDK_DPI_SCALE", at144Dpi ? "1.5" : "1"}})
            env.push_back(key + "=" + value);
        std::vector<char*> envp;
        for (std::string& entry : env)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        const int log = ::open(m_log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        m_pid = ::fork();
        if (m_pid != 0) {
            if (log >= 0) ::close(log);
            return;
        }
        ::dup2(log, STDOUT_FILENO);
        ::dup2(log, STDERR_FILENO);
        char* argv[] = {const_cast<char*>(ZY_PROGRAM), nullptr};
        ::execve(ZY_PROGRAM, argv, envp.data());
        std::_Exit(127);
    }
    ~ProgramChild() {
        if (m_pid > 0 && !m_ended) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    ProgramChild(const ProgramChild&) = delete;
    ProgramChild& operator=(const ProgramChild&) = delete;

    long Pid() const { return m_pid; }
    std::string Output() const { return ReadAll(m_log); }
    // Whether it has ended (reaped here).
    bool Ended() {
        if (!m_ended && ::waitpid(m_pid, &m_status, WNOHANG) == m_pid) m_ended = true;
        return m_ended;
    }
    int ExitCode() const { return WIFEXITED(m_status) ? WEXITSTATUS(m_status) : 128 + WTERMSIG(m_status); }

private:
    fs::path m_log;
    pid_t m_pid = -1;
    bool m_ended = false;
    int m_status = 0;
};

// The screen as it shows, under screenshots/desktop-start/ in the build tree.
void SavePicture(DesktopWindows& desktop, const std::string& name) {
    int width = 0;
    int height = 0;
    // a window just mapped paints after the window manager has shown it: the picture once it holds
    std::vector<unsigned char> rgb = desktop.GrabScreen(width, height);
    std::vector<unsigned char> before;
    WaitUntil(
        [&] {
            before.swap(rgb);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            rgb = desktop.GrabScreen(width, height);
            return rgb == before;
        },
        20);
    if (rgb.empty()) return;
    wxImage image(width, height, rgb.data(), true);
    wxFileName::Mkdir("screenshots/desktop-start", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    image.SaveFile("screenshots/desktop-start/" + name + ".png", wxBITMAP_TYPE_PNG);
}

struct StartDialog {
    unsigned titleId;    // its title from the language library, or
    const char* caption; // a message box's caption
    const char* key;     // what the user presses to end it
    const char* picture;
};

// A fresh home is a first run: the options; then, the simulated instrument being attached, the notice
// that the new calibration folder holds no data for it and the connect dialog; then the start choice.
// Return in the options and the notice reaches their OK; Escape cancels the others.
const std::vector<StartDialog> kStartSequence{{zy::res::IDS_OPTIONS_TITLE, nullptr, "Return", "1-options"},
                                              {0, "ZY-Q41w", "Return", "2-no-calibration"},
                                              {zy::res::IDS_CONNECT, nullptr, "Escape", "3-connect"},
                                              {zy::res::IDS_START_TITLE, nullptr, "Escape", "4-start"}};

// Walks the start sequence of a program just started: each dialog, as it comes, transient for the
// main window, the active window and the topmost one, and ended by its key. The main window is left.
// whileUp: a check of each dialog once it is the active, topmost window, with the main window.
Client WalkStartSequence(DesktopWindows& desktop, ProgramChild& program, const std::string& pictureSuffix,
                         const std::function<void(const Client& dialog, const Client& main)>& whileUp = {}) {
    // the program's first language on a fresh home
    zy::LanguageLibrary language;
    EXPECT_TRUE(language.Load(zy::LanguageLibrary::FileName(0x0411))) << language.Error();
    const auto ofProgram = [&](const Client& client) { return client.pid == program.Pid(); };
    Client main;
    const bool mainShown = WaitUntil([&] {
        for (const Client& client : desktop.Stacking())
            if (ofProgram(client) && !client.dialog) main = client;
        return main.id != 0 || program.Ended();
    });
    EXPECT_TRUE(mainShown && main.id != 0) << program.Output();
    if (main.id == 0) return main;
    std::vector<unsigned long> seen;
    for (const StartDialog& step : kStartSequence) {
        const std::string title = step.caption != nullptr
                                      ? std::string(step.caption)
                                      : language.StringOrEmpty(static_cast<std::int32_t>(step.titleId));
        SCOPED_TRACE(title);
        Client dialog;
        // the next dialog of the program, a new one, owned by its main window: the program's window
        // that is no dialog (on a busy machine the splash may still have been up when the main window
        // was looked for first)
        const bool opened = WaitUntil([&] {
            const std::vector<Client> stacking = desktop.Stacking();
            for (const Client& client : stacking) {
                if (!ofProgram(client) || !client.dialog ||
                    std::find(seen.begin(), seen.end(), client.id) != seen.end())
                    continue;
                for (const Client& owner : stacking)
                    if (ofProgram(owner) && !owner.dialog && owner.id == client.transientFor) {
                        dialog = client;
                        main = owner;
                    }
            }
            return dialog.id != 0 || program.Ended();
        });
        if (!opened || dialog.id == 0) {
            ADD_FAILURE() << "no dialog owned by the main window came\n"
                          << desktoptest::Describe(desktop.Stacking(), desktop.Active()) << "\n"
                          << program.Output();
            return main;
        }
        seen.push_back(dialog.id);
        EXPECT_EQ(title, dialog.name);
        std::vector<Client> stacking;
        const bool inFront = WaitUntil(
            [&] {
                stacking = desktop.Stacking();
                return desktop.Active() == dialog.id && !stacking.empty() && stacking.back() == dialog;
            },
            30);
        EXPECT_TRUE(inFront) << "not the active, topmost window\n"
                             << desktoptest::Describe(stacking, desktop.Active());
        if (!inFront) return main;
        if (whileUp) whileUp(dialog, main);
        SavePicture(desktop, std::string(step.picture) + pictureSuffix);
        // the key goes where the window manager put the keyboard: the dialog ends only when it has it
        desktop.PressKey(step.key);
        const bool ended = WaitUntil([&] {
            for (const Client& client : desktop.Stacking())
                if (client == dialog) return false;
            return true;
        });
        EXPECT_TRUE(ended) << step.key << " did not end it\n"
                           << desktoptest::Describe(desktop.Stacking(), desktop.Active());
        if (!ended) return main;
    }
    return main;
}

} // namespace

// A first start and a second one with the same home (the options open at every start by default), on
// the test's desktop display at 96 dpi.
TEST(DesktopStart, EachDialogOfTheStartSequenceComesUpActiveAndOnTop) {
    DesktopWindows desktop;
    ASSERT_TRUE(desktop.Open());
    ASSERT_TRUE(desktop.Managed()) << "no window manager on this display (DISPLAY desktop)";
    const fs::path home = fs::temp_directory_path() / ("zy-desktop-start-" + std::to_string(::getpid()));
    fs::remove_all(home);
    for (const char* start : {"first", "second"}) {
        SCOPED_TRACE(start);
        ProgramChild program(home, std::getenv("DISPLAY"),
                             std::getenv("XAUTHORITY") ? std::getenv("XAUTHORITY") : "", false);
        const Client main = WalkStartSequence(desktop, program, std::string("-") + start);
        if (HasFailure()) break;
        SavePicture(desktop, std::string("5-main-") + start);
        // closed as a user closes it: the settings of the first start are saved for the second
        desktop.Close(main.id);
        ASSERT_TRUE(WaitUntil([&] { return program.Ended(); })) << program.Output();
        EXPECT_EQ(0, program.ExitCode()) << program.Output();
    }
    fs::remove_all(home);
}

// File > Open from the keyboard after the start sequence, the chooser ended with Escape, then the main
// window closed: the program ends by itself, with exit status 0, and the toolkit reports no critical
// (the chooser is kept hidden past its loop, owned by no window).
TEST(DesktopStart, TheProgramEndsCleanlyAfterAChooser) {
    DesktopWindows desktop;
    ASSERT_TRUE(desktop.Open());
    ASSERT_TRUE(desktop.Managed()) << "no window manager on this display (DISPLAY desktop)";
    const fs::path home = fs::temp_directory_path() / ("zy-desktop-chooser-" + std::to_string(::getpid()));
    fs::remove_all(home);
    ProgramChild program(home, std::getenv("DISPLAY"),
                         std::getenv("XAUTHORITY") ? std::getenv("XAUTHORITY") : "", false);
    const Client main = WalkStartSequence(desktop, program, "-chooser");
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(WaitUntil([&] { return desktop.Active() == main.id; }))
        << desktoptest::Describe(desktop.Stacking(), desktop.Active());
    desktop.PressKeyHolding("Control_L", "o");
    Client chooser;
    ASSERT_TRUE(WaitUntil([&] {
        for (const Client& client : desktop.Stacking())
            if (client.pid == program.Pid() && client.id != main.id && desktop.Active() == client.id)
                chooser = client;
        return chooser.id != 0 || program.Ended();
    })) << "no chooser came\n"
        << desktoptest::Describe(desktop.Stacking(), desktop.Active()) << program.Output();
    ASSERT_NE(0u, chooser.id) << program.Output();
    desktop.PressKey("Escape");
    ASSERT_TRUE(WaitUntil([&] {
        for (const Client& client : desktop.Stacking())
            if (client == chooser) return false;
        return true;
    })) << "Escape did not end the chooser";
    desktop.Close(main.id);
    ASSERT_TRUE(WaitUntil([&] { return program.Ended(); })) << "the program did not end\n"
                                                            << program.Output();
    EXPECT_EQ(0, program.ExitCode()) << program.Output();
    EXPECT_EQ(std::string::npos, program.Output().find("CRITICAL")) << program.Output();
    fs::remove_all(home);
}

// The stored layout of the settings under home with Data Preview floating at (x, y), w x h: its pane
// in the docking perspective marked floating there; false when no layout was stored.
bool FloatDataPreviewInTheStoredLayout(const fs::path& home, int x, int y, int w, int h) {
    for (const auto& entry : fs::recursive_directory_iterator(home / ".config")) {
        if (!entry.is_regular_file()) continue;
        std::string text = ReadAll(entry.path());
        const std::size_t pane = text.find("name=DataPreview;");
        if (pane == std::string::npos) continue;
        const std::size_t end = text.find_first_of("|\n", pane);
        std::string fields = text.substr(pane, end - pane);
        std::string changed;
        std::stringstream in(fields);
        for (std::string field; std::getline(in, field, ';');) {
            const std::string key = field.substr(0, field.find('='));
            const std::string value = field.substr(field.find('=') + 1);
            if (key == "state") field = "state=" + std::to_string(std::stoul(value) | 1u); // floating
            if (key == "floatx") field = "floatx=" + std::to_string(x);
            if (key == "floaty") field = "floaty=" + std::to_string(y);
            if (key == "floatw") field = "floatw=" + std::to_string(w);
            if (key == "floath") field = "floath=" + std::to_string(h);
            changed += field + ";";
        }
        if (!fields.empty() && fields.back() != ';') changed.pop_back();
        text.replace(pane, end - pane, changed);
        std::ofstream(entry.path(), std::ios::binary | std::ios::trunc) << text;
        return true;
    }
    return false;
}

// Data Preview floating in the stored layout, the program started again: the pane comes back over
// the main window, and each dialog of the start sequence comes up above it, its buttons in sight.
TEST(DesktopStart, AFloatingPaneOfTheStoredLayoutStaysUnderTheStartDialogs) {
    DesktopWindows desktop;
    ASSERT_TRUE(desktop.Open());
    ASSERT_TRUE(desktop.Managed());
    const fs::path home = fs::temp_directory_path() / ("zy-desktop-pane-" + std::to_string(::getpid()));
    fs::remove_all(home);
    const std::string display = std::getenv("DISPLAY");
    const std::string xauthority = std::getenv("XAUTHORITY") ? std::getenv("XAUTHORITY") : "";
    {
        ProgramChild program(home, display, xauthority, false);
        const Client main = WalkStartSequence(desktop, program, "-pane-first");
        ASSERT_FALSE(HasFailure());
        desktop.Close(main.id);
        ASSERT_TRUE(WaitUntil([&] { return program.Ended(); })) << program.Output();
    }
    ASSERT_TRUE(FloatDataPreviewInTheStoredLayout(home, 900, 200, 420, 520));
    ProgramChild program(home, display, xauthority, false);
    int checked = 0;
    const Client main =
        WalkStartSequence(desktop, program, "-pane", [&](const Client& dialog, const Client& main) {
            // the program's window that floats on the main window: the pane
            unsigned long pane = 0;
            const bool paneUp = WaitUntil(
                [&] {
                    for (const Client& client : desktop.Stacking())
                        if (client.pid == program.Pid() && !client.dialog && client.transientFor == main.id)
                            pane = client.id;
                    return pane != 0;
                },
                30);
            EXPECT_TRUE(paneUp) << "no floating pane\n"
                                << desktoptest::Describe(desktop.Stacking(), desktop.Active());
            std::vector<Client> stacking;
            const auto at = [&](unsigned long id) {
                for (std::size_t i = 0; i < stacking.size(); ++i)
                    if (stacking[i].id == id) return int(i);
                return -1;
            };
            const bool between = WaitUntil(
                [&] {
                    stacking = desktop.Stacking();
                    return at(main.id) >= 0 && at(pane) > at(main.id) && at(dialog.id) > at(pane);
                },
                30);
            EXPECT_TRUE(between) << "the pane not between the main window and \"" << dialog.name << "\"\n"
                                 << desktoptest::Describe(stacking, desktop.Active());
            ++checked;
        });
    EXPECT_EQ(kStartSequence.size(), std::size_t(checked));
    if (main.id != 0) desktop.Close(main.id);
    WaitUntil([&] { return program.Ended(); });
    fs::remove_all(home);
}

// A desktop display of the test's own: a large screen at 144 dpi with the window manager on it,
// stopped whichever way the test ends.
struct LargeDesktop {
    fs::path state = fs::temp_directory_path() / ("zy-desktop-144-" + std::to_string(::getpid()));
    std::string display;
    std::string output;
    LargeDesktop() {
        const guitest::ChildResult started = guitest::RunChild(
            {"/bin/bash", ZY_XVFB_FIXTURE, "start", state.string(), "2880x1620x24", "144", "openbox"},
            120000);
        output = started.output;
        if (started.exitCode == 0) std::getline(std::ifstream(state / "display"), display);
    }
    ~LargeDesktop() {
        guitest::RunChild({"/bin/bash", ZY_XVFB_FIXTURE, "stop", state.string()}, 30000);
        fs::remove_all(state);
    }
};

// At 144 dpi on a large screen of its own, with the window manager on it.
TEST(DesktopStart, TheStartSequenceAt144DpiComesUpActiveAndOnTop) {
    const LargeDesktop screen;
    ASSERT_FALSE(screen.display.empty()) << screen.output;
    DesktopWindows desktop(screen.display, (screen.state / "Xauthority").string());
    ASSERT_TRUE(desktop.Open());
    ProgramChild program(screen.state / "home", screen.display, (screen.state / "Xauthority").string(), true);
    WalkStartSequence(desktop, program, "-144dpi");
}
