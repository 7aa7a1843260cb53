#include "app/controls/CustomPropertyGridProperty.h"
#include "app/controls/TextResolution.h"
#include "app/core/ColorImage.h"
#include "app/core/CurrentData.h"
#include "app/core/DataManager.h"
#include "app/core/DisplayMarks.h"
#include "app/core/UserMessages.h"
#include "app/frame/window/DataListCtrl.h"
#include "app/frame/window/DataListWnd.h"
#include "app/frame/window/DataPreviewWnd.h"
#include "app/frame/window/DataPropertyWnd.h"
#include "app/res/LanguageLibrary.h"
#include "app/views/DrawingLibrary.h"
#include "gui/DpiChild.h"
#include "gui/GuiTest.h"
#include "gui/Languages.h"
#include "shared/archive/ArchiveTextCodec.h"

#include "app/core/RecordingFrameMediator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <wx/clipbrd.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/propgrid/propgrid.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <utility>

namespace fs = std::filesystem;

namespace {

// The main window as the data panes reach it, over a real data manager and its catalog.
class PaneFrame : public RecordingFrameMediator {
public:
    zy::DataManager data;
    zy::DataListWnd* list = nullptr;
    std::vector<std::string> opened;

    zy::FileRefusal AddDataFile(std::string path) override {
        zy::FileRefusal why;
        data.AddDataFile(path, &why);
        return why;
    }
    void ClearDataCatalog() override { data.GetCatalog()->Clear(); }
    void RefreshDataList() override {
        if (list != nullptr) list->FillFromCatalog(data.GetCatalog());
    }
    void RemoveDataEntry(std::string path) override { data.GetCatalog()->RemoveEntry(path); }
    bool SetDataName(std::string path, std::string name) override {
        calls.push_back("SetDataName " + fs::path(path).filename().string() + " " + name);
        if (list != nullptr) namesWhileAsked = list->RowTexts(2);
        return takesDataName;
    }
    std::vector<std::string> namesWhileAsked; // the list's data names while the name is written
    bool takesDataName = true;
    int OpenData(std::string path) override {
        opened.push_back(fs::path(path).filename().string());
        return data.OpenData(path);
    }
    void SelectData(int index) override { calls.push_back("SelectData " + std::to_string(index)); }
    int HaveSameResolution() override { return sameResolution; }
    int sameResolution = 1;
    void RefreshObservationPanel() override { calls.push_back("RefreshObservationPanel"); }
    void EditEvaluationCondition() override { calls.push_back("EditEvaluationCondition"); }
    void EditDataSettings() override { calls.push_back("EditDataSettings"); }
    std::string ChangeSyncFrequency(int kind, int, double) override {
        return "shutter" + std::to_string(kind);
    }
};

class Messages : public zy::UserMessages {
public:
    std::vector<int> shown;
    std::vector<std::string> texts;
    zy::MessageAnswer answer = zy::MessageAnswer::Ok;
    std::optional<std::string> Text(int id) override { return "T" + std::to_string(id); }
    zy::MessageAnswer Show(int id, const std::string& text, zy::MessageIcon, zy::MessageButtons) override {
        shown.push_back(id);
        texts.push_back(text);
        return answer;
    }
};

std::string Text(int id) {
    return "T" + std::to_string(id);
}

// A measured data file with a brightness ramp, one range and a serial number.
void WriteData(const fs::path& path, int measured = 980) {
    zy::DataFile file;
    std::vector<float> planes(3 * zy::DataRecord::kPlaneValues);
    for (std::size_t i = 0; i < zy::DataRecord::kPlaneValues; ++i) {
        const float v = 20.0f + float(i % 980) * 0.2f;
        planes[i] = v * 0.95f;
        planes[zy::DataRecord::kPlaneValues + i] = v;
        planes[2 * zy::DataRecord::kPlaneValues + i] = v * 1.08f;
    }
    file.SetPlanes(planes.data(), u"name");
    file.dataSettings.dataSize = static_cast<std::int16_t>(measured);
    file.instrumentSerial = 21000001;
    file.evaluationCondition.rangeDef.ranges[0] = {100, 100, 600, 600};
    ASSERT_EQ(0, file.Save(path.string()));
}

class DataPanesTest : public testing::Test {
protected:
    void SetUp() override {
        m_folder = fs::temp_directory_path() / ("zy-datapanes-" + std::to_string(::getpid()));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        m_top = new wxFrame(nullptr, wxID_ANY, "panes", wxDefaultPosition, wxSize(900, 600));
    }
    void TearDown() override {
        m_top->Destroy();
        guitest::Pump();
        fs::remove_all(m_folder);
    }
    // The data list filling the window, on the screen, reaching the frame.
    zy::DataListWnd* ShowList() {
        auto* list = new zy::DataListWnd(m_top, 61333, Text, m_messages);
        list->SetFrameMediator(&m_frame);
        m_frame.list = list;
        list->SetSize(m_top->GetClientSize());
        guitest::ShowAndPaint(m_top);
        return list;
    }

