#include "app/controls/WhenOnScreen.h"

#include <wx/app.h>
#include <wx/eventfilter.h>
#include <wx/toplevel.h>

#include <dlfcn.h>

namespace zy {

namespace {

// Waits for the first paint of the window or a window inside it that comes while it is mapped: a
// paint is the one event every part of a shown window gets, and it follows the map.
class PaintWatch : public wxEventFilter {
public:
    PaintWatch(wxTopLevelWindow& window, std::function<void()> action)
        : m_window(window), m_action(std::move(action)) {
        wxEvtHandler::AddFilter(this);
        // the show event comes once the window is mapped: a paint is asked for after it, so one comes
        // even when everything was painted before the map
        m_window.Bind(wxEVT_SHOW, &PaintWatch::OnShow, this);
        m_window.Bind(wxEVT_DESTROY, &PaintWatch::OnDestroy, this);
    }

    int FilterEvent(wxEvent& event) override {
        if (m_done || event.GetEventType() != wxEVT_PAINT) return Event_Skip;
        auto* painted = wxDynamicCast(event.GetEventObject(), wxWindow);
        if (painted == nullptr || wxGetTopLevelParent(painted) != &m_window) return Event_Skip;
        if (!WhenOnScreen::Mapped(m_window)) return Event_Skip;
        m_done = true;
        // after this paint ends; the filter cannot be removed from inside its own call
        wxTheApp->CallAfter([this] {
            std::function<void()> action = std::move(m_action);
            End();
            if (action) action();
        });
        return Event_Skip;
    }

private:
    void OnShow(wxShowEvent& event) {
        event.Skip();
        if (event.IsShown()) m_window.Refresh();
    }

    void OnDestroy(wxWindowDestroyEvent& event) {
        event.Skip();
        if (event.GetEventObject() != &m_window) return;
        if (m_done) {
            // the queued call still holds this watch: it ends it without the action
            m_action = nullptr;
            m_windowGone = true;
            return;
        }
        End();
    }

    void End() {
        wxEvtHandler::RemoveFilter(this);
        if (!m_windowGone) {
            m_window.Unbind(wxEVT_SHOW, &PaintWatch::OnShow, this);
            m_window.Unbind(wxEVT_DESTROY, &PaintWatch::OnDestroy, this);
        }
        delete this;
    }

    wxTopLevelWindow& m_window;
    std::function<void()> m_action;
    bool m_done = false;
    bool m_windowGone = false;
};

} // namespace

void WhenOnScreen::Run(wxTopLevelWindow& window, std::function<void()> action) {
    new PaintWatch(window, std::move(action));
}

bool WhenOnScreen::Mapped(const wxTopLevelWindow& window) {
    // GTK is the toolkit's own, loaded with it; its development headers are not needed for two calls.
    // The widget counts as mapped from Show on; the window's state follows the X server's map.
    using GetWindow = void* (*)(void*);
    using GetState = int (*)(void*);
    static const auto getWindow = reinterpret_cast<GetWindow>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static const auto getState = reinterpret_cast<GetState>(dlsym(RTLD_DEFAULT, "gdk_window_get_state"));
    if (getWindow == nullptr || getState == nullptr || window.GetHandle() == nullptr) return window.IsShown();
    void* gdkWindow = getWindow(window.GetHandle());
    if (gdkWindow == nullptr) return false;
    constexpr int kWithdrawn = 1 << 0;
    constexpr int kIconified = 1 << 1;
    return (getState(gdkWindow) & (kWithdrawn | kIconified)) == 0;
}

} // namespace zy
