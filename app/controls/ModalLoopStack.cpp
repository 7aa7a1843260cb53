#include "app/controls/ModalLoopStack.h"

#include "app/controls/ToolTips.h"
#include "app/controls/ToolkitEvent.h"

#include <wx/app.h>
#include <wx/colordlg.h>
#include <wx/dialog.h>
#include <wx/fontdlg.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include <algorithm>

namespace zy {

namespace {

bool RunsOwnLoop(const wxDialog* dialog) {
    return dynamic_cast<const wxMessageDialogBase*>(dialog) != nullptr ||
           dynamic_cast<const wxColourDialog*>(dialog) != nullptr ||
           dynamic_cast<const wxFontDialog*>(dialog) != nullptr;
}

} // namespace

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

void ModalLoopStack::AfterLoop(std::function<void()> action) {
    for (auto it = m_running.rbegin(); it != m_running.rend(); ++it)
        if (it->get() != nullptr) {
            m_afterLoop.push_back({it->get(), std::move(action)});
            return;
        }
    wxTheApp->CallAfter(std::move(action));
}

void ModalLoopStack::WhenNoLoop(std::function<void()> action) {
    for (auto it = m_entered.rbegin(); it != m_entered.rend(); ++it)
        if (it->get() != nullptr) {
            // asked again once that loop has ended: another may have come up meanwhile
            m_afterLoop.push_back(
                {it->get(), [this, action = std::move(action)]() mutable { WhenNoLoop(std::move(action)); }});
            return;
        }
    action();
}

bool ModalLoopStack::Covered(const wxDialog& dialog) const {
    const auto own = std::find_if(m_entered.begin(), m_entered.end(),
                                  [&](const wxWeakRef<wxDialog>& d) { return d.get() == &dialog; });
    if (own == m_entered.end()) return false;
    return std::any_of(own + 1, m_entered.end(),
                       [](const wxWeakRef<wxDialog>& d) { return d.get() != nullptr; });
}

wxWindow* ModalLoopStack::OwnerFor(wxWindow* asked, const wxDialog* opening) const {
    for (auto it = m_running.rbegin(); it != m_running.rend(); ++it) {
        wxDialog* running = it->get();
        if (running == nullptr || running == opening || !running->IsShown()) continue;
        const wxWindow* own = asked != nullptr ? wxGetTopLevelParent(asked) : nullptr;
        return own == running ? asked : running;
    }
    return asked;
}

int ModalLoopStack::Enter(wxDialog* dialog) {
    // a tip of the window under it would stay over the dialog, and after it
    HideShownToolTipsWhenUp(dialog);
    HoldTipsUnder(dialog);
    m_entered.emplace_back(dialog);
    // The toolkit's own boxes and choosers run a loop of their own, which the end of another loop
    // leaves alone.
    if (!RunsOwnLoop(dialog)) m_running.emplace_back(dialog);
    return wxID_NONE;
}

void ModalLoopStack::Exit(wxDialog* dialog) {
    GiveTipsBack(dialog);
    // only when the keyboard was in the program: a dialog ending by itself takes nothing from another.
    // The toolkit has dropped the keyboard of a dialog hidden by its own key by now; the window
    // manager still names the window it gave the keyboard to.
    // A box ends only by the user's answer, so the keyboard was in it. A dialog that ends together
    // with a box of its own (a failure told, then the progress gone) may have been given the keyboard
    // back from that box, or be about to: it goes on under this one.
    if (wxWindow::FindFocus() != nullptr || (WindowManagerRuns() && ActiveByWindowManager() != nullptr) ||
        dynamic_cast<wxMessageDialogBase*>(dialog) != nullptr || m_keyboardReturning ||
        m_keyboardGivenTo.get() == dialog)
        ReturnKeyboard(dialog->GetParent());
    const auto isDialog = [&](const wxWeakRef<wxDialog>& d) { return d.get() == dialog; };
    if (const auto e = std::find_if(m_entered.rbegin(), m_entered.rend(), isDialog); e != m_entered.rend())
        m_entered.erase(std::next(e).base());
    std::erase_if(m_entered, [](const wxWeakRef<wxDialog>& d) { return d.get() == nullptr; });
    const auto it = std::find_if(m_running.rbegin(), m_running.rend(), isDialog);
    if (it != m_running.rend()) m_running.erase(std::next(it).base());
    std::erase_if(m_running, [](const wxWeakRef<wxDialog>& d) { return d.get() == nullptr; });
    // what waited for this loop's end (or for a dialog gone without one) runs once ShowModal returned
    for (auto a = m_afterLoop.begin(); a != m_afterLoop.end();) {
        // a message box waited for is in the entered loops only
        const bool ended =
            a->dialog.get() == nullptr || a->dialog.get() == dialog ||
            std::none_of(m_entered.begin(), m_entered.end(),
                         [&](const wxWeakRef<wxDialog>& d) { return d.get() == a->dialog.get(); });
        if (!ended) {
            ++a;
            continue;
        }
        wxTheApp->CallAfter(std::move(a->action));
        a = m_afterLoop.erase(a);
    }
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

void ModalLoopStack::ReturnKeyboard(wxWindow* under) {
    m_keyboardUnder = under;
    if (m_keyboardReturning || wxTheApp == nullptr || !WindowManagerRuns()) return;
    m_keyboardReturning = true;
    // after the code behind the ended loop has run: a dialog it ends in turn is gone by then
    wxTheApp->CallAfter([this] {
        m_keyboardReturning = false;
        auto* target = dynamic_cast<wxTopLevelWindow*>(KeyboardTarget());
        if (target == nullptr) return;
        m_keyboardGivenTo = target;
        // active by the window manager's word too: it may have given the keyboard to no one (its
        // fallback went to a dialog that closed in the same turn) while the toolkit still counts the
        // window active
        if (!target->IsActive() || ActiveByWindowManager() != target) target->Raise();
        // The window manager may not have handled the closed windows' unmapping yet (a box and its
        // owner closed in one turn): it then drops the keyboard after this, so it is checked again.
        m_keyboardChecks = 0;
        CheckKeyboardLater();
    });
}

void ModalLoopStack::CheckKeyboardLater() {
    if (wxTheApp == nullptr) return;
    if (m_keyboardTimer == nullptr) {
        m_keyboardTimer = std::make_unique<wxTimer>();
        m_keyboardTimer->Bind(wxEVT_TIMER, [this](wxTimerEvent&) { CheckKeyboard(); });
    }
    m_keyboardTimer->StartOnce(100);
}

void ModalLoopStack::CheckKeyboard() {
    auto* target = dynamic_cast<wxTopLevelWindow*>(KeyboardTarget());
    // a new return is on its way, or the target has the keyboard by both words
    if (m_keyboardReturning || target == nullptr || ++m_keyboardChecks > 20) return;
    wxWindow* active = ActiveByWindowManager();
    if (active == target && target->IsActive()) return;
    // another window of the program's that is shown took it since (a dialog opened): its own
    if (active != nullptr && active != target && active->IsShown()) return;
    target->Raise();
    CheckKeyboardLater();
}

wxWindow* ModalLoopStack::KeyboardTarget() const {
    for (auto it = m_entered.rbegin(); it != m_entered.rend(); ++it)
        if (wxDialog* running = it->get(); running != nullptr && running->IsShown()) return running;
    for (wxWindow* w = m_keyboardUnder.get(); w != nullptr; w = w->GetParent()) {
        wxWindow* top = wxGetTopLevelParent(w);
        if (top == nullptr) return nullptr;
        if (top->IsShown()) return top;
        w = top;
    }
    return wxTheApp->GetTopWindow() != nullptr && wxTheApp->GetTopWindow()->IsShown()
               ? wxTheApp->GetTopWindow()
               : nullptr;
}

} // namespace zy
