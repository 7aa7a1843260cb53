/*
 * Runs a real main frame and checks its toolbars, the dialog that customizes them and the dialog
 * that lists project windows, reading results from the widgets, the docking panes and the config.
 * Each test gets a fresh frame from the fixture, wired to a scripted instrument and to message
 * boxes that answer by themselves. User input is played by setting a widget's state and then
 * sending the matching event, because wx sends none for changes made from code. Layout and window
 * closing finish in the event loop, so checks on them wait first. A modal dialog blocks its
 * caller, so its steps are queued before it is run.
 */
#include "app/controls/LanguageTexts.h"
#include "app/core/ApplicationSettings.h"
#include "app/core/CZy2DProject.h"
#include "app/core/CommandIds.h"
#include "app/core/UserMessages.h"
#include "app/frame/FrameworkCommandIds.h"
#include "app/frame/window/CChildFrame.h"
#include "app/frame/window/CMainFrame.h"
#include "app/frame/window/CommandWnd.h"
#include "app/frame/window/FrameToolbars.h"
#include "app/frame/window/ToolbarCustomizer.h"
#include "app/frame/window/WindowsDialog.h"
#include "app/measure/InstrumentFacade.h"
#include "app/measure/ScriptedInstrumentSdk.h"
#include "app/res/LanguageLibrary.h"
#include "extlibs/res/ResourceIds.h"
#include "gui/DpiChild.h"
#include "gui/GuiTest.h"
#include "gui/Languages.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/aui/auibar.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/docview.h>
#include <wx/fileconf.h>
#include <wx/listbox.h>
#include <wx/notebook.h>

#include <memory>
#include <string>
#include <vector>

namespace zy {
namespace {

// The library's texts; every message box answers Yes.
class LibraryMessages : public UserMessages {
public:
    // Keeps a reference, so the library must outlive this object.
    explicit LibraryMessages(const LanguageLibrary& library) : m_library(library) {}
    std::optional<std::string> Text(int id) override { return m_library.String(id); }
    // Records the id and answers at once, so a question such as the one before a toolbar is
    // deleted neither blocks the test nor stops the action.
    MessageAnswer Show(int id, const std::string&, MessageIcon, MessageButtons) override {
        shown.push_back(id);
        return MessageAnswer::Yes;
    }
    std::vector<int> shown;

private:
    const LanguageLibrary& m_library;
};

// A project document that counts its saves.
class CountingDocument : public wxDocument {
public:
    // Reports success without touching a file, so a save needs no file name and shows up just in
    // the count.
    bool Save() override {
        ++saves;
        return true;
    }
    int saves = 0;
};

// wxView leaves OnDraw pure virtual; the empty override is there to make the class instantiable.
class PlainView : public wxView {
public:
    void OnDraw(wxDC*) override {}
};

class ToolbarWindows : public ::testing::Test {
protected:
    // The library comes first because the frame takes its menus from it, and the facade and
    // project come before the frame because its context holds plain pointers to them.
    void SetUp() override {
        guitest::UseChildFontResolution();
        ASSERT_TRUE(m_library.Load(LanguageLibrary::FileName(0x0409))) << m_library.Error();
        m_facade = std::make_unique<InstrumentFacade>(m_sdk);
        m_project = std::make_unique<CZy2DProject>(CZy2DProject::Services{});
        m_frame = MakeFrame(m_library, m_messages);
    }
    void TearDown() override { DestroyFrame(); }

    // The project windows close first, so that their views and documents go with them.
    void DestroyFrame() {
        // Pages are closed from the last to the first, since closing one can shift the indexes
        // after it. With two pages the loop visits 1, then 0; with none the test on the unsigned
        // counter fails before the decrement can matter. Close(true) does not let a page refuse.
        wxAuiMDIClientWindow* client = m_frame->GetClientWindow();
        for (size_t page = client->GetPageCount(); page-- > 0;)
            client->GetPage(page)->Close(true);
        // Destroy on a frame just queues the deletion, which is carried out once the event loop
        // runs, hence the pumping afterwards.
        m_frame->Destroy();
        guitest::Pump(30);
    }

