/*
 * Drives the connect dialog as a real window against a simulated instrument. A test writes
 * calibration sets below a temporary folder, loads a scenario into the simulator, enables the SDK,
 * and queues handlers in a ModalScript before it calls Run. The handlers act while the dialog's
 * modal loop is running; the checks then read the SDK, the facade, the files on disk and the
 * recorded message ids. The SDK and the simulator outlive a single test, so the fixture disables
 * and resets them both before and after.
 */
#include "app/measure/window/LivePageFixture.h"
#include "gui/FileChoiceScript.h"
#include "gui/GuiTest.h"
#include "gui/ModalScript.h"

#include "app/controls/CZyListCtrl.h"
#include "app/controls/CZyRDButton.h"
#include "app/controls/LanguageTexts.h"
#include "app/core/ApplicationSettings.h"
#include "app/core/ProjectSettings.h"
#include "app/core/UserMessages.h"
#include "app/measure/InstrumentFacade.h"
#include "app/measure/LinkedInstrumentSdk.h"
#include "app/measure/window/ConnectDialog.h"
#include "app/res/LanguageLibrary.h"
#include "extlibs/res/ResourceIds.h"
#include "extlibs/zy5kcal/CalibrationSetGenerator.h"
#include "extlibs/zy5kusba/Zy5kSim.h"
#include "platform/ProgramFolder.h"
#include "sdk/Zy2DSDK.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace zy {
namespace {

namespace fs = std::filesystem;

// The scenario strings spell this serial out as text, so both have to change together. As a
// decimal string it also names the set's folder below calib.
constexpr int kFirst = 21000001;
constexpr int kSecond = 21000002;

// The language library's texts, recording the boxes instead of showing them.
struct RecordedMessages : UserMessages {
    // Keeps a reference, so the library has to outlive this object and a language loaded into it
    // later is seen at once.
    explicit RecordedMessages(const LanguageLibrary& library) : m_library(library) {}
    std::optional<std::string> Text(int id) override { return m_library.String(id); }
    // Answers Ok without opening a window, so no box waits for a user. Both vectors grow in step:
    // shown[i] and texts[i] belong to the same box.
    MessageAnswer Show(int id, const std::string& text, MessageIcon, MessageButtons) override {
        shown.push_back(id);
        texts.push_back(text);
        return MessageAnswer::Ok;
    }
    std::vector<int> shown;
    std::vector<std::string> texts;

private:
    const LanguageLibrary& m_library;
};

// Reads the raw bytes for comparison. A file that cannot be opened yields an empty string, not an
// error.
std::string ReadAll(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Holds everything a ConnectDialog is constructed from, so that a test body only sets the scene,
// queues its script and runs the dialog.
class ConnectDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A process id can recur, so a folder left by an earlier run is cleared before the tests
        // write into it.
        fs::remove_all(m_root);
        fs::create_directories(m_root / "calib");
        // A failure here is fatal to SetUp, and the framework then skips the test body, which
        // would dereference missing texts.
        ASSERT_TRUE(m_language.LoadPath(platform::ProgramFolder() / "libres0409.so"));
        // The SDK goes down before the simulator beneath it is reset; TearDown keeps the same
        // order.
        Zy2DSDK_Disable();
        zy5ksim_reset();
        m_application.CalibDataPath = (m_root / "calib").string();
        m_application.SelectedLens = 0;
    }
    void TearDown() override {
        // Destroy on a top-level window only queues its deletion, so the list stays intact while
        // the loop walks it. Pump follows so that the queued deletions can run while the SDK is
        // still enabled.
        for (wxWindow* w : wxTopLevelWindows)
            w->Destroy();
        guitest::Pump();
        Zy2DSDK_Disable();
        zy5ksim_reset();
        fs::remove_all(m_root);
    }
    // The order matters: the scenario defines the instruments, Enable brings the SDK up on them,
    // and only then is the calibration folder handed over. Call it before the dialog runs.
    void Start(const char* scenario) {
        ASSERT_EQ(1, zy5ksim_load_scenario(scenario));
        ASSERT_EQ(1, Zy2DSDK_Enable());
        ASSERT_EQ(1, Zy2DSDK_SetCalibrationFolderPath(m_application.CalibDataPath.c_str()));
    }
    // The default medium reports an empty mount table, so drives mounted on the test machine play
    // no part and Load asks for a folder instead. The caller owns the dialog and can still read
    // its controls after Run has returned.
    std::unique_ptr<ConnectDialog>
    MakeDialog(CalibrationMedium medium = CalibrationMedium([] { return std::string(); })) {
        auto dialog = std::make_unique<ConnectDialog>(nullptr, m_facade, m_project, m_application, m_messages,
                                                      &m_texts, std::move(medium));
        dialog->SetPosition(wxPoint(60, 60));
        return dialog;
    }
    // ProcessEvent runs the handler before it returns, so a check may follow directly. The event
    // goes to the dialog and not through the button, so a greyed button does not stop it; tests
    // that care check IsEnabled themselves.
    static void Press(wxDialog& dialog, int id) {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(dialog.FindWindow(id));
        dialog.GetEventHandler()->ProcessEvent(click);
    }

