#include "app/frame/window/CZy2DwView.h"

#include "app/controls/FocusCommit.h"
#include "app/controls/ScrollBarsShown.h"
#include "app/controls/TextResolution.h"
#include "app/controls/UserDecimal.h"
#include "app/core/CZy2DProject.h"
#include "app/core/DataManager.h"
#include "app/core/DpiScale.h"
#include "app/core/EvalRangePixels.h"
#include "app/core/FrameMediator.h"
#include "app/core/InstrumentError.h"
#include "app/core/ProjectSettings.h"
#include "app/core/SpotLayoutInstance.h"
#include "app/frame/window/CChildFrame.h"
#include "app/frame/window/CMainFrame.h"
#include "app/frame/window/DataViewHost.h"
#include "app/frame/window/DataWindowServices.h"
#include "app/views/ObservationPanelLayout.h"
#include "app/views/window/CImgViewDlg.h"
#include "app/views/window/CObservationTabToolbarDlg.h"
#include "app/views/window/GraphSettingsLauncher.h"

#include <wx/app.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>

#include <algorithm>

namespace zy {

wxIMPLEMENT_CLASS(CZy2DwView, wxView);

CZy2DwView::~CZy2DwView() = default;

DataFile* CZy2DwView::CurrentDataFile() const {
    CZy2DProject* project = m_host != nullptr ? m_host->ViewProject() : nullptr;
    return project != nullptr ? project->GetDataManager()->GetCurrentDataFile() : nullptr;
}

void CZy2DwView::ShowError(int code) {
    if (m_host != nullptr && m_host->ViewMessages() != nullptr)
        ShowInternalError(*m_host->ViewMessages(), code);
}

int CZy2DwView::StoreSettings() {
    const DataFile* data = CurrentDataFile();
    DisplaySettingsRef ref{&m_settings, 980, m_operations->AcceptedM() > 0 ? m_operations->AcceptedM() : 980,
                           &m_projectLink};
    if (data == nullptr) ref.dataSize = 980;
    return StoreDisplaySettings(ref);
}

bool CZy2DwView::OnCreate(wxDocument* document, long flags) {
    if (!wxView::OnCreate(document, flags)) return false;
    auto* parent = dynamic_cast<wxAuiMDIParentFrame*>(wxTheApp->GetTopWindow());
    if (parent == nullptr) return false;
    auto* frame = new CChildFrame(document, this, parent, document->GetUserReadableName());
    // A view smaller than its parts need scrolls over them, its scroll bars always drawn.
    m_canvas = new wxScrolled<wxPanel>(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                       wxTAB_TRAVERSAL | wxBORDER_NONE | wxHSCROLL | wxVSCROLL);
    m_canvas->SetBackgroundColour(*wxWHITE);
    m_canvas->SetScrollRate(ScaleByDpi(16, TextDpi(m_canvas)), ScaleByDpi(16, TextDpi(m_canvas)));
    m_canvas->ShowScrollbars(wxSHOW_SB_DEFAULT, wxSHOW_SB_DEFAULT);
    // a view that hides part of its controls shows that it does
    KeepScrollBarsShown(*m_canvas);
    SetFrame(frame);
    // Without the program's data services and messages the view stays empty.
    if (m_host == nullptr || m_host->DataServices() == nullptr || m_host->ViewMessages() == nullptr) {
        frame->Show();
        return true;
    }
    m_services = m_host->DataServices();
    DataViewHost* host = m_host;

    CZy2DProject* project = host->ViewProject();
    m_projectLink.setModified = [this] {
        if (GetDocument() != nullptr) GetDocument()->Modify(true);
    };
    // The record as it is now; a project file read after this (an opened project) comes in when the
    // document is linked (TakeProjectDisplaySettings).
    LoadProjectDisplaySettings();

    auto* mediator = dynamic_cast<FrameMediator*>(parent);
    CObservationTabToolbarDlg::Services toolbar;
    toolbar.text = m_services->text;
    toolbar.language = m_services->language;
    toolbar.post = [this](int operation, long value) {
        PostObservationCommand(operation, value);
        return true;
    };
    toolbar.send = [this](int operation, long value) {
        return m_operations != nullptr ? m_operations->RunObservationCommand(operation, value) : 4;
    };
    toolbar.store = [this] { return StoreSettings(); };
    toolbar.showError = [this](int code) { ShowError(code); };
    toolbar.applyViewMode = [this](int mode) {
        // Only chromaticity mode keeps the chromaticity mask; spot mode shows the spot results.
        ColorImage& image = m_services->colorImage;
        if (mode != 3 && image.Width() > 0)
            if (const int code = image.SetChromaticityMask(ColorImage::ChromaticityBox{-1, 0, 0, 0, 0}, 0);
                code != 0)
                return code;
        image.SetSpotResultsShown(mode == 2 ? 1 : 0);
        return 0;
    };
    toolbar.editEvaluationCondition = [mediator] {
        if (mediator != nullptr) mediator->EditEvaluationCondition();
    };
    // Both openers of the graph settings dialog; Apply reaches the frame's active data view.
    auto runGraphSettings = [this, host]() -> std::optional<int> {
        const int shown =
            m_operations != nullptr && m_operations->AcceptedM() > 0 ? m_operations->AcceptedM() : 980;
        DisplaySettingsRef holder{&m_settings, 980, CurrentDataFile() != nullptr ? shown : 980,
                                  &m_projectLink};
        GraphSettingsLaunch launch;
        launch.text = m_services->text;
        launch.language = m_services->language;
        launch.drawing = &m_services->drawing;
        launch.output = host->OutputSettings();
        launch.decimal = static_cast<char>(UserDecimal::Separator());
        // the frame's active data view: the document manager's current view, else the current
        // document's first view
        auto activeView = [this]() -> ActiveDataView* {
            wxDocManager* manager = GetDocumentManager();
            if (manager == nullptr) return nullptr;
            wxView* view = manager->GetCurrentView();
            if (view == nullptr && manager->GetCurrentDocument() != nullptr)
                view = manager->GetCurrentDocument()->GetFirstView();
            return dynamic_cast<ActiveDataView*>(view);
        };
        launch.hasActiveView = [activeView] { return activeView() != nullptr; };
        launch.sendToActiveView = [activeView](int operation, long value) {
            if (ActiveDataView* view = activeView()) view->OnObservationCommand(operation, value);
        };
        launch.showError = [this](int code) { ShowError(code); };
        // the colour image shown now bounds the typed coordinates, at any analysis size
        launch.imageWidth = [this, shown = holder.dataSize] {
            const int width = m_services->colorImage.Width();
            return width > 0 ? width : shown;
        };
        return RunGraphSettingsDialog(m_canvas, launch, *host->ViewMessages(), m_settings, holder);
    };
    toolbar.runGraphSettings = runGraphSettings;
    // Past its first and last control the keyboard goes on to the main window's other panes.
    auto leaveView = [this](bool previous) {
        auto* frame =
            m_canvas != nullptr ? dynamic_cast<CMainFrame*>(wxGetTopLevelParent(m_canvas)) : nullptr;
        return frame != nullptr && frame->MoveFocusPastView(previous);
    };
    toolbar.leaveView = leaveView;
    m_toolbar = new CObservationTabToolbarDlg(m_canvas, &m_settings, std::move(toolbar));
    m_toolbar->SetPosition(wxPoint(0, 0));

    CImgViewDlg::Services panel;
    panel.image = &m_services->colorImage;
    panel.sharedVisibleRect = &m_services->sharedVisibleRect;
    panel.invalidatePreview = [mediator] {
        if (mediator != nullptr) mediator->InvalidatePreview();
    };
    panel.store = [this] { return StoreSettings(); };
    panel.post = [this](int operation, long value) { PostObservationCommand(operation, value); };
    panel.text = [services = m_services](unsigned id) -> std::optional<std::string> {
        std::string text = services->text ? services->text(static_cast<int>(id)) : std::string();
        if (text.empty()) return std::nullopt;
        return text;
    };
    panel.menu = m_services->menu;
    panel.outputSettings = [host] { return host->OutputSettings(); };
    panel.itemLists = [this] {
        return m_projectLink.settings != nullptr ? m_projectLink.settings->display.itemLists
                                                 : DisplayItemLists{};
    };
    panel.spotCount = [this](int range) {
        DataFile* data = CurrentDataFile();
        if (data == nullptr || range < 0) return -1;
        EvaluationCondition& condition = data->evaluationCondition;
        if (std::size_t(range) >= condition.rangeDef.ranges.size()) return -1;
        const tagEvalRangeRect area = RangeToImagePixels(condition.rangeDef.ranges[std::size_t(range)],
                                                         condition.rangeDef.rangeMode, data->size);
        SpotLayoutInstance instance(&condition.spotLayout, area);
        return instance.GetSpotCount();
    };
    panel.editEvaluationCondition = [mediator] {
        if (mediator != nullptr) mediator->EditEvaluationCondition();
    };
    panel.editDataSettings = [mediator] {
        if (mediator != nullptr) mediator->EditDataSettings();
    };
    panel.exportFolder = [project] {
        std::string folder;
        if (project != nullptr) project->GetProjectFolder(folder);
        return folder;
    };
    panel.dataTitle = [project] {
        std::string title;
        if (project != nullptr) project->GetCurrentDataTitle(title);
        return title;
    };
    panel.showError = [this](int code) { ShowError(code); };
    panel.runGraphSettings = runGraphSettings;
    panel.leaveView = leaveView;
    panel.drawing = &m_services->drawing;
    panel.projectLink = &m_projectLink;
    panel.dpi = std::max(wxGetDisplayPPI().y, TextDpi(m_canvas));
    m_panel = new CImgViewDlg(m_canvas, &m_settings, *host->ViewMessages(), std::move(panel));
    m_panel->SetPosition(wxPoint(0, m_toolbar->GetSize().y));

    m_operations = std::make_unique<DataViewOperations>(m_settings);
    DataViewOperations::Services services;
    services.image = &m_services->colorImage;
    services.panel = m_panel;
    services.toolbar = m_toolbar;
    services.brightness = host->Brightness();
    services.outputSettings = host->OutputSettings();
    services.showError = [this](int code) { ShowError(code); };
    services.exportText = [this](const DataTextRequest& request) {
        // The visible area, the ranges with statistics and the spots are the panel's exports 2, 3 and 5.
        return m_panel->ExportValues(request.kind == 0 ? 2 : request.kind == 1 ? 3 : 5);
    };
    m_operations->SetServices(std::move(services));

    m_canvas->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        // the room inside the scroll bars
        const wxSize client = m_canvas->GetClientSize();
        const int code = LayoutChildren(client.x, client.y);
        if (code != 0) ShowError(code);
        event.Skip();
    });
    // A view mode or a splitter drag changes what the panel needs: laid out again at the next quiet moment.
    m_canvas->Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        event.Skip();
        if (NeededSize() == m_laidOutNeed) return;
        const wxSize client = m_canvas->GetClientSize();
        if (const int code = LayoutChildren(client.x, client.y); code != 0) ShowError(code);
    });
    // A right click on the view opens no menu.
    m_canvas->Bind(wxEVT_CONTEXT_MENU, [](wxContextMenuEvent&) {});
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_canvas, 1, wxEXPAND);
    frame->SetSizer(sizer);
    frame->Show();
    return true;
}