    fs::path m_folder;
    wxFrame* m_top = nullptr;
    PaneFrame m_frame;
    Messages m_messages;
};

TEST_F(DataPanesTest, ListShowsTheFolderInNaturalOrderSortsRenamesAndDeletes) {
    for (const char* name : {"DATA10.dzy", "DATA2.dzy", "DATA1.dzy"})
        WriteData(m_folder / name);
    zy::DataListWnd* list = ShowList();
    zy::DisplayMarks marks;
    marks.leadingWord2 = 1; // sort stored: by title, ascending
    marks.leadingWord3 = 0;
    marks.leadingWord4 = 0;
    list->SetListSettings(&marks);
    m_frame.calls.clear();
    list->ShowFolder(m_folder.string());
    EXPECT_EQ((std::vector<std::string>{"DATA1", "DATA2", "DATA10"}), list->RowTexts(0));
    EXPECT_EQ((std::vector<std::string>{"DATA1.dzy"}), m_frame.opened);
    // the data a project opens with is remembered; the project stays as it was saved
    EXPECT_EQ(u"DATA1.dzy", marks.dataSetText);
    EXPECT_EQ(0, std::count(m_frame.calls.begin(), m_frame.calls.end(), "SetModified"));
    // Another row chosen is recorded in the project (the data it opens with next time): a change,
    // marked once; the same row chosen again changes nothing and marks nothing.
    const auto choose = [&](int row) {
        m_frame.calls.clear();
        list->List()->ClearSelection();
        list->List()->SelectItem(row);
        list->OpenSelectedData();
        return std::count(m_frame.calls.begin(), m_frame.calls.end(), "SetModified");
    };
    EXPECT_EQ(1, choose(1));
    EXPECT_EQ(u"DATA2.dzy", marks.dataSetText);
    EXPECT_EQ(0, choose(1));
    EXPECT_EQ(1, choose(0));
    EXPECT_EQ(u"DATA1.dzy", marks.dataSetText);

    m_frame.calls.clear();
    list->SortByColumn(0); // the same heading again: descending
    EXPECT_EQ((std::vector<std::string>{"DATA10", "DATA2", "DATA1"}), list->RowTexts(0));
    EXPECT_EQ(1, marks.leadingWord4);
    EXPECT_EQ((std::vector<std::string>{"SetModified"}), m_frame.calls);
    EXPECT_EQ(0, list->List()->SortMarkColumn());
    EXPECT_FALSE(list->List()->SortMarkAscending());
    // A click on the date heading, pressed and released in place, sorts by the date.
    wxWindow* header = list->List()->GetGridColLabelWindow();
    const wxPoint dateHeading(list->List()->GetColSize(0) + 20, header->GetClientSize().y / 2);
    guitest::MouseTo(header, dateHeading);
    guitest::MouseDown(header, dateHeading);
    guitest::MouseUp(header, dateHeading);
    guitest::WaitFor([&] { return list->SortColumn() == 1; });
    EXPECT_EQ(1, list->SortColumn());
    EXPECT_EQ(1, marks.leadingWord3);
    EXPECT_EQ(1, list->List()->SortMarkColumn());
    EXPECT_EQ((std::vector<int>{0, 1, 2}), list->ColumnOrder());
    list->SortByColumn(0);

    // A rename onto an existing file is refused, saying so and naming that file, and both files keep
    // their data; a name no file can have is refused as such.
    const auto sizeOf = [this](const char* name) { return fs::file_size(m_folder / name); };
    const auto before = sizeOf("DATA2.dzy");
    list->EditTitle(0, "DATA2");
    EXPECT_EQ(zy::res::IDS_DATA_FILE_EXISTS, m_messages.shown.back());
    EXPECT_NE(std::string::npos, m_messages.texts.back().find((m_folder / "DATA2.dzy").string()));
    list->EditTitle(0, "a:b");
    EXPECT_EQ(zy::res::IDS_RENAME_BAD_NAME, m_messages.shown.back());
    // A device name breaks none of the rule message's rules: it is told as what it is, and the
    // file keeps its name.
    for (const char* title : {"CON", "aux.1", "nul", "com1", "lpt9"}) {
        SCOPED_TRACE(title);
        list->EditTitle(0, title);
        EXPECT_EQ(zy::res::IDS_DEVICE_FILE_NAME, m_messages.shown.back());
        EXPECT_EQ("DATA1", list->RowTexts(0).front());
    }
    EXPECT_TRUE(fs::exists(m_folder / "DATA1.dzy"));
    // one ending in a backslash gets the rename's own refusal, at once
    const std::size_t asked = m_messages.shown.size();
    list->EditTitle(0, "DATA1\\");
    EXPECT_EQ(asked + 1, m_messages.shown.size());
    EXPECT_EQ(zy::res::IDS_RENAME_FAILED, m_messages.shown.back());
    EXPECT_TRUE(fs::exists(m_folder / "DATA1.dzy"));
    EXPECT_EQ(before, sizeOf("DATA2.dzy"));
    list->EditTitle(0, "DATA0");
    EXPECT_TRUE(fs::exists(m_folder / "DATA0.dzy"));
    EXPECT_EQ((std::vector<std::string>{"DATA0", "DATA2", "DATA10"}), list->RowTexts(0));

    list->EditDataName(1, "");
    EXPECT_EQ("SetDataName DATA2.dzy ", m_frame.calls.back());
    // the list shows a data name once the file took it: never a refused one, not even while its
    // box is up
    list->EditDataName(1, "taken");
    EXPECT_EQ("", m_frame.namesWhileAsked.at(1));
    EXPECT_EQ("taken", list->RowTexts(2).at(1));
    m_frame.takesDataName = false;
    list->EditDataName(1, "refused");
    EXPECT_EQ("taken", m_frame.namesWhileAsked.at(1));
    EXPECT_EQ("taken", list->RowTexts(2).at(1));
    m_frame.takesDataName = true;

    // Refresh keeps the selection; delete moves to the trash and opens the row above.
    list->List()->ClearSelection();
    list->List()->SelectItem(1);
    list->RescanFolder();
    EXPECT_EQ((std::vector<std::string>{m_folder.string() + "/DATA2.dzy"}), list->GetSelectedPaths());
    m_frame.opened.clear();
    list->DeleteSelected();
    EXPECT_FALSE(fs::exists(m_folder / "DATA2.dzy"));
    EXPECT_EQ((std::vector<std::string>{"DATA0", "DATA10"}), list->RowTexts(0));
    EXPECT_EQ((std::vector<std::string>{"DATA0.dzy"}), m_frame.opened);
    guitest::SaveScreenshot(m_top, "data-list");
}

// Locks a folder or a file as `chattr +i` does; as a user without that right, takes a folder's
// write permission (which binds that user). False when neither holds.
bool LockFolder(const fs::path& folder, bool lock) {
    bool done = false;
    if (const int fd = ::open(folder.c_str(), O_RDONLY); fd >= 0) {
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = lock ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
    }
    if (!done && ::geteuid() != 0 && fs::is_directory(folder))
        done = ::chmod(folder.c_str(), lock ? 0555 : 0755) == 0;
    return done;
}

// A delete the system refuses names the file and the reason; the rows, the selection and the data
// shown stay as they were: a locked project folder, and a trash that cannot be made (its place
// taken by a file, which refuses root too).
TEST_F(DataPanesTest, ADeleteTheSystemRefusesIsToldAndChangesNothing) {
    for (const char* name : {"DATA1.dzy", "DATA2.dzy", "DATA3.dzy"})
        WriteData(m_folder / name);
    zy::DataListWnd* list = ShowList();
    zy::DisplayMarks marks;
    list->SetListSettings(&marks);
    list->ShowFolder(m_folder.string());
    const std::string second = (m_folder / "DATA2.dzy").string();
    list->SelectEntry(second);
    list->OpenSelectedData();
    const std::vector<std::string> rows = list->RowTexts(0);
    const std::string trashHome =
        wxGetenv("XDG_DATA_HOME") ? wxString(wxGetenv("XDG_DATA_HOME")).utf8_string() : "";
    const fs::path blocked = m_folder.parent_path() / (m_folder.filename().string() + "-share");

    struct Case {
        const char* name;
        std::function<bool()> refuse;
        std::function<void()> undo;
    };
    const Case cases[] = {
        {"locked folder", [&] { return LockFolder(m_folder, true); }, [&] { LockFolder(m_folder, false); }},
        {"no trash",
         [&] {
             std::ofstream(blocked) << "a file where the trash's folder would be";
             return ::setenv("XDG_DATA_HOME", (blocked / "share").c_str(), 1) == 0;
         },
         [&] {
             if (trashHome.empty())
                 ::unsetenv("XDG_DATA_HOME");
             else
                 ::setenv("XDG_DATA_HOME", trashHome.c_str(), 1);
             fs::remove(blocked);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.refuse()) {
            ADD_FAILURE() << "the refusal could not be made";
            continue;
        }
        m_messages.shown.clear();
        m_messages.texts.clear();
        m_frame.opened.clear();
        m_frame.calls.clear();
        list->DeleteSelected();
        c.undo();
        ASSERT_EQ((std::vector<int>{zy::res::IDS_DELETE_CONFIRM, zy::res::IDS_DATA_NOT_DELETED}),
                  m_messages.shown);
        const std::string& text = m_messages.texts.back();
        EXPECT_EQ(0u, text.find("T" + std::to_string(zy::res::IDS_DATA_NOT_DELETED) + " - " + second + "\n"))
            << text;
        EXPECT_GT(text.size(), text.find('\n') + 1) << "a reason";
        EXPECT_TRUE(fs::exists(second));
        EXPECT_EQ(rows, list->RowTexts(0));
        EXPECT_EQ((std::vector<std::string>{second}), list->GetSelectedPaths());
        EXPECT_TRUE(m_frame.opened.empty());
        EXPECT_TRUE(m_frame.calls.empty());
    }
    // unlocked, the same delete goes and opens the row above
    m_messages.shown.clear();
    list->DeleteSelected();
    EXPECT_FALSE(fs::exists(second));
    EXPECT_EQ((std::vector<int>{zy::res::IDS_DELETE_CONFIRM}), m_messages.shown);
    EXPECT_EQ((std::vector<std::string>{"DATA1.dzy"}), m_frame.opened);

    // Of two files, the one the system keeps (locked itself) keeps its row, selected, and is named;
    // the other goes, and the data shown follows the row that stays.
    const fs::path third = m_folder / "DATA3.dzy";
    if (!LockFolder(third, true)) GTEST_SKIP() << "no file can be locked here";
    list->List()->ClearSelection();
    list->List()->SelectItem(0);
    list->List()->SelectItem(1);
    list->OpenSelectedData(); // the first selected row's data is shown, whichever the order put first
    const bool thirdShown = list->GetSelectedPaths().front() == third.string();
    m_messages.shown.clear();
    m_frame.opened.clear();
    list->DeleteSelected();
    LockFolder(third, false);
    EXPECT_FALSE(fs::exists(m_folder / "DATA1.dzy"));
    EXPECT_TRUE(fs::exists(third));
    EXPECT_EQ((std::vector<std::string>{"DATA3"}), list->RowTexts(0));
    EXPECT_EQ((std::vector<std::string>{third.string()}), list->GetSelectedPaths());
    EXPECT_EQ(thirdShown ? std::vector<std::string>{} : std::vector<std::string>{"DATA3.dzy"},
              m_frame.opened);
    ASSERT_EQ((std::vector<int>{zy::res::IDS_DELETE_CONFIRM, zy::res::IDS_DATA_NOT_DELETED}),
              m_messages.shown);
    EXPECT_EQ(0u, m_messages.texts.back().find("T" + std::to_string(zy::res::IDS_DATA_NOT_DELETED) + " - " +
                                               third.string() + "\n"));
}

void PressRefresh(zy::DataListWnd* list) {
    wxWindow* button = list->FindWindow(zy::DataListWnd::ButtonId(zy::DataListWnd::Refresh));
    ASSERT_NE(button, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

// The Refresh button reads the folder and opens the data again: the row selected before while its
// file is there, else the first row.
TEST_F(DataPanesTest, RefreshOpensTheSelectedDataAgainOrTheFirstRow) {
    for (const char* name : {"DATA1.dzy", "DATA2.dzy", "DATA3.dzy"})
        WriteData(m_folder / name);
    zy::DataListWnd* list = ShowList();
    zy::DisplayMarks marks;
    list->SetListSettings(&marks);
    list->ShowFolder(m_folder.string());
    list->SelectEntry((m_folder / "DATA2.dzy").string());
    list->OpenSelectedData();
    m_frame.opened.clear();

    PressRefresh(list);
    EXPECT_EQ((std::vector<std::string>{"DATA2.dzy"}), m_frame.opened);
    EXPECT_EQ((std::vector<std::string>{(m_folder / "DATA2.dzy").string()}), list->GetSelectedPaths());

    fs::remove(m_folder / "DATA2.dzy");
    fs::copy_file(m_folder / "DATA3.dzy", m_folder / "DATA4.dzy");
    m_frame.opened.clear();
    PressRefresh(list);
    std::vector<std::string> rows = list->RowTexts(0);
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ((std::vector<std::string>{"DATA1", "DATA3", "DATA4"}), rows);
    // the first row, whichever the sort puts there
    const std::string first = list->RowTexts(0).front() + ".dzy";
    EXPECT_EQ((std::vector<std::string>{first}), m_frame.opened);
    EXPECT_EQ((std::vector<std::string>{(m_folder / first).string()}), list->GetSelectedPaths());
    EXPECT_EQ(zy::ArchiveTextCodec::FromUtf8(first), marks.dataSetText);
    EXPECT_TRUE(m_messages.shown.empty());
}

// Files the listing leaves out are told once, with their reasons; a listed file that does not open
// is named with its reason when it is chosen.
TEST_F(DataPanesTest, RefusedDataFilesAreNamedWithTheirReasons) {
    WriteData(m_folder / "DATA1.dzy");
    WriteData(m_folder / "DATA2.dzy");
    fs::resize_file(m_folder / "DATA2.dzy", fs::file_size(m_folder / "DATA2.dzy") / 2); // planes cut short
    ASSERT_EQ(::mkfifo((m_folder / "DATA3.dzy").c_str(), 0600), 0);                     // no one writes it
    std::ofstream(m_folder / "DATA4.dzy").flush();                                      // empty
    zy::DataListWnd* list = ShowList();
    list->ShowFolder(m_folder.string());
    EXPECT_EQ((std::vector<std::string>{"DATA1", "DATA2"}), list->RowTexts(0));
    ASSERT_EQ(m_messages.shown, std::vector<int>{61755});
    EXPECT_EQ(m_messages.texts.back(), "T61755\nDATA3.dzy - T61752\nDATA4.dzy - T61751");
    list->RescanFolder();
    EXPECT_EQ(m_messages.shown.size(), 1u);

    list->List()->ClearSelection();
    list->List()->SelectItem(1);
    list->OpenSelectedData();
    ASSERT_EQ(m_messages.shown.size(), 2u);
    EXPECT_EQ(m_messages.shown.back(), 145);
    EXPECT_EQ(m_messages.texts.back(), "T145 - " + (m_folder / "DATA2.dzy").string() + "\nT61754");
    EXPECT_EQ((std::vector<std::string>{"DATA1"}), list->RowTexts(0)); // its row goes
    // ...until the folder is read again; the refresh then opens the first row, which reads.
    list->RefreshFolder();
    EXPECT_EQ((std::vector<std::string>{"DATA1", "DATA2"}), list->RowTexts(0));
    EXPECT_EQ((std::vector<std::string>{(m_folder / "DATA1.dzy").string()}), list->GetSelectedPaths());
    EXPECT_EQ(m_messages.shown.size(), 2u);
}

// A data file that does not open changes nothing the project remembers: chosen in the list, the data
// remembered before stays and the project is not modified; remembered itself (damaged since the project
// was saved), it is forgotten, so the next opening of the project shows the first row without a box.
TEST_F(DataPanesTest, AFileThatDoesNotOpenIsNotRemembered) {
    WriteData(m_folder / "DATA1.dzy");
    WriteData(m_folder / "DATA2.dzy");
    fs::resize_file(m_folder / "DATA2.dzy", fs::file_size(m_folder / "DATA2.dzy") / 2); // planes cut short
    zy::DataListWnd* list = ShowList();
    zy::DisplayMarks marks;
    marks.dataSetText = u"DATA1.dzy";
    list->SetListSettings(&marks);
    list->ShowFolder(m_folder.string());
    ASSERT_EQ((std::vector<std::string>{(m_folder / "DATA1.dzy").string()}), list->GetSelectedPaths());
    const auto modified = [this] {
        return std::count(m_frame.calls.begin(), m_frame.calls.end(), "SetModified");
    };
    const auto before = modified();
    const auto click = [list](const char* title) {
        const std::vector<std::string> rows = list->RowTexts(0);
        const auto row = std::find(rows.begin(), rows.end(), title);
        ASSERT_NE(row, rows.end()) << title;
        list->List()->ClearSelection();
        list->List()->SelectItem(int(row - rows.begin()));
        list->OpenSelectedData();
    };

    click("DATA2");
    ASSERT_EQ(m_messages.shown, std::vector<int>{145});
    EXPECT_EQ(u"DATA1.dzy", marks.dataSetText);
    EXPECT_EQ(before, modified()) << "a refused file modified the project";

    // the project saved remembering the file that has been damaged since, and opened again
    list->ShowFolder(m_folder.string());
    click("DATA1");
    marks.dataSetText = u"DATA2.dzy";
    m_messages.shown.clear();
    list->ShowFolder(m_folder.string());
    EXPECT_EQ(m_messages.shown, std::vector<int>{145});
    EXPECT_EQ(u"", marks.dataSetText);
    m_messages.shown.clear();
    m_frame.opened.clear();
    list->ShowFolder(m_folder.string());
    EXPECT_EQ((std::vector<std::string>{"DATA1.dzy"}), m_frame.opened);
    EXPECT_TRUE(m_messages.shown.empty());
}

// What the screen shows against a full repaint of the window: pixels a paint left behind. Shades
// that differ by a step or two (the toolkit's rounding) are no debris, nor is anything in the
// rightmost skipRight columns.
int DifferingPixels(const wxImage& shown, const wxImage& fresh, int skipRight) {
    if (!shown.IsOk() || !fresh.IsOk() || shown.GetSize() != fresh.GetSize()) return -1;
    int differing = 0;
    const unsigned char* a = shown.GetData();
    const unsigned char* b = fresh.GetData();
    const int width = shown.GetWidth();
    for (int y = 0; y < shown.GetHeight(); ++y)
        for (int x = 0; x < width - skipRight; ++x) {
            const int i = 3 * (y * width + x);
            if (std::abs(a[i] - b[i]) > 40 || std::abs(a[i + 1] - b[i + 1]) > 40 ||
                std::abs(a[i + 2] - b[i + 2]) > 40)
                ++differing;
        }
    return differing;
}

int PixelsLeftBehind(wxWindow* window) {
    // a repaint still under way on a loaded machine is no pixel left behind: the screen settles first
    const wxImage shown = guitest::GrabSettled(window);
    window->Refresh();
    window->Update();
    // GTK's overlay scroll bar over the right edge fades out by itself a moment after a scroll or a
    // move, which a loaded machine can place between the two pictures
    return DifferingPixels(shown, guitest::GrabSettled(window), 10);
}

TEST_F(DataPanesTest, PropertyPaneRepaintsWholeAfterAnEvaluationASelectionAndAResize) {
    WriteData(m_folder / "DATA1.dzy");
    WriteData(m_folder / "DATA2.dzy", 490);
    zy::DataFile first, second;
    ASSERT_EQ(1, first.Load((m_folder / "DATA1.dzy").string()));
    ASSERT_EQ(1, second.Load((m_folder / "DATA2.dzy").string()));
    zy::PropertyTextSources sources;
    sources.text = Text;
    sources.exposureText = [](int kind, int, double, int) { return "shutter" + std::to_string(kind); };
    auto* holder = new wxPanel(m_top);
    auto* pane = new zy::DataPropertyWnd(holder, 61331, sources, "Copy");
    // shorter than its rows: the grid scrolls
    pane->SetSize(wxSize(260, 240));
    guitest::ShowAndPaint(m_top);
    // the mouse off the pane: a tool tip over a cut text is no pixel left behind
    const wxPoint away(m_top->GetClientSize().x - 10, m_top->GetClientSize().y - 10);
    guitest::MouseTo(m_top, away);
    zy::CurrentData current;
    current.dataFile = &first;
    pane->ShowProperties(&current);
    guitest::WaitForPaint();
    wxPropertyGrid* grid = pane->Grid();
    EXPECT_EQ(0, PixelsLeftBehind(grid)) << "filled";
    // scrolled down, a value clicked, so the grid holds it selected (with its read-only editor)
    grid->Scroll(0, 6);
    guitest::WaitForPaint();
    EXPECT_EQ(0, PixelsLeftBehind(grid)) << "scrolled";
    wxPGProperty* area = nullptr;
    for (wxPropertyGridIterator it = grid->GetIterator(); !it.AtEnd(); ++it)
        if ((*it)->GetValueAsString().Contains("979")) area = *it;
    ASSERT_NE(area, nullptr);
    grid->EnsureVisible(area);
    guitest::WaitForPaint();
    const wxRect row = grid->GetPropertyRect(area, area);
    int top = 0;
    grid->CalcScrolledPosition(0, row.y, nullptr, &top);
    const wxPoint value(grid->GetSplitterPosition() + 8, top + row.height / 2);
    guitest::MouseDown(grid, value);
    guitest::MouseUp(grid, value);
    guitest::WaitFor([&] { return grid->GetSelection() == area; });
    guitest::MouseTo(m_top, away);
    guitest::WaitForPaint();
    guitest::SaveScreenshot(holder, "property-pane-selected");
    EXPECT_EQ(0, PixelsLeftBehind(grid)) << "selected";
    // the selected value's read-only box follows its cell when the pane is resized
    for (const wxSize size : {wxSize(200, 240), wxSize(420, 300), wxSize(260, 240)}) {
        pane->SetSize(size);
        guitest::WaitForPaint();
        wxWindow* editor = grid->GetEditorControl();
        if (editor == nullptr || !editor->IsShown()) continue;
        const wxRect cell = grid->GetPropertyRect(area, area);
        int cellTop = 0;
        grid->CalcScrolledPosition(0, cell.y, nullptr, &cellTop);
        const wxRect box = editor->GetRect();
        EXPECT_GE(box.x, grid->GetSplitterPosition()) << size.x;
        EXPECT_LE(box.GetRight(), grid->GetClientSize().x) << size.x;
        EXPECT_NEAR(box.y, cellTop, 3) << size.x;
    }
    // an evaluation rewrites the shown data and the pane is filled again
    first.evaluationCondition.rangeDef.ranges[0] = {50, 50, 500, 500};
    pane->ShowProperties(&current);
    guitest::WaitForPaint();
    guitest::SaveScreenshot(holder, "property-pane-after-evaluation");
    EXPECT_EQ(0, PixelsLeftBehind(grid)) << "after the evaluation";
    current.dataFile = &second;
    pane->ShowProperties(&current);
    guitest::WaitForPaint();
    EXPECT_EQ(0, PixelsLeftBehind(grid)) << "another data file";
    for (const wxSize size : {wxSize(180, 200), wxSize(320, 400), wxSize(240, 150)}) {
        pane->SetSize(size);
        guitest::WaitForPaint();
        EXPECT_EQ(0, PixelsLeftBehind(grid)) << "at " << size.x << " x " << size.y;
    }
    guitest::SaveScreenshot(holder, "property-pane-resized");
}

TEST_F(DataPanesTest, PropertyPaneFillsTwentyOneRowsAndCopiesThem) {
    WriteData(m_folder / "DATA1.dzy");
    zy::DataFile file;
    ASSERT_EQ(1, file.Load((m_folder / "DATA1.dzy").string()));
    zy::PropertyTextSources sources;
    sources.text = Text;
    sources.exposureText = [](int kind, int, double, int) { return "shutter" + std::to_string(kind); };
    auto* pane = new zy::DataPropertyWnd(m_top, 61331, sources, "Copy");
    pane->SetSize(m_top->GetClientSize());
    guitest::ShowAndPaint(m_top);
    EXPECT_FALSE(pane->HasPropertyText());
    EXPECT_FALSE(pane->CopyToClipboard());

    zy::CurrentData current;
    current.dataFile = &file;
    pane->ShowProperties(&current);
    guitest::WaitForPaint();
    EXPECT_TRUE(pane->HasPropertyText());
    EXPECT_EQ(3u, pane->Grid()->GetRoot()->GetChildCount());
    ASSERT_TRUE(pane->CopyToClipboard());
    wxTextDataObject copied;
    {
        wxClipboardLocker locker;
        ASSERT_TRUE(wxTheClipboard->GetData(copied));
    }
    const std::string text = copied.GetText().utf8_string();
    EXPECT_EQ(pane->CopyText(), text);
    EXPECT_EQ(21, std::count(text.begin(), text.end(), '\t'));
    EXPECT_NE(std::string::npos, text.find("T61248\t21000001\r\n"));
    guitest::SaveScreenshot(m_top, "data-properties");
}

// The values show whole first: at the pane's first-run width (200 pixels at 96 dpi) every value is
// whole and the names keep a strip; a wide pane shows the names whole as well; a pane too narrow for
// both keeps a strip of each value.
TEST_F(DataPanesTest, PropertyValuesShowWholeAtTheFirstRunWidth) {
    WriteData(m_folder / "DATA1.dzy");
    zy::DataFile file;
    ASSERT_EQ(1, file.Load((m_folder / "DATA1.dzy").string()));
    zy::PropertyTextSources sources;
    const std::string longest = "Invalid pixel exclusion threshold";
    sources.text = [&](int id) { return id == 82 ? longest : id == 2 ? "Synchronization (Hz)" : Text(id); };
    sources.exposureText = [](int kind, int, double, int) {
        return "1/64 ND 100.0% x" + std::to_string(kind);
    };
    auto* pane = new zy::DataPropertyWnd(m_top, 61331, sources, "Copy");
    guitest::ShowAndPaint(m_top);
    zy::CurrentData current;
    current.dataFile = &file;
    pane->ShowProperties(&current);
    wxPropertyGrid* grid = pane->Grid();
    const int dpi = zy::TextDpi(pane);
    int widestValue = 0;
    for (auto it = grid->GetIterator(wxPG_ITERATE_PROPERTIES); !it.AtEnd(); ++it)
        widestValue = std::max(widestValue, grid->GetTextExtent((*it)->GetValueAsString()).x);
    const int nameWidth = grid->GetTextExtent(wxString::FromUTF8(longest)).x;
    const int minValue = zy::DataPropertyWnd::MinValueWidth * dpi / 96;
    const int firstRun = 200 * dpi / 96;
    for (const int width : {firstRun, nameWidth + widestValue + 40 * dpi / 96, nameWidth / 2}) {
        SCOPED_TRACE(width);
        pane->SetSize(width, 400);
        guitest::WaitForPaint();
        const int splitter = grid->GetSplitterPosition();
        const int client = grid->GetClientSize().x;
        if (width == firstRun) {
            EXPECT_GE(client - splitter, widestValue + 8) << "values whole";
            EXPECT_GE(splitter, zy::DataPropertyWnd::MinNameWidth * dpi / 96);
        } else if (width > nameWidth) {
            EXPECT_GE(splitter, nameWidth);
            EXPECT_GE(client - splitter, widestValue + 8);
        } else {
            EXPECT_LE(splitter, client - minValue) << "a strip of each value";
            EXPECT_GT(splitter, 0);
        }
    }
    guitest::SaveScreenshot(m_top, "data-properties-first-run-width");
}

// The mouse over a row's name (or value) in the property pane, once the row is scrolled into view;
// `nudge` pixels further right, so that a second hover over the same row is a move the grid sees.
void HoverRow(wxPropertyGrid* grid, wxPGProperty* row, bool value, int nudge = 0) {
    grid->EnsureVisible(row);
    const wxRect rect = grid->GetPropertyRect(row, row);
    int top = 0;
    EXPECT_TRUE(guitest::WaitFor([&] {
        grid->CalcScrolledPosition(0, rect.y, nullptr, &top);
        return top >= 0 && top + rect.height <= grid->GetClientSize().y;
    }));
    const int x = value ? grid->GetSplitterPosition() + 8 : std::min(12, grid->GetSplitterPosition() / 2);
    guitest::MouseTo(grid, wxPoint(x + nudge, top + rect.height / 2));
}

// In each language, at the pane's first-run width: the shutter row reads from its first letter (the
// instrument's list pads it into columns: "    1/64   ND 50.0%   Gain x1"); every name and value
// the pane cuts shows whole as a tool tip under the mouse, and a text that fits shows none. At 96 dpi
// and in a 144-dpi child run.
TEST_F(DataPanesTest, PropertyPaneShowsEveryCutTextWholeAsAToolTip) {
    guitest::UseChildFontResolution();
    WriteData(m_folder / "DATA1.dzy");
    zy::DataFile file;
    ASSERT_EQ(1, file.Load((m_folder / "DATA1.dzy").string()));
    zy::CurrentData current;
    current.dataFile = &file;
    guitest::ForEachLanguage([&](zy::LanguageTexts& texts, const char* suffix) {
        zy::PropertyTextSources sources;
        sources.text = [&texts](int id) { return texts.String(unsigned(id)).value_or(""); };
        sources.exposureText = [](int, int, double, int) {
            return std::string("    1/64   ND 50.0%   Gain x1");
        };
        auto* pane = new zy::DataPropertyWnd(m_top, 61331, sources, "Copy");
        const int dpi = zy::TextDpi(pane);
        ASSERT_EQ(dpi, guitest::At144DpiChild() ? 144 : 96);
        guitest::ShowAndPaint(m_top);
        pane->ShowProperties(&current);
        wxPropertyGrid* grid = pane->Grid();
        const int firstRun = 200 * dpi / 96;
        pane->SetSize(firstRun, m_top->GetClientSize().y);
        ASSERT_TRUE(guitest::WaitFor([&] { return grid->GetSize().x == firstRun; })) << suffix;
        // the rows drawn at that width: they judge which of their texts are cut
        guitest::WaitForPaint();
        const auto width = [grid](const wxString& text) { return grid->GetTextExtent(text).x; };
        wxPGProperty* widestName = nullptr;
        wxPGProperty* shutter = nullptr;
        wxPGProperty* serial = nullptr;
        for (auto it = grid->GetIterator(wxPG_ITERATE_PROPERTIES); !it.AtEnd(); ++it) {
            if (!widestName || width((*it)->GetLabel()) > width(widestName->GetLabel())) widestName = *it;
            if ((*it)->GetValueAsString().Contains("Gain")) shutter = *it;
            if ((*it)->GetValueAsString() == "21000001") serial = *it;
        }
        ASSERT_TRUE(shutter != nullptr && serial != nullptr) << suffix;
        EXPECT_EQ("1/64  ND 50.0%  Gain x1", shutter->GetValueAsString()) << suffix;
        ASSERT_GT(width(widestName->GetLabel()), grid->GetSplitterPosition())
            << suffix << ": the longest name fits, nothing to show";
        // The tip follows the pointer's moves: a move that came before the row's drawing judged its
        // text finds nothing cut, so the pointer moves over the row again until the tip shows.
        const auto tipOver = [&](wxPGProperty* row, bool value, const wxString& expected) {
            for (int hover = 0; hover < 10; ++hover) {
                HoverRow(grid, row, value, hover % 2);
                if (guitest::WaitFor([&] { return grid->GetToolTipText() == expected; }, 1000)) return true;
            }
            return false;
        };
        EXPECT_TRUE(tipOver(widestName, false, widestName->GetLabel()))
            << suffix << ": \"" << grid->GetToolTipText() << "\" over " << widestName->GetLabel();
        EXPECT_TRUE(tipOver(serial, true, ""))
            << suffix << ": \"" << grid->GetToolTipText() << "\" over a whole value";
        // the shutter text needs more than the value column has at this width
        const bool shutterCut =
            width(shutter->GetValueAsString()) + 8 > grid->GetClientSize().x - grid->GetSplitterPosition();
        EXPECT_TRUE(tipOver(shutter, true, shutterCut ? shutter->GetValueAsString() : wxString()))
            << suffix << ": \"" << grid->GetToolTipText() << "\" over the shutter";
        guitest::SaveScreenshot(m_top,
                                std::string("data-properties-first-run-") + suffix + guitest::DpiSuffix());

        // narrower than the values: the measuring area is cut too, and shows whole
        pane->SetSize(120 * dpi / 96, m_top->GetClientSize().y);
        ASSERT_TRUE(guitest::WaitFor([&] { return grid->GetSize().x == 120 * dpi / 96; })) << suffix;
        auto* area = dynamic_cast<zy::CustomPropertyGridProperty*>(grid->GetPropertyByName("r140_61245"));
        ASSERT_NE(area, nullptr);
        // the narrowed grid drawn, its value judged cut, before the pointer comes
        grid->EnsureVisible(area);
        grid->Refresh();
        ASSERT_TRUE(guitest::WaitFor([&] { return area->IsTruncated(); })) << suffix;
        EXPECT_TRUE(tipOver(area, true, area->GetValueAsString()))
            << suffix << ": \"" << grid->GetToolTipText() << "\" over " << area->GetValueAsString();
        pane->Destroy();
        guitest::MouseTo(m_top, wxPoint(m_top->GetClientSize().x - 10, 10));
    });
}

TEST(DataPanesAt144Dpi, PropertyPaneShowsEveryCutTextWholeAsAToolTip) {
    if (guitest::At144DpiChild()) GTEST_SKIP() << "the child itself";
    const guitest::ChildResult child =
        guitest::RunAt144Dpi("DataPanesTest.PropertyPaneShowsEveryCutTextWholeAsAToolTip");
    EXPECT_EQ(0, child.exitCode) << child.output;
}

// The 48 x 32 tool pictures of the list and preview panes grow with the texts, side by side, and the
// folder field, list and preview start below them. At 96 dpi and in a 144-dpi child run.
TEST_F(DataPanesTest, ToolButtonsGrowWithTheText) {
    guitest::UseChildFontResolution();
    WriteData(m_folder / "DATA1.dzy");
    auto* list = new zy::DataListWnd(m_top, 61333, Text, m_messages);
    list->SetFrameMediator(&m_frame);
    m_frame.list = list;
    list->SetSize(0, 0, 440, 560);
    zy::views::DrawingLibrary drawing;
    drawing.Load();
    auto* preview = new zy::DataPreviewWnd(m_top, 61332, &drawing, Text);
    preview->SetFrameMediator(&m_frame);
    preview->SetSize(450, 0, 440, 560);
    guitest::ShowAndPaint(m_top);
    list->ShowFolder(m_folder.string());
    guitest::WaitForPaint();
    const int dpi = zy::TextDpi(list);
    EXPECT_EQ(dpi, guitest::At144DpiChild() ? 144 : 96);
    const wxSize button(48 * dpi / 96, 32 * dpi / 96);
    const auto checkRow = [&](wxWindow* pane, std::initializer_list<int> commands, wxWindow* below) {
        int right = 0, bottom = 0;
        for (int command : commands) {
            wxWindow* tool = pane->FindWindow(command - 30000);
            ASSERT_NE(tool, nullptr) << command;
            EXPECT_EQ(tool->GetSize(), button) << command;
            EXPECT_GE(tool->GetPosition().x, right) << command;
            right = tool->GetRect().GetRight() + 1;
            bottom = std::max(bottom, tool->GetRect().GetBottom() + 1);
        }
        EXPECT_GE(below->GetPosition().y, bottom);
    };
    checkRow(list,
             {zy::DataListWnd::DataSettings, zy::DataListWnd::Evaluation, zy::DataListWnd::Delete,
              zy::DataListWnd::Refresh},
             list->FindWindow(zy::DataListWnd::kFolderId));
    checkRow(preview,
             {zy::DataPreviewWnd::ShowRanges, zy::DataPreviewWnd::ShowSpots, zy::DataPreviewWnd::CopyPicture},
             preview->FindWindow(1));
    guitest::SaveScreenshot(m_top, "data-panes-tools" + guitest::DpiSuffix());
}

TEST(DataPanesAt144Dpi, ToolButtonsGrowWithTheText) {
    if (guitest::At144DpiChild()) GTEST_SKIP() << "the child itself";
    const guitest::ChildResult child = guitest::RunAt144Dpi("DataPanesTest.ToolButtonsGrowWithTheText");
    EXPECT_EQ(0, child.exitCode) << child.output;
}

TEST_F(DataPanesTest, PreviewFrameDragMovesTheSharedAreaAndCopiesThePicture) {
    WriteData(m_folder / "DATA1.dzy");
    zy::DataFile file;
    ASSERT_EQ(1, file.Load((m_folder / "DATA1.dzy").string()));
    zy::views::DrawingLibrary drawing;
    drawing.Load();
    auto* pane = new zy::DataPreviewWnd(m_top, 61332, &drawing, Text);
    pane->SetFrameMediator(&m_frame);
    PixelRect shared{0, 0, 980, 980};
    pane->SetVisibleArea(&shared, [] { return 980; });
    pane->SetSize(wxSize(340, 420));
    guitest::ShowAndPaint(m_top);
    zy::CurrentData current;
    current.dataFile = &file;
    pane->ShowData(&current);
    std::int16_t ranges = 1, spots = 0;
    pane->SetPreviewSettings(&ranges, &spots);
    EXPECT_EQ(1, pane->RangesSwitch());
    guitest::WaitForPaint();

    zy::DataPreviewDisplay* display = pane->Display();
    const wxSize size = display->GetClientSize();
    ASSERT_GT(size.x, 100);
    shared = PixelRect{0, 0, 490, 490}; // the view shows the upper left quarter
    display->Refresh();
    guitest::WaitForPaint();
    // The frame's corner, then a drag of 20 pixels right and down.
    const wxPoint inside(size.x / 4, size.y / 4);
    guitest::MouseTo(display, inside);
    guitest::WaitForPaint();
    guitest::MouseDown(display, inside);
    guitest::MouseTo(display, inside + wxPoint(10, 10));
    guitest::MouseTo(display, inside + wxPoint(20, 20));
    guitest::MouseUp(display, inside + wxPoint(20, 20));
    guitest::WaitFor([&] { return shared.left > 0; });
    EXPECT_GT(shared.left, 0);
    EXPECT_EQ(shared.left, shared.top);
    EXPECT_EQ(490, shared.right - shared.left);
    EXPECT_EQ("RefreshObservationPanel", m_frame.calls.back());

    ASSERT_TRUE(pane->CopyToClipboard());
    {
        wxClipboardLocker locker;
        EXPECT_TRUE(wxTheClipboard->IsSupported(wxDF_BITMAP));
    }
    // Toggling writes the project's switch and marks it modified.
    pane->Toggle(zy::DataPreviewWnd::ShowSpots);
    EXPECT_EQ(1, spots);
    EXPECT_EQ("SetModified", m_frame.calls.back());
    guitest::SaveScreenshot(m_top, "data-preview");
}

// Chooses items of the pane's real context menu, opened by a right click on a row, with the
// keyboard: the keys go to the menu once it is on the screen, one a tick, so a submenu can open.
class ContextMenuDriver {
public:
    explicit ContextMenuDriver(wxWindow* owner) {
        owner->Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& event) {
            m_open = true;
            event.Skip();
        });
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (!m_open || m_keys.empty()) return;
            if (m_onOpen) std::exchange(m_onOpen, {})();
            const int key = m_keys.front();
            m_keys.erase(m_keys.begin());
            wxUIActionSimulator().Char(key);
        });
        m_timer.Start(60);
    }
    // Right-clicks at the client point of the grid and types the keys into the menu it opens.
    void Choose(wxWindow* grid, const wxPoint& at, std::vector<int> keys) {
        m_keys = std::move(keys);
        m_open = false;
        guitest::MouseTo(grid, at);
        wxUIActionSimulator().MouseClick(wxMOUSE_BTN_RIGHT);
        guitest::WaitFor([this] { return m_open && m_keys.empty(); }, 10000);
        guitest::WaitForPaint();
    }
    bool Opened() const { return m_open; }
    // Runs once, the next time the menu is on the screen.
    void OnceOpen(std::function<void()> run) { m_onOpen = std::move(run); }

private:
    std::function<void()> m_onOpen;
    wxTimer m_timer;
    std::vector<int> m_keys;
    bool m_open = false;
};