    // The process id keeps test processes running side by side out of each other's folders.
    fs::path m_root = fs::temp_directory_path() / ("zy_connect_gui_" + std::to_string(::getpid()));
    // Declaration order counts from here on: m_texts and m_messages are built from m_language, and
    // m_facade from m_sdk, so each source is constructed before its user and destroyed after it.
    LanguageLibrary m_language;
    LanguageTexts m_texts{m_language};
    RecordedMessages m_messages{m_language};
    LinkedInstrumentSdk m_sdk;
    InstrumentFacade m_facade{m_sdk};
    ProjectSettings m_project;
    ApplicationSettings m_application;
};

TEST_F(ConnectDialogTest, ConnectsTheChosenInstrument) {
    WriteCalibrationSet(m_root / "calib", kFirst);
    Start("time_scale = 0\n[device]\nserial = 21000001\n");
    ModalScript script;
    // Lens 0 is already the selected one in the settings, so pressing Connect without touching any
    // control has to succeed.
    script.Then([](wxDialog& dialog) { Press(dialog, ZyDialog::kIdOk); });
    auto dialog = MakeDialog();
    EXPECT_EQ(ZyDialog::kIdOk, dialog->Run());
    // The SDK answers with the connected serial while the facade answers with an index, so the two
    // checks cover both sides of the connection.
    EXPECT_EQ(kFirst, Zy2DSDK_IsConnectInstrument());
    EXPECT_EQ(0, m_facade.ConnectedIndex());
    EXPECT_EQ(0, m_application.SelectedLens);
    EXPECT_TRUE(m_messages.shown.empty());
    EXPECT_EQ(0, script.Unexpected());
}

TEST_F(ConnectDialogTest, NoInstrumentShows122) {
    // The scenario has no device section. No script is queued either: Run has to come back with
    // Cancel by itself after the one box.
    Start("time_scale = 0\n");
    auto dialog = MakeDialog();
    EXPECT_EQ(ZyDialog::kIdCancel, dialog->Run());
    EXPECT_EQ(std::vector<int>{122}, m_messages.shown);
}

TEST_F(ConnectDialogTest, InstallsFromAMediumFolderThenConnects) {
    // The set lives on a "medium" only; the instrument has none installed.
    WriteCalibrationSet(m_root / "medium", kFirst);
    Start("time_scale = 0\n[device]\nserial = 21000001\n");
    // Has the form of a Linux mount table line: device, mount point, file system type, options and
    // two numbers. The second field leads the dialog to the medium folder.
    const std::string mountTable = "/dev/sr0 " + (m_root / "medium").string() + " iso9660 ro 0 0\n";
    ModalScript script;
    // Steps are queued in the order the windows open: first the connect dialog, then the progress
    // window that Load opens from inside this handler.
    script.Then([this](wxDialog& dialog) {
        auto& connect = static_cast<ConnectDialog&>(dialog);
        // Without calibration data every lens is unusable: nothing to connect with.
        EXPECT_FALSE(dialog.FindWindow(ZyDialog::kIdOk)->IsEnabled());
        EXPECT_EQ(wxString::FromUTF8(*m_language.String(147)), connect.DeviceList()->GetItemText(0, 2));
        // Returns only after the installation and its nested progress window are over, so the
        // lines below already see the refreshed lenses.
        Press(dialog, ConnectDialog::kLoadButton);
        EXPECT_TRUE(connect.FindWindow(ZyDialog::kIdOk)->IsEnabled());
        EXPECT_EQ(1, connect.Radio(0)->GetCheck());
        // the row Connect acts on still shows as chosen
        EXPECT_EQ(std::vector<int>{0}, connect.DeviceList()->GetSelectedItems());
        Press(dialog, ZyDialog::kIdOk);
    });
    // The installation's progress window ends by itself.
    script.Then([](wxDialog&) {});
    auto dialog = MakeDialog(CalibrationMedium([mountTable] { return mountTable; }));
    EXPECT_EQ(ZyDialog::kIdOk, dialog->Run());
    EXPECT_EQ(kFirst, Zy2DSDK_IsConnectInstrument());
    // The installed set lands in a folder named after the serial, here calib/21000001.
    EXPECT_TRUE(fs::is_directory(m_root / "calib" / std::to_string(kFirst)));
}

