#pragma once

#include <wx/event.h>
#include <wx/eventfilter.h>

namespace zy {

// The wait cursor for the commands of buttons and menus anywhere in the program (a dialog's Exposure
// Check as well as the main window's commands): each click or chosen item starts a
// `CommandWaitCursor`, which ends once its handler has returned or the window it opens is up. One
// per program, for as long as it lives.
class CommandWaitWatch : public wxEventFilter {
public:
    CommandWaitWatch();
    ~CommandWaitWatch() override;
    CommandWaitWatch(const CommandWaitWatch&) = delete;
    CommandWaitWatch& operator=(const CommandWaitWatch&) = delete;

    int FilterEvent(wxEvent& event) override;
};

} // namespace zy
