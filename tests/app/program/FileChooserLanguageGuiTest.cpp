#include "ProgramUnderTest.h"

#include "app/controls/FileChooser.h"
#include "app/program/FrameworkLanguage.h"
#include "app/program/ProgramDialogs.h"
#include "app/res/LanguageLibrary.h"
#include "extlibs/res/ResourceIds.h"
#include "gui/ChooserStep.h"
#include "gui/DpiChild.h"
#include "gui/GuiTest.h"
#include "platform/x11/ScreenGrab.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The toolkit's widget tree, reached through the functions of the GTK library the program has loaded
// (the build has wx's headers, not GTK's).
class GtkTexts {
public:
    GtkTexts() {
        m_isA = Find<IsA>("g_type_check_instance_is_a");
        m_containerType = Find<TypeOf>("gtk_container_get_type");
        m_labelType = Find<TypeOf>("gtk_label_get_type");
        m_buttonType = Find<TypeOf>("gtk_button_get_type");
        m_forall = Find<Forall>("gtk_container_forall");
        m_labelText = Find<Text>("gtk_label_get_text");
        m_buttonLabel = Find<Text>("gtk_button_get_label");
    }
    bool Ready() const {
        return m_isA && m_containerType && m_labelType && m_buttonType && m_forall && m_labelText &&
               m_buttonLabel;
    }

    // Every label and button caption below a widget, internal children included.
    std::vector<std::string> Collect(void* widget) const {
        std::vector<std::string> texts;
        Walk(widget, texts);
        return texts;
    }

private:
    using IsA = int (*)(void*, unsigned long);
    using TypeOf = unsigned long (*)();
    using Callback = void (*)(void*, void*);
    using Forall = void (*)(void*, Callback, void*);
    using Text = const char* (*)(void*);

    template <typename F> static F Find(const char* name) {
        return reinterpret_cast<F>(::dlsym(RTLD_DEFAULT, name));
    }

    void Walk(void* widget, std::vector<std::string>& texts) const {
        const char* text = nullptr;
        if (m_isA(widget, m_labelType())) text = m_labelText(widget);
        if (m_isA(widget, m_buttonType())) text = m_buttonLabel(widget);
        if (text != nullptr && *text != '\0') texts.emplace_back(text);
        if (!m_isA(widget, m_containerType())) return;
        struct Visit {
            const GtkTexts* self;
            std::vector<std::string>* texts;
        } visit{this, &texts};
        m_forall(
            widget,
            [](void* child, void* data) {
                auto* v = static_cast<Visit*>(data);
                v->self->Walk(child, *v->texts);
            },
            &visit);
    }

    IsA m_isA = nullptr;
    TypeOf m_containerType = nullptr, m_labelType = nullptr, m_buttonType = nullptr;
    Forall m_forall = nullptr;
    Text m_labelText = nullptr, m_buttonLabel = nullptr;
};

using guitest::ChooserStep;

// The chooser is GTK's own window: wx does not know its size, GTK does.
void SaveChooserPicture(void* window, const std::string& name) {
    using Geometry = void (*)(void*, int*, int*);
    auto position = reinterpret_cast<Geometry>(::dlsym(RTLD_DEFAULT, "gtk_window_get_position"));
    auto size = reinterpret_cast<Geometry>(::dlsym(RTLD_DEFAULT, "gtk_window_get_size"));
    if (position == nullptr || size == nullptr) return;
    wxRect rect;
    position(window, &rect.x, &rect.y);
    size(window, &rect.width, &rect.height);
    const wxImage image = zy::platform::GrabScreen(rect);
    wxFileName::Mkdir("screenshots", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    if (image.IsOk()) image.SaveFile("screenshots/" + name + ".png", wxBITMAP_TYPE_PNG);
}

bool ChooserHas(const std::vector<std::string>& texts, const std::string& part) {
    return std::any_of(texts.begin(), texts.end(),
                       [&](const std::string& t) { return t.find(part) != std::string::npos; });
}

std::string ChooserJoined(const std::vector<std::string>& texts) {
    std::string all;
    for (const std::string& t : texts)
        all += "[" + t + "] ";
    return all;
}

} // namespace