std::string ClipboardText() {
    wxTextDataObject copied;
    wxClipboardLocker locker;
    if (!wxTheClipboard->GetData(copied)) return {};
    return copied.GetText().utf8_string();
}

// Leaves a mark in the clipboard, and lets the toolkit settle the change of owner first.
void ClearClipboard() {
    {
        wxClipboardLocker locker;
        wxTheClipboard->SetData(new wxTextDataObject("-"));
    }
    guitest::WaitFor([] { return ClipboardText() == "-"; });
}

TEST_F(DataPanesTest, EveryContextMenuItemDoesWhatItsCommandDoes) {
    for (const char* name : {"DATA1.dzy", "DATA2.dzy", "DATA3.dzy"})
        WriteData(m_folder / name);
    zy::LanguageLibrary library;
    ASSERT_TRUE(library.Load(zy::LanguageLibrary::FileName(0x0409))) << library.Error();
    auto* list = new zy::DataListWnd(m_top, 61333, Text, m_messages);
    list->SetFrameMediator(&m_frame);
    m_frame.list = list;
    list->SetSize(m_top->GetClientSize());
    zy::ColorImage image;
    ASSERT_EQ(0, image.LoadColorLibrary());
    std::vector<float> x(1600, 9.5f), y(1600, 10.0f), z(1600, 10.5f);
    ASSERT_EQ(0, image.SetXyzPlanes(40, 40, x.data(), y.data(), z.data()));
    ASSERT_EQ(0, image.SetDisplayQuantity(3));
    zy::DataListWnd::ExportServices exports;
    exports.image = &image;
    exports.currentData = [this] { return m_frame.data.GetCurrentDataFile(); };
    exports.menu = [&library](int id) { return library.Menu(id); };
    fs::path chosen;
    exports.chooseFile = [&chosen](const wxString&, const wxString&, const wxString&) { return chosen; };
    list->SetExportServices(exports);
    zy::DisplayMarks marks;
    marks.leadingWord2 = 1; // sorted by title, ascending
    marks.leadingWord3 = 0;
    marks.leadingWord4 = 0;
    list->SetListSettings(&marks);
    guitest::ShowAndPaint(m_top);
    list->ShowFolder(m_folder.string());
    ASSERT_EQ((std::vector<std::string>{"DATA1", "DATA2", "DATA3"}), list->RowTexts(0));

    wxWindow* grid = list->List()->GetGridWindow();
    const wxRect second = list->List()->CellToRect(1, 0);
    const wxPoint onSecondRow(second.x + 10, second.y + second.height / 2);
    ContextMenuDriver menu(list);
    const auto choose = [&](std::vector<int> keys) {
        m_frame.calls.clear();
        m_frame.opened.clear();
        menu.Choose(grid, onSecondRow, std::move(keys));
        EXPECT_TRUE(menu.Opened());
    };

    // The two editors are asked of the main window directly; the row clicked is opened first.
    menu.OnceOpen([this] { guitest::SaveScreenshot(m_top, "data-list-context-menu"); });
    choose({'e'});
    EXPECT_EQ((std::vector<std::string>{"DATA2.dzy"}), m_frame.opened);
    EXPECT_EQ(1, std::count(m_frame.calls.begin(), m_frame.calls.end(), "EditEvaluationCondition"));
    choose({'d'});
    EXPECT_EQ(1, std::count(m_frame.calls.begin(), m_frame.calls.end(), "EditDataSettings"));

    // Copy values: whole image, ranges, spots, each into the clipboard as the export builds it.
    const auto copied = [&](int command) {
        ClearClipboard();
        EXPECT_EQ(0, list->ExportValues(command, nullptr)) << command;
        return ClipboardText();
    };
    const struct {
        int key;
        int command;
    } copies[] = {{'w', zy::DataListWnd::CopyImage},
                  {'r', zy::DataListWnd::CopyRanges},
                  {'s', zy::DataListWnd::CopySpots}};
    for (const auto& copy : copies) {
        // the data has no spots: that copy is empty, which still replaces the mark
        const std::string expected = copied(copy.command);
        if (copy.command != zy::DataListWnd::CopySpots) ASSERT_GT(expected.size(), 100u);
        ClearClipboard();
        choose({'v', copy.key});
        EXPECT_EQ(expected, ClipboardText()) << char(copy.key);
    }
    // Save values: each into the file the user chose, the same text as the command writes.
    const struct {
        int key;
        int command;
    } saves[] = {{'w', zy::DataListWnd::SaveImage},
                 {'r', zy::DataListWnd::SaveRanges},
                 {'s', zy::DataListWnd::SaveSpots}};
    for (const auto& save : saves) {
        const fs::path reference = m_folder / ("reference" + std::to_string(save.command) + ".txt");
        ASSERT_EQ(0, list->ExportValues(save.command, &reference));
        chosen = m_folder / ("chosen" + std::to_string(save.command) + ".txt");
        choose({'s', save.key});
        ASSERT_TRUE(fs::exists(chosen)) << char(save.key);
        std::ifstream a(reference), b(chosen);
        const std::string want((std::istreambuf_iterator<char>(a)), {});
        const std::string got((std::istreambuf_iterator<char>(b)), {});
        EXPECT_EQ(want, got) << char(save.key);
    }

    // Delete asks first; Cancel keeps the file, OK moves it away and opens a neighbour.
    m_messages.answer = zy::MessageAnswer::Cancel;
    choose({'l'});
    EXPECT_EQ(143, m_messages.shown.back());
    EXPECT_TRUE(fs::exists(m_folder / "DATA2.dzy"));
    m_messages.answer = zy::MessageAnswer::Ok;
    choose({'l'});
    EXPECT_FALSE(fs::exists(m_folder / "DATA2.dzy"));
    EXPECT_EQ((std::vector<std::string>{"DATA1", "DATA3"}), list->RowTexts(0));

    // Without a selected row (a click below the rows) every item is grey: Enter chooses nothing.
    list->List()->ClearSelection();
    const wxRect last = list->List()->CellToRect(1, 0);
    const wxPoint belowRows(last.x + 10, last.GetBottom() + 40);
    m_frame.calls.clear();
    menu.Choose(grid, belowRows, {'e', WXK_ESCAPE});
    EXPECT_EQ(0, std::count(m_frame.calls.begin(), m_frame.calls.end(), "EditEvaluationCondition"));
    EXPECT_EQ("SelectData -1", m_frame.calls.front());
}

