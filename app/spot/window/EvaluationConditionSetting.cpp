#include "app/spot/window/EvaluationConditionSetting.h"

#include "app/controls/CZyBTButton.h"
#include "app/controls/CZyButton.h"
#include "app/controls/CZyTabFlow.h"
#include "app/controls/DialogLayoutManager.h"
#include "app/controls/FileChooser.h"
#include "app/controls/TextResolution.h"
#include "app/controls/WorkArea.h"
#include "app/core/DataFile.h"
#include "app/core/ProjectSettings.h"
#include "app/spot/window/ConditionPageParts.h"
#include "app/spot/window/EvaluationRangeImageView.h"
#include "app/spot/window/EvaluationRangeSetting.h"
#include "app/spot/window/SpotImageView.h"
#include "app/spot/window/SpotResultDisplay.h"
#include "app/spot/window/SpotResultImageView.h"
#include "app/spot/window/SpotSetting.h"
#include "app/views/XyzPictureRenderer.h"
#include "extlibs/res/ResourceIds.h"
#include "extlibs/res/TextPlaceholder.h"

#include <wx/dcbuffer.h>
#include <wx/utils.h>

#include <algorithm>

namespace zy {

namespace {

constexpr int kMargin = 8;
constexpr int kTabsLeft = 5;
constexpr int kPageWidth = 960;
constexpr int kPageHeight = 560;

wxImage ToImage(const CMyDibSection& dib) {
    if (!dib.IsCreated()) return {};
    const std::vector<std::uint8_t> rgb = dib.ToTopDownRgb();
    const int side = dib.Width();
    if (rgb.size() < std::size_t(side) * side * 3) return {};
    wxImage image(side, side, false);
    std::copy_n(rgb.data(), std::size_t(side) * side * 3, image.GetData());
    return image;
}

bool ChooseEvlFile(wxWindow* owner, bool save, const std::string& folder, std::string& path,
                   const TextSource* texts) {
    const wxString filter = wxString::FromUTF8(
        ZyDialog::ExpandPlaceholders(TextPlaceholder<res::IDS_EVALUATION_FILE_FILTER>, texts));
    // the language library's filter text, else the plain one
    const wxString usable = filter.Contains("|") ? filter : wxString("Evaluation condition (*.evl)|*.evl");
    FileChooser::Request request;
    request.mode = save ? FileChooser::Mode::Save : FileChooser::Mode::Open;
    request.owner = owner;
    request.folder = wxString::FromUTF8(folder);
    request.name = save ? "EvalCond.evl" : "";
    request.filter = usable;
    request.extension = "evl";
    request.extensionAlways = true;
    const std::optional<std::string> chosen = FileChooser::ChooseOne(request);
    if (!chosen) return false;
    path = *chosen;
    return true;
}

} // namespace

EvaluationConditionSetting::EvaluationConditionSetting(wxWindow* parent, Services services,
                                                       UserMessages& messages, ProjectSettings& settings,
                                                       DataRecord& data, const float* planes)
    : ZyDialog(parent, 224, TextPlaceholder<res::IDS_EVAL_CONDITION_TITLE>,
               wxSize(kPageWidth + 2 * kMargin, kPageHeight + 120), services.texts,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMAXIMIZE_BOX),
      m_services(std::move(services)), m_messages(messages), m_settings(settings), m_data(data),
      m_model(settings.display.itemLists, data),
      m_output(m_services.output != nullptr ? *m_services.output : DataOutputSettings{}),
      m_table(SpotResultDisplay::TableTexts(m_services.texts), m_output),
      m_resultModel(m_model.Working(), m_image, m_model.SpotsNeedEvaluation(), m_table) {
    const int shown = m_model.ShownSize();
    // read in place, as the data itself is, while the dialog lives; the pages and pictures read them
    // through the image
    if (planes != nullptr) m_image.ShareXyzPlanes(shown, shown, planes);
    // Ev as the data view computes it: the brightness unit and the data's reflectance
    m_illuminance = DataIlluminance::Of(m_services.unitChoice, data.dataSettings.reflectance);
    m_image.SetIlluminance(m_illuminance.unit, m_illuminance.factor);
    m_table.SetItems(m_model.ValueItems(), m_model.StatisticItems());

    const auto text = [this](const char* placeholder) {
        return wxString::FromUTF8(ExpandPlaceholders(placeholder, Texts()));
    };
    m_tabs = new CZyTabFlow;
    m_tabs->Create(kTabsLeft, kMargin, this, 0, kIdTabs);
    m_tabs->AddItem(text(TextPlaceholder<res::IDS_EVAL_TAB_RANGES>), 3270);
    m_tabs->AddItem(text(TextPlaceholder<res::IDS_EVAL_TAB_SPOTS>), 3235);
    m_tabs->AddItem(text(TextPlaceholder<res::IDS_EVAL_TAB_RESULTS>), 3234);
    m_tabs->SetFont(GetFont());
    m_load = new CZyButton(this, kIdLoad, wxDefaultPosition, wxSize(60, 40));
    m_load->LoadImages(3157, 3159, 3158, 3156, true);
    m_load->SetToolTip(text(TextPlaceholder<res::IDS_EVAL_CONDITION_LOAD_TIP>));
    m_save = new CZyButton(this, kIdSave, wxDefaultPosition, wxSize(60, 40));
    m_save->LoadImages(3165, 3167, 3166, 3164, true);
    m_save->SetToolTip(text(TextPlaceholder<res::IDS_EVAL_CONDITION_SAVE_TIP>));
    // the pages and the captions grow with the text resolution; the button pictures keep their height
    m_dpi = std::max(GetDPI().y, TextDpi(this));
    m_load->ScalePictures(TextDpi(this));
    m_save->ScalePictures(TextDpi(this));
    const int buttonWidth = 124 * m_dpi / 96;
    m_ok = new CZyBTButton(this, kIdOk, TextPlaceholder<res::IDS_DIALOG_OK>, wxDefaultPosition,
                           wxSize(buttonWidth, 40));
    m_ok->LoadImages(0, 3181, 3183, 3182, 3180);
    m_cancel = new CZyBTButton(this, kIdCancel, TextPlaceholder<res::IDS_CANCEL>, wxDefaultPosition,
                               wxSize(buttonWidth, 40));
    m_cancel->LoadImages(0, 3181, 3183, 3182, 3180);

    CreatePages();
    // keyboard order: OK, Cancel, the step row, load, save, then the pages
    m_cancel->MoveAfterInTabOrder(m_ok);
    m_tabs->MoveAfterInTabOrder(m_cancel);
    m_load->MoveAfterInTabOrder(m_tabs);
    m_save->MoveAfterInTabOrder(m_load);
    ApplyTexts();
    // files hold conditions of 980-pixel data only
    m_load->Enable(m_model.FilesAllowed());
    m_save->Enable(m_model.FilesAllowed());
    m_model.SetConditionReplacedHandler([this] { HandConditionToPages(); });

    LayoutControls();
    m_layout = std::make_unique<DialogLayoutManager>(this);
    for (wxWindow* page : m_pageWindows)
        m_layout->AddControl(page, nullptr, DialogLayoutManager::DLM_STRETCH_RIGHT_BOTTOM);
    for (wxWindow* button : {static_cast<wxWindow*>(m_ok), static_cast<wxWindow*>(m_cancel)})
        m_layout->AddControl(button, nullptr,
                             DialogLayoutManager::DLM_KEEP_RIGHT | DialogLayoutManager::DLM_KEEP_BOTTOM);
    m_layout->AddControl(m_save, nullptr, DialogLayoutManager::DLM_KEEP_RIGHT);
    m_layout->AddControl(m_load, nullptr, DialogLayoutManager::DLM_KEEP_RIGHT);
    // the first layout's size is the smallest, and its shape is kept
    m_minimum = GetSize();
    m_lastSize = m_minimum;
    m_aspect = std::make_unique<AspectSizing>(double(m_minimum.x) / double(m_minimum.y));
    SetMinSize(m_minimum);

    Bind(EVT_TAB_FLOW_SELECT, &EvaluationConditionSetting::OnTab, this, kIdTabs);
    Bind(wxEVT_BUTTON, &EvaluationConditionSetting::OnLoad, this, kIdLoad);
    Bind(wxEVT_BUTTON, &EvaluationConditionSetting::OnSave, this, kIdSave);
    Bind(wxEVT_SIZE, &EvaluationConditionSetting::OnSize, this);
    m_dragEnd.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        if (wxGetMouseState().LeftIsDown()) return;
        m_dragEnd.Stop();
        if (!IsMaximized()) KeepShape();
        if (m_layout) m_layout->LayoutControls();
    });
    Bind(wxEVT_CHAR_HOOK, &EvaluationConditionSetting::OnCharHook, this);
    SelectPage(RangePage);
    CentreOnParent();
    wxEvtHandler::AddFilter(this);
}