// An installed file the user made read-only refuses the install, as every write refuses one: the
// box names the file, and the installed set stays as it was. Writable again, the install copies
// (never links the user's source files) and keeps what the new set does not hold. A calibration
// folder that cannot be written is named as a folder.
TEST_F(ConnectDialogTest, AReadOnlyInstalledFileRefusesTheInstall) {
    WriteCalibrationSet(m_root / "calib", kFirst);
    WriteCalibrationSet(m_root / "medium", kFirst);
    const fs::path installed = m_root / "calib" / std::to_string(kFirst);
    const fs::path source = m_root / "medium" / std::to_string(kFirst);
    fs::path locked;
    // Directory order is unspecified, so the lowest path is taken to get the same file on every
    // run. Files with more than one hard link are passed over, because truncating one would change
    // its other names as well.
    for (const fs::directory_entry& entry : fs::directory_iterator(installed))
        if (entry.is_regular_file() && fs::hard_link_count(entry.path()) == 1 &&
            (locked.empty() || entry.path() < locked))
            locked = entry.path();
    ASSERT_FALSE(locked.empty());
    // The path within the set finds the same file again in the source set.
    const fs::path relative = locked.lexically_relative(installed);
    // The text is written before the permissions change, since a read-only file could not be
    // opened for it afterwards. It differs from the source's content, so an overwrite would show.
    std::ofstream(locked, std::ios::trunc) << "the installed one";
    fs::permissions(locked, fs::perms(0444));
    // Stands only in the installed folder; finding it again at the end shows that the install adds
    // to the folder and does not replace it whole.
    std::ofstream(installed / "_UDMap.Cal") << "self-diagnosis";
    Start("time_scale = 0\n[device]\nserial = 21000001\n");
    const std::string mountTable = "/dev/sr0 " + (m_root / "medium").string() + " iso9660 ro 0 0\n";
    ModalScript script;
    script.Then([&](wxDialog& dialog) {
        // Drops whatever was shown while the dialog opened, so that only the box from Load counts.
        m_messages.shown.clear();
        Press(dialog, ConnectDialog::kLoadButton);
        EXPECT_EQ(std::vector<int>{res::IDS_FILE_NOT_WRITTEN}, m_messages.shown);
        // The expected text is the message, " - ", the file's path, a line break and the system's
        // own wording for a denied permission. The empty case is handled because a failed EXPECT
        // above does not stop the handler.
        EXPECT_EQ(*m_language.String(res::IDS_FILE_NOT_WRITTEN) + " - " + locked.string() + "\n" +
                      std::make_error_code(std::errc::permission_denied).message(),
                  m_messages.texts.empty() ? "" : m_messages.texts.back());
        EXPECT_EQ("the installed one", ReadAll(locked));
        // The permissions are compared too, so an install that lifted the write protection to get
        // its way would fail here.
        EXPECT_EQ(fs::perms(0444), fs::status(locked).permissions() & fs::perms::mask);

        // The second attempt uses the same open dialog, so it also shows that a refused install
        // leaves Load working.
        fs::permissions(locked, fs::perms(0644));
        m_messages.shown.clear();
        Press(dialog, ConnectDialog::kLoadButton);
        EXPECT_TRUE(m_messages.shown.empty());
        EXPECT_EQ(ReadAll(source / relative), ReadAll(locked));
        // Equal bytes alone would also be found through a link. equivalent tells whether both
        // paths lead to one file, and the link count of 1 rules out any other hard link.
        EXPECT_FALSE(fs::equivalent(source / relative, locked));
        EXPECT_EQ(1u, fs::hard_link_count(locked));
        EXPECT_EQ("self-diagnosis", ReadAll(installed / "_UDMap.Cal"));
        dialog.EndModal(ZyDialog::kIdCancel);
    });
    script.Then([](wxDialog&) {}); // the refused install's progress ends by itself
    script.Then([](wxDialog&) {}); // and the one that installs
    auto dialog = MakeDialog(CalibrationMedium([mountTable] { return mountTable; }));
    dialog->Run();
    EXPECT_EQ(0, script.Unexpected());

    // the calibration folder's place taken by a file: the folder is named as one
    m_messages.shown.clear();
    // With a regular file at this path, no set folder can be created below it.
    fs::remove_all(m_root / "calib");
    std::ofstream(m_root / "calib") << "not a folder";
    ModalScript folder;
    // Only the connect dialog has a step here; unlike the refused file above, none is queued for a
    // progress window.
    folder.Then([&](wxDialog& dialog) {
        m_messages.shown.clear();
        Press(dialog, ConnectDialog::kLoadButton);
        EXPECT_EQ(std::vector<int>{res::IDS_FOLDER_NOT_WRITTEN}, m_messages.shown);
        const std::string shown = m_messages.texts.empty() ? "" : m_messages.texts.back();
        // A result of 0 means that the box begins with this text. The reason after the line break
        // is left unchecked.
        EXPECT_EQ(0u, shown.find(*m_language.String(res::IDS_FOLDER_NOT_WRITTEN) + " - " +
                                 (m_root / "calib").string() + "\n"));
        dialog.EndModal(ZyDialog::kIdCancel);
    });
    auto second = MakeDialog(CalibrationMedium([mountTable] { return mountTable; }));
    second->Run();
    EXPECT_EQ(0, folder.Unexpected());
}

