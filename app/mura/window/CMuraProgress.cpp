#include "app/mura/window/CMuraProgress.h"

#include "app/controls/CZyProgress.h"
#include "app/controls/TextResolution.h"
#include "app/core/DataFile.h"
#include "app/core/UserMessages.h"
#include "app/mura/MuraProgressPosition.h"
#include "extlibs/res/ResourceIds.h"
#include "extlibs/res/TextPlaceholder.h"

#include <wx/stattext.h>
#include <wx/utils.h>

#include <chrono>

namespace zy {

CMuraProgress::CMuraProgress(wxWindow* parent, Job job, const TextSource* texts, UserMessages& messages)
    : ZyDialog(parent, wxID_ANY, TextPlaceholder<res::IDS_MURA_PROGRESS_TITLE>, wxSize(340, 80), texts,
               wxCAPTION),
      m_job(std::move(job)), m_messages(messages) {
    // Laid out for 96 dpi; a larger text resolution enlarges it alike.
    const int dpi = TextDpi(this);
    auto s = [dpi](int pixels) { return pixels * dpi / 96; };
    m_text = new wxStaticText(this, kTextId, TextPlaceholder<res::IDS_MURA_PROGRESS_OPENED>,
                              wxPoint(s(16), s(16)), wxSize(s(308), s(20)));
    m_bar = new CZyProgress(this, kBarId, wxPoint(s(16), s(44)), wxSize(s(308), s(16)));
    m_bar->LoadImages();
    m_bar->SetRange(0, MuraProgressPosition::kLastStep);
    m_bar->SetPos(0);
    SetClientSize(wxSize(s(340), m_bar->GetPosition().y + m_bar->GetSize().y + s(16)));
    // No way out while the worker runs: no close box, no Escape.
    Bind(wxEVT_CHAR_HOOK, [](wxKeyEvent& event) {
        if (event.GetKeyCode() != WXK_ESCAPE) event.Skip();
    });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        if (m_worker.joinable())
            event.Veto();
        else
            event.Skip();
    });
}

CMuraProgress::~CMuraProgress() {
    if (m_worker.joinable()) m_worker.join();
}

int CMuraProgress::BarPosition() const {
    return m_bar->GetPos();
}

void CMuraProgress::SetStage(int stringId) {
    const auto text = Texts() ? Texts()->String(stringId) : std::nullopt;
    m_text->SetLabel(wxString::FromUTF8(text.value_or(std::string())));
}

void CMuraProgress::ReportFolderFailed(const std::filesystem::path& folder) {
    m_reporting = true;
    m_messages.Show(kMuraFolderFailedText,
                    m_messages.Text(kMuraFolderFailedText).value_or(std::string()) + "\n" + folder.string(),
                    MessageIcon::Error);
    m_reporting = false;
    if (m_heldOutcome) {
        MuraRunOutcome outcome = std::move(*m_heldOutcome);
        m_heldOutcome.reset();
        Finished(std::move(outcome));
    }
}

int CMuraProgress::Run() {
    if (m_job.engine == nullptr || m_job.planes == nullptr ||
        m_job.planes->size() < 3 * DataRecord::kPlaneValues)
        return kIdCancel;
    CallAfter([this] {
        // Started once the window is on the screen; the worker touches no window: it queues
        // everything it reports to this one.
        m_worker = std::thread([this] {
            MuraRunReport report;
            report.status = [this](int id) { CallAfter([this, id] { SetStage(id); }); };
            report.progress = [this](int position) {
                CallAfter([this, position] { m_bar->SetPos(position); });
            };
            // shown while this window is still up, before the run's end arrives
            report.folderFailed = [this](const std::filesystem::path& folder) {
                CallAfter([this, folder] { ReportFolderFailed(folder); });
            };
            const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
            const float* planes = m_job.planes->data();
            const std::size_t plane = DataRecord::kPlaneValues;
            MuraRunOutcome outcome = ExecuteMuraRun(*m_job.engine, m_job.settings, m_job.workFolder, planes,
                                                    planes + plane, planes + 2 * plane, now, report);
            CallAfter([this, outcome = std::move(outcome)]() mutable { Finished(std::move(outcome)); });
        });
    });
    wxBusyCursor busy;
    return ShowModal();
}

void CMuraProgress::EndModal(int result) {
    // An end before the run's would leave the user-interface thread waiting for the worker in the
    // destructor, deaf, and the run's results lost.
    if (m_worker.joinable() || m_reporting) return;
    ZyDialog::EndModal(result);
}

void CMuraProgress::Finished(MuraRunOutcome outcome) {
    if (m_worker.joinable()) m_worker.join();
    if (m_reporting) {
        // the folder's box is up: its loop runs this; the window ends once the box has been answered
        m_heldOutcome = std::move(outcome);
        return;
    }
    m_outcome = std::move(outcome);
    switch (m_outcome.kind) {
    case MuraRunOutcome::Kind::Done:
        EndModal(kIdOk);
        return;
    case MuraRunOutcome::Kind::FolderFailed:
        // Reported by the worker already; ends as a failed run: nothing else would close the window.
        break;
    case MuraRunOutcome::Kind::RunFailed:
        // shown while this window is still up, so the box stands over it
        m_messages.Show(kMuraRunFailedText, m_messages.Text(kMuraRunFailedText).value_or(std::string()),
                        MessageIcon::Warning);
        break;
    }
    EndModal(kIdCancel);
}

} // namespace zy
