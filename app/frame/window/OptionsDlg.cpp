/*
 * Edits an options record on two tab pages, with one check box and the OK and Cancel buttons below
 * them. The pages hold their own controls: the dialog gives each the record through ShowRecord and
 * collects their values through ReadRecord. On OK the values go into a copy, the calibration
 * folder is made where a service for it exists, and only then does the copy replace m_record and
 * the folder's path get sent on.
 */
#include "app/frame/window/OptionsDlg.h"

#include "app/controls/CZyBTButton.h"
#include "app/controls/CZyCKBox.h"
#include "app/controls/MyTabCtrl.h"
#include "app/controls/RefusedInput.h"
#include "app/controls/TextResolution.h"
#include "app/controls/ZyEditBox.h"
#include "app/core/DpiScale.h"
#include "app/frame/window/OptionsUnitDlg.h"
#include "extlibs/res/ResourceIds.h"
#include "extlibs/res/TextPlaceholder.h"

#include <wx/textctrl.h>

#include <algorithm>

namespace zy {

OptionsDlg::OptionsDlg(wxWindow* parent, const TextSource* texts, const OptionsRecord& record,
                       Services services)
    : ZyDialog(parent, 360, TextPlaceholder<res::IDS_OPTIONS_TITLE>, wxSize(540, 420), texts),
      m_record(record), m_services(std::move(services)) {
    m_tabs = new MyTabCtrl(this, kIdTabs, wxDefaultPosition, wxDefaultSize);
    // Takes the chooser from m_services, because the parameter has already been moved from.
    m_pathPage = new OptionsPathDlg(m_tabs->Book(), m_services.chooseFolder);
    m_unitPage = new OptionsUnitDlg(m_tabs->Book());
    // Tab captions are no window labels: their texts are looked up here.
    m_tabs->AddPage(m_pathPage, wxString::FromUTF8(ExpandPlaceholders(
                                    TextPlaceholder<res::IDS_OPTIONS_TAB_FOLDERS>, texts)));
    m_tabs->AddPage(m_unitPage, wxString::FromUTF8(
                                    ExpandPlaceholders(TextPlaceholder<res::IDS_OPTIONS_TAB_UNIT>, texts)));
    m_showOnStartup = new CZyCKBox(this, kIdShowOnStartup, TextPlaceholder<res::IDS_OPTIONS_SHOW_ON_STARTUP>);
    m_showOnStartup->LoadImages();
    // stretched pictures: the buttons widen where a caption needs it
    m_ok =
        new CZyBTButton(this, kIdOk, TextPlaceholder<res::IDS_DIALOG_OK>, wxDefaultPosition, wxSize(100, 24));
    m_ok->LoadImages(1, 3271, 3272, 3273, 3274);
    m_cancel = new CZyBTButton(this, kIdCancel, TextPlaceholder<res::IDS_DIALOG_CANCEL>, wxDefaultPosition,
                               wxSize(100, 24));
    m_cancel->LoadImages(1, 3271, 3272, 3273, 3274);
    // The texts must be in place before the check box is measured and LayoutControls works out the
    // button widths from the captions.
    ApplyTexts();
    m_showOnStartup->InvalidateBestSize();
    m_showOnStartup->SetSize(m_showOnStartup->GetBestSize());
    LayoutControls();
    Centre();
}

void OptionsDlg::LayoutControls() {
    // Drawn for 96 dpi: at a larger text resolution every length grows with the texts, and the dialog
    // widens where the "show at start" box and the two buttons need more room side by side.
    const int dpi = TextDpi(this);
    const auto scaled = [dpi](int pixels) { return ScaleByDpi(pixels, dpi); };
    // Both buttons get the width that the wider caption needs.
    const int buttonWidth = std::max(CaptionedButtonWidth(this, m_ok->GetLabel(), 100),
                                     CaptionedButtonWidth(this, m_cancel->GetLabel(), 100));
    for (CZyBTButton* button : {m_ok, m_cancel})
        button->SetStretchedWidth(buttonWidth);
    const int buttonHeight = m_ok->GetSize().y;
    const int margin = scaled(8), buttonGap = scaled(24), boxGap = scaled(16);
    // At 96 dpi a check box 300 wide gives 300 + 16 + 200 + 24 = 540; with the two margins that is
    // 556, so the dialog grows past its usual 540.
    const int rowWidth = m_showOnStartup->GetSize().x + boxGap + 2 * buttonWidth + buttonGap;
    SetClientSize(std::max(scaled(540), rowWidth + 2 * margin), scaled(420));

    const wxRect area = wxRect(GetClientSize()).Deflate(margin);
    // Buttons 24 high need 24 + 8 = 32, just the minimum; buttons 30 high raise the band to 38, so
    // the tabs still end one margin above them.
    const int band = std::max(scaled(32), buttonHeight + margin);
    m_tabs->SetSize(area.x, area.y, area.width, area.height - band);
    const int top = area.GetBottom() + 1 - buttonHeight;
    m_showOnStartup->Move(area.x, top + (buttonHeight - m_showOnStartup->GetSize().y) / 2);
    m_cancel->Move(area.GetRight() + 1 - buttonWidth, top);
    m_ok->Move(m_cancel->GetPosition().x - buttonGap - buttonWidth, top);
}

bool OptionsDlg::TransferDataToWindow() {
    m_pathPage->ShowRecord(m_record);
    m_unitPage->ShowRecord(m_record);
    m_showOnStartup->SetCheck(m_record.showOnStartup != 0 ? 1 : 0);
    // the dialog opens in its first box, not on the tab strip (Return then reaches OK)
    m_pathPage->Edit(0)->TextCtrl()->SetFocus();
    return true;
}

bool OptionsDlg::TransferDataFromWindow() {
    // Starting from m_record keeps the values of fields that no control here edits.
    OptionsRecord typed = m_record;
    m_pathPage->ReadRecord(typed);
    m_unitPage->ReadRecord(typed);
    typed.showOnStartup = m_showOnStartup->IsChecked() ? 1 : 0;
    // An empty path is accepted without making a folder. If the folder can't be made, m_record
    // stays unchanged and the dialog stays open.
    if (!typed.calibDataPath.empty() && m_services.makeCalibrationFolder &&
        !m_services.makeCalibrationFolder(typed.calibDataPath)) {
        // The folder page was added first, so it is tab 0; it has to be in front before its box
        // can usefully take the focus.
        m_tabs->SetSelection(0);
        FocusRefusedInput(m_pathPage->Edit(0));
        return false;
    }
    m_record = typed;
    // Sent after every accepted OK, even if the path is empty or unchanged.
    if (m_services.sendCalibrationFolder) m_services.sendCalibrationFolder(m_record.calibDataPath);
    return true;
}

} // namespace zy
