#include "gui/MessageBoxCatcher.h"

#include "gui/GuiTest.h"
#include "platform/MessageBox.h"

#include <wx/app.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <gtest/gtest.h>

namespace guitest {
namespace {

// Two calls of GTK: one presses a button of the native box, the other tells whether it is mapped.
void PressResponse(void* dialog, int response) {
    static const auto call = GtkCall<void (*)(void*, int)>("gtk_dialog_response");
    if (call != nullptr) call(dialog, response);
}

bool IsMapped(void* widget) {
    static const auto call = GtkCall<int (*)(void*)>("gtk_widget_get_mapped");
    return call != nullptr && call(widget) != 0;
}

// The native box's place on the screen (the toolkit's own window does not track it).
wxRect ScreenRect(void* widget) {
    struct Rectangle {
        int x, y, width, height;
    };
    static const auto window = GtkCall<void* (*)(void*)>("gtk_widget_get_window");
    static const auto extents = GtkCall<void (*)(void*, Rectangle*)>("gdk_window_get_frame_extents");
    if (window == nullptr || extents == nullptr) return {};
    void* gdk = window(widget);
    if (gdk == nullptr) return {};
    Rectangle r{};
    extents(gdk, &r);
    return {r.x, r.y, r.width, r.height};
}

MessageBoxCatcher* g_catcher = nullptr;

int DefaultAnswer(long buttons) {
    if ((buttons & wxCANCEL_DEFAULT) != 0) return wxID_CANCEL;
    return (buttons & wxYES_NO) != 0 ? wxID_YES : wxID_OK;
}

int WxAnswer(int response) {
    switch (response) {
    case -8:
        return wxID_YES;
    case -9:
        return wxID_NO;
    case -6:
    case -4: // closed
        return wxID_CANCEL;
    case -5:
        return wxID_OK;
    default:
        return 0;
    }
}

// The response the native box gives, as its "response" signal tells it.
void OnResponse(void*, int response, void* answer) {
    *static_cast<int*>(answer) = WxAnswer(response);
}

// Connects OnResponse to the box's "response" signal; false when GTK's call is missing.
bool WatchResponse(void* dialog, int* answer) {
    using Connect = unsigned long (*)(void*, const char*, void (*)(), void*, void*, int);
    static const auto connect = GtkCall<Connect>("g_signal_connect_data");
    if (connect == nullptr) return false;
    connect(dialog, "response", reinterpret_cast<void (*)()>(&OnResponse), answer, nullptr, 0);
    return true;
}

// The middle of the box on the screen, where the pointer goes so that the box gets the keys.
wxPoint BoxCentre(void* widget) {
    static const auto window = GtkCall<void* (*)(void*)>("gtk_widget_get_window");
    static const auto origin = GtkCall<int (*)(void*, int*, int*)>("gdk_window_get_origin");
    static const auto width = GtkCall<int (*)(void*)>("gtk_widget_get_allocated_width");
    static const auto height = GtkCall<int (*)(void*)>("gtk_widget_get_allocated_height");
    if (window == nullptr || origin == nullptr || width == nullptr || height == nullptr) return wxPoint();
    void* gdk = window(widget);
    int x = 0, y = 0;
    if (gdk != nullptr) origin(gdk, &x, &y);
    return wxPoint(x + width(widget) / 2, y + height(widget) / 2);
}

int GtkResponse(int id) {
    switch (id) {
    case wxID_YES:
        return -8;
    case wxID_NO:
        return -9;
    case wxID_CANCEL:
        return -6;
    default:
        return -5; // OK
    }
}

ShownBox Read(wxMessageDialogBase& box) {
    ShownBox shown;
    shown.text = box.GetMessage().utf8_string();
    if (!box.GetExtendedMessage().empty()) shown.text += "\n" + box.GetExtendedMessage().utf8_string();
    shown.caption = box.GetCaption().utf8_string();
    shown.icon = box.GetEffectiveIcon();
    shown.buttons = box.GetMessageDialogStyle() & (wxOK | wxCANCEL | wxYES_NO | wxCANCEL_DEFAULT);
    shown.owner = box.GetParent();
    return shown;
}

class MessageGuard : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dialog) override {
        auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
        if (box == nullptr) return wxID_NONE;
        if (g_catcher != nullptr) return g_catcher->Catch(*dialog);
        const ShownBox shown = Read(*box);
        ADD_FAILURE() << "a message box the test did not read (answered unseen): " << shown.caption << ": "
                      << shown.text;
        return DefaultAnswer(shown.buttons);
    }
    void Exit(wxDialog*) override {}
};

} // namespace

