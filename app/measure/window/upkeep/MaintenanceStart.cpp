/*
 * Asks whether to begin a self-diagnosis and sees it through. The start button runs
 * MaintenanceProgress, SelfDiagnosisRules::AfterProgress turns its result and code into an
 * outcome, and the outcome decides between the result window, an error report, a message or
 * silence. The dialog then ends with the start result from that same outcome, so its caller learns
 * how the run went. The constructor lays out the prompt and the buttons first, because the framed
 * picture takes the room left between them.
 */
#include "app/measure/window/upkeep/MaintenanceStart.h"

#include "app/controls/CSplashImage.h"
#include "app/controls/CZyBTButton.h"
#include "app/core/UserMessages.h"
#include "app/measure/SelfDiagnosisRules.h"
#include "app/measure/window/upkeep/MaintenanceProgress.h"
#include "app/measure/window/upkeep/MaintenanceResult.h"
#include "app/measure/window/upkeep/UpkeepFrame.h"
#include "extlibs/res/ResourceIds.h"
#include "extlibs/res/TextPlaceholder.h"

#include <wx/dcbuffer.h>
#include <wx/stattext.h>

namespace zy {

namespace {
constexpr int kMargin = 8;
} // namespace

MaintenanceStart::MaintenanceStart(wxWindow* parent, const UpkeepServices& services)
    : ZyDialog(parent, 731, TextPlaceholder<res::IDS_DIAGNOSIS_START_TITLE>, wxSize(480, 300),
               services.texts),
      m_services(services) {
    // Dialog units follow the font, so the window grows with its text; this replaces the 480 by
    // 300 given to the base class.
    SetClientSize(ConvertDialogToPixels(wxSize(316, 184)));
    const wxSize client = GetClientSize();
    auto* prompt =
        new wxStaticText(this, IdPrompt, wxString::FromUTF8(m_services.Text(res::IDS_DIAGNOSIS_START_PROMPT)),
                         wxPoint(kMargin, kMargin), wxSize(client.x - 2 * kMargin, -1));
    prompt->Wrap(client.x - 2 * kMargin);
    auto* cancel = UpkeepFrame::AddButton(*this, m_services, IdCancelButton, res::IDS_DIALOG_CANCEL);
    cancel->Move(client.x - kMargin - cancel->GetSize().x, client.y - kMargin - cancel->GetSize().y);
    auto* start = UpkeepFrame::AddButton(*this, m_services, IdStart, res::IDS_DIAGNOSIS_START);
    start->Move(cancel->GetPosition().x - 24 - start->GetSize().x, cancel->GetPosition().y);
    // The start button is created second because its place is measured from the cancel button; the
    // tab order is put right here, so that it comes first.
    start->MoveBeforeInTabOrder(cancel);

    m_frame = wxRect(wxPoint(kMargin, prompt->GetRect().GetBottom() + 1 + kMargin),
                     wxPoint(client.x - kMargin - 1, cancel->GetPosition().y - kMargin - 1));
    const wxRect area = m_frame.Deflate(kMargin);
    const int height = area.height;
    // The picture is 4:3 and takes its size from the height: an area of 440 by 240 gives a picture
    // 320 wide, set in by (440 - 320) / 2 = 60 on both sides.
    const int width = height * 4 / 3;
    m_pictureRect = wxRect(area.x + (area.width - width) / 2, area.y, width, height);
    m_picture = new CSplashImage(this, IdPicture, m_pictureRect.GetPosition(), m_pictureRect.GetSize());
    m_picture->LoadPicture(3325);
    // under the product's name, in the picture's grey
    m_picture->SetCaption({wxString::FromUTF8(m_services.Text(res::IDS_DIAGNOSIS_PICTURE_CAPTION)),
                           wxPoint(38, 166), 20, wxColour(0x99, 0x99, 0x99),
                           m_services.texts != nullptr ? m_services.texts->Language() : UiLanguage::English});

    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(this);
        UpkeepFrame::Paint(*this, dc, m_frame);
    });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnStartDiagnosis(); }, IdStart);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(kIdCancel); }, IdCancelButton);
    start->SetFocus();
}

void MaintenanceStart::OnStartDiagnosis() {
    // The progress window has to outlive Run(), since the result code is read from it afterwards.
    MaintenanceProgress progress(this, m_services);
    const int result = progress.Run();
    const SelfDiagnosisRules::Outcome outcome =
        SelfDiagnosisRules::AfterProgress(result, progress.ResultCode());
    switch (outcome.action) {
    case SelfDiagnosisRules::Outcome::Action::Result: {
        MaintenanceResult dialog(this, m_services, outcome.success, outcome.code);
        dialog.ShowModal();
        break;
    }
    case SelfDiagnosisRules::Outcome::Action::InstrumentError:
        // The error callback is optional; without it the outcome still ends the dialog below.
        if (m_services.showError) m_services.showError(outcome.code);
        break;
    case SelfDiagnosisRules::Outcome::Action::CreateFailed:
        if (m_services.messages)
            m_services.messages->Show(0, "Dialog box could not be created!", MessageIcon::None);
        break;
    case SelfDiagnosisRules::Outcome::Action::Nothing:
        break;
    }
    // EndModal is valid only while a modal loop runs, so a dialog that is not shown modally stays
    // as it is.
    if (IsModal()) EndModal(outcome.startResult);
}

} // namespace zy
