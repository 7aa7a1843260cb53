#pragma once

// First: tabmdi.h tests wxUSE_AUI before it includes anything.
#include <wx/defs.h>

#include "app/core/FrameMediator.h"
#include "app/frame/CommandRules.h"
#include "app/frame/CommandTable.h"
#include "app/frame/FrameDataMediator.h"
#include "app/frame/SizeWarning.h"
#include "app/frame/WindowPlacement.h"
#include "app/frame/window/FrameDocking.h"
#include "app/res/MenuDescription.h"
#include "shared/PixelRect.h"

#include <wx/aui/aui.h>
#include <wx/aui/tabmdi.h>
#include <wx/docview.h>
#include <wx/timer.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class wxConfigBase;

namespace zy {

class ActiveDataView;
class ApplicationSettings;
class CommandWnd;
class CZy2DProject;
class DataWndBase;
class FrameToolbars;
class InstrumentFacade;
class MainStatusBar;
class ProgressPosition;
class UserMessages;

using MainFrameBase = wxDocParentFrameAny<wxAuiMDIParentFrame>;

// What the main window is given by the application object.
struct MainFrameContext {
    wxDocManager* docManager = nullptr;
    CZy2DProject* project = nullptr;
    InstrumentFacade* facade = nullptr;
    ApplicationSettings* settings = nullptr;
    wxConfigBase* config = nullptr;
    UserMessages* messages = nullptr;
    std::function<std::optional<MenuDescription>(int menuId)> menu;
    std::function<void(const std::string& path)> openProjectFile;
    // The recent-file list, newest first (the menu shows it in place of the list's item).
    std::function<std::vector<std::string>()> recentFiles;
    int (*isConnectInstrument)() = nullptr;
    int (*disconnectInstrument)() = nullptr;
    std::function<void(int milliseconds)> sleep;
    // Makes the data pane of a kind (DataWndBase::Kind); unset: the bare pane base.
    std::function<DataWndBase*(wxWindow* parent, int kind, int paneId)> createDataPane;
    // The image area the active data view shows (image pixels, right and bottom exclusive).
    PixelRect* sharedVisibleRect = nullptr;
};

// The program's one top-level window: menu bar, command pane, three docking data panes around the
// documents, status bar. It routes every command through one table and keeps no model of its own.
class CMainFrame : public MainFrameBase, public FrameMediator {
public:
    static constexpr int MinTrackWidth = 400;
    static constexpr int MinTrackHeight = 300;
    // The least width of a docked data pane at 96 dpi, down to which it gives way to the data view:
    // narrower, the data list would show no more than its titles.
    static constexpr int kLeastPaneWidth = 200;

    CMainFrame(const MainFrameContext& context, const std::string& title);
    ~CMainFrame() override;
    bool Show(bool show = true) override;

    CommandTable& Commands() { return m_commands; }
    // Runs a command as a menu item would: refused when its enable rule is false; a row without a
    // handler is logged.
    CommandTable::Result Dispatch(int commandId);
    CommandConditions CurrentConditions() const;
    // The commands of the menus 241 and 242, the keys and the command pane that have no row with a
    // handler in the table.
    std::vector<int> UnhandledCommands() const;
    static std::vector<int> AcceleratorCommands();
    // Builds the menu bar again when a project was opened or closed or the recent files changed
    // (idle does it too).
    void RefreshMenuBar();
    // Builds the menu bar anew (once the command rows are in: their check items).
    void RebuildMenuBar() { BuildMenuBar(); }
    // 242 while a project is open, 241 while none.
    int MenuBarId() const;

    // What the frame's own command rows run.
    void DisconnectInstrument();
    // Close, save and save as, through the document manager.
    void RunDocumentCommand(int commandId);
    // The command pane (59392) or a data pane (32820 to 32822): hidden when shown, else shown.
    void TogglePane(int commandId);
    bool IsPaneShown(int commandId);
    // The toolbar customisation (32819) and the window-management dialog (32825), in
    // FrameToolDialogs.cpp.
    void CustomizeToolbars();
    void ManageWindows();

    CommandWnd* GetCommandPane() const { return m_commandPane; }
    DataWndBase* GetDataPane(int kind) const { return m_dataPanes.at(static_cast<std::size_t>(kind)); }
    MainStatusBar* GetMainStatusBar() const { return m_statusBar; }
    wxAuiManager& Docking() { return m_aui; }
    // The standard toolbar (created hidden) and the user's own toolbars.
    FrameToolbars& Toolbars() { return *m_toolbars; }
    bool InstrumentConnected() const { return m_connected; }
    bool ProjectConnected() const { return m_projectConnected; }
    void SetInstrumentConnected(bool connected) { m_connected = connected; }

    // The one-second poll: copies the connected flag into the project and the command pane while no
    // modal dialog is open.
    void PollConnectedFlag();
    // Status panes 61220..61225 refreshed from the project.
    void RefreshStatusPane(int indicatorId);
    void RefreshAllStatusPanes();
    // The dropped files: exactly one is opened as a project.
    void OpenDroppedFiles(const wxArrayString& files);
    // Moves the docking layout into the application settings (at close, before they are saved).
    void StoreLayout();
    // Where the frame is created: the stored rectangle corrected against the desktop, at the text
    // resolution `dpi` and within the work area, if any.
    static std::optional<PlacementRect> StoredPlacement(wxConfigBase& config, const PlacementRect& desktop,
                                                        int dpi, const PlacementRect& workArea);
    // The stored rectangle as written, before it is brought onto the desktop.
    static std::optional<PlacementRect> StoredRawPlacement(wxConfigBase& config);
    // Whether the window was maximised when it was last closed.
    static bool StoredMaximized(wxConfigBase& config);
    // With the text resolution the rectangle was made at.
    static void StoreWindowPlacement(wxConfigBase& config, const PlacementRect& normal, int dpi);