// GTK's file chooser speaks the program's language, whatever the process locale says (C in the tests):
// its buttons and its places list.
TEST(FileChooserLanguage, TheToolkitsFileChooserSpeaksTheProgramsLanguage) {
    const GtkTexts gtk;
    ASSERT_TRUE(gtk.Ready());
    struct Case {
        int languageIndex;
        const char* cancel;
        const char* otherPlaces;
        const char* shot;
    } cases[] = {
        {0, "\u30ad\u30e3\u30f3\u30bb\u30eb", "\u4ed6\u306e\u5834\u6240", "file-chooser-ja"},
        {2, "\u53d6\u6d88", "\u5176\u4ed6\u4f4d\u7f6e", "file-chooser-zh"},
        {1, "Cancel", "Other Locations", "file-chooser-en"},
    };
    // A folder of its own, so the picture shows no one else's files.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zy-chooser-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "Demo");
    std::ofstream(folder / "Demo.pzy") << "x";
    auto* frame = new wxFrame(nullptr, wxID_ANY, "chooser");
    frame->Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.languageIndex);
        zy::FrameworkLanguage::Use(c.languageIndex);
        wxFileDialog chooser(frame, "", folder.string(), "", "*.pzy", wxFD_OPEN);
        std::vector<std::string> texts;
        ChooserStep script([&](wxDialog& dialog) {
            guitest::WaitFor([&] {
                texts = gtk.Collect(dialog.GetHandle());
                return ChooserHas(texts, c.cancel) && ChooserHas(texts, c.otherPlaces);
            });
            texts = gtk.Collect(dialog.GetHandle());
            SaveChooserPicture(dialog.GetHandle(), c.shot);
            dialog.EndModal(wxID_CANCEL);
        });
        chooser.ShowModal();
        EXPECT_GE(script.Entered(), 1);
        EXPECT_TRUE(ChooserHas(texts, c.cancel)) << ChooserJoined(texts);
        EXPECT_TRUE(ChooserHas(texts, c.otherPlaces)) << ChooserJoined(texts);
    }
    frame->Destroy();
    ::unsetenv("LANGUAGE");
    std::filesystem::remove_all(folder);
}

namespace {

int g_chooserAssertions = 0;

void CountChooserAssertion(const wxString& file, int line, const wxString&, const wxString& cond,
                           const wxString& msg) {
    ++g_chooserAssertions;
    ADD_FAILURE() << "toolkit assertion " << cond.utf8_string() << " at " << file.utf8_string() << ":" << line
                  << ": " << msg.utf8_string();
}

} // namespace

// A save request whose proposed name holds its folder (a calibration file's path) opens the toolkit's
// dialog in that folder with the bare name, under the caption asked for, without a toolkit assertion.
TEST(FileChooserLanguage, ASaveDialogOfAPathStartsInItsFolderWithTheBareNameAndItsTitle) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zy-chooser-save-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    zy::FrameworkLanguage::Use(1);
    const wxAssertHandler_t previous = wxSetAssertHandler(&CountChooserAssertion);
    g_chooserAssertions = 0;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "chooser");
    frame->Show();
    zy::FileChooser::Request request;
    request.mode = zy::FileChooser::Mode::Save;
    request.owner = frame;
    request.title = "Save As";
    request.folder = "/somewhere/else";
    request.name = wxString::FromUTF8((folder / "Lab.ucl").string());
    request.filter = "UCL (*.ucl)|*.ucl";
    wxString title, directory, name;
    ChooserStep script([&](wxDialog& dialog) {
        auto& chooser = dynamic_cast<wxFileDialog&>(dialog);
        // the toolkit settles the folder once the dialog is up
        guitest::WaitFor([&] { return !chooser.GetDirectory().empty(); }, 10000);
        // the caption as GTK shows it
        using Title = const char* (*)(void*);
        if (auto gtkTitle = reinterpret_cast<Title>(::dlsym(RTLD_DEFAULT, "gtk_window_get_title")))
            if (const char* shown = gtkTitle(dialog.GetHandle())) title = wxString::FromUTF8(shown);
        directory = chooser.GetDirectory();
        name = chooser.GetFilename();
        dialog.EndModal(wxID_CANCEL);
    });
    EXPECT_FALSE(zy::FileChooser::ChooseOne(request).has_value());
    EXPECT_GE(script.Entered(), 1);
    EXPECT_EQ("Save As", title);
    EXPECT_EQ(folder.string(), directory.utf8_string());
    EXPECT_EQ("Lab.ucl", name);
    EXPECT_EQ(0, g_chooserAssertions);
    wxSetAssertHandler(previous);
    frame->Destroy();
    ::unsetenv("LANGUAGE");
    std::filesystem::remove_all(folder);
}