    // Wires a new frame to the fixture's config, project and facade, so a second frame made in the
    // same test finds what the first one stored. The library is captured by reference and the
    // messages are passed by address, so both have to live as long as the frame.
    CMainFrame* MakeFrame(const LanguageLibrary& library, UserMessages& messages) {
        MainFrameContext context;
        context.docManager = &m_docs;
        context.project = m_project.get();
        context.facade = m_facade.get();
        context.settings = &m_settings;
        context.config = &m_config;
        context.messages = &messages;
        context.menu = [&library](int id) { return library.Menu(id); };
        // Waits requested through the context return at once, which keeps the tests quick.
        context.sleep = [](int) {};
        auto* frame = new CMainFrame(context, "ZY-Q41w Ver.test");
        frame->SetPosition(wxPoint(0, 0));
        guitest::ShowAndPaint(frame);
        return frame;
    }

    // Returns a reference into the docking manager: changing it changes the layout, which takes
    // effect at the manager's next Update. The bar must still exist, as the pane is looked up by
    // its window.
    wxAuiPaneInfo& Pane(int toolbar) { return m_frame->Docking().GetPane(m_frame->Toolbars().Bar(toolbar)); }
    // The bar's tools take their enabled state from the frame's rules at idle time.
    static void IdleUpdate(wxAuiToolBar* bar) { bar->UpdateWindowUI(wxUPDATE_UI_FROMIDLE); }
    // Hands the event straight to the handlers, bypassing the mouse and the bar's own check for a
    // greyed tool. That lets a test prove that a command is refused by its rule and not merely by
    // a disabled button.
    static void Click(wxAuiToolBar* bar, int command) {
        wxCommandEvent click(wxEVT_TOOL, MenuItemId(command));
        click.SetEventObject(bar);
        bar->ProcessWindowEvent(click);
    }