    // FrameMediator.
    void ShowDataList(DataCatalog* catalog) override;
    int NotifyActiveView(int type, int a, int b) override;
    int OpenData(std::string path) override;
    void SelectData(int index) override;
    int LoadDataFile(std::string path) override;
    void RefreshDataPanes(int row) override;
    FileRefusal AddDataFile(std::string path) override;
    void RefreshDataList() override;
    void RemoveDataEntry(std::string path) override;
    void RenameDataEntry(std::string oldPath, std::string newPath) override;
    bool SetDataName(std::string path, std::string name) override;
    void RescanDataFolder() override;
    void ClearDataCatalog() override;
    void ShowDataPreview(CurrentData* data) override;
    void EditEvaluationCondition() override;
    void EditDataSettings() override;
    int HaveSameResolution() override;
    void ShowProjectFolder(std::string folder) override;
    void ClearDataList() override;
    void InvalidatePreview() override;
    void RefreshObservationPanel() override;
    void ShowDataProperties(CurrentData* data) override;
    void ClearDataProperties() override;
    void SetStatus(std::string text, int progress) override;
    void SetModified() override;
    void UpdateCommandState() override;
    std::string ChangeSyncFrequency(int listKind, int exposureRow, double frequency) override;
    void HoldDataRefresh() override;
    void ReleaseDataRefresh() override;
    void SendCommand(int commandId) override;
    void PostCommand(int commandId) override;
    // The data files selected in the data list pane (none without the pane).
    std::vector<std::string> SelectedDataPaths() const;
    // The keyboard leaves the data view: on to the next pane (the previous one's last control with
    // previous) and round. False when no pane takes it.
    bool MoveFocusPastView(bool previous);
    // The panes the keyboard walks, in reading order: the command pane, the data list, the data
    // view (the documents' window), the preview and the properties, while they are shown.
    std::vector<wxWindow*> KeyboardPanes() const;

private:
    class WarningView;

    std::string Text(int stringId) const;
    ActiveDataView* ActiveView() const;
    bool ProjectOpen() const;
    std::vector<std::string> RecentFiles() const;
    wxMenu* BuildMenu(const std::vector<MenuNode>& items, const std::vector<std::string>& recent);
    void BuildMenuBar();
    void BuildAccelerators();
    void CreatePanes();
    wxWindow* PaneOfCommand(int commandId) const;
    void OnMenu(wxCommandEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnSizeSettled(wxTimerEvent& event);
    // Where the window is too narrow for the active view, the docks beside it give way, down to their
    // least width; as room comes back they return to the widths the user gave them.
    void FitDocksToView();
    void OnClose(wxCloseEvent& event);
    // Tab and Shift+Tab through a pane's controls and on to the next pane, F6 and Shift+F6 from pane
    // to pane.
    void OnCharHook(wxKeyEvent& event);
    // Gives the pane the keyboard at its first (or last) control; false when it has none.
    bool EnterPane(wxWindow* pane, bool last);
    // From the pane at index from (-1: none) to the next pane that takes the keyboard.
    bool MoveToPane(const std::vector<wxWindow*>& panes, int from, bool previous, bool last);

    MainFrameContext m_context;
    CommandTable m_commands;
    FrameDataMediator m_data;
    FrameDocking m_aui;
    MainStatusBar* m_statusBar = nullptr;
    std::unique_ptr<ProgressPosition> m_progress;
    CommandWnd* m_commandPane = nullptr;
    std::array<DataWndBase*, 3> m_dataPanes{};
    wxTimer m_pollTimer;
    wxTimer m_sizeSettledTimer;
    std::unique_ptr<WarningView> m_warningView;
    std::unique_ptr<SizeWarning> m_sizeWarning;
    std::unique_ptr<FrameToolbars> m_toolbars;
    bool m_connected = false;
    bool m_projectConnected = false; // the project's copy, taken by the poll
    int m_sdkSerial = 0;             // the library's connected serial last seen (poll or pane)
    wxRect m_lastNormalRect;
    bool m_panesCreated = false;
    // The docks' widths (left, right) as the user left them and as the frame last set them.
    std::array<int, 2> m_wantedDocks{0, 0};
    std::array<int, 2> m_givenDocks{-1, -1};
    // The client width at which the docks took the user's widths (a stored layout's, from the run
    // that stored it): the docks give way only in a narrower window; 0 when no one chose them.
    int m_docksChosenAt = 0;
    // The stored placement was maximised: the first show maximises the window again.
    bool m_startMaximized = false;
    int m_fittedNeed = -1;
    int m_fittedWidth = -1;
    bool m_sizeChangedWhileMoving = false;
    bool m_projectMenu = false;
    std::vector<std::string> m_menuRecentFiles;
    int m_openMenus = 0;
};

} // namespace zy
