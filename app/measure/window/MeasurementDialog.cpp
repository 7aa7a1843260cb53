#include "app/measure/window/MeasurementDialog.h"

#include "app/controls/BackgroundProvider.h"
#include "app/controls/CZyBTButton.h"
#include "app/controls/CZyButton.h"
#include "app/controls/CZyTabFlow.h"
#include "app/controls/DialogLayoutManager.h"
#include "app/controls/FileChooser.h"
#include "app/controls/SkinnedButton.h"
#include "app/controls/ZyEditBox.h"
#include "app/core/InstrumentError.h"
#include "app/core/SystemError.h"
#include "app/core/UserMessages.h"
#include "app/measure/ConditionFile.h"
#include "app/measure/InstrumentFacade.h"
#include "extlibs/res/ResourceIds.h"
#include "extlibs/res/TextPlaceholder.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/dcbuffer.h>
#include <wx/display.h>
#include <wx/utils.h>

namespace zy {

namespace {

constexpr int kPageLeft = 8;
constexpr int kPageTop = 56;
constexpr int kRowGap = 64 - kPageTop; // between the finder page and the button row
constexpr int kMargin = 8;
constexpr int kButtonGap = 24;

// The area of a page that is not built into the program: the dialog's background and nothing else.
class EmptyPage : public wxWindow {
public:
    EmptyPage(wxWindow* parent, const wxPoint& pos, const wxSize& size) {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Create(parent, wxID_ANY, pos, size, wxBORDER_NONE);
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxAutoBufferedPaintDC dc(this);
            BackgroundProvider::PaintBehind(*this, dc);
        });
    }
    bool AcceptsFocus() const override { return false; }
};

MeasurementDialogModel::Key KeyOf(int code) {
    switch (code) {
    case WXK_SHIFT:
        return MeasurementDialogModel::Key::Shift;
    case WXK_CONTROL:
        return MeasurementDialogModel::Key::Control;
    case WXK_SPACE:
        return MeasurementDialogModel::Key::Space;
    default:
        return MeasurementDialogModel::Key::Other;
    }
}

bool IsButtonOrEditBox(wxWindow* window) {
    if (window == nullptr) return false;
    if (dynamic_cast<SkinnedButton*>(window) || dynamic_cast<wxButton*>(window)) return true;
    // the edit box's text control is its child
    return dynamic_cast<ZyEditBox*>(window) || dynamic_cast<ZyEditBox*>(window->GetParent());
}

} // namespace

