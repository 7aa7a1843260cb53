#pragma once

#include "app/measure/FinderDriver.h"
#include "platform/wx/WindowMessageReceiver.h"

#include <wx/window.h>

#include <functional>
#include <memory>

namespace zy {

class ExposureRangeImageView;
class InstrumentSdk;
class TextSource;

// The hidden child of a measurement page that runs the finder while the page shows: the window the
// instrument library notifies, around a FinderDriver that feeds the page's views. It draws nothing.
class FinderView : public wxWindow, private FinderDriver::Views {
public:
    struct Context {
        InstrumentSdk* sdk = nullptr;
        std::uint16_t* frameBuffer = nullptr; // the application's first finder buffer
        const TextSource* texts = nullptr;
        std::function<void(int code)> showError;
        std::function<void()> cancelDialog;
        std::function<void(int ms)> sleep; // default: wxMilliSleep
    };

    // Created hidden, below the range view; showing it starts the finder.
    FinderView(wxWindow* parent, ExposureRangeImageView* rangeView, Context context);
    // It drives the finder behind the range view, which the user sees and steers: never the keyboard's.
    bool AcceptsFocus() const override { return false; }

    bool Show(bool show = true) override;
    bool RestartFinder() { return m_driver->RestartFinder(); }
    FinderDriver& Driver() { return *m_driver; }
    platform::WindowHandle Handle() const { return m_receiver.Handle(); }

private:
    void OnMessage(platform::WindowMessageEvent& event);
    void RunDarkCount();

    void SetRangeFrame(const std::uint16_t* frame) override;
    PixelRect Line() const override;
    PixelRect FineRect() const override;
    int Band() const override;
    void FeedCrossSection(const std::uint16_t* frame, int darkLevel, int x1, int y1, int x2, int y2) override;
    void FeedFineTuning(const std::uint16_t* frame, int band, const PixelRect& source) override;

    ExposureRangeImageView* m_rangeView;
    Context m_context;
    platform::WindowMessageReceiver m_receiver;
    std::unique_ptr<FinderDriver> m_driver;
};

} // namespace zy