TEST_F(ConnectDialogTest, AFolderWithoutTheSerialShows110AndChangesNothing) {
    WriteCalibrationSet(m_root / "calib", kFirst);
    WriteCalibrationSet(m_root / "medium", kFirst);
    // The installed set differs from the medium's in one file, so a replacement would show.
    const fs::path marker = m_root / "calib" / std::to_string(kFirst) / "marker.txt";
    std::ofstream(marker) << "installed before";
    Start("time_scale = 0\n[device]\nserial = 21000001\n");
    fs::create_directories(m_root / "empty");
    ModalScript script;
    // The medium set written above is never offered to this dialog: its mount table is empty and
    // the chooser is answered with the empty folder.
    script.Then([this](wxDialog& dialog) {
        Press(dialog, ConnectDialog::kLoadButton); // the folder chooser opens: no medium
        // The list was not cleared first, so this also shows that no box appeared while the dialog
        // opened on a complete set.
        EXPECT_EQ(std::vector<int>{110}, m_messages.shown);
        dialog.EndModal(ZyDialog::kIdCancel);
    });
    FileChoiceScript folders;
    folders.ThenChoose({(m_root / "empty").string()});
    auto dialog = MakeDialog();
    dialog->Run();
    // Proves that the folder chooser really opened and took the scripted answer.
    EXPECT_TRUE(folders.Done());
    EXPECT_EQ("installed before", ReadAll(marker));
}

