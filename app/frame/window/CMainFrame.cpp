#include "app/frame/window/CMainFrame.h"

#include "app/controls/FirstAllocation.h"
#include "app/controls/FocusCommit.h"
#include "app/controls/ModalLoopStack.h"
#include "app/controls/TabStops.h"
#include "app/controls/TextResolution.h"

#include "app/frame/ActiveDataView.h"
#include "app/frame/DataListOperations.h"
#include "app/frame/DockLayoutScale.h"

#include "app/core/ApplicationSettings.h"
#include "app/core/CZy2DProject.h"
#include "app/core/CommandIds.h"
#include "app/core/DataCatalog.h"
#include "app/core/DataFile.h"
#include "app/core/DataManager.h"
#include "app/core/DpiScale.h"
#include "app/core/ProjectSettings.h"
#include "app/core/UserMessages.h"
#include "app/frame/FrameworkCommandIds.h"
#include "app/frame/window/CommandWaitCursor.h"
#include "app/frame/window/CommandWnd.h"
#include "app/frame/window/DataWndBase.h"
#include "app/frame/window/FloatingPaneFrame.h"
#include "app/frame/window/FrameToolbars.h"
#include "app/frame/window/MainStatusBar.h"
#include "app/measure/InstrumentFacade.h"
#include "extlibs/res/ResourceIds.h"

#include <wx/aui/dockart.h>
#include <wx/confbase.h>
#include <wx/display.h>
#include <wx/dnd.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/notifmsg.h>
#include <wx/weakref.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace zy {

namespace {
const wxString kMainWindowRectGroup = "/Workspace/WindowPlacement/MainWindowRect/";
const wxString kMaximizedKey = "/Workspace/WindowPlacement/Maximized";
const wxString kDocksChosenAtKey = "/Workspace/WindowPlacement/DocksChosenAt";

// Open modal dialogs of the process: the poll copies the connected flag only while there is none.
class ModalDialogCounter : public wxModalDialogHook {
public:
    int Count() const { return m_count; }

protected:
    int Enter(wxDialog*) override {
        ++m_count;
        return wxID_NONE;
    }
    void Exit(wxDialog*) override { --m_count; }

private:
    int m_count = 0;
};

ModalDialogCounter& ModalDialogs() {
    static ModalDialogCounter* counter = [] {
        auto* c = new ModalDialogCounter;
        c->Register();
        return c;
    }();
    return *counter;
}

class FrameDropTarget : public wxFileDropTarget {
public:
    explicit FrameDropTarget(CMainFrame* frame) : m_frame(frame) {}
    bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& files) override {
        m_frame->OpenDroppedFiles(files);
        return true;
    }

private:
    CMainFrame* m_frame;
};

// The keys of the main window (accelerator table 241).
struct FrameKey {
    int flags;
    int key;
    int command;
};
constexpr FrameKey FrameKeys[] = {
    {wxACCEL_CTRL, 'N', cmd::FileNew},
    {wxACCEL_CTRL, 'O', cmd::FileOpen},
    {wxACCEL_CTRL, 'S', cmd::FileSave},
    {wxACCEL_NORMAL, WXK_F2, cmd::MeasureDialog},
    {wxACCEL_NORMAL, WXK_F4, cmd::MeasureRun},
    {wxACCEL_NORMAL, WXK_F5, cmd::InstrumentConnect},
    {wxACCEL_SHIFT, WXK_F5, cmd::InstrumentDisconnect},
};

// The name of a recent-file entry as the menu shows it: its number as mnemonic, then the path.
wxString RecentEntryText(std::size_t index, const std::string& path) {
    wxString name = wxString::FromUTF8(path);
    name.Replace("&", "&&");
    return wxString::Format("&%d %s", static_cast<int>(index + 1), name);
}

} // namespace

class CMainFrame::WarningView : public SizeWarningView {
public:
    WarningView(CMainFrame& frame) : m_frame(frame) {}
    void Show(bool screenTooSmall) override {
        const std::string text =
            m_frame.Text(screenTooSmall ? res::IDS_SCREEN_TOO_SMALL : res::IDS_WINDOW_TOO_SMALL);
        m_notification =
            std::make_unique<wxNotificationMessage>(wxString::FromUTF8(m_frame.Text(res::IDS_NOTICE)),
                                                    wxString::FromUTF8(text), &m_frame, wxICON_WARNING);
        m_notification->Show(wxNotificationMessage::Timeout_Auto);
    }
    void Remove() override {
        if (m_notification) m_notification->Close();
        m_notification.reset();
    }

private:
    CMainFrame& m_frame;
    std::unique_ptr<wxNotificationMessage> m_notification;
};