    // Declaration order matters: the messages refer to the library and the facade to the scripted
    // instrument, and members are destroyed in reverse order, so the users go before what they
    // use.
    LanguageLibrary m_library;
    LibraryMessages m_messages{m_library};
    wxDocManager m_docs;
    ApplicationSettings m_settings;
    // Style 0 asks for neither a user file nor a system file, so settings stay in memory and pass
    // from one frame to the next within a test.
    wxFileConfig m_config{wxEmptyString, wxEmptyString, wxEmptyString, wxEmptyString, 0};
    test::ScriptedInstrumentSdk m_sdk;
    std::unique_ptr<InstrumentFacade> m_facade;
    std::unique_ptr<CZy2DProject> m_project;
    // Not a smart pointer, because wx deletes top-level windows itself after Destroy; DestroyFrame
    // is the way to end it.
    CMainFrame* m_frame = nullptr;
};

TEST_F(ToolbarWindows, TheStandardToolbarStartsHiddenShowsFromTheDialogAndSendsTheMenuCommands) {
    wxAuiToolBar* bar = m_frame->Toolbars().Bar(0);
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(Pane(0).IsShown());
    EXPECT_EQ(bar->GetToolCount(), 8u);

    ToolbarCustomizer* dialog = ToolbarCustomizer::Show(m_frame, m_frame->Toolbars());
    // A second request returns the dialog already open, so the two pointers must be equal.
    EXPECT_EQ(ToolbarCustomizer::Show(m_frame, m_frame->Toolbars()), dialog) << "one at a time";
    ASSERT_EQ(dialog->ToolbarList()->GetCount(), 1u);
    EXPECT_EQ(dialog->ToolbarList()->GetString(0), "Standard");
    EXPECT_FALSE(dialog->ToolbarList()->IsChecked(0));
    // the user ticks the standard toolbar
    dialog->ToolbarList()->Check(0, true);
    // Check() from code sends no event, so the dialog learns of the tick from this one; its
    // integer is the row that was ticked.
    wxCommandEvent ticked(wxEVT_CHECKLISTBOX, dialog->ToolbarList()->GetId());
    ticked.SetInt(0);
    dialog->ToolbarList()->ProcessWindowEvent(ticked);
    guitest::WaitFor([&] { return bar->IsShownOnScreen(); });
    EXPECT_TRUE(Pane(0).IsShown());
    EXPECT_TRUE(bar->IsShownOnScreen());
    EXPECT_EQ(m_config.Read("/Toolbars/Standard/Shown", ""), "1");

    // a button is its menu item: the same table entry, the same rule
    int opened = 0, measured = 0;
    bool measureAllowed = false;
    m_frame->Commands().Add(cmd::FileOpen, CommandRule::Always, [&] { ++opened; });
    m_frame->Commands().Add(cmd::MeasureRun, CommandRule::ConnectedWithDocument, [&] { ++measured; });
    // The conditions are asked for anew at each evaluation and read measureAllowed by reference,
    // so flipping the variable later is enough to change the rule's result.
    m_frame->Commands().SetConditions([&] {
        CommandConditions conditions;
        conditions.projectConnected = measureAllowed;
        conditions.activeDocument = measureAllowed;
        return conditions;
    });
    IdleUpdate(bar);
    EXPECT_TRUE(bar->GetToolEnabled(MenuItemId(cmd::FileOpen)));
    EXPECT_FALSE(bar->GetToolEnabled(MenuItemId(cmd::MeasureRun)));
    Click(bar, cmd::FileOpen);
    // This click is sent although the button is greyed, so the count staying at 0 shows that the
    // command table itself checks the rule.
    Click(bar, cmd::MeasureRun);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(measured, 0) << "refused by its rule";
    measureAllowed = true;
    IdleUpdate(bar);
    EXPECT_TRUE(bar->GetToolEnabled(MenuItemId(cmd::MeasureRun)));
    Click(bar, cmd::MeasureRun);
    EXPECT_EQ(measured, 1);

    // text labels for its buttons
    EXPECT_EQ(bar->FindTool(MenuItemId(cmd::FileOpen))->GetLabel(), "");
    // The checkbox event names no toolbar, so the row is chosen before the box is ticked.
    dialog->ToolbarList()->SetSelection(0);
    dialog->TextLabels()->SetValue(true);
    wxCommandEvent labels(wxEVT_CHECKBOX, dialog->TextLabels()->GetId());
    labels.SetInt(1);
    dialog->TextLabels()->ProcessWindowEvent(labels);
    EXPECT_EQ(bar->FindTool(MenuItemId(cmd::FileOpen))->GetLabel(), "Open Project");
    EXPECT_EQ(bar->FindTool(MenuItemId(cmd::FileOpen))->GetShortHelp(), "Open Project");

    // Close ends the dialog; hiding from a new one hides the bar
    wxCommandEvent close(wxEVT_BUTTON, wxID_CLOSE);
    dialog->ProcessWindowEvent(close);
    // The dialog is deleted from the event loop, not inside the click, so the test waits until no
    // window bears its name. The old pointer must not be used after this.
    guitest::WaitFor([] { return wxWindow::FindWindowByName(ToolbarCustomizer::WindowName) == nullptr; });
    EXPECT_EQ(wxWindow::FindWindowByName(ToolbarCustomizer::WindowName), nullptr);
    ToolbarCustomizer::Show(m_frame, m_frame->Toolbars())->SetToolbarShown(0, false);
    guitest::WaitFor([this] { return !Pane(0).IsShown(); });
    EXPECT_FALSE(Pane(0).IsShown());
}

TEST_F(ToolbarWindows, AToolbarOfTheUsersOwnIsBuiltFromTheMenusAndComesBackAtTheNextStart) {
    ToolbarCustomizer* dialog = ToolbarCustomizer::Show(m_frame, m_frame->Toolbars());
    // the menu commands of both menu bars, once each, the recent projects left out
    const ToolbarCommandList& list = m_frame->Toolbars().CommandList();
    EXPECT_TRUE(list.Contains(cmd::MuraEvaluation)) << "from the project's menu";
    EXPECT_TRUE(list.Contains(cmd::AppExit));
    EXPECT_FALSE(list.Contains(cmd::RecentFile1));
    EXPECT_EQ(dialog->CategoryList()->GetString(0), "All Commands");
    EXPECT_EQ(dialog->CommandList()->GetCount(), list.Commands().size());

    // Both refusals show a message of their own: 61621 for the empty name and 61622 for the name
    // already taken. The successful call in between shows none, so exactly two ids are recorded.
    EXPECT_FALSE(dialog->NewToolbar(""));
    ASSERT_TRUE(dialog->NewToolbar("Mine"));
    EXPECT_FALSE(dialog->NewToolbar("Mine"));
    EXPECT_EQ(m_messages.shown, (std::vector<int>{61621, 61622}));
    ASSERT_EQ(dialog->TargetToolbar()->GetString(dialog->TargetToolbar()->GetSelection()), "Mine");
    // the Data menu's commands: data output settings and mura evaluation
    for (unsigned i = 0; i < dialog->CategoryList()->GetCount(); ++i)
        if (dialog->CategoryList()->GetString(i) == "Data") dialog->CategoryList()->SetSelection(int(i));
    // Selecting the category from code does not fill the command list; the event does, and it must
    // come before the list is counted.
    wxCommandEvent chosen(wxEVT_LISTBOX, dialog->CategoryList()->GetId());
    chosen.SetInt(dialog->CategoryList()->GetSelection());
    dialog->CategoryList()->ProcessWindowEvent(chosen);
    ASSERT_EQ(dialog->CommandList()->GetCount(), 2u);
    // The rows are added in reverse, Mura Evaluation first and Data Output Settings second, so
    // that the later move has an effect: moving the button added last by -1 turns the order round.
    dialog->CommandList()->SetSelection(1);
    EXPECT_TRUE(dialog->AddSelectedCommand());
    dialog->CommandList()->SetSelection(0);
    EXPECT_TRUE(dialog->AddSelectedCommand());
    EXPECT_FALSE(dialog->AddSelectedCommand()) << "once on a toolbar";
    dialog->MoveSelectedButton(-1);
    EXPECT_EQ(m_frame->Toolbars().Setup().Commands(1),
              (std::vector<int>{cmd::DataOutputSettings, cmd::MuraEvaluation}));
    guitest::WaitForPaint();

    wxAuiToolBar* bar = m_frame->Toolbars().Bar(1);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(Pane(1).IsShown());
    EXPECT_TRUE(bar->IsShownOnScreen());
    EXPECT_EQ(Pane(1).caption, "Mine");
    // without a picture of its own a button shows its text
    ASSERT_EQ(bar->GetToolCount(), 2u);
    EXPECT_EQ(bar->FindTool(MenuItemId(cmd::MuraEvaluation))->GetLabel(), "Mura Evaluation");
    // the Mura rule (a selected data row) greys it as it greys the menu item
    m_frame->Commands().Add(cmd::MuraEvaluation, CommandRule::DataSelected, [] {});
    m_frame->Commands().Add(cmd::DataOutputSettings, CommandRule::Always, [] {});
    // Default conditions have no data row selected, so the DataSelected rule fails while the
    // Always rule still holds.
    m_frame->Commands().SetConditions([] { return CommandConditions{}; });
    IdleUpdate(bar);
    EXPECT_FALSE(bar->GetToolEnabled(MenuItemId(cmd::MuraEvaluation)));
    EXPECT_TRUE(bar->GetToolEnabled(MenuItemId(cmd::DataOutputSettings)));
    dialog->Close();
    guitest::WaitForPaint();

    // the user docks it at the bottom; the frame stores its layout when it closes
    Pane(1).Bottom().Row(0);
    m_frame->Docking().Update();
    // DestroyFrame uses Destroy, which sends no close event, so the layout is stored by hand here,
    // and it has to happen while the frame still exists.
    m_frame->StoreLayout();

    // what the user chose is read back by the next frame, and the bar is where it was docked
    const ToolbarSetup chosenSetup = m_frame->Toolbars().Setup();
    // The setup was copied into a value above, because the toolbars it came from go away with this
    // frame. The next frame reads the same config, so equality shows a full round trip through it.
    DestroyFrame();
    m_frame = MakeFrame(m_library, m_messages);
    EXPECT_EQ(m_frame->Toolbars().Setup(), chosenSetup);
    EXPECT_TRUE(Pane(1).IsShown());
    EXPECT_EQ(Pane(1).dock_direction, wxAUI_DOCK_BOTTOM);
    EXPECT_FALSE(Pane(0).IsShown());
    EXPECT_EQ(Pane(0).dock_direction, wxAUI_DOCK_TOP);

    // deleting asks first, then the bar goes
    dialog = ToolbarCustomizer::Show(m_frame, m_frame->Toolbars());
    // The question is answered Yes by LibraryMessages. Besides the bar and its row, the config
    // group has to go too, or the toolbar would return at the next start.
    dialog->DeleteToolbar(1);
    EXPECT_EQ(m_frame->Toolbars().Bar(1), nullptr);
    EXPECT_EQ(dialog->ToolbarList()->GetCount(), 1u);
    EXPECT_FALSE(m_config.HasGroup("/Toolbars/User1"));
}

// Two project windows: the dialog lists them, saves one, activates one, closes one.
TEST_F(ToolbarWindows, WindowsDialogActivatesSavesAndClosesProjectWindows) {
    // These pointers are borrowed: the document framework deletes a document when its last view
    // goes, which happens as the project windows close.
    std::vector<CountingDocument*> documents;
    std::vector<CChildFrame*> children;
    for (const char* title : {"P1", "P2"}) {
        auto* document = new CountingDocument;
        auto* view = new PlainView;
        view->SetDocument(document);
        children.push_back(new CChildFrame(document, view, m_frame, title));
        documents.push_back(document);
    }
    // The window created last becomes the active one, but activation needs the event loop. The
    // dialog is expected to preselect this window, row 1.
    guitest::WaitFor([&] { return m_frame->GetActiveChild() == children[1]; });
    ASSERT_EQ(m_frame->GetActiveChild(), children[1]);

    bool checked = false;
    // Run blocks in the dialog's own event loop, so the steps are queued first and carried out
    // once that loop is running. Capturing locals by reference works because Run returns after
    // these steps have ended the dialog.
    wxTheApp->CallAfter([&] {
        WindowsDialog* dialog = nullptr;
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* d = dynamic_cast<WindowsDialog*>(w)) dialog = d;
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(dialog->WindowList()->GetCount(), 2u);
        EXPECT_EQ(dialog->WindowList()->GetString(0), "P1");
        wxArrayInt rows;
        ASSERT_EQ(dialog->WindowList()->GetSelections(rows), 1);
        EXPECT_EQ(rows[0], 1) << "the active window chosen";
        dialog->SaveSelected();
        EXPECT_EQ(documents[1]->saves, 1);
        EXPECT_EQ(documents[0]->saves, 0);
        // The list allows several selections, so row 1 is cleared explicitly; otherwise both
        // windows would be chosen when row 0 is added.
        dialog->WindowList()->SetSelection(1, false);
        dialog->WindowList()->SetSelection(0);
        // Set ahead of the last step to prove that the queued function got this far, since a
        // failed ASSERT inside it leaves just the function and not the test.
        checked = true;
        dialog->ActivateSelected();
    });
    EXPECT_EQ(WindowsDialog::Run(m_frame, &m_messages), wxID_OK);
    EXPECT_TRUE(checked);
    EXPECT_EQ(m_frame->GetActiveChild(), children[0]);

