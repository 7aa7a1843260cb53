#include "platform/wx/WindowMessageReceiver.h"

namespace zy::platform {

wxDEFINE_EVENT(EVT_WINDOW_MESSAGE, WindowMessageEvent);

WindowMessageEvent::WindowMessageEvent(const platform::Message& message)
    : wxEvent(0, EVT_WINDOW_MESSAGE), m_message(message) {}

WindowMessageReceiver::WindowMessageReceiver(wxEvtHandler& target)
    : m_handle(platform::RegisterReceiver([&target](const platform::Message& message) {
          // runs on the posting thread; wxQueueEvent is the thread-safe way onto the main thread
          wxQueueEvent(&target, new WindowMessageEvent(message));
      })) {}

WindowMessageReceiver::~WindowMessageReceiver() {
    platform::UnregisterReceiver(m_handle);
}

} // namespace zy::platform
