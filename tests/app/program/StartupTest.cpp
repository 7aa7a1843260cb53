/*
 * Runs the built program as a child process, in a throw-away home folder per run or series of
 * runs, and judges it from outside: by its exit status, its stderr text, the settings file and the
 * pictures it leaves. Home gathers the environment, the program path and the start folder, and
 * reads them when a child is started, so they have to be set before that. Runs on one Home share
 * its folder: a later run finds the settings the earlier one saved, and several tests build on
 * this or edit the settings file in between.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty text, not an error. A search for a line then fails
// as it should, but a check that a line is absent passes, so such a check needs one beside it that
// finds something.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A fresh home with its XDG folders for one run of the program, unattended.
class Home {
public:
    // The process number keeps test processes running side by side apart, the name the homes
    // within one process. Whatever an earlier run left under the same path is cleared first, so
    // the program finds no settings.
    explicit Home(const std::string& name) {
        m_root = fs::temp_directory_path() / ("zy_start_" + std::to_string(::getpid()) + "_" + name);
        fs::remove_all(m_root);
        fs::create_directories(m_root / "run");
        // The XDG rules want the runtime folder open to its owner alone.
        fs::permissions(m_root / "run", fs::perms::owner_all);
        m_env["HOME"] = m_root.string();
        m_env["XDG_CONFIG_HOME"] = (m_root / ".config").string();
        m_env["XDG_DATA_HOME"] = (m_root / ".local/share").string();
        m_env["XDG_RUNTIME_DIR"] = (m_root / "run").string();
        m_env["ZY_UNATTENDED"] = "1";
        m_env["LC_ALL"] = "C";
    }
    // Logs, settings and pictures go with the folder, so a test has to read them while its Home
    // still exists.
    ~Home() { fs::remove_all(m_root); }

    fs::path Root() const { return m_root; }
    fs::path SettingsFile() const { return m_root / ".config/ZY-Q41w/ZY-Q41w.conf"; }
    // Replaces a default of the same name; it counts for children started afterwards, not for one
    // already running.
    void Set(const std::string& key, const std::string& value) { m_env[key] = value; }
    void Unset(const std::string& key) { m_env.erase(key); }

    // Each started child needs one Wait, which collects its exit status; the log is complete only
    // after that.
    struct Child {
        pid_t pid = -1;
        fs::path log;
    };

    // The program runs from its build folder, or from a copy beside links to that folder's files.
    void UseProgram(const fs::path& program) { m_program = program.string(); }
    // The folder the program starts in; none: the test's own.
    void StartIn(const fs::path& folder) { m_folder = folder; }

    // Returns at once, with the program still running. The log is opened for writing from scratch,
    // so two children alive in the same Home need different log names.
    Child Start(const std::vector<std::string>& args, const std::string& logName = "stderr.txt") const {
        Child child;
        child.log = m_root / logName;
        std::vector<std::string> env;
        // The child's environment is built from nothing: these three are passed on when set, since
        // the program needs the X display, and the rest comes from m_env. Settings of the user's
        // own session thus cannot change a result.
        for (const char* keep : {"DISPLAY", "PATH", "XAUTHORITY"})
            if (const char* v = std::getenv(keep)) env.push_back(std::string(keep) + "=" + v);
        for (const auto& [k, v] : m_env)
            env.push_back(k + "=" + v);
        child.pid = ::fork();
        // The child leaves this block only through execve or _Exit. Returning would run the test a
        // second time, and the Home destructor there would delete the folder the parent is using.
        if (child.pid == 0) {
            // Redirected before execve, which keeps open descriptors, so the program writes
            // straight into the log. Its standard output still goes where the test's own goes.
            std::freopen(child.log.c_str(), "w", stderr);
            // Status 126 stands for a start folder that could not be entered, 127 below for a
            // program that could not be executed. The program path is looked up after this step,
            // so a relative one would count from the start folder.
            if (!m_folder.empty() && ::chdir(m_folder.c_str()) != 0) std::_Exit(126);
            // The pointers refer to the strings in m_program, args and env, which have to stay
            // unchanged until execve has copied them.
            std::vector<char*> argv{const_cast<char*>(m_program.c_str())};
            for (const std::string& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            std::vector<char*> envp;
            for (const std::string& e : env)
                envp.push_back(const_cast<char*>(e.c_str()));
            envp.push_back(nullptr);
            ::execve(m_program.c_str(), argv.data(), envp.data());
            std::_Exit(127);
        }
        return child;
    }

    // The exit status; -1 when it had to be killed after the timeout.
    static int Wait(const Child& child, int seconds = 60) {
        // waitpid has no time limit of its own, so the child is polled every 20 ms; the steady
        // clock keeps a change of the system time out of the limit.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        int status = 0;
        while (::waitpid(child.pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > end) {
                ::kill(child.pid, SIGKILL);
                ::waitpid(child.pid, &status, 0);
                // The killed child has been collected by now, so it can no longer write into the
                // folder when Home removes it.
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // A child ended by a signal gives 128 plus the signal number, as in a shell: signal 11
        // gives 139. A crash therefore never reads as 0.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    // Every call writes the same stderr.txt, so log holds the latest run alone. It is filled after
    // a failure or a timeout too, for the message of the assertion.
    int Run(const std::vector<std::string>& args, std::string& log) const {
        const Child child = Start(args);
        const int status = Wait(child);
        log = ReadAll(child.log);
        return status;
    }

private:
    fs::path m_root;
    std::map<std::string, std::string> m_env;
    std::string m_program = ZY_PROGRAM;
    fs::path m_folder;
};

TEST(ProgramStartup, FirstRunShowsTheWindowAndSavesFirstRunSettings) {
    Home home("first");
    std::string log;
    ASSERT_EQ(0, home.Run({"--screenshot=" + home.Root().string()}, log)) << log;
    EXPECT_TRUE(fs::is_regular_file(home.Root() / "main.png")) << log;
    const std::string settings = ReadAll(home.SettingsFile());
    const std::string root = (home.Root() / "TOLVIRA NEMSKO/ZY-Q41w").string();
    for (const std::string& line :
         {"Location=" + root + "/Project", "CalibDataPath=" + root + "/CalibrationData",
          "MeasureCondPath=" + root + "/MeasurementCond", "EvalCondPath=" + root + "/EvaluationCond",
          "UserCalibPath=" + root + "/UserCalibration", std::string("ShowOnStartup=1"),
          std::string("Brightness=1"), std::string("ScaleUnit=1"), std::string("MaintenanceInterval=30"),
          std::string("DataOutputTcp=0"), std::string("DataOutputOver=Over"),
          std::string("[Layout/DockState]")})
        EXPECT_NE(std::string::npos, settings.find(line)) << line;
    // The settings only name the folders; this checks that the run also created them.
    for (const char* folder :
         {"Project", "CalibrationData", "MeasurementCond", "EvaluationCond", "UserCalibration"})
        EXPECT_TRUE(fs::is_directory(fs::path(root) / folder)) << folder;
    EXPECT_TRUE(fs::is_regular_file(home.Root() / ".local/share/applications/zy-q41w.desktop"));
    EXPECT_TRUE(fs::is_regular_file(home.Root() / ".local/share/mime/packages/zy-q41w.xml"));
    EXPECT_NE(std::string::npos, log.find("shut-down: settings saved")) << log;
    EXPECT_NE(std::string::npos, log.find("shut-down: done")) << log;
}

// Under a window manager (openbox on an X screen of its own) the start, with its main window and the
// dialogs of the start sequence, prints no toolkit critical, at 96 and at 144 dpi.
TEST(ProgramStartup, AStartUnderAWindowManagerPrintsNoToolkitCritical) {
    for (const int dpi : {96, 144}) {
        SCOPED_TRACE(testing::Message() << dpi << " dpi");
        Home home("wm" + std::to_string(dpi));
        // the program on a screen of its own once the window manager has taken it
        const fs::path server = home.Root() / "server.sh";
        // The script takes the program's place: it starts an X server with openbox, runs the
        // program on that display with the arguments handed through, stops the server and ends
        // with the program's own status. Status 90 means that the server did not start.
        std::ofstream(server) << "#!/bin/sh\nstate='" << (home.Root() / "display").string() << "'\n"
                              << "/bin/bash '" << ZY_XVFB_FIXTURE << "' start \"$state\" 1920x1080x24 " << dpi
                              << " openbox >/dev/null || exit 90\n"
                              << "DISPLAY=$(cat \"$state/display\") XAUTHORITY=\"$state/Xauthority\" '"
                              << ZY_PROGRAM << "' \"$@\"\nstatus=$?\n/bin/bash '" << ZY_XVFB_FIXTURE
                              << "' stop \"$state\"\nexit $status\n";
        // execve refuses a script that is not marked executable.
        fs::permissions(server, fs::perms::owner_all);
        if (dpi == 144) {
            // the toolkit's fonts at 144 dpi, as the README sets them
            fs::create_directories(home.Root() / ".config/gtk-3.0");
            // GTK counts this setting in 1024ths of a dpi: 98304 / 1024 = 96, and the scale of 1.5
            // below makes 144 of it.
            std::ofstream(home.Root() / ".config/gtk-3.0/settings.ini") << "[Settings]\ngtk-xft-dpi=98304\n";
            home.Set("GDK_DPI_SCALE", "1.5");
        }
        home.UseProgram(server);
        std::string log;
        ASSERT_EQ(0, home.Run({"--screenshot=" + home.Root().string()}, log)) << log;
        EXPECT_TRUE(fs::is_regular_file(home.Root() / "main.png")) << log;
        EXPECT_EQ(std::string::npos, log.find("CRITICAL")) << log;
    }
}

TEST(ProgramStartup, AFailedEnableEndsSilentlyAndLeavesTheSettingsAlone) {
    Home home("enable");
    fs::create_directories(home.SettingsFile().parent_path());
    // Compared as a whole at the end, so even a reordered or added line counts as a change.
    const std::string before = "[AppSetting]\nLocation=/nowhere/at/all\nDataOutputX=7\n";
    std::ofstream(home.SettingsFile()) << before;
    // The program's folder without its lens type table: the SDK refuses to enable.
    const fs::path bin = home.Root() / "bin";
    fs::create_directories(bin);
    const fs::path built = fs::path(ZY_PROGRAM).parent_path();
    for (const auto& entry : fs::directory_iterator(built)) {
        const std::string name = entry.path().filename().string();
        if (name == "LenzType_Table.ini") continue;
        // The program is copied because a link to it, once resolved, leads back to the build
        // folder; the other entries may be links.
        if (name == fs::path(ZY_PROGRAM).filename())
            fs::copy_file(entry.path(), bin / name);
        else
            fs::create_symlink(entry.path(), bin / name);
    }
    home.UseProgram(bin / fs::path(ZY_PROGRAM).filename());
    std::string log;
    // A crash or a timeout gives a non-zero status as well; the log lines checked below show that
    // the program ended in order.
    EXPECT_NE(0, home.Run({}, log)) << log;
    EXPECT_EQ(before, ReadAll(home.SettingsFile()));
    EXPECT_NE(std::string::npos, log.find("Zy2DSDK_Enable failed")) << log;
    EXPECT_NE(std::string::npos, log.find("settings were not loaded")) << log;
    EXPECT_NE(std::string::npos, log.find("shut-down: done")) << log;
    EXPECT_EQ(std::string::npos, log.find("message ")) << log; // no message box
    EXPECT_FALSE(fs::exists(home.Root() / "TOLVIRA NEMSKO"));
}

TEST(ProgramStartup, AProjectNameWithCapitalExtensionIsRefused) {
    Home home("pzy");
    std::string log;
    EXPECT_EQ(2, home.Run({"x.PZY"}, log)) << log;
    EXPECT_NE(std::string::npos, log.find("message 61355:")) << log;
}

TEST(ProgramStartup, UnregisterRemovesTheDesktopEntryAndEnds) {
    Home home("unregister");
    std::string log;
    ASSERT_EQ(0, home.Run({"--screenshot=" + home.Root().string()}, log)) << log;
    ASSERT_TRUE(fs::exists(home.Root() / ".local/share/applications/zy-q41w.desktop"));
    // A foreign entry in the same folder, which must outlast the removal.
    std::ofstream(home.Root() / ".local/share/applications/other.desktop") << "[Desktop Entry]\n";
    EXPECT_EQ(0, home.Run({"--unregister"}, log)) << log;
    EXPECT_FALSE(fs::exists(home.Root() / ".local/share/applications/zy-q41w.desktop"));
    EXPECT_FALSE(fs::exists(home.Root() / ".local/share/mime/packages/zy-q41w.xml"));
    EXPECT_TRUE(fs::exists(home.Root() / ".local/share/applications/other.desktop"));
}

TEST(ProgramStartup, ASecondStartAsksTheFirstToComeForwardAndNeverTouchesTheInstrument) {
    Home home("second");
    // A scenario file that does not exist: the simulator reports it at its first use, so a start that
    // never reaches the instrument library prints nothing about it.
    home.Set("ZY5KSIM_SCENARIO", (home.Root() / "no-such-scenario.txt").string());
    // A picture run ends by itself, so the first instance can be waited for at the end without
    // being told to quit.
    const Home::Child first = home.Start({"--screenshot=" + home.Root().string()}, "first.txt");
    const fs::path socket = home.Root() / "run/.ZY-Q41w-instance";
    // Waits up to 500 x 10 ms = 5 s. A second start before the socket exists could become the
    // first instance itself.
    for (int i = 0; i < 500 && !fs::exists(socket); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(socket));
    const Home::Child second = home.Start({}, "second.txt");
    EXPECT_EQ(0, Home::Wait(second, 30));
    const std::string secondLog = ReadAll(second.log);
    // Finding this line also proves that the log was written, which gives the two absence checks
    // below their meaning.
    EXPECT_NE(std::string::npos, secondLog.find("another instance runs")) << secondLog;
    EXPECT_EQ(std::string::npos, secondLog.find("scenario")) << secondLog;
    EXPECT_EQ(std::string::npos, secondLog.find("SDK disabled")) << secondLog;
    EXPECT_EQ(0, Home::Wait(first));
    const std::string firstLog = ReadAll(first.log);
    EXPECT_NE(std::string::npos, firstLog.find("scenario")) << firstLog; // the first did use the simulator
    EXPECT_NE(std::string::npos, firstLog.find("asked to come forward")) << firstLog;
}

TEST(ProgramStartup, ThePaneLayoutSurvivesARestart) {
    Home home("layout");
    std::string log;
    ASSERT_EQ(0, home.Run({"--screenshot=" + home.Root().string()}, log)) << log;
    std::string settings = ReadAll(home.SettingsFile());
    const std::string docked = "dock_size(4,1,0)=";
    const auto at = settings.find(docked);
    ASSERT_NE(std::string::npos, at) << settings;
    const auto end = settings.find('|', at);
    // Replaces the entry up to its closing bar, whatever size the first run saved:
    // "dock_size(4,1,0)=250|" would become "dock_size(4,1,0)=333|".
    settings.replace(at, end - at, docked + "333");
    std::ofstream(home.SettingsFile(), std::ios::trunc) << settings;
    ASSERT_EQ(0, home.Run({"--screenshot=" + home.Root().string()}, log)) << log;
    // The bar belongs to the search, otherwise a size such as 3330 would pass too.
    EXPECT_NE(std::string::npos, ReadAll(home.SettingsFile()).find(docked + "333|"));
}

} // namespace

TEST(ProgramStartup, OptionsOpenBeforeTheStartDialogOnAFirstRunOnly) {
    Home home("dialogs");
    std::string log;
    ASSERT_EQ(0, home.Run({"--screenshot=" + home.Root().string()}, log)) << log;
    const std::size_t options = log.find("dialog 360 answered Cancel");
    const std::size_t start = log.find("dialog 359 answered Cancel");
    ASSERT_NE(std::string::npos, options) << log;
    ASSERT_NE(std::string::npos, start) << log;
    // Both are positions in one log, so the smaller one was written first.
    EXPECT_LT(options, start) << log;

    // Not a first run any more, and "ShowOnStartup" cleared: the start dialog alone.
    std::string settings = ReadAll(home.SettingsFile());
    const std::size_t flag = settings.find("ShowOnStartup=1");
    ASSERT_NE(std::string::npos, flag);
    // Old and new text are both 15 characters long, so flag still points at the entry when it is
    // replaced again below.
    settings.replace(flag, 15, "ShowOnStartup=0");
    std::ofstream(home.SettingsFile()) << settings;
    ASSERT_EQ(0, home.Run({"--screenshot=" + home.Root().string()}, log)) << log;
    EXPECT_EQ(std::string::npos, log.find("dialog 360")) << log;
    EXPECT_NE(std::string::npos, log.find("dialog 359 answered Cancel")) << log;

    // Set again: the options open at every start.
    settings.replace(flag, 15, "ShowOnStartup=1");
    // Writes back the text read after the first run with only the flag changed; anything the
    // second run saved is overwritten.
    std::ofstream(home.SettingsFile()) << settings;
    ASSERT_EQ(0, home.Run({"--screenshot=" + home.Root().string()}, log)) << log;
    EXPECT_NE(std::string::npos, log.find("dialog 360 answered Cancel")) << log;
}

// What run.sh does without a display: a picture run that nobody attends. Every dialog of the start
// sequence is photographed and cancelled, and the run ends by itself, the first time and the next.
TEST(ProgramStartup, APictureRunPhotographsTheStartSequenceAndEndsByItself) {
    Home home("pictures");
    home.Unset("ZY_UNATTENDED");
    // Both runs share the home but have a picture folder each, so the second cannot pass on
    // pictures of the first. The options dialog is expected again because the first run saves
    // ShowOnStartup=1.
    for (const char* run : {"first", "second"}) {
        SCOPED_TRACE(run);
        const fs::path shots = home.Root() / run;
        fs::create_directories(shots);
        std::string log;
        ASSERT_EQ(0, home.Run({"--screenshot=" + shots.string()}, log)) << log;
        for (const char* picture : {"splash.png", "main.png", "about.png"})
            EXPECT_GT(fs::file_size(shots / picture), 1000u) << picture << "\n" << log;
        std::vector<std::string> dialogs;
        for (const fs::directory_entry& entry : fs::directory_iterator(shots))
            if (entry.path().filename().string().rfind("dialog", 0) == 0)
                dialogs.push_back(entry.path().filename().string());
        // A directory is listed in no particular order. The number in each name carries the order
        // of the dialogs, and comparing whole lists makes an additional dialog fail too.
        std::sort(dialogs.begin(), dialogs.end());
        const std::vector<std::string> expected{"dialog1-OptionsDlg.png", "dialog2-ConnectDialog.png",
                                                "dialog3-StartDlg.png"};
        EXPECT_EQ(expected, dialogs) << log;
    }
}

// With a measured project named, the picture run also clicks through the data view's four view modes
// and photographs each; it still ends by itself.
TEST(ProgramStartup, APictureRunWithDataPhotographsEachViewMode) {
    Home home("viewmodes");
    home.Unset("ZY_UNATTENDED");
    const fs::path calibration = home.Root() / "calibration";
    const fs::path project = home.Root() / "proj" / "Demo";
    const std::string make = std::string(ZY_CALIBRATION_MAKER) + " --quiet --lenses 0 --folder '" +
                             calibration.string() + "' && " + ZY_MEASURE + " --calibration '" +
                             calibration.string() + "' '" + project.string() + "' >/dev/null";
    // These tools run in the test's own environment, not in that of Home. The second starts only
    // if the first succeeded, and a failure of either stops the test here.
    ASSERT_EQ(0, std::system(make.c_str()));
    const fs::path shots = home.Root() / "shots";
    fs::create_directories(shots);
    std::string log;
    ASSERT_EQ(0, home.Run({"--screenshot=" + shots.string(), (project / "Demo.pzy").string()}, log)) << log;
    for (const char* picture : {"main.png", "main-tab1-pseudocolor.png", "main-tab2-spot.png",
                                "main-tab3-crosssection.png", "main-tab4-chromaticity.png", "about.png"}) {
        // Checked first because file_size throws for a missing file, which would lose the log from
        // the message.
        ASSERT_TRUE(fs::exists(shots / picture)) << picture << "\n" << log;
        EXPECT_GT(fs::file_size(shots / picture), 1000u) << picture;
    }
    // Each mode looks different: the pictures are not one and the same.
    EXPECT_NE(ReadAll(shots / "main-tab1-pseudocolor.png"), ReadAll(shots / "main-tab4-chromaticity.png"));
    EXPECT_NE(ReadAll(shots / "main-tab2-spot.png"), ReadAll(shots / "main-tab3-crosssection.png"));
}

// A project named on the command line relative to the folder the program starts in enters the recent
// list by its whole path, which opens it from any folder.
TEST(ProgramStartup, AProjectNamedRelativeToTheStartFolderIsRememberedByItsWholePath) {
    Home home("relative");
    const fs::path calibration = home.Root() / "calibration";
    const fs::path project = home.Root() / "proj" / "Demo";
    const std::string make = std::string(ZY_CALIBRATION_MAKER) + " --quiet --lenses 0 --folder '" +
                             calibration.string() + "' && " + ZY_MEASURE + " --calibration '" +
                             calibration.string() + "' '" + project.string() + "' >/dev/null";
    ASSERT_EQ(0, std::system(make.c_str()));
    // Affects the program alone; the paths given to the tools above are whole ones.
    home.StartIn(home.Root() / "proj");
    std::string log;
    ASSERT_EQ(0, home.Run({"--screenshot=" + home.Root().string(), "./Demo/Demo.pzy"}, log)) << log;
    const std::string settings = ReadAll(home.SettingsFile());
    // With "file1=" in front and the line end behind, neither the relative name nor a longer path
    // can match.
    EXPECT_NE(std::string::npos, settings.find("file1=" + (project / "Demo.pzy").string() + "\n"))
        << settings;
}