// An open chooser shows a file whatever the case of its extension: the user calibration's save keeps
// a name typed as "Lab.UCL", and its open chooser lists it under the calibration files' filter.
TEST(FileChooserLanguage, AnOpenChoosersFilterIgnoresTheCaseOfTheExtension) {
    zy::FrameworkLanguage::Use(1);
    zy::LanguageLibrary library;
    ASSERT_TRUE(library.LoadPath(zy::platform::ProgramFolder() / "libres0409.so"));
    auto* frame = new wxFrame(nullptr, wxID_ANY, "chooser");
    frame->Show();
    zy::FileChooser::Request request;
    request.owner = frame;
    request.filter = wxString::FromUTF8(library.String(zy::res::IDS_USERCAL_FILE_FILTER).value_or(""));
    // GtkFileFilterInfo: what is known of the file, and the file's name as shown
    struct FilterInfo {
        int contains;
        const char* filename;
        const char* uri;
        const char* displayName;
        const char* mimeType;
    };
    using CurrentFilter = void* (*)(void*);
    using Filter = int (*)(void*, const FilterInfo*);
    const auto current = guitest::GtkCall<CurrentFilter>("gtk_file_chooser_get_filter");
    const auto filter = guitest::GtkCall<Filter>("gtk_file_filter_filter");
    ASSERT_TRUE(current && filter);
    std::vector<std::string> shown;
    ChooserStep script([&](wxDialog& dialog) {
        if (void* active = current(dialog.GetHandle()))
            for (const char* name : {"UserCalib.ucl", "Lab.UCL", "Area.Ccl", "notes.txt", "Lab.ucl.bak"}) {
                const FilterInfo file{1 << 2, nullptr, nullptr, name, nullptr};
                if (filter(active, &file)) shown.emplace_back(name);
            }
        dialog.EndModal(wxID_CANCEL);
    });
    EXPECT_FALSE(zy::FileChooser::ChooseOne(request).has_value());
    EXPECT_GE(script.Entered(), 1);
    EXPECT_EQ((std::vector<std::string>{"UserCalib.ucl", "Lab.UCL", "Area.Ccl"}), shown);
    frame->Destroy();
    ::unsetenv("LANGUAGE");
}

// A folder chooser shows the caption asked for, in the user's language, not the toolkit's English
// "Select a directory".
TEST(FileChooserLanguage, AFolderChooserShowsItsTitle) {
    zy::FrameworkLanguage::Use(0);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "chooser");
    frame->Show();
    zy::FileChooser::Request request;
    request.mode = zy::FileChooser::Mode::Folder;
    request.owner = frame;
    request.title = wxString::FromUTF8("\u30d5\u30a9\u30eb\u30c0\u30fc\u306e\u9078\u629e");
    // a folder of its own, so the picture shows no one else's files
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zy-folder-chooser-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "Project");
    request.folder = wxString::FromUTF8(folder.string());
    wxString title;
    ChooserStep script([&](wxDialog& dialog) {
        using Title = const char* (*)(void*);
        if (auto gtkTitle = reinterpret_cast<Title>(::dlsym(RTLD_DEFAULT, "gtk_window_get_title")))
            if (const char* shown = gtkTitle(dialog.GetHandle())) title = wxString::FromUTF8(shown);
        SaveChooserPicture(dialog.GetHandle(), "folder-chooser-ja");
        dialog.EndModal(wxID_CANCEL);
    });
    EXPECT_FALSE(zy::FileChooser::ChooseOne(request).has_value());
    EXPECT_GE(script.Entered(), 1);
    EXPECT_EQ(request.title, title);
    frame->Destroy();
    ::unsetenv("LANGUAGE");
    std::filesystem::remove_all(folder);
}

// A file chooser asked for with no title of its own has the toolkit's caption in the user's language
// (GTK shows none for an empty one): Open File to open, Save to save.
TEST(FileChooserLanguage, AChooserWithoutATitleHasTheToolkitsOneInTheUsersLanguage) {
    zy::FrameworkLanguage::Use(0);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "chooser");
    frame->Show();
    const struct {
        zy::FileChooser::Mode mode;
        const char* title;
    } cases[] = {{zy::FileChooser::Mode::Open, "\u30d5\u30a1\u30a4\u30eb\u3092\u958b\u304f"},
                 {zy::FileChooser::Mode::Save, "\u4fdd\u5b58"}};
    for (const auto& c : cases) {
        zy::FileChooser::Request request;
        request.mode = c.mode;
        request.owner = frame;
        request.filter = "*.ucl|*.ucl";
        wxString title;
        ChooserStep script([&](wxDialog& dialog) {
            using Title = const char* (*)(void*);
            if (auto gtkTitle = reinterpret_cast<Title>(::dlsym(RTLD_DEFAULT, "gtk_window_get_title")))
                if (const char* shown = gtkTitle(dialog.GetHandle())) title = wxString::FromUTF8(shown);
            dialog.EndModal(wxID_CANCEL);
        });
        EXPECT_FALSE(zy::FileChooser::ChooseOne(request).has_value());
        EXPECT_EQ(wxString::FromUTF8(c.title), title);
    }
    frame->Destroy();
    ::unsetenv("LANGUAGE");
}