MeasurementDialog::MeasurementDialog(wxWindow* parent, Services services, UserMessages& messages,
                                     ProjectSettings& settings, std::string projectFolder, int mode)
    : ZyDialog(parent, wxID_ANY, TextPlaceholder<res::IDS_MEASURE_DIALOG_TITLE>, wxSize(900, 600),
               services.texts, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMAXIMIZE_BOX),
      m_services(std::move(services)), m_messages(messages), m_settings(settings),
      m_projectFolder(std::move(projectFolder)),
      m_model(
          settings, mode,
          [this](InstrumentCondition* out) {
              const int r = m_services.getCondition ? m_services.getCondition(out) : 0;
              if (r == 1 && m_services.keepCondition) m_services.keepCondition(*out);
              return r;
          },
          nullptr) {
    m_model.BindFacade(m_services.facade);

    const auto text = [this](const char* placeholder) {
        return wxString::FromUTF8(ExpandPlaceholders(placeholder, Texts()));
    };
    m_steps = new CZyTabFlow;
    m_steps->Create(5, 8, this, 0, IdStepRow);
    m_steps->AddItem(text(TextPlaceholder<res::IDS_PAGE_FINDER>), 3218);
    m_steps->AddItem(text(TextPlaceholder<res::IDS_PROP_GROUP_CONDITION>), 3233);
    m_steps->AddItem(text(TextPlaceholder<res::IDS_PAGE_PERFORM>), 3232);
    m_steps->SetFont(GetFont());

    m_open = new CZyButton(this, IdOpen, wxDefaultPosition, wxSize(60, 40));
    m_open->LoadImages(3157, 3159, 3158, 3156, true);
    m_open->SetToolTip(text(TextPlaceholder<res::IDS_TIP_OPEN_CONDITION>));
    m_save = new CZyButton(this, IdSave, wxDefaultPosition, wxSize(60, 40));
    m_save->LoadImages(3165, 3167, 3166, 3164, true);
    m_save->SetToolTip(text(TextPlaceholder<res::IDS_TIP_SAVE_CONDITION>));
    // The caption's leading spaces keep it clear of the picture's mark; a larger font than the
    // picture was drawn for widens the button, its middle stretched and the mark kept.
    const std::string startCaption = "      " + std::string(TextPlaceholder<res::IDS_START_MEASUREMENT>);
    const int startWidth = GetTextExtent(text(startCaption.c_str())).x + 2 * kMargin;
    m_start = new CZyBTButton(this, kIdOk, wxString::FromUTF8(startCaption), wxDefaultPosition,
                              wxSize(std::max(172, startWidth), 40));
    m_start->LoadImages(startWidth > 172 ? 1 : 0, 3189, 3191, 3190, 3188);
    m_cancel = new CZyBTButton(this, kIdCancel, TextPlaceholder<res::IDS_CANCEL>, wxDefaultPosition,
                               wxSize(124, 40));
    m_cancel->LoadImages(0, 3181, 3183, 3182, 3180);
    m_apply =
        new CZyBTButton(this, IdApply, TextPlaceholder<res::IDS_APPLY>, wxDefaultPosition, wxSize(124, 40));
    m_apply->LoadImages(0, 3181, 3183, 3182, 3180);
    SetDefaultItem(m_start);

    CreatePages();

    Bind(EVT_TAB_FLOW_SELECT, &MeasurementDialog::OnStepSelected, this, IdStepRow);
    Bind(wxEVT_BUTTON, &MeasurementDialog::OnApply, this, IdApply);
    Bind(wxEVT_BUTTON, &MeasurementDialog::OnOpen, this, IdOpen);
    Bind(wxEVT_BUTTON, &MeasurementDialog::OnSave, this, IdSave);
    Bind(wxEVT_SHOW, &MeasurementDialog::OnShown, this);

    // the finder page in front while the dialog is built; the initial page comes at the first show
    wxCommandEvent first(EVT_TAB_FLOW_SELECT, IdStepRow);
    OnStepSelected(first);

    FitLayout();
    m_layout = std::make_unique<DialogLayoutManager>(this);
    for (wxWindow* page : m_pageWindows)
        m_layout->AddControl(page, nullptr, DialogLayoutManager::DLM_STRETCH_RIGHT_BOTTOM);
    for (wxWindow* button :
         {static_cast<wxWindow*>(m_start), static_cast<wxWindow*>(m_cancel), static_cast<wxWindow*>(m_apply)})
        m_layout->AddControl(button, nullptr,
                             DialogLayoutManager::DLM_KEEP_RIGHT | DialogLayoutManager::DLM_KEEP_BOTTOM);
    m_layout->AddControl(m_save, nullptr, DialogLayoutManager::DLM_KEEP_RIGHT);
    m_layout->AddControl(m_open, nullptr, DialogLayoutManager::DLM_KEEP_RIGHT);
    const auto minimum = MeasurementDialogModel::MinimumSize(m_steps->GetSize().x, m_open->GetSize().x);
    SetMinSize(wxSize(minimum[0], minimum[1]));
    Bind(wxEVT_SIZE, &MeasurementDialog::OnSize, this);

    for (const auto& page : m_pages)
        if (page) page->LayoutPage();
    GrowToWholePages();
    m_apply->Disable();
    // The keyboard on the step row as the dialog comes up (the perform page then takes it into its
    // number field). Left to the toolkit it went to the first control by place, the step row at one
    // opening and the Open button at the next, where Return opens a file instead of measuring.
    m_steps->SetFocus();
}

MeasurementDialog::~MeasurementDialog() {
    WatchKeys(false);
}

void MeasurementDialog::WatchKeys(bool on) {
    if (on == m_watchingKeys) return;
    m_watchingKeys = on;
    if (on)
        wxEvtHandler::AddFilter(this);
    else
        wxEvtHandler::RemoveFilter(this);
}