void CZy2DwView::LoadProjectDisplaySettings() {
    // The project's display settings, with the view mode kept for the frame to apply later.
    CZy2DProject* project = m_host != nullptr ? m_host->ViewProject() : nullptr;
    m_projectLink.settings = project != nullptr ? project->GetSettings() : nullptr;
    DisplaySettingsRef ref{&m_settings, 980, 980, &m_projectLink};
    const int loaded = LoadDisplaySettings(ref);
    m_storedViewMode = m_settings.viewMode;
    m_settings.viewMode = 0;
    if (loaded != 0 && loaded != 1) ShowError(loaded);
}

void CZy2DwView::TakeProjectDisplaySettings() {
    // An empty view (no data services) keeps nothing of the project.
    if (m_services == nullptr) return;
    LoadProjectDisplaySettings();
    if (m_toolbar != nullptr) m_toolbar->SyncToggleLooks();
    // the project's region mode decides whether the statistics list's rows are chosen by click
    if (m_panel != nullptr) m_panel->ApplyRegionMode();
}

wxSize CZy2DwView::NeededSize() const {
    if (m_panel == nullptr || m_toolbar == nullptr) return wxSize(0, 0);
    const LayoutRect::Size panel = ObservationPanelLayout::MinimumClientSize(
        m_panel->Geometry(), m_settings.viewMode, std::max(wxGetDisplayPPI().y, TextDpi(m_canvas)));
    int strip = 0;
    for (wxWindow* child : m_toolbar->GetChildren())
        if (child->IsShown()) strip = std::max(strip, child->GetRect().GetRight() + 1);
    return wxSize(std::max(panel.width, strip + ScaleByDpi(8, TextDpi(m_canvas))),
                  m_toolbar->GetSize().y + panel.height);
}