// The program's choosers are titled in the user's language: a folder under the language's own title,
// a project to open and files to import under their menu command's text.
TEST(FileChooserLanguage, TheProgramsChoosersAreTitledInTheUsersLanguage) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("zy_folder_title_" + std::to_string(::getpid()));
    const struct {
        const char* language;
        const char* open;
        const char* import;
    } cases[] = {
        {"0409", "Open Project", "Import ZY-Q37w Data"},
        {"0411", "\u30d7\u30ed\u30b8\u30a7\u30af\u30c8\u3092\u958b\u304f",
         "ZY-Q37w \u30c7\u30fc\u30bf\u306e\u30a4\u30f3\u30dd\u30fc\u30c8"},
        {"0804", "\u6253\u5f00\u9879\u76ee", "\u5bfc\u5165 ZY-Q37w \u6570\u636e"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        zy::LanguageLibrary library;
        ASSERT_TRUE(
            library.LoadPath(zy::platform::ProgramFolder() / ("libres" + std::string(c.language) + ".so")));
        zy::ProgramRoot program;
        zy::CMainFrame* frame = zy::test::StartProgram(program, root, c.language, wxSize(1000, 700));
        ASSERT_NE(frame, nullptr);
        std::vector<std::string> asked;
        zy::FileChooser::SetAnswer([&](const zy::FileChooser::Request& request) {
            asked.push_back(request.title.utf8_string());
            return std::vector<std::string>{};
        });
        std::string chosen;
        EXPECT_FALSE(program.Dialogs()->ChooseFolder(frame, root.string(), chosen));
        EXPECT_FALSE(program.Dialogs()->ChooseProjectToOpen(root.string(), chosen));
        std::vector<std::string> files;
        int incomplete = 0;
        EXPECT_EQ(-2, program.Dialogs()->SelectLegacyFiles(files, chosen, incomplete));
        zy::FileChooser::SetAnswer({});
        EXPECT_EQ((std::vector<std::string>{library.String(zy::res::IDS_CHOOSE_FOLDER).value_or("-"), c.open,
                                            c.import}),
                  asked);
        zy::test::CloseProgram(program, frame);
    }
    std::error_code ec;
    fs::remove_all(root, ec);
}