// The options' calibration folder holds none of the instrument's data: every lens reads unusable and
// Connect is greyed, and the dialog says which folder holds nothing for which instrument, in the
// language library's own words.
TEST_F(ConnectDialogTest, AnEmptyCalibrationFolderIsNamedInEachLanguage) {
    Start("time_scale = 0\n[device]\nserial = 21000001\n");
    for (const char* code : {"0409", "0411", "0804"}) {
        SCOPED_TRACE(code);
        // Each pass has its own library, texts and recorder, because the fixture's recorder is
        // tied to m_language.
        LanguageLibrary library;
        ASSERT_TRUE(library.LoadPath(platform::ProgramFolder() / ("libres" + std::string(code) + ".so")));
        LanguageTexts texts{library};
        RecordedMessages messages{library};
        ModalScript script;
        script.Then([](wxDialog& dialog) {
            EXPECT_FALSE(dialog.FindWindow(ZyDialog::kIdOk)->IsEnabled());
            dialog.EndModal(ZyDialog::kIdCancel);
        });
        // Declared after everything it is given, so at the end of each pass it is destroyed first.
        ConnectDialog dialog(nullptr, m_facade, m_project, m_application, messages, &texts,
                             CalibrationMedium([] { return std::string(); }));
        EXPECT_EQ(ZyDialog::kIdCancel, dialog.Run());
        EXPECT_EQ(0, script.Unexpected());
        ASSERT_EQ(std::vector<int>{res::IDS_CONNECT_NO_CALIBRATION_IN_FOLDER}, messages.shown);
        std::string expected = library.String(res::IDS_CONNECT_NO_CALIBRATION_IN_FOLDER).value_or("?");
        // Each placeholder is looked up by itself, so a translation may put the folder before the
        // serial. For example, "%d" becomes 21000001 wherever it stands.
        expected.replace(expected.find("%d"), 2, std::to_string(kFirst));
        expected.replace(expected.find("%s"), 2, m_application.CalibDataPath);
        EXPECT_EQ(expected, messages.texts.at(0));
    }
}

TEST_F(ConnectDialogTest, SpaceOnALensRadioChoosesIt) {
    WriteCalibrationSet(m_root / "calib", kFirst);
    Start("time_scale = 0\n[device]\nserial = 21000001\n");
    ModalScript script;
    script.Then([](wxDialog& dialog) {
        auto& connect = static_cast<ConnectDialog&>(dialog);
        guitest::WaitForPaint();
        // Lens 0 is the one preset in the settings, so choosing lens 3 is a visible change.
        CZyRDButton* radio = connect.Radio(3);
        ASSERT_TRUE(radio->IsEnabled());
        radio->SetFocus();
        // Focus arrives through the event loop; the key is sent only once the radio has it.
        guitest::WaitFor([&] { return wxWindow::FindFocus() == radio; });
        guitest::Key(radio, WXK_SPACE);
        // The result is not used: if the wait runs out, the EXPECT below reports the lens that is
        // chosen instead.
        guitest::WaitFor([&] { return connect.Model().ChosenLens() == 3; }, 10000);
        EXPECT_EQ(3, connect.Model().ChosenLens());
        EXPECT_EQ(1, radio->GetCheck());
        dialog.EndModal(ZyDialog::kIdCancel);
    });
    auto dialog = MakeDialog();
    dialog->Run();
    EXPECT_EQ(0, script.Unexpected());
}

// Tab from the instrument list reaches the lens radios, and the focused lens shows the dotted mark
// around its radio, picture and name on the screen.
TEST_F(ConnectDialogTest, TabFromTheListReachesALensWithItsFocusMark) {
    WriteCalibrationSet(m_root / "calib", kFirst);
    Start("time_scale = 0\n[device]\nserial = 21000001\n");
    ModalScript script;
    // Both are set in the handler and checked after Run. The pointer is still good then, because
    // the test owns the dialog until its end.
    wxWindow* reached = nullptr;
    int marked = 0;
    script.Then([&](wxDialog& dialog) {
        auto& connect = static_cast<ConnectDialog&>(dialog);
        guitest::WaitForPaint();
        connect.DeviceList()->SetFocus();
        guitest::WaitForPaint();
        guitest::Key(connect.DeviceList()->GetGridWindow(), WXK_TAB);
        guitest::WaitForPaint();
        reached = wxWindow::FindFocus();
        // Which lens takes the focus is left open: the loop looks for the one that has it and
        // examines the picture around that radio only.
        for (int lens = 0; lens < ConnectDialogModel::kLensCount; ++lens) {
            if (reached != connect.Radio(lens)) continue;
            guitest::WaitForPaint();
            const wxImage shown = guitest::Grab(&dialog);
            const wxRect radio = connect.Radio(lens)->GetRect();
            // the mark's dotted top edge, two pixels above the radio, over the lens's column
            const int centre = radio.GetLeft() + radio.GetWidth() / 2;
            // Scans the four rows above the radio, 90 pixels to either side of its centre. With
            // the radio's top at 100 these are rows 96 to 99. The limits are clamped so that no
            // pixel outside the picture is read.
            for (int y = std::max(0, radio.GetTop() - 4); y < radio.GetTop(); ++y)
                for (int x = std::max(0, centre - 90); x < std::min(shown.GetWidth(), centre + 90); ++x) {
                    const int r = shown.GetRed(x, y);
                    // Counts pixels whose three channels are all 48; the test wants more than
                    // five, so a few stray ones do not pass as the mark.
                    if (r == 48 && shown.GetGreen(x, y) == 48 && shown.GetBlue(x, y) == 48) ++marked;
                }
            guitest::SaveScreenshot(&dialog, "connect_dialog_lens_focus");
        }
        dialog.EndModal(ZyDialog::kIdCancel);
    });
    auto dialog = MakeDialog();
    dialog->Run();
    EXPECT_EQ(0, script.Unexpected());
    // The cast gives null both when nothing had the focus and when another kind of control had it.
    ASSERT_NE(nullptr, dynamic_cast<CZyRDButton*>(reached));
    EXPECT_GT(marked, 5);
}

