#include "app/measure/window/FinderView.h"

#include "app/controls/ModalLoopStack.h"
#include "app/controls/TextSource.h"
#include "app/measure/InstrumentSdk.h"
#include "app/measure/window/CrossSectionView.h"
#include "app/measure/window/ExposureRangeImageView.h"
#include "app/measure/window/FineTuningView.h"
#include "app/measure/window/ProgressDialog.h"
#include "extlibs/res/ResourceIds.h"
#include "shared/NotifyEvents.h"

#include <wx/dialog.h>
#include <wx/utils.h>

namespace zy {

FinderView::FinderView(wxWindow* parent, ExposureRangeImageView* rangeView, Context context)
    : m_rangeView(rangeView), m_context(std::move(context)), m_receiver(*this) {
    // Hidden from the start: the page shows it with itself. It stays one pixel in the page's corner:
    // laid over the image view it would take the view's mouse input.
    wxWindow::Hide();
    wxWindow::Create(parent, 0, wxPoint(0, 0), wxSize(1, 1), wxBORDER_NONE);
    if (!m_context.sleep) m_context.sleep = [](int ms) { wxMilliSleep(static_cast<unsigned long>(ms)); };
    // The queued fetch is a pending call of this window: it goes with the window and its driver.
    FinderDriver::Services services{
        m_context.sleep,
        m_context.showError,
        m_context.cancelDialog,
        [this] { RunDarkCount(); },
        [this](std::function<void()> call) { CallAfter(std::move(call)); },
        [this] {
            // A page not in front (its frames still queued from when it had the finder) leaves the
            // frames to the page the user sees.
            if (!IsShownOnScreen()) return true;
            const auto* dialog = dynamic_cast<wxDialog*>(wxGetTopLevelParent(this));
            return dialog != nullptr && ModalLoopStack::Instance().Covered(*dialog);
        }};
    m_driver = std::make_unique<FinderDriver>(*m_context.sdk, m_context.frameBuffer,
                                              static_cast<FinderDriver::Views*>(this), std::move(services));
    m_driver->SetHandle(m_receiver.Handle());
    Bind(platform::EVT_WINDOW_MESSAGE, &FinderView::OnMessage, this);
}

bool FinderView::Show(bool show) {
    const bool changed = wxWindow::Show(show);
    if (changed && m_driver) {
        if (show)
            m_driver->OnShown();
        else
            m_driver->OnHidden();
    }
    return changed;
}

void FinderView::OnMessage(platform::WindowMessageEvent& event) {
    if (event.Message() != WM_INSTRUMENT_NOTIFY) return;
    m_driver->OnInstrumentNotify(static_cast<int>(event.WParam()), event.LParam());
}

void FinderView::RunDarkCount() {
    InstrumentSdk* sdk = m_context.sdk;
    ProgressDialog::Calls calls;
    calls.setNotifiedParty = [sdk](platform::WindowHandle h) { return sdk->SetNotifiedParty(h); };
    calls.createDarkCountTable = [sdk] { return sdk->CreateDarkCountTable(); };
    calls.stopFinder = [sdk] { return sdk->StopFinder(); };
    calls.pollingStatus = [sdk] { return sdk->GetPollingStatus(); };
    std::string caption;
    if (m_context.texts)
        if (auto text = m_context.texts->String(res::IDS_DARK_COUNT)) caption = *text;
    ProgressDialog dialog(GetParent(), calls, caption, m_context.texts);
    dialog.ShowModal();
}

void FinderView::SetRangeFrame(const std::uint16_t* frame) {
    m_rangeView->SetFinderFrame(frame);
}

PixelRect FinderView::Line() const {
    return m_rangeView->m_line;
}

PixelRect FinderView::FineRect() const {
    return m_rangeView->m_fineRect;
}

int FinderView::Band() const {
    return m_rangeView->m_band;
}

void FinderView::FeedCrossSection(const std::uint16_t* frame, int darkLevel, int x1, int y1, int x2, int y2) {
    CrossSectionPage* page = m_rangeView->m_crossSectionPage;
    if (!page) return;
    page->View()->SetFinderFrame(frame);
    page->View()->SampleCrossSection(darkLevel, x1, y1, x2, y2);
}

void FinderView::FeedFineTuning(const std::uint16_t* frame, int band, const PixelRect& source) {
    FineTuningPage* page = m_rangeView->m_fineTuningPage;
    if (!page) return;
    page->View()->SetFinderFrame(frame);
    page->View()->SetBand(band);
    page->View()->SetSourceRect(source);
}

} // namespace zy
