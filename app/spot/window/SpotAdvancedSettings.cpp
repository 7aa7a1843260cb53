#include "app/spot/window/SpotAdvancedSettings.h"

#include "app/controls/CZyBTButton.h"
#include "app/controls/CZyCKBox.h"
#include "app/controls/MyTabCtrl.h"
#include "app/controls/TextResolution.h"
#include "app/spot/window/SpotInvalidPixelSetting.h"
#include "app/spot/window/SpotUserCalibration.h"
#include "extlibs/res/ResourceIds.h"
#include "extlibs/res/TextPlaceholder.h"

#include <wx/bookctrl.h>

#include <algorithm>

namespace zy {

namespace {
constexpr int kMargin = 8;
constexpr int kButtonHeight = 24;
} // namespace

SpotAdvancedSettings::SpotAdvancedSettings(wxWindow* parent, const SpotAdvancedSettingsRecord& record,
                                           const TextSource* texts, UserMessages& messages)
    : ZyDialog(parent, 824, TextPlaceholder<res::IDS_SPOT_SETTINGS_TITLE>,
               wxSize(kPageWidth + 2 * kMargin, 300), texts),
      m_record(record), m_model(record) {
    m_tabs =
        new MyTabCtrl(this, kIdTabs, wxPoint(kMargin, kMargin), wxSize(kPageWidth + 2, kPageHeight + 40));
    m_invalidPage = new SpotInvalidPixelSetting(m_tabs->Book(), m_model.InvalidPixels(), texts, messages);
    m_calibrationPage = new SpotUserCalibration(m_tabs->Book(), m_model.Calibration(), texts, messages);
    // Tab captions are no window labels: their texts are looked up here.
    m_tabs->AddPage(m_invalidPage, wxString::FromUTF8(ExpandPlaceholders(
                                       TextPlaceholder<res::IDS_PROP_INVALID_PIXELS>, texts)));
    m_tabs->AddPage(m_calibrationPage, wxString::FromUTF8(ExpandPlaceholders(
                                           TextPlaceholder<res::IDS_PROP_USER_CALIBRATION>, texts)));
    m_allRanges = new CZyCKBox(this, kIdAllRanges, TextPlaceholder<res::IDS_SPOT_SETTINGS_ALL_RANGES>);
    m_allRanges->LoadImages();
    // as wide as the longer caption needs
    const int buttonWidth =
        std::max(CaptionedButtonWidth(this, Expanded(TextPlaceholder<res::IDS_DIALOG_OK>), 100),
                 CaptionedButtonWidth(this, Expanded(TextPlaceholder<res::IDS_DIALOG_CANCEL>), 100));
    m_ok = AddButton(kIdOk, TextPlaceholder<res::IDS_DIALOG_OK>, wxDefaultPosition, buttonWidth);
    m_cancel = AddButton(kIdCancel, TextPlaceholder<res::IDS_DIALOG_CANCEL>, wxDefaultPosition, buttonWidth);
    m_ok->MoveBeforeInTabOrder(m_cancel);
    ApplyTexts();
    m_allRanges->SetCheck(0);
    LayoutControls();
    Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, &SpotAdvancedSettings::OnPageChanging, this, kIdTabs);
    Bind(
        wxEVT_CHECKBOX, [this](wxCommandEvent&) { m_model.ToggleApplyToAllRanges(); }, kIdAllRanges);
    CentreOnParent();
}

void SpotAdvancedSettings::LayoutControls() {
    // The tab control sized so that its pages get 450 x 198 pixels, wider when the font needs it.
    const int rowHeight = m_tabs->Layout().RowHeight();
    const int pageWidth = std::max(kPageWidth, m_calibrationPage->MinimumWidth());
    // and taller when the grids' heading and row need it (a larger font)
    const int pageHeight = std::max(kPageHeight, m_calibrationPage->MinimumHeight());
    m_tabs->SetSize(kMargin, kMargin, pageWidth + 2, rowHeight + 1 + pageHeight + 1);
    const wxRect tabs = m_tabs->GetRect();
    m_allRanges->InvalidateBestSize();
    m_allRanges->SetSize(tabs.x, tabs.GetBottom() + 1 + kMargin, tabs.width, m_allRanges->GetBestSize().y);
    const int buttonTop = m_allRanges->GetRect().GetBottom() + 1 + kMargin;
    // the buttons keep the size their captions gave them
    const wxSize button = m_cancel->GetSize();
    m_cancel->SetSize(tabs.GetRight() + 1 - button.x, buttonTop, button.x, button.y);
    m_ok->SetSize(tabs.GetRight() + 1 - 2 * button.x - kMargin, buttonTop, button.x, button.y);
    SetClientSize(tabs.GetRight() + 1 + kMargin, buttonTop + std::max(kButtonHeight, button.y) + kMargin);
}

bool SpotAdvancedSettings::CommitCurrentPage() {
    return m_model.CurrentPage() == SpotAdvancedSettingsModel::kInvalidPixelPage
               ? m_invalidPage->Commit()
               : m_calibrationPage->Commit();
}

void SpotAdvancedSettings::OnPageChanging(wxBookCtrlEvent& event) {
    // The focus goes to the tab row first: an open cell edit ends and is written.
    m_tabs->Row()->SetFocus();
    if (!m_model.ChangePage(event.GetSelection(), CommitCurrentPage())) event.Veto();
}

bool SpotAdvancedSettings::TransferDataFromWindow() {
    // The other page committed when it was left.
    if (!CommitCurrentPage()) return false;
    m_record = m_model.Result();
    return true;
}

} // namespace zy