CMainFrame::CMainFrame(const MainFrameContext& context, const std::string& title)
    : MainFrameBase(context.docManager, nullptr, wxID_ANY, wxString::FromUTF8(title), wxDefaultPosition,
                    wxSize(MinWorkingWidth, MinWorkingHeight), wxDEFAULT_FRAME_STYLE | wxFRAME_NO_WINDOW_MENU,
                    "Zy2Dw"),
      m_context(context), m_data([this] { return ActiveView(); }, [this] { SetModified(); }),
      m_pollTimer(this, 1), m_sizeSettledTimer(this, 2) {
    m_data.SetProject(m_context.project);
    ModalDialogs();
    SetMinSize(wxSize(MinTrackWidth, MinTrackHeight));
    if (m_context.config != nullptr) {
        const wxRect desktop = wxDisplay(0u).GetGeometry();
        const wxRect area = wxDisplay(0u).GetClientArea();
        if (auto placed = StoredPlacement(
                *m_context.config, {desktop.x, desktop.y, desktop.GetRight() + 1, desktop.GetBottom() + 1},
                TextDpi(this), {area.x, area.y, area.GetRight() + 1, area.GetBottom() + 1})) {
            SetSize(placed->left, placed->top, placed->right - placed->left, placed->bottom - placed->top);
        } else {
            // a first start: room for the panes' texts at the screen's text size
            const auto [width, height] = SizeWarning::FirstStartSize(TextDpi(this), area.width, area.height);
            SetSize(area.x + std::max(0, (area.width - width) / 2),
                    area.y + std::max(0, (area.height - height) / 2), width, height);
        }
    }
    m_lastNormalRect = GetRect();
    if (m_context.config != nullptr) {
        m_startMaximized = StoredMaximized(*m_context.config);
        // the chosen width is in the pixels of the run that stored it, as the placement
        const long chosenAt = m_context.config->ReadLong(kDocksChosenAtKey, 0);
        const long storedDpi = m_context.config->ReadLong(kMainWindowRectGroup + "Dpi", 96);
        if (chosenAt > 0 && storedDpi > 0 && m_context.settings != nullptr &&
            !m_context.settings->DockState.empty())
            m_docksChosenAt = static_cast<int>(chosenAt * TextDpi(this) / storedDpi);
    }

    m_aui.SetManagedWindow(this);
    {
        // The docking's caption bars keep 96-dpi pixel sizes when only the fonts scale: a caption
        // bar as tall as its text, and close boxes with it.
        const int dpi = TextDpi(this);
        wxAuiDockArt* art = m_aui.GetArtProvider();
        art->SetMetric(wxAUI_DOCKART_CAPTION_SIZE, std::max(17 * dpi / 96, GetCharHeight() + 4));
        art->SetMetric(wxAUI_DOCKART_PANE_BUTTON_SIZE, 14 * dpi / 96);
    }
    BuildMenuBar();
    BuildAccelerators();

    m_statusBar = new MainStatusBar(this);
    SetStatusBar(m_statusBar);
    m_progress = std::make_unique<ProgressPosition>(*m_statusBar, m_context.sleep);
    m_warningView = std::make_unique<WarningView>(*this);
    m_sizeWarning = std::make_unique<SizeWarning>(*m_warningView);
    const wxRect screen = wxDisplay(0u).GetGeometry();
    const wxSize size = GetSize();
    m_statusBar->SetPaneText(0, Text(m_sizeWarning->AtCreation(size.x, size.y, screen.width, screen.height)));
    for (int pane = 2; pane < 6; ++pane)
        m_statusBar->SetPaneText(pane, Text(cmd::IndicatorStatus + pane));
    m_statusBar->SetShown(false);

    m_commands.SetConditions([this] { return CurrentConditions(); });
    CreatePanes();

    // Toolbars: the standard one hidden until the user shows it, and the user's own from the settings.
    std::vector<MenuDescription> menus;
    for (int menuId : {res::IDR_PROJECT, res::IDR_MAINFRAME})
        if (auto menu = m_context.menu ? m_context.menu(menuId) : std::nullopt) menus.push_back(*menu);
    m_toolbars = std::make_unique<FrameToolbars>(this, m_aui, menus, m_context.messages, m_context.config,
                                                 m_context.settings ? m_context.settings->DockState : "");

    Bind(wxEVT_MENU, &CMainFrame::OnMenu, this);
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateUI, this);
    Bind(wxEVT_TIMER, &CMainFrame::OnTimer, this, 1);
    Bind(wxEVT_TIMER, &CMainFrame::OnSizeSettled, this, 2);
    Bind(wxEVT_SIZE, &CMainFrame::OnSize, this);
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        event.Skip();
        if (!event.IsShown()) return;
        // mapped, and the window manager's: the floating panes of the stored layout come up as its
        // tool windows
        wxAuiPaneInfoArray& panes = m_aui.GetAllPanes();
        for (std::size_t i = 0; i < panes.GetCount(); ++i)
            if (auto* floating = dynamic_cast<FloatingPaneFrame*>(panes.Item(i).frame))
                floating->OwnerShown();
    });
    Bind(wxEVT_CHAR_HOOK, &CMainFrame::OnCharHook, this);
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        // The first idle after showing ends the start-up phase, as the status refresh does.
        if (IsShown() && m_sizeWarning->InStartup()) RefreshAllStatusPanes();
        // Menu 242 while a project is open, 241 while none; the recent entries as the list holds them.
        RefreshMenuBar();
        FitDocksToView();
        event.Skip();
    });
    Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& event) {
        ++m_openMenus;
        event.Skip();
    });
    Bind(wxEVT_MENU_CLOSE, [this](wxMenuEvent& event) {
        if (m_openMenus > 0) --m_openMenus;
        event.Skip();
    });
    SetDropTarget(new FrameDropTarget(this));
    m_pollTimer.Start(1000);
}

bool CMainFrame::Show(bool show) {
    // the menu bar laid out at the window's size, not at the toolkit's stand-in, when it first shows
    if (show && !IsShown()) GiveFirstAllocation(*this);
    if (show && m_startMaximized) {
        // as the user left it; restoring goes back to the stored normal rectangle
        m_startMaximized = false;
        Maximize();
    }
    return MainFrameBase::Show(show);
}

