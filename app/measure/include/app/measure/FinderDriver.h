#pragma once

#include "platform/Messaging.h"
#include "shared/PixelRect.h"

#include <cstdint>
#include <functional>

namespace zy {

class InstrumentSdk;

// Runs the instrument's finder for one measurement page: starts it when the page shows, fetches
// the newest frame and hands it to the page's views, stops it when the page hides. It owns no
// window: the page's finder view gives it the handle the library notifies and its events.
// User-interface thread only. The library's image call starts a stopped finder and waits for its
// frame: the driver calls it only while the library's record says the finder runs, so the
// user-interface thread never waits on the instrument; a stopped finder leaves the last frame.
class FinderDriver {
public:
    // The page's views as the driver feeds them.
    class Views {
    public:
        virtual ~Views() = default;
        virtual void SetRangeFrame(const std::uint16_t* frame) = 0;
        // The exposure-range view's shapes, in the 980 grid.
        virtual PixelRect Line() const = 0;
        virtual PixelRect FineRect() const = 0;
        virtual int Band() const = 0;
        // Points already halved to the 490 frame.
        virtual void FeedCrossSection(const std::uint16_t* frame, int darkLevel, int x1, int y1, int x2,
                                      int y2) = 0;
        virtual void FeedFineTuning(const std::uint16_t* frame, int band, const PixelRect& source) = 0;
    };

    struct Services {
        std::function<void(int ms)> sleep;
        std::function<void(int code)> showError;
        // Ends the measurement dialog with Cancel (nothing when there is none).
        std::function<void()> cancelDialog;
        // Runs the dark-count progress modally (caption string 980).
        std::function<void()> runDarkCount;
        // Queues a call behind the events already waiting. With it, a burst of frame events costs one
        // fetch, so a camera faster than the window never floods the event queue; without it every
        // event fetches at once.
        std::function<void(std::function<void()>)> post;
        // Whether a message box or another dialog is over the page's dialog, or the page is not the
        // one shown: its finder is then not driven (no fetch), and the view keeps its last frame.
        std::function<bool()> covered;
    };

    FinderDriver(InstrumentSdk& sdk, std::uint16_t* frameBuffer, Views* views, Services services);

    void SetHandle(platform::WindowHandle handle) { m_handle = handle; }
    platform::WindowHandle Handle() const { return m_handle; }

    // The page's window shows or hides the driver.
    void OnShown();
    void OnHidden();
    bool RestartFinder();
    void RefreshDarkCountIfNeeded();
    void OnInstrumentNotify(int event, std::int64_t value);

    bool m_running = false;
    bool m_feedCrossSection = false;
    bool m_feedFineTuning = false;

    InstrumentSdk& Sdk() { return m_sdk; }
    // Stops the library's finder, then the pause that lets its capture end; with no finder
    // delivering there is nothing to wait for, and no pause.
    void StopFinderAndPause();
    void Sleep(int ms) {
        if (m_services.sleep) m_services.sleep(ms);
    }

private:
    void ShowError(int code);
    void CancelDialog();
    void FetchFrame(std::int64_t darkLevel);
    // The library's last event is the finder's start or a frame: its image call copies at once.
    bool FinderDelivering();

    InstrumentSdk& m_sdk;
    std::uint16_t* m_frame;
    Views* m_views;
    Services m_services;
    platform::WindowHandle m_handle = 0;
    bool m_fetchQueued = false;
    std::int64_t m_queuedDarkLevel = 0;
};

// The one order of a condition change while the finder may run: stop the finder, wait 200 ms,
// ignore queued frames, send the change, restart the finder, then enable Apply (when given).
// RestartFinder's result.
bool ChangeWithFinderRestart(FinderDriver& driver, const std::function<void()>& change,
                             const std::function<void()>& enableApply);

} // namespace zy