    // Closing a window leaves the dialog open with a shorter list, so this round ends it by hand
    // with wxID_CANCEL, the code expected from Run.
    wxTheApp->CallAfter([&] {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<WindowsDialog*>(w)) {
                dialog->WindowList()->SetSelection(0);
                dialog->CloseSelected();
                EXPECT_EQ(dialog->WindowList()->GetCount(), 1u);
                EXPECT_EQ(dialog->WindowList()->GetString(0), "P2");
                dialog->EndModal(wxID_CANCEL);
            }
    });
    EXPECT_EQ(WindowsDialog::Run(m_frame, &m_messages), wxID_CANCEL);
    guitest::WaitFor([this] { return m_frame->GetClientWindow()->GetPageCount() == 1u; });
    EXPECT_EQ(m_frame->GetClientWindow()->GetPageCount(), 1u);
}

// A project window opens inside the main window without a word from the toolkit (its realize steps
// once took it for a top-level window: a cast warning and a resize-grip one).
TEST_F(ToolbarWindows, AProjectWindowOpensWithoutToolkitWarnings) {
    int warnings = 0;
    // GLib takes a plain function pointer, so the lambda captures nothing and reaches the counter
    // through the user data. The domain may be null and is replaced by an empty text before
    // streaming.
    const auto count = [](const gchar* domain, GLogLevelFlags, const gchar* message, gpointer data) {
        ++*static_cast<int*>(data);
        ADD_FAILURE() << (domain != nullptr ? domain : "") << ": " << message;
    };
    const auto levels = GLogLevelFlags(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL);
    // A handler belongs to one log domain, and removing it needs both the domain and the id, so
    // they are kept in pairs.
    std::vector<std::pair<const char*, guint>> handlers;
    for (const char* domain : {"GLib-GObject", "Gtk", "Gdk"})
        handlers.emplace_back(domain, g_log_set_handler(domain, levels, count, &warnings));
    auto* document = new CountingDocument;
    auto* view = new PlainView;
    view->SetDocument(document);
    auto* child = new CChildFrame(document, view, m_frame, "P1");
    guitest::WaitFor([&] { return child->IsShownOnScreen(); });
    EXPECT_TRUE(child->IsShownOnScreen());
    // The handlers hold the address of a local counter, so they must be gone before the test
    // returns.
    for (const auto& [domain, id] : handlers)
        g_log_remove_handler(domain, id);
    EXPECT_EQ(warnings, 0);
}

