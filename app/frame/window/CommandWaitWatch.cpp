#include "app/frame/window/CommandWaitWatch.h"

#include "app/frame/window/CommandWaitCursor.h"

#include <wx/app.h>

#include <memory>

namespace zy {

CommandWaitWatch::CommandWaitWatch() {
    wxEvtHandler::AddFilter(this);
}

CommandWaitWatch::~CommandWaitWatch() {
    wxEvtHandler::RemoveFilter(this);
}

int CommandWaitWatch::FilterEvent(wxEvent& event) {
    const wxEventType type = event.GetEventType();
    if ((type != wxEVT_BUTTON && type != wxEVT_MENU) || wxTheApp == nullptr) return Event_Skip;
    // Ends with the next queued call: after the handler, or once the loop of the dialog it opened runs.
    auto cursor = std::make_shared<CommandWaitCursor>();
    wxTheApp->CallAfter([cursor]() mutable { cursor.reset(); });
    return Event_Skip;
}

} // namespace zy