class ConnectDialogScreenshots : public ConnectDialogTest,
                                 public ::testing::WithParamInterface<const char*> {};

TEST_P(ConnectDialogScreenshots, TwoInstruments) {
    // The fixture has already loaded 0409. The same library object is reloaded, so m_messages,
    // which refers to it, follows the new language.
    m_language.Unload();
    ASSERT_TRUE(
        m_language.LoadPath(platform::ProgramFolder() / (std::string("libres") + GetParam() + ".so")));
    WriteCalibrationSet(m_root / "calib", kFirst);
    // Two instruments are present, but a calibration set was written for the first only.
    Start("time_scale = 0\n[device]\nserial = 21000001\n[device]\nserial = 21000002\nvariant = 0\n");
    ModalScript script;
    script.Then([](wxDialog& dialog) {
        guitest::ShowAndPaint(&dialog);
        guitest::WaitForPaint();
        guitest::SaveScreenshot(&dialog, std::string("connect_dialog_") + GetParam());
        // A click on the second row selects it alone; a click below the rows deselects, and then
        // nothing can be connected.
        auto& connect = dynamic_cast<ConnectDialog&>(dialog);
        CZyListCtrl* list = connect.DeviceList();
        wxWindow* cells = list->GetGridWindow();
        const int rowHeight = list->GetDefaultRowSize();
        // With rows 20 pixels high, the points are at y 30, the middle of the second row, and y
        // 52, below both rows.
        const wxPoint second(20, rowHeight + rowHeight / 2), below(20, 2 * rowHeight + 12);
        guitest::MouseTo(cells, second);
        guitest::MouseDown(cells, second);
        guitest::MouseUp(cells, second);
        guitest::WaitFor([&] { return connect.Model().SelectedRow() == 1; });
        EXPECT_EQ(1, connect.Model().SelectedRow());
        EXPECT_EQ(std::vector<int>{1}, list->GetSelectedItems());
        guitest::MouseTo(cells, below);
        guitest::MouseDown(cells, below);
        guitest::MouseUp(cells, below);
        // -1 stands for no selected row; the model and the list are both checked, as each keeps
        // its own selection.
        guitest::WaitFor([&] { return connect.Model().SelectedRow() == -1; });
        EXPECT_EQ(-1, connect.Model().SelectedRow());
        EXPECT_TRUE(list->GetSelectedItems().empty());
        EXPECT_FALSE(dialog.FindWindow(ZyDialog::kIdOk)->IsEnabled());
        dialog.EndModal(ZyDialog::kIdCancel);
    });
    auto dialog = MakeDialog();
    dialog->Run();
    EXPECT_EQ(2, dialog->DeviceList()->GetItemCount());
}

// The value is used in the library's file name and in the screenshot's name, so the languages do
// not overwrite each other's pictures.
INSTANTIATE_TEST_SUITE_P(Languages, ConnectDialogScreenshots, ::testing::Values("0409", "0411", "0804"));

} // namespace
} // namespace zy