CMainFrame::~CMainFrame() {
    m_pollTimer.Stop();
    m_sizeSettledTimer.Stop();
    m_aui.UnInit();
}

std::string CMainFrame::Text(int stringId) const {
    if (m_context.messages == nullptr) return {};
    return m_context.messages->Text(stringId).value_or(std::string());
}

bool CMainFrame::ProjectOpen() const {
    // A document still reading its file has no window yet: a refused one changes nothing here.
    if (m_context.docManager == nullptr) return false;
    for (const wxDocument* document : m_context.docManager->GetDocumentsVector())
        if (!document->GetViewsVector().empty()) return true;
    return false;
}

std::vector<std::string> CMainFrame::RecentFiles() const {
    return m_context.recentFiles ? m_context.recentFiles() : std::vector<std::string>{};
}

wxMenu* CMainFrame::BuildMenu(const std::vector<MenuNode>& items, const std::vector<std::string>& recent) {
    auto* menu = new wxMenu;
    for (const MenuNode& item : items) {
        switch (item.kind) {
        case MenuNode::Kind::Separator:
            menu->AppendSeparator();
            break;
        case MenuNode::Kind::Popup:
            menu->AppendSubMenu(BuildMenu(item.children, recent), wxString::FromUTF8(item.text));
            break;
        case MenuNode::Kind::Item:
            // The first recent-file item stands for the list: the entries take its place, in order.
            if (item.command == cmd::RecentFile1 && !recent.empty()) {
                for (std::size_t i = 0; i < recent.size() && i < 5; ++i)
                    menu->Append(MenuItemId(cmd::RecentFile1 + static_cast<int>(i)),
                                 RecentEntryText(i, recent[i]));
                break;
            }
            // Keys are the frame's accelerator table: the text shows them, the table acts.
            menu->Append(MenuItemId(item.command), wxString::FromUTF8(item.text), wxString(),
                         m_commands.IsCheckItem(item.command) ? wxITEM_CHECK : wxITEM_NORMAL);
            break;
        }
    }
    return menu;
}

void CMainFrame::BuildMenuBar() {
    const bool project = ProjectOpen();
    std::vector<std::string> recent = RecentFiles();
    auto* bar = new wxMenuBar;
    if (m_context.menu) {
        if (const std::optional<MenuDescription> menus =
                m_context.menu(project ? res::IDR_PROJECT : res::IDR_MAINFRAME)) {
            for (const MenuNode& popup : *menus)
                if (popup.kind == MenuNode::Kind::Popup)
                    bar->Append(BuildMenu(popup.children, recent), wxString::FromUTF8(popup.text));
        }
    }
    wxMenuBar* old = GetMenuBar();
    SetMenuBar(bar);
    delete old;
    m_projectMenu = project;
    m_menuRecentFiles = std::move(recent);
}

void CMainFrame::RefreshMenuBar() {
    // Never under an open menu: its items would go while the toolkit still shows them.
    if (m_openMenus > 0) return;
    if (ProjectOpen() != m_projectMenu || RecentFiles() != m_menuRecentFiles) BuildMenuBar();
}

int CMainFrame::MenuBarId() const {
    return m_projectMenu ? res::IDR_PROJECT : res::IDR_MAINFRAME;
}

void CMainFrame::BuildAccelerators() {
    std::vector<wxAcceleratorEntry> entries;
    for (const FrameKey& key : FrameKeys)
        entries.emplace_back(key.flags, key.key, MenuItemId(key.command));
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(entries.size()), entries.data()));
}

std::vector<int> CMainFrame::AcceleratorCommands() {
    std::vector<int> commands;
    for (const FrameKey& key : FrameKeys)
        commands.push_back(key.command);
    return commands;
}

std::vector<int> CMainFrame::UnhandledCommands() const {
    std::vector<int> ids;
    if (m_context.menu)
        for (int menuId : {res::IDR_MAINFRAME, res::IDR_PROJECT})
            if (const std::optional<MenuDescription> menu = m_context.menu(menuId))
                for (int command : MenuCommands(*menu))
                    ids.push_back(command);
    for (int command : AcceleratorCommands())
        ids.push_back(command);
    for (int command : CommandWnd::Commands())
        ids.push_back(command);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return m_commands.Unhandled(ids);
}