MessageBoxCatcher::MessageBoxCatcher() : m_previous(g_catcher) {
    g_catcher = this;
}

MessageBoxCatcher::~MessageBoxCatcher() {
    g_catcher = m_previous;
}

std::vector<std::string> MessageBoxCatcher::Texts() const {
    std::vector<std::string> texts;
    for (const ShownBox& box : m_shown)
        texts.push_back(box.text);
    return texts;
}

int MessageBoxCatcher::Catch(wxDialog& dialog) {
    auto& box = dynamic_cast<wxMessageDialogBase&>(dialog);
    ShownBox shown = Read(box);
    shown.answer = DefaultAnswer(shown.buttons);
    if (!m_answers.empty()) {
        shown.answer = m_answers.front();
        m_answers.pop_front();
    }
    if (shown.answer <= kAhead) {
        // now, before the box's loop shows it: the window under it has the keyboard still
        wxUIActionSimulator().Char(kAhead - shown.answer);
        shown.answer = DefaultAnswer(shown.buttons);
        shown.typedAhead = true;
    }
    m_shown.push_back(shown);
    const std::size_t index = m_shown.size() - 1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // runs inside the box's own loop, unless the box has been answered by other input before
    const wxWeakRef<wxDialog> weak(&dialog);
    ++m_looking;
    wxTheApp->CallAfter([this, index, weak, deadline] {
        --m_looking;
        PressWhenShown(index, weak, nullptr, deadline);
    });
    return wxID_NONE;
}

void MessageBoxCatcher::PressWhenShown(std::size_t index, wxWeakRef<wxDialog> box, void* seen,
                                       std::chrono::steady_clock::time_point deadline) {
    // A box answered by a key that reached it first (the monkey's input) has ended its loop, and
    // may be gone: its native widget is dropped as its loop ends, the object when its caller returns.
    const auto endedUnread = [&] {
        m_shown[index].endedUnread = true;
        m_shown[index].answer = 0;
    };
    if (box.get() == nullptr) return endedUnread();
    wxDialog& dialog = *box;
    void* widget = dialog.m_widget;
    if (seen != nullptr && widget != seen) return endedUnread();
    const bool mapped = widget != nullptr && IsMapped(widget);
    if (!mapped && std::chrono::steady_clock::now() < deadline) {
        wxMilliSleep(5);
        ++m_looking;
        wxTheApp->CallAfter([this, index, box, widget, deadline] {
            --m_looking;
            PressWhenShown(index, box, widget, deadline);
        });
        return;
    }
    m_shown[index].onScreen = mapped;
    if (mapped) m_shown[index].screenRect = ScreenRect(widget);
    if (m_whileShown && !m_shown[index].typedAhead) {
        // painted for the step's eyes; without a step the answer runs no loop of its own, so that it
        // never holds a frame on the stack of the box's loop
        WaitForPaint();
        m_whileShown(m_shown[index], dialog);
    }
    if (widget == nullptr) return;
    if (m_shown[index].answer > kByKey) {
        PressResponse(widget, GtkResponse(m_shown[index].answer));
        return;
    }
    // a key through the X server, to the box under the pointer; the box answers it itself
    const int key = kByKey - m_shown[index].answer;
    static int answer = 0;
    answer = 0;
    m_shown[index].answer = 0;
    if (!WatchResponse(widget, &answer)) {
        ADD_FAILURE() << "the box's answer cannot be watched";
        PressResponse(widget, GtkResponse(wxID_CANCEL));
        return;
    }
    wxUIActionSimulator input;
    input.MouseMove(BoxCentre(widget));
    WaitForPaint();
    input.Char(key);
    if (!WaitFor([] { return answer != 0; })) {
        ADD_FAILURE() << "the box did not answer key " << key;
        PressResponse(widget, GtkResponse(wxID_CANCEL));
        return;
    }
    m_shown[index].answer = answer;
}

void InstallMessageGuard() {
    static MessageGuard guard;
    guard.Register();
    zy::platform::SetPrintedMessageWatch([](const std::string& line) {
        ADD_FAILURE() << "a user message went to standard error instead of a box on the screen: " << line;
    });
}

} // namespace guitest