// The property pane's menu item carries a command id above the toolkit's item range: the menu must
// open and copy without a toolkit assertion.
TEST_F(DataPanesTest, PropertyPaneContextMenuCopies) {
    WriteData(m_folder / "DATA1.dzy");
    zy::DataFile file;
    ASSERT_EQ(1, file.Load((m_folder / "DATA1.dzy").string()));
    zy::PropertyTextSources sources;
    sources.text = Text;
    sources.exposureText = [](int kind, int, double, int) { return "shutter" + std::to_string(kind); };
    auto* pane = new zy::DataPropertyWnd(m_top, 61331, sources, "&Copy");
    pane->SetSize(m_top->GetClientSize());
    zy::CurrentData current;
    current.dataFile = &file;
    pane->ShowProperties(&current);
    guitest::ShowAndPaint(m_top);
    ClearClipboard();
    ContextMenuDriver menu(pane);
    menu.Choose(pane->Grid()->GetPanel(), wxPoint(40, 30), {'c'});
    EXPECT_TRUE(menu.Opened());
    EXPECT_EQ(pane->CopyText(), ClipboardText());
}

// The data list's keyboard selection is a desktop list's: Shift and an arrow, Page or Home/End key
// select from the row last chosen to the row reached (Shift+End was taken by the grid, which went
// to the last column and left one row selected), Ctrl+A every row; the first selected row's data is
// the one shown.
TEST_F(DataPanesTest, ShiftKeysAndCtrlAWidenTheListsSelection) {
    for (const char* name : {"DATA1.dzy", "DATA2.dzy", "DATA3.dzy", "DATA4.dzy", "DATA5.dzy"})
        WriteData(m_folder / name);
    zy::DataListWnd* list = ShowList();
    zy::DisplayMarks marks;
    marks.leadingWord3 = 0; // sorted by title
    list->SetListSettings(&marks);
    list->ShowFolder(m_folder.string());
    ASSERT_EQ((std::vector<std::string>{"DATA1", "DATA2", "DATA3", "DATA4", "DATA5"}), list->RowTexts(0));
    wxWindow* cells = list->List()->GetGridWindow();
    list->List()->FocusCells();
    ASSERT_TRUE(guitest::WaitFor([&] {
        const wxWindow* focus = wxWindow::FindFocus();
        return focus == cells || focus == list->List();
    }));
    const auto paths = [this](int first, int last) {
        std::vector<std::string> out;
        for (int i = first; i <= last; ++i)
            out.push_back((m_folder / ("DATA" + std::to_string(i + 1) + ".dzy")).string());
        return out;
    };
    struct Case {
        const char* what;
        int start;
        std::vector<std::pair<int, int>> keys; // key, modifiers
        int first, last;
    };
    const Case cases[] = {
        {"Shift+End", 0, {{WXK_END, wxMOD_SHIFT}}, 0, 4},
        {"Shift+Down twice", 0, {{WXK_DOWN, wxMOD_SHIFT}, {WXK_DOWN, wxMOD_SHIFT}}, 0, 2},
        {"Shift+Up", 2, {{WXK_UP, wxMOD_SHIFT}}, 1, 2},
        {"Shift+Home", 3, {{WXK_HOME, wxMOD_SHIFT}}, 0, 3},
        {"Shift+Page Down", 1, {{WXK_PAGEDOWN, wxMOD_SHIFT}}, 1, 4},
        {"Shift+End, then Shift+Up", 1, {{WXK_END, wxMOD_SHIFT}, {WXK_UP, wxMOD_SHIFT}}, 1, 3},
        {"Shift+Page Up", 2, {{WXK_PAGEUP, wxMOD_SHIFT}}, 0, 2},
        {"Ctrl+A", 2, {{'A', wxMOD_CONTROL}}, 0, 4},
        // sideways the list scrolls and the chosen rows stay
        {"Right", 2, {{WXK_RIGHT, 0}}, 2, 2},
        {"Left", 2, {{WXK_RIGHT, 0}, {WXK_LEFT, 0}}, 2, 2},
        {"Shift+Down, then Shift+Right and Shift+Left",
         1,
         {{WXK_DOWN, wxMOD_SHIFT}, {WXK_RIGHT, wxMOD_SHIFT}, {WXK_LEFT, wxMOD_SHIFT}},
         1,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // the start row chosen by the keyboard alone
        guitest::Key(cells, WXK_HOME);
        for (int i = 0; i < c.start; ++i)
            guitest::Key(cells, WXK_DOWN);
        ASSERT_TRUE(guitest::WaitFor([&] { return list->GetSelectedPaths() == paths(c.start, c.start); }))
            << (list->GetSelectedPaths().empty() ? "none" : list->GetSelectedPaths().front());
        const int column = list->List()->GetGridCursorCol();
        m_frame.opened.clear();
        for (const auto& [key, modifiers] : c.keys)
            guitest::Key(cells, key, modifiers);
        EXPECT_TRUE(guitest::WaitFor([&] { return list->GetSelectedPaths() == paths(c.first, c.last); }));
        EXPECT_EQ(paths(c.first, c.last), list->GetSelectedPaths());
        EXPECT_EQ(column, list->List()->GetGridCursorCol()) << "the list moves along its rows only";
        if (c.first != c.start) {
            ASSERT_FALSE(m_frame.opened.empty());
            EXPECT_EQ("DATA" + std::to_string(c.first + 1) + ".dzy", m_frame.opened.back());
        }
    }
}

TEST_F(DataPanesTest, ListColumnOrderArrowKeysAndContextMenuExports) {
    for (const char* name : {"DATA1.dzy", "DATA2.dzy", "DATA3.dzy"})
        WriteData(m_folder / name);
    zy::DataListWnd* list = ShowList();

    // A stored order is applied; a damaged one (a column twice, one that does not exist) is not.
    zy::DisplayMarks marks;
    marks.leadingWord1 = 1;
    marks.itemCount = 3;
    marks.itemList = {2, 0, 1};
    marks.leadingWord3 = 0; // sorted by title
    list->SetListSettings(&marks);
    EXPECT_EQ((std::vector<int>{2, 0, 1}), list->ColumnOrder());
    zy::DisplayMarks damaged = marks;
    damaged.itemList = {0, 0, 7};
    list->SetListSettings(&damaged);
    EXPECT_EQ((std::vector<int>{0, 1, 2}), list->ColumnOrder());
    list->SetListSettings(&marks);
    list->ShowFolder(m_folder.string());
    ASSERT_EQ((std::vector<std::string>{"DATA1", "DATA2", "DATA3"}), list->RowTexts(0));
    // A heading dropped elsewhere: the order shown is stored and the project is modified.
    m_frame.calls.clear();
    list->List()->SetColPos(1, 0);
    list->StoreColumnOrder();
    EXPECT_EQ((std::vector<std::int16_t>{1, 2, 0}), marks.itemList);
    EXPECT_EQ(3, marks.itemCount);
    EXPECT_EQ("SetModified", m_frame.calls.back());

    // Down and Up open the neighbour row; the ends stay where they are.
    m_frame.opened.clear();
    list->List()->FocusCells();
    guitest::Key(list->List()->GetGridWindow(), WXK_DOWN);
    guitest::WaitFor([&] {
        return list->GetSelectedPaths() == std::vector<std::string>{m_folder.string() + "/DATA2.dzy"};
    });
    EXPECT_EQ((std::vector<std::string>{m_folder.string() + "/DATA2.dzy"}), list->GetSelectedPaths());
    list->MoveSelection(1);
    list->MoveSelection(1);
    list->MoveSelection(-1);
    EXPECT_EQ((std::vector<std::string>{"DATA2.dzy", "DATA3.dzy", "DATA2.dzy"}), m_frame.opened);
    EXPECT_EQ(u"DATA2.dzy", marks.dataSetText);

    // The context menu: edits only with equal resolutions, everything grey without a selection.
    using K = zy::MenuNode::Kind;
    zy::MenuNode popup{K::Popup, 0, "List", {}};
    popup.children = {{K::Item, 32827, "Condition", {}},
                      {K::Item, 32851, "Settings", {}},
                      {K::Item, 32833, "Delete", {}},
                      {K::Popup, 0, "Copy", {{K::Item, 32842, "Image", {}}, {K::Item, 32841, "Ranges", {}}}},
                      {K::Popup, 0, "Save", {{K::Item, 32847, "Ranges", {}}}}};
    zy::ColorImage image;
    ASSERT_EQ(0, image.LoadColorLibrary());
    std::vector<float> x(1600, 9.5f), y(1600, 10.0f), z(1600, 10.5f);
    ASSERT_EQ(0, image.SetXyzPlanes(40, 40, x.data(), y.data(), z.data()));
    ASSERT_EQ(0, image.SetDisplayQuantity(3));
    zy::DataListWnd::ExportServices exports;
    exports.image = &image;
    exports.currentData = [this] { return m_frame.data.GetCurrentDataFile(); };
    exports.menu = [popup](int id) -> std::optional<zy::MenuDescription> {
        if (id != 247) return std::nullopt;
        return zy::MenuDescription{popup};
    };
    fs::path chosen;
    exports.chooseFile = [&chosen](const wxString&, const wxString&, const wxString&) { return chosen; };
    list->SetExportServices(exports);
    const auto enabled = [](wxMenu* menu, int command) {
        return menu->IsEnabled(command >= 0x8000 ? command - 0x8000 : command);
    };
    m_frame.sameResolution = 0;
    std::unique_ptr<wxMenu> menu(list->BuildContextMenu());
    ASSERT_NE(nullptr, menu);
    EXPECT_FALSE(enabled(menu.get(), 32827));
    EXPECT_TRUE(enabled(menu.get(), 32833));
    EXPECT_TRUE(enabled(menu.get(), 32842));
    m_frame.sameResolution = 1;
    menu.reset(list->BuildContextMenu());
    EXPECT_TRUE(enabled(menu.get(), 32851));

    // Whole image to the clipboard: one line per image row; the stored range to a csv file.
    ASSERT_EQ(0, list->ExportValues(zy::DataListWnd::CopyImage, nullptr));
    wxTextDataObject copied;
    {
        wxClipboardLocker locker;
        ASSERT_TRUE(wxTheClipboard->GetData(copied));
    }
    const std::string text = copied.GetText().utf8_string();
    EXPECT_GE(std::count(text.begin(), text.end(), '\n'), 40);
    EXPECT_NE(std::string::npos, text.find("10.00"));
    chosen = m_folder / "ranges.csv";
    list->RunMenuCommand(zy::DataListWnd::SaveRanges);
    ASSERT_TRUE(fs::exists(chosen));
    EXPECT_GT(fs::file_size(chosen), 0u);

    list->List()->ClearSelection();
    m_frame.calls.clear();
    menu.reset(list->BuildContextMenu());
    for (int command : {32827, 32851, 32833, 32842, 32841, 32847})
        EXPECT_FALSE(enabled(menu.get(), command)) << command;
    EXPECT_EQ("SelectData -1", m_frame.calls.front());
    // Without current data an export does nothing.
    m_frame.data.DropCurrentData();
    EXPECT_EQ(4, list->ExportValues(zy::DataListWnd::CopyRanges, nullptr));

    guitest::SaveScreenshot(m_top, "data-list-columns");
    // A heading click drops a selected row whose file has gone, and no data is open then.
    list->MoveSelection(1);
    ASSERT_EQ((std::vector<std::string>{m_folder.string() + "/DATA3.dzy"}), list->GetSelectedPaths());
    fs::remove(m_folder / "DATA3.dzy");
    m_frame.calls.clear();
    list->SortByColumn(0);
    EXPECT_EQ((std::vector<std::string>{"DATA2", "DATA1"}), list->RowTexts(0));
    EXPECT_EQ((std::vector<std::string>{"SelectData -1", "SetModified"}), m_frame.calls);
    list->ClearList();
    EXPECT_EQ((std::vector<int>{0, 1, 2}), list->ColumnOrder());
    EXPECT_EQ(-1, list->List()->SortMarkColumn());
}

} // namespace