void CMainFrame::CreatePanes() {
    m_commandPane = new CommandWnd(
        this, [this](int id) { return Text(id); }, [this](int id) { Dispatch(id); },
        [this](int id) { return m_commands.IsEnabled(id); });
    m_aui.AddPane(m_commandPane, wxAuiPaneInfo()
                                     .Name("Command")
                                     .Caption("Command")
                                     .Top()
                                     .Layer(2) // outside the data panes: it spans the whole width
                                     .CaptionVisible(false)
                                     .Gripper(false)
                                     .PaneBorder(false)
                                     .Resizable(false)
                                     .Dockable(false)
                                     .Floatable(false)
                                     .MinSize(-1, m_commandPane->PaneHeightPixels())
                                     .BestSize(-1, m_commandPane->PaneHeightPixels()));
    // The manager takes an MDI frame's client window as its centre pane by itself.
    if (!m_aui.GetPane(GetClientWindow()).IsOk())
        m_aui.AddPane(GetClientWindow(), wxAuiPaneInfo().Name("mdiclient").CenterPane().PaneBorder(false));

    ApplicationSettings* settings = m_context.settings;
    if (settings != nullptr) settings->DockStateId = 0;
    struct PaneRow {
        int kind;
        int id;
        int captionId;
        const char* name;
        const PaneLayout* layout;
        bool left;
    };
    const PaneRow rows[] = {
        {DataWndBase::DataList, cmd::ViewDataList, res::IDS_PANE_DATA_LIST, "DataList",
         settings ? &settings->DataListLayout : nullptr, true},
        {DataWndBase::DataPreview, cmd::ViewDataPreview, res::IDS_PANE_DATA_PREVIEW, "DataPreview",
         settings ? &settings->DataPreviewLayout : nullptr, false},
        {DataWndBase::DataProperty, cmd::ViewDataProperty, res::IDS_PANE_DATA_PROPERTY, "DataProperty",
         settings ? &settings->DataPropertyLayout : nullptr, false},
    };
    for (const PaneRow& row : rows) {
        int width = row.layout != nullptr ? row.layout->right - row.layout->left : 0;
        // A width that an earlier run stored with its dock state is in this screen's pixels. The first
        // run's default (and 250 without any) is for 96 dpi and grows with the text: the toolkit's DIP
        // stays 1 when only the fonts scale.
        const bool storedByARun = settings != nullptr && !settings->DockState.empty() && width > 0;
        if (width <= 0) width = 250;
        if (!storedByARun) width = width * TextDpi(this) / 96;
        DataWndBase* pane =
            m_context.createDataPane ? m_context.createDataPane(this, row.kind, row.id) : nullptr;
        if (pane == nullptr) pane = new DataWndBase(this, row.kind, row.id);
        pane->SetFrameMediator(this);
        wxAuiPaneInfo info;
        info.Name(row.name)
            .Caption(wxString::FromUTF8(Text(row.captionId)))
            .BestSize(FromDIP(wxSize(width, 200)));
        // The data list is how data is chosen: it has no close box (View still toggles it).
        info.MinSize(wxSize(ScaleByDpi(kLeastPaneWidth, TextDpi(this)), FromDIP(60)))
            .CloseButton(row.kind != DataWndBase::DataList)
            .MaximizeButton(false);
        if (row.left)
            info.Left().Layer(1);
        else
            info.Right().Layer(1).Row(0);
        m_aui.AddPane(pane, info);
        m_dataPanes[static_cast<std::size_t>(row.kind)] = pane;
    }
    if (settings != nullptr && !settings->DockState.empty()) {
        // Pane sizes stored at another text resolution keep their size to the texts.
        const wxString perspective = wxString::FromUTF8(DockLayoutScale::ForResolution(
            settings->DockState, settings->DockStateDpi, TextDpi(this), "Command", CommandWnd::PaneHeight));
        m_aui.LoadPerspective(perspective, false);
        // The command pane is as high as its buttons at this resolution, whatever was stored.
        m_aui.GetPane(m_commandPane)
            .MinSize(-1, m_commandPane->PaneHeightPixels())
            .BestSize(-1, m_commandPane->PaneHeightPixels());
        // The pane captions follow the language of this run, not the one that saved the layout.
        // A stored layout brings its own close boxes: the data list's goes again.
        for (const PaneRow& row : rows)
            m_aui.GetPane(row.name)
                .Caption(wxString::FromUTF8(Text(row.captionId)))
                .CloseButton(row.kind != DataWndBase::DataList);
    }
    m_aui.Update();
    m_panesCreated = true;
    m_data.SetPanes({dynamic_cast<DataListOperations*>(m_dataPanes[DataWndBase::DataList]),
                     m_dataPanes[DataWndBase::DataPreview], m_dataPanes[DataWndBase::DataProperty]});
}

void CMainFrame::DisconnectInstrument() {
    if (m_context.disconnectInstrument != nullptr && m_context.disconnectInstrument() == 1 &&
        m_context.facade != nullptr)
        m_context.facade->SetConnectedIndex(-1);
    // cleared whatever the library answered
    m_connected = false;
}

void CMainFrame::RunDocumentCommand(int commandId) {
    // The document's own commands: the document manager acts on them under the framework's ids.
    if (m_context.docManager == nullptr) return;
    wxCommandEvent event(wxEVT_MENU, ToFrameworkId(commandId));
    m_context.docManager->ProcessEvent(event);
}

wxWindow* CMainFrame::PaneOfCommand(int commandId) const {
    switch (commandId) {
    case cmd::ViewCommandPane:
        return m_commandPane;
    case cmd::ViewDataList:
        return GetDataPane(DataWndBase::DataList);
    case cmd::ViewDataPreview:
        return GetDataPane(DataWndBase::DataPreview);
    case cmd::ViewDataProperty:
        return GetDataPane(DataWndBase::DataProperty);
    default:
        return nullptr;
    }
}

bool CMainFrame::IsPaneShown(int commandId) {
    wxWindow* pane = PaneOfCommand(commandId);
    if (pane == nullptr) return false;
    wxAuiPaneInfo& info = m_aui.GetPane(pane);
    return info.IsOk() && info.IsShown();
}