// Both dialogs and the bars in each language, for review (and at 144 dpi in the child run).
TEST_F(ToolbarWindows, Screenshots) {
    guitest::ForEachLanguage([&](LanguageTexts&, const char* suffix) {
        LanguageLibrary library;
        // The suffix selects the language id of the library file: "ja" gives 0x0411, "zh" gives
        // 0x0804 and anything else falls back to English, 0x0409.
        const int code = std::string(suffix) == "ja" ? 0x0411 : std::string(suffix) == "zh" ? 0x0804 : 0x0409;
        ASSERT_TRUE(library.Load(LanguageLibrary::FileName(std::uint16_t(code))));
        LibraryMessages messages(library);
        // The old frame goes before the config is emptied, and the new one is made after that, so
        // no toolbar or layout from the previous language shows up in the pictures.
        DestroyFrame();
        m_config.DeleteAll();
        m_frame = MakeFrame(library, messages);
        auto* document = new CountingDocument;
        auto* view = new PlainView;
        view->SetDocument(document);
        new CChildFrame(document, view, m_frame, "Display panel A-17");
        ToolbarCustomizer* dialog = ToolbarCustomizer::Show(m_frame, m_frame->Toolbars());
        dialog->SetToolbarShown(0, true);
        // The library's text serves as a format for the number; with the fallback text the name
        // becomes "Custom 1".
        const wxString custom = wxString::FromUTF8(library.String(61620).value_or("Custom %d"));
        ASSERT_TRUE(dialog->NewToolbar(wxString::Format(custom, 1).utf8_string()));
        for (int i : {0, 3})
            if (i < int(dialog->CommandList()->GetCount())) {
                dialog->CommandList()->SetSelection(i);
                dialog->AddSelectedCommand();
            }
        dialog->SetTextLabels(1, true);
        dialog->SetPosition(wxPoint(60, 160));
        guitest::ShowAndPaint(dialog);
        dialog->ToolbarList()->SetSelection(1);
        guitest::WaitForPaint();
        const std::string dpi = guitest::DpiSuffix();
        guitest::SaveScreenshot(dialog, std::string("toolbar_customize_toolbars_") + suffix + dpi);
        dialog->Pages()->SetSelection(1);
        guitest::WaitForPaint();
        guitest::SaveScreenshot(dialog, std::string("toolbar_customize_commands_") + suffix + dpi);
        dialog->Destroy();
        guitest::WaitForPaint();
        guitest::SaveScreenshot(m_frame, std::string("main_window_toolbars_") + suffix + dpi);
        // the command pane's captions fit their buttons, with the margin the buttons keep, and the
        // pane is as tall as its buttons
        CommandWnd* pane = m_frame->GetCommandPane();
        for (int command : CommandWnd::Commands()) {
            wxControl* button = pane->FindButton(command);
            ASSERT_NE(button, nullptr);
            // The 24 pixels are the margin the caption must leave: a text 80 wide needs a button
            // at least 104 wide.
            EXPECT_LE(button->GetTextExtent(button->GetLabel()).x + 24, button->GetSize().x)
                << suffix << dpi << " " << button->GetLabel().utf8_string();
            EXPECT_LE(button->GetRect().GetBottom(), pane->GetClientSize().y)
                << suffix << dpi << " " << command;
        }
        // Stays false if the queued function finds no dialog, so a missing picture fails the test.
        bool shot = false;
        wxTheApp->CallAfter([&] {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* d = dynamic_cast<WindowsDialog*>(w)) {
                    d->SetPosition(wxPoint(60, 160));
                    guitest::ShowAndPaint(d);
                    guitest::SaveScreenshot(d, std::string("windows_dialog_") + suffix + dpi);
                    shot = true;
                    d->EndModal(wxID_CANCEL);
                }
        });
        WindowsDialog::Run(m_frame, &messages);
        EXPECT_TRUE(shot);
        // The frame refers to the library and messages of this pass, so it is destroyed before
        // they leave scope. The fixture's own frame is then restored, which gives the next pass or
        // TearDown a valid one to destroy.
        DestroyFrame();
        m_frame = MakeFrame(m_library, m_messages);
    });
}

// Runs the screenshots test again in a child process at 144 dpi and reports the child's output if
// it exits with an error. Inside that child the test skips itself, so a child does not start
// another one.
TEST(ToolbarWindowsAt144Dpi, Screenshots) {
    if (guitest::At144DpiChild()) GTEST_SKIP() << "the child itself";
    const guitest::ChildResult child = guitest::RunAt144Dpi("ToolbarWindows.Screenshots");
    EXPECT_EQ(0, child.exitCode) << child.output;
}

} // namespace
} // namespace zy