EvaluationConditionSetting::~EvaluationConditionSetting() {
    m_dragEnd.Stop();
    wxEvtHandler::RemoveFilter(this);
    m_model.SetConditionReplacedHandler(nullptr);
}

const wxImage& EvaluationConditionSetting::Picture(bool color) {
    const float* planes = m_image.XyzPlanes();
    // one filter: the colour picture is the grey one
    if (m_data.measureCondition.singleFilter != 0) color = false;
    wxImage& picture = m_pictures[color ? 1 : 0];
    if (picture.IsOk() || planes == nullptr) return picture;
    CMyDibSection dib;
    if (color)
        RenderXyzColorBitmap(&dib, m_model.ShownSize(), planes);
    else
        RenderLuminanceGrayBitmap(m_model.ShownSize(), planes, &dib);
    picture = ToImage(dib);
    return picture;
}

void EvaluationConditionSetting::CreatePages() {
    const wxPoint at(kMargin, std::max(m_tabs->GetSize().y, m_save->GetSize().y) + 16);
    const wxSize size(kPageWidth * m_dpi / 96, kPageHeight * m_dpi / 96);
    ConditionPageBindings b;
    b.condition = &m_model.Working();
    b.imageSize = m_model.ShownSize();
    b.xyzPlanes = m_image.XyzPlanes();
    b.displayItems = &m_model.DisplayItems();
    b.picture = [this](bool color) { return Picture(color); };
    b.shared = &m_model.SharedView();
    b.conditionChanged = &m_model.SpotsNeedEvaluation();
    b.drawing = m_services.drawing;
    b.texts = Texts();
    b.menus = m_services.menus;
    b.unitChoice = m_services.unitChoice;
    b.illuminanceFactor = m_illuminance.factor;
    b.output = m_output;
    m_rangePage = new EvaluationRangeSetting(this, b, m_messages);
    m_spotPage = new SpotSetting(this, b, m_messages);
    m_pageWindows[RangePage] = m_rangePage;
    m_pageWindows[SpotPage] = m_spotPage;
    for (wxWindow* page : {static_cast<wxWindow*>(m_rangePage), static_cast<wxWindow*>(m_spotPage)}) {
        page->SetSize(wxRect(at, size));
        page->Hide();
    }
    EvaluationConditionModel::SharedViewState& shared = m_model.SharedView();
    m_resultPage = new SpotResultDisplay(this, m_resultModel, m_table, Texts(), m_messages,
                                         shared.currentRangeList, m_model.DisplayItemsChanged());
    m_resultPage->SetSize(wxRect(at, size));
    m_resultView = new SpotResultImageView(m_resultPage, SpotResultDisplay::kIdImageView, m_services.drawing);
    m_resultView->SetImageSize(m_model.ShownSize());
    m_resultView->m_dpi = std::max(96, GetDPI().y);
    m_resultView->Spots().SetCondition(&m_model.Working());
    m_resultPage->SetImageView(m_resultView);
    m_resultPage->Hide();
    m_pageWindows[ResultPage] = m_resultPage;
}

