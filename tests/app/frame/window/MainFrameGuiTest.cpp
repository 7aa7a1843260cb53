/*
 * Drives a live main frame window and checks what its command pane, status bar, docked pane and
 * file drop do in answer. Each test gets a fresh frame from the fixture, wired to lambdas that
 * stand in for the program's services, so opened paths, disconnects and sleeps end up in variables
 * the test can read back. The window system answers in its own time, so the event loop has to be
 * pumped between a change and a look at a window that depends on it.
 */
#include "app/core/ApplicationSettings.h"
#include "app/core/CZy2DProject.h"
#include "app/core/CommandIds.h"
#include "app/core/UserMessages.h"
#include "app/frame/window/CMainFrame.h"
#include "app/frame/window/CommandWnd.h"
#include "app/frame/window/MainStatusBar.h"
#include "app/measure/InstrumentFacade.h"
#include "app/measure/ScriptedInstrumentSdk.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/control.h>
#include <wx/dialog.h>
#include <wx/docview.h>
#include <wx/utils.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The test main (tests/gui) runs a wx application on the fixture's display.
void Pump() {
    // Handling one event may queue another, so a single round could leave work behind. The number
    // of rounds is fixed and waits for no particular state.
    for (int i = 0; i < 5; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
    }
}

// Pumps until the condition holds, at most about ten seconds.
bool PumpUntil(const std::function<bool()>& done) {
    // The condition is tested before each round, so one that already holds costs no wait. 1000
    // sleeps of 10 ms make the ten seconds.
    for (int i = 0; i < 1000 && !done(); ++i) {
        Pump();
        wxMilliSleep(10);
    }
    // Asked once more, because the last round is pumped after the last test in the loop.
    return done();
}

class Texts : public zy::UserMessages {
public:
    // The text carries its own id, so a label tells which id was asked for: 24 gives "T24".
    std::optional<std::string> Text(int id) override { return "T" + std::to_string(id); }
    // Answers at once, so no message box can block a test.
    zy::MessageAnswer Show(int, const std::string&, zy::MessageIcon, zy::MessageButtons) override {
        return zy::MessageAnswer::Ok;
    }
};

// What isConnectInstrument returns: 0 for no instrument, otherwise a serial number. SetUp puts
// both globals back to 0, so no count leaks into the next test.
int g_sdkSerial = 0;
int g_disconnects = 0;

class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sdkSerial = 0;
        g_disconnects = 0;
        m_facade = std::make_unique<zy::InstrumentFacade>(m_sdk);
        m_project = std::make_unique<zy::CZy2DProject>(zy::CZy2DProject::Services{});
        zy::MainFrameContext context;
        context.docManager = &m_docs;
        context.project = m_project.get();
        context.facade = m_facade.get();
        context.settings = &m_settings;
        context.messages = &m_texts;
        // Only notes the path; no project is opened.
        context.openProjectFile = [this](const std::string& path) { m_opened.push_back(path); };
        context.isConnectInstrument = [] { return g_sdkSerial; };
        context.disconnectInstrument = [] {
            ++g_disconnects;
            return 1;
        };
        // Adds up the requested time without waiting, so a test can check a delay and still run
        // fast.
        context.sleep = [this](int ms) { m_slept += ms; };
        m_frame = new zy::CMainFrame(context, "ZY-Q41w Ver.test");
        m_frame->Show();
        Pump();
    }
    void TearDown() override {
        // The frame goes first, while the project, facade and document manager it was given are
        // still alive. Destroy defers the deletion, and the pump gives it the chance to happen.
        m_frame->Destroy();
        Pump();
    }

    wxControl* Button(int command) const { return m_frame->GetCommandPane()->FindButton(command); }
    void Refresh() {
        // Runs the update handlers of the frame and its children now, instead of waiting for idle
        // time to enable, disable, show or hide the buttons.
        m_frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        Pump();
    }

    wxDocManager m_docs;
    zy::ApplicationSettings m_settings;
    Texts m_texts;
    // Declared before the facade, which is built on it, so that the facade is destroyed first.
    zy::test::ScriptedInstrumentSdk m_sdk;
    std::unique_ptr<zy::InstrumentFacade> m_facade;
    std::unique_ptr<zy::CZy2DProject> m_project;
    // Released with Destroy in TearDown, so no smart pointer may own it.
    zy::CMainFrame* m_frame = nullptr;
    std::vector<std::string> m_opened;
    int m_slept = 0;
};