void CMainFrame::TogglePane(int commandId) {
    wxWindow* pane = PaneOfCommand(commandId);
    if (pane == nullptr) return;
    wxAuiPaneInfo& info = m_aui.GetPane(pane);
    if (!info.IsOk()) return;
    info.Show(!info.IsShown());
    m_aui.Update();
    if (commandId == cmd::ViewCommandPane) m_statusBar->LayoutPanes();
}

CommandConditions CMainFrame::CurrentConditions() const {
    CommandConditions c;
    c.sdkConnected = m_context.isConnectInstrument != nullptr ? m_context.isConnectInstrument() : 0;
    c.frameConnected = m_connected;
    c.projectConnected = m_projectConnected;
    c.activeDocument =
        m_context.docManager != nullptr && m_context.docManager->GetCurrentDocument() != nullptr;
    c.selectedDataFiles = static_cast<int>(SelectedDataPaths().size());
    c.recentFiles = static_cast<int>(RecentFiles().size());
    return c;
}

CommandTable::Result CMainFrame::Dispatch(int commandId) {
    // What is typed into an edit that commits when it is left counts before any command reads it:
    // a menu command or a key leaves the keyboard where it was. A refused one is told, and the
    // command waits for the user to mend it.
    if (FocusCommit::TellRefusal()) return CommandTable::Result::Handled;
    // Every command that runs, from a menu, a key, a button or a post, shows that it was taken.
    std::optional<CommandWaitCursor> waitCursor;
    if (m_commands.IsEnabled(commandId)) waitCursor.emplace();
    const CommandTable::Result result = m_commands.Dispatch(commandId);
    if (result == CommandTable::Result::NoHandler)
        std::fprintf(stderr, "ZY-Q41w: command %d has no handler\n", commandId);
    return result;
}

void CMainFrame::OnMenu(wxCommandEvent& event) {
    const int id = CommandFromMenuItem(event.GetId());
    // Ids without a row are the toolkit's own (the MDI windows' commands, for one).
    if (Dispatch(id) == CommandTable::Result::Unknown) event.Skip();
}

void CMainFrame::OnUpdateUI(wxUpdateUIEvent& event) {
    const int id = CommandFromMenuItem(event.GetId());
    if (!m_commands.Contains(id)) {
        event.Skip();
        return;
    }
    event.Enable(m_commands.IsEnabled(id));
    if (m_commands.IsCheckItem(id)) event.Check(IsPaneShown(id));
}

void CMainFrame::PollConnectedFlag() {
    if (ModalDialogs().Count() != 0 || m_context.project == nullptr) return;
    m_projectConnected = m_connected;
    m_commandPane->SetConnected(m_connected);
    m_commandPane->UpdateInstrumentButtons();
}

void CMainFrame::OnTimer(wxTimerEvent&) {
    PollConnectedFlag();
    // The library closes a connection whose instrument stopped answering (the commands grey at
    // once); the status bar follows from the same state.
    const int serial = m_context.isConnectInstrument != nullptr ? m_context.isConnectInstrument() : 0;
    if (m_sdkSerial > 0 && serial <= 0 && m_context.project != nullptr)
        m_context.project->InstrumentConnectionLost();
    m_sdkSerial = serial;
    RefreshAllStatusPanes();
}

void CMainFrame::RefreshStatusPane(int indicatorId) {
    CZy2DProject* project = m_context.project;
    if (project == nullptr) return;
    switch (indicatorId) {
    case cmd::IndicatorStatus:
        m_sizeWarning->EndStartup();
        m_statusBar->SetPaneText(0, project->GetStatusText());
        break;
    case cmd::IndicatorProgress:
        m_progress->Set(project->GetProgress());
        break;
    case cmd::IndicatorPresence:
        m_statusBar->SetPaneText(2, project->GetInstrumentPresenceText());
        break;
    case cmd::IndicatorConnection:
        m_statusBar->SetPaneText(3, project->GetConnectionStatusText());
        // A connection shown is one the poll must see drop, even when it came and went between
        // two ticks of a busy machine.
        if (m_context.isConnectInstrument != nullptr)
            m_sdkSerial = std::max(m_sdkSerial, m_context.isConnectInstrument());
        break;
    case cmd::IndicatorResolution:
        m_statusBar->SetPaneText(4, project->GetResolutionText());
        break;
    case cmd::IndicatorUnit:
        m_statusBar->SetPaneText(5, project->GetUnitText());
        break;
    default:
        break;
    }
}

void CMainFrame::RefreshAllStatusPanes() {
    for (int id : {cmd::IndicatorStatus, cmd::IndicatorPresence, cmd::IndicatorConnection,
                   cmd::IndicatorResolution, cmd::IndicatorUnit})
        RefreshStatusPane(id);
}

void CMainFrame::OpenDroppedFiles(const wxArrayString& files) {
    if (files.size() != 1 || !m_context.openProjectFile) return;
    m_context.openProjectFile(files[0].utf8_string());
}

void CMainFrame::OnSize(wxSizeEvent& event) {
    for (DataWndBase* pane : m_dataPanes)
        if (pane != nullptr) pane->SetFrameResizing(true);
    event.Skip();
    CallAfter([this] {
        for (DataWndBase* pane : m_dataPanes)
            if (pane != nullptr) pane->SetFrameResizing(false);
    });
    if (m_sizeWarning && !IsIconized()) {
        if (!IsMaximized() && !IsFullScreen()) m_lastNormalRect = GetRect();
        m_sizeChangedWhileMoving = true;
        // GTK reports no end of an interactive resize: a quiet moment stands for it.
        m_sizeSettledTimer.StartOnce(300);
    }
}