void EvaluationConditionSetting::LayoutControls() {
    const wxSize tabs = m_tabs->GetSize();
    m_tabs->Move(kTabsLeft, kMargin);
    // the file buttons grow with the text resolution; the pages start below the taller of them and the tabs
    const wxSize file = m_save->GetSize();
    const int pageTop = std::max(tabs.y, file.y) + 16;
    const wxSize page = m_pageWindows[0]->GetSize();
    const int width = std::max(page.x + 2 * kMargin, tabs.x + kTabsLeft + 2 * file.x + 2 * kMargin);
    m_save->Move(width - kMargin - file.x, kMargin);
    m_load->Move(width - kMargin - 2 * file.x, kMargin);
    for (wxWindow* w : m_pageWindows)
        w->SetSize(kMargin, pageTop, width - 2 * kMargin, page.y);
    const int buttonsTop = pageTop + page.y + kMargin;
    const int buttonWidth = m_cancel->GetSize().x;
    m_cancel->Move(width - kMargin - buttonWidth, buttonsTop);
    m_ok->Move(width - kMargin - buttonWidth - 24 - buttonWidth, buttonsTop);
    SetClientSize(width, buttonsTop + 40 + kMargin);
}

int EvaluationConditionSetting::CurrentPage() const {
    return std::clamp(m_tabs->GetCurSel(), 0, int(PageCount) - 1);
}

