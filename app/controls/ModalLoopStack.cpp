#include "app/controls/ModalLoopStack.h"

#include <wx/colordlg.h>
#include <wx/dialog.h>
#include <wx/fontdlg.h>
#include <wx/msgdlg.h>

#include <algorithm>

namespace zy {

ModalLoopStack& ModalLoopStack::Instance() {
    // registered for the life of the program: the toolkit's hook list outlives every dialog
    static ModalLoopStack* stack = new ModalLoopStack;
    return *stack;
}

ModalLoopStack::ModalLoopStack() {
    Register();
}

wxDialog* ModalLoopStack::Above(const wxDialog& dialog) const {
    const auto own = std::find_if(m_running.begin(), m_running.end(),
                                  [&](const wxWeakRef<wxDialog>& d) { return d.get() == &dialog; });
    if (own == m_running.end()) return nullptr;
    for (auto it = m_running.end(); it != own + 1;) {
        --it;
        if (it->get() != nullptr) return it->get();
    }
    return nullptr;
}

void ModalLoopStack::WhenOnTop(wxDialog& dialog, std::function<void()> action) {
    m_waiting.push_back({&dialog, std::move(action)});
}

int ModalLoopStack::Enter(wxDialog* dialog) {
    // The toolkit's own boxes and choosers run a loop of their own, which the end of another loop
    // leaves alone.
    const bool ownLoop = dynamic_cast<wxMessageDialogBase*>(dialog) != nullptr ||
                         dynamic_cast<wxColourDialog*>(dialog) != nullptr ||
                         dynamic_cast<wxFontDialog*>(dialog) != nullptr;
    if (!ownLoop) m_running.emplace_back(dialog);
    return wxID_NONE;
}

void ModalLoopStack::Exit(wxDialog* dialog) {
    const auto it = std::find_if(m_running.rbegin(), m_running.rend(),
                                 [&](const wxWeakRef<wxDialog>& d) { return d.get() == dialog; });
    if (it != m_running.rend()) m_running.erase(std::next(it).base());
    std::erase_if(m_running, [](const wxWeakRef<wxDialog>& d) { return d.get() == nullptr; });
    std::erase_if(m_waiting, [](const Waiting& w) { return w.dialog.get() == nullptr; });
    // the loop that ended may leave a waiting dialog's own on top: its action runs there, queued
    // so that the code after the ended dialog's ShowModal finishes first
    for (auto w = m_waiting.begin(); w != m_waiting.end();) {
        if (Above(*w->dialog) != nullptr) {
            ++w;
            continue;
        }
        w->dialog->CallAfter(std::move(w->action));
        w = m_waiting.erase(w);
    }
}

} // namespace zy