void MeasurementDialog::CreatePages() {
    // the pages' first size: the main window's stored size within the work area
    const int display = wxDisplay::GetFromWindow(GetParent() ? GetParent() : this);
    const wxDisplay screen(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display));
    const wxRect desktopRect = screen.GetGeometry();
    const wxRect work = screen.GetClientArea();
    const ScreenRect desktop{desktopRect.GetLeft(), desktopRect.GetTop(), desktopRect.GetRight() + 1,
                             desktopRect.GetBottom() + 1};
    const ScreenRect workArea{work.GetLeft(), work.GetTop(), work.GetRight() + 1, work.GetBottom() + 1};
    WindowExtent& extent = m_model.Extent();
    extent.workLeft = workArea.left;
    extent.workTop = workArea.top;
    extent.workRight = workArea.right;
    extent.workBottom = workArea.bottom;
    const wxSize frame = GetSize() - GetClientSize();
    const int rowHeight = m_start->GetSize().y;
    const std::array<int, 2> chrome = {frame.x + 2 * kPageLeft,
                                       frame.y + kPageTop + kRowGap + rowHeight + kMargin};
    const auto size =
        MeasurementDialogModel::InitialPageSize(m_services.mainWindowRect, desktop, workArea, chrome);
    // never below what the smallest dialog holds
    const int minimumPageHeight = MeasurementDialogModel::kMinimumHeight - chrome[1];
    const wxSize pageSize(size[0], std::max(size[1], minimumPageHeight));

    MeasurePageContext context;
    context.settings = &m_settings;
    context.facade = m_services.facade;
    context.model = &m_model;
    context.projectFolder = &m_projectFolder;
    context.texts = Texts();
    context.messages = &m_messages;
    context.enableApply = [this] { EnableApply(); };
    context.currentPage = [this] { return CurrentPage(); };
    context.showError = [this](int code) {
        if (!m_ending) InstrumentError(m_messages).ShowError(code);
    };
    context.cancelDialog = [this] {
        m_ending = true;
        if (IsModal()) {
            EndModal(kIdCancel);
            return;
        }
        // As it opens (its first show runs before the modal loop begins) it ends once the loop runs:
        // hidden now, the loop would run with nothing shown.
        SetReturnCode(kIdCancel);
        CallAfter([this] {
            if (IsModal())
                EndModal(kIdCancel);
            else
                Hide();
        });
    };
    for (int i = 0; i < MeasurementDialogModel::PageCount; ++i) {
        if (m_services.pages[i]) m_pages[i] = m_services.pages[i](this, context);
        if (m_pages[i] && m_pages[i]->Window()) {
            m_pageWindows[i] = m_pages[i]->Window();
            m_pageWindows[i]->SetSize(wxRect(wxPoint(kPageLeft, kPageTop), pageSize));
        } else {
            m_pages[i].reset();
            m_pageWindows[i] = new EmptyPage(this, wxPoint(kPageLeft, kPageTop), pageSize);
        }
        m_pageWindows[i]->Hide();
        m_model.SetPage(static_cast<MeasurementDialogModel::Page>(i), m_pages[i].get());
    }
    // the keyboard reaches the page in front before the buttons below it
    for (wxWindow* button :
         {static_cast<wxWindow*>(m_apply), static_cast<wxWindow*>(m_cancel), static_cast<wxWindow*>(m_start)})
        button->MoveAfterInTabOrder(m_pageWindows[MeasurementDialogModel::PageCount - 1]);
    SetClientSize(pageSize.x + 2 * kPageLeft, kPageTop + pageSize.y + kRowGap + rowHeight + kMargin);
}

void MeasurementDialog::GrowToWholePages() {
    // The first size follows the main window's stored size, which may be far smaller than the screen:
    // where the work area has room the pages open at the size that shows them whole.
    wxSize whole;
    for (const auto& page : m_pages)
        if (page) whole.IncTo(page->WholeSize());
    const wxSize pages = m_pageWindows[MeasurementDialogModel::Finder]->GetSize();
    const wxSize around = GetSize() - pages;
    const int display = wxDisplay::GetFromWindow(GetParent() ? GetParent() : this);
    const wxRect work =
        wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    const auto size = MeasurementDialogModel::OpeningPageSize(
        {pages.x, pages.y}, {whole.x, whole.y}, {work.width - around.x, work.height - around.y});
    if (size[0] == pages.x && size[1] == pages.y) return;
    SetSize(around + wxSize(size[0], size[1]));
    m_layout->LayoutControls();
    m_model.Extent().width = GetSize().x;
    m_model.Extent().height = GetSize().y;
}