void CMainFrame::FitDocksToView() {
    if (!m_panesCreated || IsIconized()) return;
    ActiveDataView* view = ActiveView();
    const int need = view != nullptr ? view->NeededWidth() : 0;
    const int clientWidth = GetClientSize().x;
    const std::array<int, 2> sizes{m_aui.DockSize(wxAUI_DOCK_LEFT, 1), m_aui.DockSize(wxAUI_DOCK_RIGHT, 1)};
    const bool first = m_givenDocks[0] < 0;
    for (std::size_t i = 0; i < sizes.size(); ++i)
        if (sizes[i] != m_givenDocks[i]) {
            m_wantedDocks[i] = sizes[i]; // the user's or a layout's own
            if (!first) m_docksChosenAt = clientWidth;
        }
    m_givenDocks = sizes;
    // only when the window or what the view needs changed: a dock the user widens stays as wide
    if (need == m_fittedNeed && clientWidth == m_fittedWidth) return;
    // the user's widths stand in a window as wide as the one they were chosen in
    if (m_docksChosenAt > 0 && clientWidth >= m_docksChosenAt && sizes == m_wantedDocks) {
        m_fittedNeed = need;
        m_fittedWidth = clientWidth;
        return;
    }
    m_fittedNeed = need;
    m_fittedWidth = clientWidth;
    wxWindow* centre = GetClientWindow();
    wxWindow* child = GetActiveChild();
    if (need <= 0 || centre == nullptr || child == nullptr) return;
    const int chrome = centre->GetSize().x - child->GetClientSize().x;
    const int border = clientWidth - sizes[0] - sizes[1] - centre->GetSize().x;
    const int least = ScaleByDpi(kLeastPaneWidth, TextDpi(this));
    const auto [left, right] =
        DocksGivingWay(clientWidth, need + chrome, border, m_wantedDocks[0], m_wantedDocks[1], least);
    if (left == sizes[0] && right == sizes[1]) return;
    if (sizes[0] > 0) m_aui.SetDockSize(wxAUI_DOCK_LEFT, 1, left);
    if (sizes[1] > 0) m_aui.SetDockSize(wxAUI_DOCK_RIGHT, 1, right);
    m_aui.Update();
    // as the layout settled them (it may add a sash's pixels)
    m_givenDocks = {m_aui.DockSize(wxAUI_DOCK_LEFT, 1), m_aui.DockSize(wxAUI_DOCK_RIGHT, 1)};
}

void CMainFrame::OnSizeSettled(wxTimerEvent&) {
    const wxSize size = GetSize();
    if (!IsMaximized()) m_sizeWarning->AfterInteractiveResize(size.x, size.y, m_sizeChangedWhileMoving);
    m_sizeChangedWhileMoving = false;
}

void CMainFrame::StoreLayout() {
    ApplicationSettings* settings = m_context.settings;
    if (settings == nullptr || !m_panesCreated) return;
    // A dock that gave way to the data view did so for this session only: the user's width is stored.
    const std::array<int, 2> now{m_aui.DockSize(wxAUI_DOCK_LEFT, 1), m_aui.DockSize(wxAUI_DOCK_RIGHT, 1)};
    std::array<int, 2> stored{0, 0};
    for (std::size_t i = 0; i < now.size(); ++i)
        if (now[i] > 0 && now[i] == m_givenDocks[i] && m_wantedDocks[i] > now[i])
            stored[i] = m_wantedDocks[i];
    settings->DockState = m_aui.SavePerspectiveWith(1, stored[0], stored[1]).utf8_string();
    settings->DockStateDpi = static_cast<std::int16_t>(TextDpi(this));
    PaneLayout* layouts[] = {&settings->DataListLayout, &settings->DataPreviewLayout,
                             &settings->DataPropertyLayout};
    for (int kind = 0; kind < 3; ++kind) {
        DataWndBase* pane = GetDataPane(kind);
        wxAuiPaneInfo& info = m_aui.GetPane(pane);
        PaneLayout& layout = *layouts[kind];
        layout.id = pane->PaneId();
        layout.paneInfo = m_aui.SavePaneInfo(info).utf8_string();
        const wxRect rect =
            info.IsFloating() ? wxRect(info.floating_pos, info.floating_size) : pane->GetRect();
        layout.left = rect.GetLeft();
        layout.top = rect.GetTop();
        layout.right = rect.GetLeft() + rect.GetWidth();
        layout.bottom = rect.GetTop() + rect.GetHeight();
    }
}

void CMainFrame::OnClose(wxCloseEvent& event) {
    // A field being typed counts before the documents are asked whether they changed; refused, the
    // window stays for the user to mend it, as File > Exit does.
    if (FocusCommit::TellRefusal() && event.CanVeto()) {
        event.Veto();
        return;
    }
    StoreLayout();
    if (m_context.config != nullptr && !m_lastNormalRect.IsEmpty()) {
        const wxRect& r = m_lastNormalRect;
        StoreWindowPlacement(*m_context.config, {r.x, r.y, r.x + r.width, r.y + r.height}, TextDpi(this));
        m_context.config->Write(kMaximizedKey, IsMaximized() ? 1L : 0L);
        m_context.config->Write(kDocksChosenAtKey, static_cast<long>(m_docksChosenAt));
    }
    m_pollTimer.Stop();
    event.Skip();
}

