#include "app/frame/window/CommandWaitCursor.h"

#include <wx/app.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

namespace zy {

CommandWaitCursor::CommandWaitCursor() : m_self(std::make_shared<CommandWaitCursor*>(this)) {
    Begin();
    wxEvtHandler::AddFilter(this);
    Register();
}

CommandWaitCursor::~CommandWaitCursor() {
    *m_self = nullptr;
    End();
    // Only here: the hook's and the filter's own calls may be running when End is.
    Unregister();
    wxEvtHandler::RemoveFilter(this);
}

void CommandWaitCursor::Begin() {
    if (m_on) return;
    m_on = true;
    wxBeginBusyCursor();
}

void CommandWaitCursor::End() {
    if (!m_on) return;
    m_on = false;
    wxEndBusyCursor();
}

void CommandWaitCursor::EndSoon(bool modal) {
    if (wxTheApp == nullptr) {
        End();
        return;
    }
    wxTheApp->CallAfter([self = std::weak_ptr<CommandWaitCursor*>(m_self), modal] {
        const auto alive = self.lock();
        if (!alive || *alive == nullptr) return;
        CommandWaitCursor& cursor = **alive;
        if ((cursor.m_openDialogs > 0) == modal) cursor.End();
    });
}

int CommandWaitCursor::FilterEvent(wxEvent& event) {
    // A window without a loop of its own (a dialog's show comes after its Enter).
    if (m_on && m_openDialogs == 0 && event.GetEventType() == wxEVT_SHOW &&
        static_cast<wxShowEvent&>(event).IsShown()) {
        auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
        if (window != nullptr && window->IsTopLevel()) EndSoon(false);
    }
    return Event_Skip;
}

int CommandWaitCursor::Enter(wxDialog* dialog) {
    ++m_openDialogs;
    // The toolkit's own boxes and file dialogs wait for the user as they open.
    if (dynamic_cast<wxMessageDialogBase*>(dialog) != nullptr ||
        dynamic_cast<wxFileDialogBase*>(dialog) != nullptr ||
        dynamic_cast<wxDirDialogBase*>(dialog) != nullptr)
        End();
    else
        EndSoon(true);
    return wxID_NONE;
}

void CommandWaitCursor::Exit(wxDialog*) {
    if (m_openDialogs > 0) --m_openDialogs;
    // The command goes on after the dialog: the cursor is back until it returns or its next window.
    if (m_openDialogs == 0) Begin();
}

} // namespace zy