int CZy2DwView::LayoutChildren(int cx, int cy) {
    if (m_panel == nullptr || m_toolbar == nullptr) return 0;
    const int h = m_toolbar->GetSize().y;
    // the strip ends inside the width shown, its quantity box narrowed, before the need is measured
    m_toolbar->FitToWidth(cx);
    // Below what the parts need the view scrolls: laid out at that size, shown through the scroll bars.
    const wxSize need = NeededSize();
    m_laidOutNeed = need;
    cx = std::max(cx, need.x);
    cy = std::max(cy, need.y);
    if (m_canvas->GetVirtualSize() != wxSize(cx, cy)) m_canvas->SetVirtualSize(cx, cy);
    const wxPoint origin = m_canvas->CalcScrolledPosition(wxPoint(0, 0));
    if (cx > 0 && h > 0) m_toolbar->SetSize(origin.x, origin.y, cx, h);
    if (cx > 0 && cy - h > 0) {
        m_panel->SetSize(origin.x, origin.y + h, cx, cy - h);
        if (const int code = m_panel->LayoutChromaticityDiagram(); code != 0) return code;
        return m_panel->LayoutLists();
    }
    return 0;
}

void CZy2DwView::OnDraw(wxDC*) {}

bool CZy2DwView::OnClose(bool deleteWindow) {
    if (!wxView::OnClose(deleteWindow)) return false;
    Activate(false);
    if (deleteWindow && GetFrame() != nullptr) {
        // The frame goes at the next idle time, this view at once: the picture and the panel, which
        // read this view's settings, go with the view, or a mouse leaving them in between would
        // write into a view that is gone.
        if (m_canvas != nullptr) m_canvas->Destroy();
        GetFrame()->Destroy();
        SetFrame(nullptr);
        m_canvas = nullptr;
        m_panel = nullptr;
        m_toolbar = nullptr;
    }
    return true;
}