bool CMainFrame::StoredMaximized(wxConfigBase& config) {
    return config.ReadLong(kMaximizedKey, 0) != 0;
}

std::optional<PlacementRect> CMainFrame::StoredRawPlacement(wxConfigBase& config) {
    const wxString& group = kMainWindowRectGroup;
    if (!config.HasEntry(group + "Left")) return std::nullopt;
    PlacementRect stored;
    stored.left = static_cast<int>(config.ReadLong(group + "Left", 0));
    stored.right = static_cast<int>(config.ReadLong(group + "Right", 0));
    stored.top = static_cast<int>(config.ReadLong(group + "Top", 0));
    stored.bottom = static_cast<int>(config.ReadLong(group + "Bottom", 0));
    return stored;
}

std::optional<PlacementRect> CMainFrame::StoredPlacement(wxConfigBase& config, const PlacementRect& desktop,
                                                         int dpi, const PlacementRect& workArea) {
    const std::optional<PlacementRect> stored = StoredRawPlacement(config);
    if (!stored) return std::nullopt;
    const PlacementRect r = CorrectPlacement(*stored, desktop);
    if (r.right - r.left <= 0 || r.bottom - r.top <= 0) return std::nullopt;
    // a rectangle of an earlier version was made at 96 dpi
    const int storedDpi = static_cast<int>(config.ReadLong(kMainWindowRectGroup + "Dpi", 96));
    return PlaceStoredWindow(r, storedDpi, dpi, workArea);
}

void CMainFrame::StoreWindowPlacement(wxConfigBase& config, const PlacementRect& normal, int dpi) {
    const wxString& group = kMainWindowRectGroup;
    config.Write(group + "Dpi", static_cast<long>(dpi));
    config.Write(group + "Left", static_cast<long>(normal.left));
    config.Write(group + "Right", static_cast<long>(normal.right));
    config.Write(group + "Top", static_cast<long>(normal.top));
    config.Write(group + "Bottom", static_cast<long>(normal.bottom));
}

// The view of the active document window.
ActiveDataView* CMainFrame::ActiveView() const {
    if (m_context.docManager == nullptr) return nullptr;
    wxView* view = m_context.docManager->GetCurrentView();
    if (view == nullptr) {
        wxDocument* document = m_context.docManager->GetCurrentDocument();
        view = document != nullptr ? document->GetFirstView() : nullptr;
    }
    return dynamic_cast<ActiveDataView*>(view);
}

std::vector<wxWindow*> CMainFrame::KeyboardPanes() const {
    std::vector<wxWindow*> panes;
    const auto add = [&](wxWindow* pane) {
        if (pane == nullptr || !pane->IsShownOnScreen()) return;
        // a pane of the docking that the user closed stays made, hidden
        const wxAuiPaneInfo& info = const_cast<FrameDocking&>(m_aui).GetPane(pane);
        if (info.IsOk() && !info.IsShown()) return;
        panes.push_back(pane);
    };
    add(m_commandPane);
    add(GetDataPane(DataWndBase::DataList));
    add(GetClientWindow());
    add(GetDataPane(DataWndBase::DataPreview));
    add(GetDataPane(DataWndBase::DataProperty));
    return panes;
}

bool CMainFrame::EnterPane(wxWindow* pane, bool last) {
    if (pane == GetClientWindow()) {
        ActiveDataView* view = ActiveView();
        return view != nullptr && view->TakeKeyboard(last);
    }
    std::vector<wxWindow*> stops;
    CollectTabStops(pane, stops);
    if (stops.empty()) return false;
    FocusTabStop(last ? stops.back() : stops.front());
    return true;
}

bool CMainFrame::MoveToPane(const std::vector<wxWindow*>& panes, int from, bool previous, bool last) {
    const int count = static_cast<int>(panes.size());
    if (from < 0) from = previous ? count : -1;
    // round once, the pane it started from last: alone, it takes the keyboard back at its other end
    for (int step = 1; step <= count; ++step) {
        const int index = ((from + (previous ? -step : step)) % count + count) % count;
        if (EnterPane(panes[std::size_t(index)], last)) return true;
    }
    return false;
}

bool CMainFrame::MoveFocusPastView(bool previous) {
    const std::vector<wxWindow*> panes = KeyboardPanes();
    const auto at = std::find(panes.begin(), panes.end(), GetClientWindow());
    return MoveToPane(panes, at == panes.end() ? -1 : static_cast<int>(at - panes.begin()), previous,
                      previous);
}