void MeasurementDialog::FitLayout() {
    const wxSize client = GetClientSize();
    m_steps->Move(5, 8);
    m_save->Move(client.x - kMargin - m_save->GetSize().x, 8);
    m_open->Move(m_save->GetPosition().x - m_open->GetSize().x, 8);
    for (wxWindow* page : m_pageWindows)
        page->SetSize(kPageLeft, kPageTop, client.x - 2 * kPageLeft, page->GetSize().y);
    const int rowTop = m_pageWindows[MeasurementDialogModel::Finder]->GetSize().y + kPageTop + kRowGap;
    m_apply->Move(client.x - kMargin - m_apply->GetSize().x, rowTop);
    m_cancel->Move(m_apply->GetPosition().x - kButtonGap - m_cancel->GetSize().x, rowTop);
    m_start->Move(m_cancel->GetPosition().x - kButtonGap - m_start->GetSize().x, rowTop);
    SetClientSize(client.x, rowTop + m_start->GetSize().y + kMargin);
    m_model.Extent().width = GetSize().x;
    m_model.Extent().height = GetSize().y;
}

int MeasurementDialog::CurrentPage() const {
    return m_steps->GetCurSel();
}

void MeasurementDialog::EnableApply(bool enable) {
    m_apply->Enable(enable);
}

void MeasurementDialog::OnStepSelected(wxCommandEvent&) {
    const MeasurementDialogModel::PageSwitch step =
        m_model.SwitchPage(m_steps->GetCurSel(), m_steps->GetPrevSel());
    if (step.backToCondition) {
        // the condition page has told the user; it comes back as it was
        m_steps->SetCurSel(MeasurementDialogModel::Condition);
        return;
    }
    if (step.hide >= 0) m_pageWindows[step.hide]->Hide();
    if (step.show < 0 || step.show >= MeasurementDialogModel::PageCount) return;
    if (step.refresh && m_pages[step.show]) m_pages[step.show]->Refresh();
    // a page whose finder could not start has ended the dialog: showing it would start it again
    if (m_ending) return;
    m_pageWindows[step.show]->Show();
}

void MeasurementDialog::StopFinder() {
    if (m_services.stopFinder) m_services.stopFinder();
}

bool MeasurementDialog::TransferDataFromWindow() {
    switch (m_model.Start(CurrentPage())) {
    case MeasurementDialogModel::StartResult::Started:
        if (m_services.stopFinder) m_services.stopFinder();
        return true;
    case MeasurementDialogModel::StartResult::StayOpen:
        return false;
    case MeasurementDialogModel::StartResult::ShowPerformPage:
        if (m_steps->GetItemCount() == MeasurementDialogModel::PageCount) {
            m_steps->SetCurSel(MeasurementDialogModel::Perform);
            m_steps->Refresh();
        }
        return false;
    case MeasurementDialogModel::StartResult::FocusNumberField:
        if (m_pages[MeasurementDialogModel::Perform])
            m_pages[MeasurementDialogModel::Perform]->FocusNumberField();
        return false;
    }
    return false;
}

void MeasurementDialog::OnApply(wxCommandEvent&) {
    // nothing goes to the library: the caller sends the condition when the dialog closes
    if (m_model.Apply(CurrentPage())) EnableApply(false);
}

void MeasurementDialog::OnOpen(wxCommandEvent&) {
    if (m_model.PrepareFileCommand() != 0) return;
    std::string path;
    if (ChooseFile(false, path)) OpenConditionFile(path);
}

void MeasurementDialog::OnSave(wxCommandEvent&) {
    if (m_model.PrepareFileCommand() != 0) return;
    std::string path;
    if (ChooseFile(true, path)) SaveConditionFile(path);
}

void MeasurementDialog::OpenConditionFile(const std::string& path) {
    FileRefusal why;
    if (m_model.Open(path, CurrentPage(), &why) != 0) {
        // as the project and data readers do: the file named, then why it was refused
        const int id = why.reason == FileRefusal::Reason::Missing ? kTextFileMissing : kTextFileUnreadable;
        const TextSource* texts = Texts();
        const std::string text = FileRefusalMessage(id, path, why, [texts](int stringId) {
            return texts ? texts->String(unsigned(stringId)) : std::nullopt;
        });
        ShowFileError(id, text);
        return;
    }
    // the library reads no file here; its answer only decides whether the kept condition is refreshed
    if (m_services.loadInstrumentCondition && m_services.loadInstrumentCondition(path) == 1 &&
        m_services.getCondition) {
        InstrumentCondition current{};
        if (m_services.getCondition(&current) == 1 && m_services.keepCondition)
            m_services.keepCondition(current);
    }
    m_pageWindows[CurrentPage()]->Show();
    EnableApply();
}

