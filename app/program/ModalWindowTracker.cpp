/*
 * Finds the modal dialog opened last. Registered as a wx modal hook for its own lifetime, the
 * tracker appends dialogs in Enter and drops them in Exit, and Innermost searches from the newest
 * back.
 */
#include "app/program/ModalWindowTracker.h"

#include <wx/dialog.h>
#include <wx/msgdlg.h>

#include <algorithm>

namespace zy {

namespace {

// Message boxes are refused here as well as in Enter, because the search through the top-level
// windows meets dialogs that Enter never filtered.
bool IsOpenModal(const wxDialog* dialog) {
    return dialog != nullptr && !dialog->IsBeingDeleted() && dialog->IsModal() && dialog->IsShown() &&
           dynamic_cast<const wxMessageDialogBase*>(dialog) == nullptr;
}

} // namespace

ModalWindowTracker::ModalWindowTracker() {
    Register();
}

ModalWindowTracker::~ModalWindowTracker() {
    Unregister();
}

wxWindow* ModalWindowTracker::Innermost() const {
    for (auto it = m_open.rbegin(); it != m_open.rend(); ++it)
        if (IsOpenModal(it->get())) return it->get();
    // A dialog whose loop another hook entered first (the window tests' scripts) is not on the list:
    // the latest modal top-level window is.
    for (auto it = wxTopLevelWindows.rbegin(); it != wxTopLevelWindows.rend(); ++it) {
        auto* dialog = dynamic_cast<wxDialog*>(*it);
        if (IsOpenModal(dialog)) return dialog;
    }
    return nullptr;
}

int ModalWindowTracker::Enter(wxDialog* dialog) {
    if (dynamic_cast<wxMessageDialogBase*>(dialog) == nullptr) m_open.emplace_back(dialog);
    // wxID_NONE lets the dialog open; any other value would be returned from ShowModal without
    // showing it.
    return wxID_NONE;
}

void ModalWindowTracker::Exit(wxDialog* dialog) {
    // Also drops entries whose weak reference went null because their dialog was destroyed.
    m_open.erase(std::remove_if(m_open.begin(), m_open.end(),
                                [dialog](const wxWeakRef<wxDialog>& open) {
                                    return open.get() == nullptr || open.get() == dialog;
                                }),
                 m_open.end());
}

} // namespace zy
