#include "app/measure/FinderDriver.h"

#include "app/measure/InstrumentSdk.h"
#include "shared/NotifyEvents.h"
#include "shared/PollingStatus.h"

namespace zy {

namespace {

constexpr int kPauseMs = 200;
constexpr int kFirstFrameAttempts = 7;

} // namespace

FinderDriver::FinderDriver(InstrumentSdk& sdk, std::uint16_t* frameBuffer, Views* views, Services services)
    : m_sdk(sdk), m_frame(frameBuffer), m_views(views), m_services(std::move(services)) {}

void FinderDriver::ShowError(int code) {
    if (m_services.showError) m_services.showError(code);
}

void FinderDriver::CancelDialog() {
    if (m_services.cancelDialog) m_services.cancelDialog();
}

void FinderDriver::RefreshDarkCountIfNeeded() {
    if (m_sdk.GetIsRefreshDarkCount() != 1) return;
    if (m_services.runDarkCount) m_services.runDarkCount();
    Sleep(kPauseMs);
}

void FinderDriver::OnShown() {
    RefreshDarkCountIfNeeded();
    m_running = true;
    m_sdk.SetNotifiedParty(m_handle);
    // A finder that did not start would be started by the image call, which then waits for a frame:
    // the page keeps its last picture, and the start's frame event brings the next one.
    if (m_sdk.StartFinder() != 1) return;
    for (int attempt = 1; attempt <= kFirstFrameAttempts; ++attempt) {
        if (m_sdk.GetFinderImage(m_frame) == 1) {
            if (m_views) m_views->SetRangeFrame(m_frame);
            Sleep(kPauseMs);
            return;
        }
        // A finder that never delivers is not an error here: later frame events still arrive. One
        // that has ended is not asked again (the call would start it and wait).
        if (attempt == kFirstFrameAttempts || !FinderDelivering()) return;
        Sleep(kPauseMs);
    }
}

void FinderDriver::StopFinderAndPause() {
    const bool delivering = FinderDelivering();
    m_sdk.StopFinder();
    if (delivering) Sleep(kPauseMs);
}

void FinderDriver::OnHidden() {
    m_sdk.StopFinder();
    Sleep(kPauseMs);
    m_running = false;
}

bool FinderDriver::RestartFinder() {
    RefreshDarkCountIfNeeded();
    m_running = true;
    bool ok = true;
    const int registered = m_sdk.SetNotifiedParty(m_handle);
    if (registered != 1) {
        ShowError(registered);
        ok = false;
    }
    const int started = m_sdk.StartFinder();
    if (started != 1) {
        ShowError(started);
        CancelDialog();
        return false;
    }
    return ok;
}

void FinderDriver::OnInstrumentNotify(int event, std::int64_t value) {
    if (event == NOTIFY_FINDER_START || event == NOTIFY_FINDER_FRAME) {
        if (!m_running || !m_views) return;
        if (!m_services.post) {
            FetchFrame(value);
            return;
        }
        // Frame events that arrive before the queued fetch runs only update its dark level.
        m_queuedDarkLevel = value;
        if (m_fetchQueued) return;
        m_fetchQueued = true;
        m_services.post([this] {
            m_fetchQueued = false;
            if (m_running) FetchFrame(m_queuedDarkLevel);
        });
    } else if (event == NOTIFY_FINDER_ERROR) {
        ShowError(static_cast<int>(value));
        CancelDialog();
    }
}

bool FinderDriver::FinderDelivering() {
    const PollingStatus* record = m_sdk.GetPollingStatus();
    if (record == nullptr) return false;
    const std::int32_t event = ReadPollingStatus(record).event;
    return event == NOTIFY_FINDER_START || event == NOTIFY_FINDER_FRAME;
}

void FinderDriver::FetchFrame(std::int64_t darkLevel) {
    // Nothing drives the finder under a box or another dialog, and a finder stopped since the event
    // (the page, a condition change, the dark count, an error) keeps its last frame.
    if (m_services.covered && m_services.covered()) return;
    if (!FinderDelivering()) return;
    // A failed fetch leaves the last frame in the buffer: the views show it again.
    m_sdk.GetFinderImage(m_frame);
    m_views->SetRangeFrame(m_frame);
    if (m_feedCrossSection) {
        const PixelRect line = m_views->Line();
        m_views->FeedCrossSection(m_frame, static_cast<int>(darkLevel), line.left / 2, line.top / 2,
                                  line.right / 2, line.bottom / 2);
    }
    if (m_feedFineTuning) {
        const int k = m_views->Band();
        const PixelRect f = m_views->FineRect();
        m_views->FeedFineTuning(m_frame, k,
                                {(f.left - k) / 2, (f.top - k) / 2, (f.right + k) / 2, (f.bottom + k) / 2});
    }
}

bool ChangeWithFinderRestart(FinderDriver& driver, const std::function<void()>& change,
                             const std::function<void()>& enableApply) {
    driver.Sdk().StopFinder();
    driver.Sleep(kPauseMs);
    driver.m_running = false;
    if (change) change();
    const bool restarted = driver.RestartFinder();
    if (enableApply) enableApply();
    return restarted;
}

} // namespace zy