void MeasurementDialog::SaveConditionFile(const std::string& path) {
    std::string error;
    std::error_code writeError;
    const int r = m_model.Save(path, error, &writeError);
    if (r != ConditionFile::kOk) {
        // the atomic write leaves nothing of a failed save under the path
        if (writeError)
            ShowFileWriteFailure(m_messages, path, writeError);
        else
            ShowFileError(0, error);
        return;
    }
    if (m_services.saveInstrumentCondition) m_services.saveInstrumentCondition(path);
}

void MeasurementDialog::ShowFileError(int stringId, const std::string& text) {
    m_messages.Show(stringId, text, MessageIcon::Error);
}

bool MeasurementDialog::ChooseFile(bool save, std::string& path) {
    if (m_services.chooseFile) return m_services.chooseFile(this, save, m_services.conditionFolder, path);
    const wxString filter =
        wxString::FromUTF8(ExpandPlaceholders(TextPlaceholder<res::IDS_CONDITION_FILE_FILTER>, Texts()));
    FileChooser::Request request;
    request.mode = save ? FileChooser::Mode::Save : FileChooser::Mode::Open;
    request.owner = this;
    request.folder = wxString::FromUTF8(m_services.conditionFolder);
    request.name = "MeasCond.szy";
    request.filter = filter.Contains("{{") ? wxString("*.szy|*.szy") : filter;
    request.extension = "szy";
    request.extensionAlways = true;
    const std::optional<std::string> chosen = FileChooser::ChooseOne(request);
    if (!chosen) return false;
    path = *chosen;
    return true;
}

void MeasurementDialog::OnShown(wxShowEvent& event) {
    event.Skip();
    if (event.GetEventObject() != this) return; // a page's show
    WatchKeys(event.IsShown());
    if (!event.IsShown() || m_shownOnce) return;
    m_shownOnce = true;
    // ended as it was built (the instrument failed): it closes once its loop runs, starting nothing
    if (m_ending) return;
    // The page in front since the dialog was built has its finder running: selected again it would
    // be hidden and shown, its finder stopped and started with their pauses (near a second) for
    // nothing.
    if (m_model.InitialPage() != CurrentPage()) m_steps->SetCurSel(m_model.InitialPage());
    // The perform page in front selects its number field when it shows; built before the dialog was
    // on the screen, that selection went with the first focus: it is made again once the dialog is up.
    CallAfter([this] {
        if (CurrentPage() == MeasurementDialogModel::Perform)
            m_pages[MeasurementDialogModel::Perform]->FocusNumberField();
    });
}

void MeasurementDialog::OnSize(wxSizeEvent& event) {
    event.Skip();
    if (m_layout) m_layout->LayoutControls();
    m_open->Refresh();
    m_save->Refresh();
    Refresh(false);
}

int MeasurementDialog::FilterEvent(wxEvent& event) {
    const wxEventType type = event.GetEventType();
    if (type != wxEVT_KEY_DOWN && type != wxEVT_KEY_UP) return Event_Skip;
    // The page's own handling of the passed key runs through this filter again.
    if (m_passingKey || !IsShown()) return Event_Skip;
    // Only the dialog's own windows: a dialog opened over it (the sync dialog, a message) keeps its keys.
    auto* origin = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (origin == nullptr || wxGetTopLevelParent(origin) != this) return Event_Skip;
    auto& key = static_cast<wxKeyEvent&>(event);
    const int current = CurrentPage();
    if (current < 0 || current >= MeasurementDialogModel::PageCount || !m_pages[current]) return Event_Skip;
    if (MeasurementDialogModel::ForwardsKeyToPage(KeyOf(key.GetKeyCode()), IsButtonOrEditBox(FindFocus()))) {
        m_passingKey = true;
        wxKeyEvent copy(key);
        m_pages[current]->HandleKey(copy);
        m_passingKey = false;
    }
    return Event_Skip;
}

} // namespace zy