TEST_F(MainFrameTest, CommandPaneStartsWithMeasurementDisabledAndDisconnectHidden) {
    Refresh();
    const int commands[] = {zy::cmd::MeasureDialog,     zy::cmd::MeasureRun,
                            zy::cmd::FileNew,           zy::cmd::FileOpen,
                            zy::cmd::FileSave,          zy::cmd::FileSaveAs,
                            zy::cmd::InstrumentConnect, zy::cmd::InstrumentDisconnect};
    // Stops the test here if a button is missing, since the checks below dereference the pointers.
    for (int command : commands)
        ASSERT_NE(nullptr, Button(command)) << command;
    EXPECT_FALSE(Button(zy::cmd::MeasureDialog)->IsEnabled());
    EXPECT_FALSE(Button(zy::cmd::MeasureRun)->IsEnabled());
    // The six leading spaces are part of the label, followed by the text of id 61216.
    EXPECT_EQ("      T61216", Button(zy::cmd::MeasureDialog)->GetLabel().utf8_string());
    EXPECT_TRUE(Button(zy::cmd::InstrumentConnect)->IsShown());
    EXPECT_FALSE(Button(zy::cmd::InstrumentDisconnect)->IsShown());
    // Both buttons occupy the same place, so showing one has to go with hiding the other.
    EXPECT_EQ(Button(zy::cmd::InstrumentConnect)->GetPosition(),
              Button(zy::cmd::InstrumentDisconnect)->GetPosition());
    EXPECT_EQ("T24", Button(zy::cmd::FileNew)->GetToolTipText().utf8_string());
}

TEST_F(MainFrameTest, TheConnectButtonSwapsWithinOnePollAndNotWhileADialogIsOpen) {
    m_frame->SetInstrumentConnected(true);
    // Starts with the wrong answer, so the check passes only if the callback has really read
    // false.
    bool copiedDuringDialog = true;
    wxDialog dialog(m_frame, wxID_ANY, "modal");
    // ShowModal blocks, so the poll is queued beforehand and runs inside the dialog's loop. It
    // also has to end the dialog, or ShowModal would not return.
    wxTheApp->CallAfter([&] {
        m_frame->PollConnectedFlag();
        copiedDuringDialog = m_frame->ProjectConnected();
        dialog.EndModal(wxID_OK);
    });
    dialog.ShowModal();
    EXPECT_FALSE(copiedDuringDialog);
    // With the dialog closed, a single poll carries the frame's flag over to the project.
    m_frame->PollConnectedFlag();
    EXPECT_TRUE(m_frame->ProjectConnected());
    Refresh();
    EXPECT_FALSE(Button(zy::cmd::InstrumentConnect)->IsShown());
    EXPECT_TRUE(Button(zy::cmd::InstrumentDisconnect)->IsShown());
    // Connected but no document: the measurement commands stay disabled.
    EXPECT_FALSE(Button(zy::cmd::MeasureRun)->IsEnabled());
}

TEST_F(MainFrameTest, DisconnectFollowsTheLibraryAndClearsTheFlagsThroughDispatch) {
    m_frame->Commands().Add(zy::cmd::InstrumentDisconnect, zy::CommandRule::InstrumentOpen,
                            [this] { m_frame->DisconnectInstrument(); });
    m_frame->SetInstrumentConnected(true);
    // A valid index, so that the -1 at the end shows it was cleared.
    m_facade->SetConnectedIndex(0);
    // The frame's flag says connected, but the library reports serial 0. The rule follows the
    // library: the handler does not run and the flag stays set.
    EXPECT_EQ(zy::CommandTable::Result::Disabled, m_frame->Dispatch(zy::cmd::InstrumentDisconnect));
    EXPECT_EQ(0, g_disconnects);
    EXPECT_TRUE(m_frame->InstrumentConnected());
    // Only the serial changes, and the same dispatch now reaches the handler.
    g_sdkSerial = 21000001;
    EXPECT_EQ(zy::CommandTable::Result::Handled, m_frame->Dispatch(zy::cmd::InstrumentDisconnect));
    EXPECT_EQ(1, g_disconnects);
    EXPECT_EQ(-1, m_facade->ConnectedIndex());
    EXPECT_FALSE(m_frame->InstrumentConnected());
}

TEST_F(MainFrameTest, ExactlyOneDroppedFileIsOpened) {
    wxArrayString two;
    two.Add("/a/one.pzy");
    two.Add("/a/two.pzy");
    // With two files neither is opened, not even the first.
    m_frame->OpenDroppedFiles(two);
    EXPECT_TRUE(m_opened.empty());
    m_frame->OpenDroppedFiles(wxArrayString());
    EXPECT_TRUE(m_opened.empty());
    wxArrayString one;
    one.Add("/a/one.pzy");
    m_frame->OpenDroppedFiles(one);
    // Comparing the whole vector shows the path and also that it was opened just once.
    EXPECT_EQ(std::vector<std::string>{"/a/one.pzy"}, m_opened);
}

