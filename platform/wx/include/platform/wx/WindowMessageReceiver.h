#pragma once

#include "platform/Messaging.h"

#include <wx/event.h>

namespace zy::platform {

// A window message delivered on the main thread: what a library thread posted to the window's handle.
class WindowMessageEvent : public wxEvent {
public:
    explicit WindowMessageEvent(const platform::Message& message = {});
    wxEvent* Clone() const override { return new WindowMessageEvent(*this); }

    std::uint32_t Message() const { return m_message.id; }
    std::uint64_t WParam() const { return m_message.wParam; }
    std::int64_t LParam() const { return m_message.lParam; }

private:
    platform::Message m_message;
};

wxDECLARE_EVENT(EVT_WINDOW_MESSAGE, WindowMessageEvent);

// The one bridge from library threads to windows: a window holds one as a member, so that it is
// registered for exactly the window's lifetime. Posts to its handle, from any thread, are queued on
// the window as EVT_WINDOW_MESSAGE events in posting order. After destruction no post reaches the
// window: the handle is unregistered first, then wx drops what was still queued with the window.
class WindowMessageReceiver {
public:
    explicit WindowMessageReceiver(wxEvtHandler& target);
    ~WindowMessageReceiver();
    WindowMessageReceiver(const WindowMessageReceiver&) = delete;
    WindowMessageReceiver& operator=(const WindowMessageReceiver&) = delete;

    platform::WindowHandle Handle() const { return m_handle; }

private:
    platform::WindowHandle m_handle;
};

} // namespace zy::platform