void CMainFrame::OnCharHook(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    const bool tab = key == WXK_TAB && !event.ControlDown() && !event.AltDown();
    const bool f6 = key == WXK_F6 && !event.ControlDown() && !event.AltDown();
    wxWindow* focus = FindFocus();
    if ((!tab && !f6) || (tab && focus != nullptr && KeepsTab(focus, this))) {
        event.Skip();
        return;
    }
    const bool previous = event.ShiftDown();
    const std::vector<wxWindow*> panes = KeyboardPanes();
    int pane = -1;
    for (int i = 0; i < static_cast<int>(panes.size()) && pane < 0; ++i)
        if (focus != nullptr &&
            (focus == panes[std::size_t(i)] || panes[std::size_t(i)]->IsDescendant(focus)))
            pane = i;
    if (f6) {
        MoveToPane(panes, pane, previous, false);
        return;
    }
    // The data view walks its own strip and panel and hands the keyboard on when it is through; a
    // Tab that comes here from it (its background, the documents' tabs) enters it.
    if (pane >= 0 && panes[std::size_t(pane)] == GetClientWindow()) {
        if (!EnterPane(panes[std::size_t(pane)], previous)) MoveToPane(panes, pane, previous, previous);
        return;
    }
    if (pane >= 0) {
        std::vector<wxWindow*> stops;
        CollectTabStops(panes[std::size_t(pane)], stops);
        const int at = StopHolding(stops, focus, this);
        // from the pane's background to its first (last) control
        const int next =
            at < 0 ? (previous ? static_cast<int>(stops.size()) - 1 : 0) : at + (previous ? -1 : 1);
        if (next >= 0 && next < static_cast<int>(stops.size())) {
            FocusTabStop(stops[std::size_t(next)]);
            return;
        }
    }
    MoveToPane(panes, pane, previous, previous);
}

std::vector<std::string> CMainFrame::SelectedDataPaths() const {
    return m_data.SelectedDataPaths();
}

// The data half of the mediator is FrameDataMediator's.
void CMainFrame::ShowDataList(DataCatalog* catalog) {
    m_data.ShowDataList(catalog);
}
int CMainFrame::NotifyActiveView(int type, int a, int b) {
    return m_data.NotifyActiveView(type, a, b);
}
int CMainFrame::OpenData(std::string path) {
    return m_data.OpenData(path);
}
void CMainFrame::SelectData(int index) {
    m_data.SelectData(index);
}
int CMainFrame::LoadDataFile(std::string path) {
    return m_data.LoadDataFile(path);
}
void CMainFrame::RefreshDataPanes(int row) {
    m_data.RefreshDataPanes(row);
}
FileRefusal CMainFrame::AddDataFile(std::string path) {
    return m_data.AddDataFile(path);
}
void CMainFrame::RefreshDataList() {
    m_data.RefreshDataList();
}
void CMainFrame::RemoveDataEntry(std::string path) {
    m_data.RemoveDataEntry(path);
}
void CMainFrame::RenameDataEntry(std::string oldPath, std::string newPath) {
    m_data.RenameDataEntry(oldPath, newPath);
}
bool CMainFrame::SetDataName(std::string path, std::string name) {
    return m_data.SetDataName(path, name);
}
void CMainFrame::RescanDataFolder() {
    m_data.RescanDataFolder();
}
void CMainFrame::ClearDataCatalog() {
    m_data.ClearDataCatalog();
}
void CMainFrame::ShowDataPreview(CurrentData* data) {
    m_data.ShowDataPreview(data);
}
void CMainFrame::EditEvaluationCondition() {
    m_data.EditEvaluationCondition();
}
void CMainFrame::EditDataSettings() {
    m_data.EditDataSettings();
}
int CMainFrame::HaveSameResolution() {
    return m_data.HaveSameResolution();
}
void CMainFrame::ShowProjectFolder(std::string folder) {
    m_data.ShowProjectFolder(folder);
}
void CMainFrame::ClearDataList() {
    m_data.ClearDataList();
}
void CMainFrame::InvalidatePreview() {
    m_data.InvalidatePreview();
}
void CMainFrame::RefreshObservationPanel() {
    m_data.RefreshObservationPanel();
}
void CMainFrame::ShowDataProperties(CurrentData* data) {
    m_data.ShowDataProperties(data);
}
void CMainFrame::ClearDataProperties() {
    m_data.ClearDataProperties();
}
std::string CMainFrame::ChangeSyncFrequency(int listKind, int exposureRow, double frequency) {
    return m_data.ChangeSyncFrequency(listKind, exposureRow, frequency);
}
void CMainFrame::HoldDataRefresh() {
    m_data.Hold();
}
void CMainFrame::ReleaseDataRefresh() {
    m_data.Release();
}

void CMainFrame::SetStatus(std::string text, int progress) {
    m_statusBar->SetPaneText(0, text);
    m_progress->Set(progress);
}

void CMainFrame::SetModified() {
    if (m_context.docManager == nullptr) return;
    if (wxDocument* document = m_context.docManager->GetCurrentDocument()) document->Modify(true);
}

void CMainFrame::UpdateCommandState() {
    m_commandPane->SetConnected(m_projectConnected);
    m_commandPane->UpdateInstrumentButtons();
}

void CMainFrame::SendCommand(int commandId) {
    if (commandId >= cmd::IndicatorStatus && commandId <= cmd::IndicatorUnit) {
        RefreshStatusPane(commandId);
        return;
    }
    Dispatch(commandId);
}

void CMainFrame::PostCommand(int commandId) {
    // Posted from a dialog (a refused measurement asking for the measurement dialog), the command
    // runs once that dialog's loop has ended: the window it opens must not come up inside the loop
    // of the one that asked, where the asker's end would cancel it unseen.
    // Nor inside a message box's loop that came up meanwhile (a start's read refusal): after it.
    wxWeakRef<CMainFrame> self(this);
    ModalLoopStack::Instance().AfterLoop([self, commandId] {
        ModalLoopStack::Instance().WhenNoLoop([self, commandId] {
            if (self.get() != nullptr) self->SendCommand(commandId);
        });
    });
}

} // namespace zy