TEST_F(MainFrameTest, StatusBarHasSixPanesAndTheStatusOperationSetsTextAndProgress) {
    zy::MainStatusBar* bar = m_frame->GetMainStatusBar();
    ASSERT_EQ(6, bar->GetFieldsCount());
    // After the first idle the panes show the project's texts.
    EXPECT_EQ(m_project->GetConnectionStatusText(), bar->PaneText(3));
    EXPECT_EQ(m_project->GetUnitText(), bar->PaneText(5));
    // The expected widths are worked out from the client width; a pane may differ from them by up
    // to 4 pixels.
    const auto widths = zy::StatusPaneWidths(static_cast<unsigned>(m_frame->GetClientSize().x));
    wxRect rect;
    ASSERT_TRUE(bar->GetFieldRect(3, rect));
    EXPECT_NEAR(widths[3], rect.width, 4);
    m_frame->SetStatus("busy", 50);
    EXPECT_EQ("busy", bar->PaneText(0));
    EXPECT_TRUE(bar->IsShown());
    EXPECT_EQ(50, bar->Position());
    EXPECT_EQ(200, m_slept);
    // 120 puts the position back to 0 and asks for no sleep, so the total stays at the 200 ms of
    // the first call.
    m_frame->SetStatus("done", 120);
    EXPECT_EQ(0, bar->Position());
    EXPECT_TRUE(bar->IsShown());
    EXPECT_EQ(200, m_slept);
}

// At the frame's smallest width the connection pane gives up the start of its text, never the serial.
TEST_F(MainFrameTest, TheConnectionPaneKeepsTheWholeSerialAtTheSmallestFrame) {
    zy::MainStatusBar* bar = m_frame->GetMainStatusBar();
    const wxSize before = m_frame->GetSize();
    // the X server answers a resize in its own time: wait for the bar to take the new width
    const auto resizedTo = [&](int width) {
        m_frame->SetSize(wxSize(width, before.y));
        // Both sizes are needed: the frame may already report the new width while the bar still
        // has the old one.
        return PumpUntil(
            [&] { return bar->GetSize().x == m_frame->GetClientSize().x && m_frame->GetSize().x == width; });
    };
    ASSERT_TRUE(resizedTo(m_frame->GetMinSize().x));
    bar->LayoutPanes();
    const std::string text = "Model: ZY5K-2000 Serial No.: 21000001";
    bar->SetPaneText(3, text);
    // PaneText returns the full text, GetStatusText what is displayed after shortening.
    EXPECT_EQ(text, bar->PaneText(3));
    const std::string shown = bar->GetStatusText(3).utf8_string();
    // Guards the subtraction below: with fewer than 8 characters the unsigned result would wrap
    // around and substr would throw.
    ASSERT_GE(shown.size(), 8u);
    EXPECT_EQ("21000001", shown.substr(shown.size() - 8));
    wxRect rect;
    ASSERT_TRUE(bar->GetFieldRect(3, rect));
    EXPECT_LE(bar->GetTextExtent(bar->GetStatusText(3)).x, rect.width);
    // Wide: the whole text.
    ASSERT_TRUE(resizedTo(1600));
    ASSERT_TRUE(PumpUntil([&] { return bar->GetSize().x >= 1500; }));
    // the frame's poll (once a second) has written the project's own text meanwhile on a slow machine
    bar->SetPaneText(3, text);
    // Here the text is set before the layout, the reverse of the order used at the small width.
    bar->LayoutPanes();
    EXPECT_EQ(text, bar->GetStatusText(3).utf8_string());
    m_frame->SetSize(before);
    Pump();
}

TEST_F(MainFrameTest, TheCommandPaneToggleHidesAndShowsThePane) {
    m_frame->TogglePane(zy::cmd::ViewCommandPane);
    // The docking manager and the frame's own answer are both asked, since the two have to agree.
    EXPECT_FALSE(m_frame->Docking().GetPane(m_frame->GetCommandPane()).IsShown());
    EXPECT_FALSE(m_frame->IsPaneShown(zy::cmd::ViewCommandPane));
    m_frame->TogglePane(zy::cmd::ViewCommandPane);
    EXPECT_TRUE(m_frame->Docking().GetPane(m_frame->GetCommandPane()).IsShown());
}

} // namespace