namespace {

// Where the X server holds the chooser's window (GTK's own geometry is only its request).
wxRect ChooserOnScreen(void* window) {
    using WidgetWindow = void* (*)(void*);
    using Origin = int (*)(void*, int*, int*);
    using Extent = int (*)(void*);
    static const auto widgetWindow =
        reinterpret_cast<WidgetWindow>(::dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static const auto origin = reinterpret_cast<Origin>(::dlsym(RTLD_DEFAULT, "gdk_window_get_origin"));
    static const auto width = reinterpret_cast<Extent>(::dlsym(RTLD_DEFAULT, "gdk_window_get_width"));
    static const auto height = reinterpret_cast<Extent>(::dlsym(RTLD_DEFAULT, "gdk_window_get_height"));
    if (!widgetWindow || !origin || !width || !height) return {};
    void* gdkWindow = widgetWindow(window);
    if (gdkWindow == nullptr) return {};
    wxRect rect;
    origin(gdkWindow, &rect.x, &rect.y);
    rect.width = width(gdkWindow);
    rect.height = height(gdkWindow);
    return rect;
}

} // namespace

// At 144 dpi on a 2880 x 1620 screen (fresh home, Chinese) the toolkit sizes its chooser larger than the
// screen; the program's chooser keeps it inside the work area, centred on its owner. Run in a child on a
// display of its own.
TEST(FileChooserGeometry, ADialogAt144DpiOnALargeScreenLiesInsideIt) {
    if (guitest::At144DpiChild()) GTEST_SKIP() << "the child itself";
    const std::filesystem::path state =
        std::filesystem::temp_directory_path() / ("zy-large-screen-" + std::to_string(::getpid()));
    const guitest::ChildResult started = guitest::RunChild(
        {"/bin/bash", ZY_XVFB_FIXTURE, "start", state.string(), "2880x1620x24", "144"}, 30000);
    std::string display;
    std::getline(std::ifstream(state / "display"), display);
    ASSERT_TRUE(started.exitCode == 0 && !display.empty()) << started.output;
    const guitest::ChildResult child = guitest::RunChild(
        {"/usr/bin/env", "DISPLAY=" + display, "XAUTHORITY=" + (state / "Xauthority").string(),
         "GDK_DPI_SCALE=1.5", std::filesystem::read_symlink("/proc/self/exe").string(),
         "--gtest_filter=FileChooserGeometry.OnTheLargeScreen"},
        120000);
    guitest::RunChild({"/bin/bash", ZY_XVFB_FIXTURE, "stop", state.string()}, 30000);
    std::filesystem::remove_all(state);
    EXPECT_EQ(0, child.exitCode) << child.output;
}

TEST(FileChooserGeometry, OnTheLargeScreen) {
    if (!guitest::At144DpiChild()) GTEST_SKIP() << "run by ADialogAt144DpiOnALargeScreenLiesInsideIt";
    guitest::UseChildFontResolution();
    zy::FrameworkLanguage::Use(2);
    const wxRect screen(wxPoint(), wxGetDisplaySize());
    ASSERT_EQ(wxSize(2880, 1620), screen.GetSize());
    auto* frame = new wxFrame(nullptr, wxID_ANY, "chooser", wxDefaultPosition, wxSize(1500, 1000));
    // the owner right of and below the screen's centre: the chooser follows it
    frame->Move(790, 360);
    guitest::ShowAndPaint(frame);
    const wxRect owner = frame->GetScreenRect();
    // a value's save, the user calibration's open (Browse), a folder's choice
    for (const zy::FileChooser::Mode mode :
         {zy::FileChooser::Mode::Save, zy::FileChooser::Mode::Open, zy::FileChooser::Mode::Folder}) {
        SCOPED_TRACE(int(mode));
        zy::FileChooser::Request request;
        request.mode = mode;
        request.owner = frame;
        request.title = "Save values";
        // the fresh home: the picture shows no one else's files
        request.folder = wxGetHomeDir();
        request.name = mode == zy::FileChooser::Mode::Save ? "Spot.csv" : "";
        request.filter = "CSV (*.csv)|*.csv";
        wxRect placed;
        ChooserStep script([&](wxDialog& dialog) {
            // the toolkit sizes the chooser once it is up: wait until its window is where it stays
            wxRect last;
            guitest::WaitFor(
                [&] {
                    const wxRect now = ChooserOnScreen(dialog.GetHandle());
                    const bool still = !now.IsEmpty() && now == last;
                    last = now;
                    return still && screen.Contains(now);
                },
                5000);
            placed = ChooserOnScreen(dialog.GetHandle());
            if (mode == zy::FileChooser::Mode::Save) {
                SaveChooserPicture(dialog.GetHandle(), "file-chooser-large-screen-zh_144dpi");
                // the whole screen: the chooser over its owner
                const wxImage whole = zy::platform::GrabScreen(screen);
                if (whole.IsOk())
                    whole.SaveFile("screenshots/file-chooser-large-screen-whole-zh_144dpi.png",
                                   wxBITMAP_TYPE_PNG);
            }
            dialog.EndModal(wxID_CANCEL);
        });
        EXPECT_FALSE(zy::FileChooser::ChooseOne(request).has_value());
        EXPECT_GE(script.Entered(), 1);
        EXPECT_TRUE(screen.Contains(placed))
            << "at " << placed.x << "," << placed.y << " " << placed.width << "x" << placed.height;
        // centred on the owner as far as the screen lets it
        const wxPoint centre = owner.GetPosition() + owner.GetSize() / 2;
        const int x = std::clamp(centre.x - placed.width / 2, 0, std::max(0, screen.width - placed.width));
        const int y = std::clamp(centre.y - placed.height / 2, 0, std::max(0, screen.height - placed.height));
        EXPECT_LE(std::abs(x - placed.x), 2) << placed.x << " for " << x;
        EXPECT_LE(std::abs(y - placed.y), 2) << placed.y << " for " << y;
    }
    frame->Destroy();
    ::unsetenv("LANGUAGE");
}