void EvaluationConditionSetting::SelectPage(int page) {
    if (page < 0 || page >= PageCount) return;
    if (m_tabs->GetCurSel() != page) {
        m_tabs->SetCurSel(page); // sends EVT_TAB_FLOW_SELECT
        return;
    }
    wxCommandEvent event(EVT_TAB_FLOW_SELECT, kIdTabs);
    event.SetInt(page);
    OnTab(event);
}

void EvaluationConditionSetting::OnTab(wxCommandEvent&) {
    const int current = CurrentPage();
    for (int i = 0; i < PageCount; ++i)
        if (i != current) m_pageWindows[std::size_t(i)]->Hide();
    RefreshPage(current);
    m_pageWindows[std::size_t(current)]->Show();
}

void EvaluationConditionSetting::RefreshPage(int page) {
    if (page == ResultPage) {
        m_resultPage->ShowPage();
        m_resultPage->RefreshPicture(Picture(m_model.DisplayItems().preferenceWord2 == 1));
    } else if (page == SpotPage) {
        m_spotPage->ShowPage();
    } else {
        m_rangePage->ShowPage();
    }
}

void EvaluationConditionSetting::HandConditionToPages() {
    // the views' undo histories belong to the condition that was replaced
    m_rangePage->View()->Editor().SetCondition(&m_model.Working());
    m_spotPage->View()->Spots().SetCondition(&m_model.Working());
    m_resultView->Spots().SetCondition(&m_model.Working());
}

bool EvaluationConditionSetting::LoadFile(const std::string& path) {
    if (!m_model.FilesAllowed()) return false;
    if (!m_model.Load(path, m_messages)) return false;
    const int current = CurrentPage();
    RefreshPage(current);
    if (current == ResultPage) m_resultPage->ReloadAfterConditionLoad();
    // last: an automatic condition is extracted again on this data before OK can store it
    m_rangePage->AfterConditionLoad();
    return true;
}

bool EvaluationConditionSetting::SaveFile(const std::string& path) {
    if (!m_model.FilesAllowed()) return false;
    const EvaluationConditionModel::SaveResult result = m_model.Save(path, m_messages);
    if (result == EvaluationConditionModel::SaveResult::SavedWithRangeAdded) {
        // the whole-image range is shown where the user is
        RefreshPage(CurrentPage());
    }
    return result != EvaluationConditionModel::SaveResult::Failed;
}

void EvaluationConditionSetting::OnLoad(wxCommandEvent&) {
    std::string path;
    const bool chosen = m_services.chooseFile ? m_services.chooseFile(this, false, m_services.folder, path)
                                              : ChooseEvlFile(this, false, m_services.folder, path, Texts());
    if (chosen) LoadFile(path);
}

void EvaluationConditionSetting::OnSave(wxCommandEvent&) {
    std::string path;
    const bool chosen = m_services.chooseFile ? m_services.chooseFile(this, true, m_services.folder, path)
                                              : ChooseEvlFile(this, true, m_services.folder, path, Texts());
    if (chosen) SaveFile(path);
}