int CZy2DwView::LoadCurrentData(int rebuildColumns, int keepSpotResults) {
    if (m_operations == nullptr) return 5;
    DataFile* data = CurrentDataFile();
    // The picture draws the spot frames and colour-shift arrows of the shown data's condition; left
    // empty, an evaluation in spot mode showed its ranges without their spots.
    CZy2DProject* project = m_host != nullptr ? m_host->ViewProject() : nullptr;
    m_settings.currentData =
        data != nullptr && project != nullptr ? project->GetDataManager()->GetCurrentData() : nullptr;
    return m_operations->LoadCurrentData(data, rebuildColumns, keepSpotResults);
}

void CZy2DwView::OnObservationCommand(int operation, long value) {
    FocusCommit::CommitFocused(); // a limit being typed counts before the view acts
    if (m_operations != nullptr) m_operations->RunObservationCommand(operation, value);
}

void CZy2DwView::PostObservationCommand(int operation, long value) {
    // Queued on the canvas: a window destroyed before delivery drops it.
    if (m_canvas != nullptr)
        m_canvas->CallAfter([this, operation, value] { OnObservationCommand(operation, value); });
}

bool CZy2DwView::PanelHasData() const {
    return m_panel != nullptr && m_panel->DataOpened();
}

void CZy2DwView::SetPanelDataOpened(bool opened) {
    if (m_panel != nullptr) m_panel->SetDataOpened(opened);
}

void CZy2DwView::RefreshToolbar(bool enable, int evaluationConditionFlag) {
    if (m_toolbar == nullptr || evaluationConditionFlag == m_evaluationConditionFlag) return;
    m_evaluationConditionFlag = evaluationConditionFlag;
    m_toolbar->SetEvaluationConditionFlag(evaluationConditionFlag);
    m_toolbar->UpdateEnabling(enable);
}

int CZy2DwView::ApplyStoredViewMode() {
    return m_toolbar != nullptr ? m_toolbar->SelectViewMode(m_storedViewMode) : 5;
}

bool CZy2DwView::TakeKeyboard(bool last) {
    if (m_toolbar == nullptr || m_panel == nullptr) return false;
    if (last) return m_panel->FocusEdge(true) || m_toolbar->FocusEdge(true);
    return m_toolbar->FocusEdge(false) || m_panel->FocusEdge(false);
}

void CZy2DwView::ScrollToSharedRect() {
    if (m_panel != nullptr) m_panel->ScrollToSharedRect();
}

} // namespace zy