bool EvaluationConditionSetting::TransferDataFromWindow() {
    // the result page's chosen lists are the ones written back
    m_model.ValueItems() = m_table.ValueItems();
    m_model.StatisticItems() = m_table.StatisticItems();
    m_model.WriteBack(m_data, m_settings.display.itemLists);
    m_accepted = true;
    return true;
}

int EvaluationConditionSetting::LauncherResult() const {
    // The dialog evaluates its own copy of the planes: the data's results are stale whenever the
    // result page evaluated on a changed condition too.
    auto& model = const_cast<EvaluationConditionModel&>(m_model);
    const int spots = model.SpotsNeedEvaluation() != 0 || m_resultModel.FlaggedEvaluations() > 0 ? 1 : 0;
    return EvaluationConditionModel::LauncherResult(m_accepted, spots, model.DisplayItemsChanged());
}

void EvaluationConditionSetting::OnSize(wxSizeEvent& event) {
    event.Skip();
    if (m_aspect && !m_resizing && !IsMaximized()) {
        // A window manager resizing the frame by the pointer keeps the size it drags to, whatever is
        // asked meanwhile, and the content would be laid out to a size the frame never takes: the
        // content follows the frame until the button is up, and the shape is kept then.
        if (wxGetMouseState().LeftIsDown()) {
            if (!m_dragEnd.IsRunning()) m_dragEnd.Start(50);
        } else {
            KeepShape();
        }
    }
    if (m_layout) m_layout->LayoutControls();
    m_load->Refresh();
    m_save->Refresh();
}

void EvaluationConditionSetting::KeepShape() {
    // GTK reports no edge while the user drags: the size is corrected after the fact
    const wxSize now = GetSize();
    // the room from the window's place to the far edges of its screen's work area
    const wxRect area = WorkAreaOf(this);
    const wxPoint at = GetPosition();
    const wxSize room(area.GetRight() + 1 - std::clamp(at.x, area.x, area.GetRight()),
                      area.GetBottom() + 1 - std::clamp(at.y, area.y, area.GetBottom()));
    const AspectSizing::Size kept = m_aspect->AfterResize({m_lastSize.x, m_lastSize.y}, {now.x, now.y},
                                                          {m_minimum.x, m_minimum.y}, {room.x, room.y});
    m_lastSize = wxSize(kept.width, kept.height);
    if (kept.width != now.x || kept.height != now.y) {
        m_resizing = true;
        SetSize(m_lastSize);
        m_resizing = false;
    }
}

wxWindow* EvaluationConditionSetting::FrontView() const {
    switch (CurrentPage()) {
    case RangePage:
        return m_rangePage->View();
    case SpotPage:
        return m_spotPage->View();
    default:
        return m_resultView;
    }
}

void EvaluationConditionSetting::RelayViewKey(const wxKeyEvent& event) {
    wxWindow* view = FrontView();
    if (view == nullptr || m_relaying || event.GetEventObject() == view) return;
    m_relaying = true; // the relayed event passes the filter again
    ForwardViewKey(view, event);
    m_relaying = false;
}

void EvaluationConditionSetting::OnCharHook(wxKeyEvent& event) {
    // Shift, Ctrl and Space presses go to the page in front, whose image view decides what they do (a
    // copy: the key goes on to the focused control as well). The range and spot pages forward the
    // presses made inside them themselves.
    wxWindow* page = m_pageWindows[std::size_t(CurrentPage())];
    wxWindow* focus = wxWindow::FindFocus();
    const bool pageForwards = CurrentPage() != ResultPage && focus != nullptr && page->IsDescendant(focus);
    if (!pageForwards) RelayViewKey(event);
    event.Skip();
}

int EvaluationConditionSetting::FilterEvent(wxEvent& event) {
    if (event.GetEventType() != wxEVT_KEY_UP || m_relaying) return Event_Skip;
    auto* source = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (source == nullptr || wxGetTopLevelParent(source) != this) return Event_Skip;
    RelayViewKey(static_cast<const wxKeyEvent&>(event));
    return Event_Skip;
}

} // namespace zy
