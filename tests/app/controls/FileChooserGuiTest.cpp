// The toolkit's own file chooser, shown and closed as a user does it, through FileChooser.
#include "gui/GuiTest.h"

#include "app/controls/FileChooser.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/uiaction.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace zy {
namespace {

// Presses BackSpace in the name field and Escape on each chooser as soon as it shows, with the
// pointer on it (without a window manager the window under the pointer gets the keys), and holds a
// reference to GTK's chooser across its close, as the toolkit's own query on a folder still loading
// does on a busy machine. The chooser enters the hook twice (its own ShowModal, then the dialog's):
// the first entry acts.
class EscapeAtOnce : public wxModalDialogHook {
public:
    EscapeAtOnce() { Register(); }
    ~EscapeAtOnce() override {
        Unregister();
        Release();
    }
    int Escaped() const { return m_escaped; }
    // The references held on the choosers closed so far let go.
    void Release() {
        const auto unref = guitest::GtkCall<void (*)(void*)>("g_object_unref");
        for (void* chooser : m_held)
            unref(chooser);
        m_held.clear();
    }

protected:
    int Enter(wxDialog* dialog) override {
        if (m_depth++ == 0)
            dialog->CallAfter([this, dialog] {
                using Geometry = void (*)(void*, int*, int*);
                const auto position = guitest::GtkCall<Geometry>("gtk_window_get_position");
                const auto size = guitest::GtkCall<Geometry>("gtk_window_get_size");
                const auto mapped = guitest::GtkCall<int (*)(void*)>("gtk_widget_get_mapped");
                m_held.push_back(guitest::GtkCall<void* (*)(void*)>("g_object_ref")(dialog->GetHandle()));
                wxRect at;
                position(dialog->GetHandle(), &at.x, &at.y);
                size(dialog->GetHandle(), &at.width, &at.height);
                wxUIActionSimulator input;
                input.MouseMove(at.x + at.width / 2, at.y + 10);
                // the keys as soon as the chooser is on the screen: the proposed name, selected in
                // its field, erased (which restarts the field's timer), then Escape
                guitest::WaitFor([&] { return mapped(dialog->GetHandle()) != 0; });
                input.Char(WXK_BACK);
                input.Char(WXK_ESCAPE);
                ++m_escaped;
            });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override { --m_depth; }

private:
    int m_depth = 0;
    int m_escaped = 0;
    std::vector<void*> m_held;
};

// A drag across the window, as the user moves something between two choosers.
void Drag(wxWindow* window) {
    const wxSize size = window->GetClientSize();
    guitest::MouseDown(window, wxPoint(size.x / 4, size.y / 2));
    guitest::MouseTo(window, wxPoint(size.x / 2, size.y / 2 + 10));
    guitest::MouseUp(window, wxPoint(size.x * 3 / 4, size.y / 2));
    guitest::Pump(5);
}

// A save chooser closed as soon as it shows, round after round with keys and drags in the window
// under it between, on a folder with many files still loading: the toolkit reports no critical (its
// own callbacks reaching a chooser that was torn down under them).
TEST(FileChooserWindow, ChoosersClosedAtOnceLeaveNoToolkitCritical) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zy-chooser-close-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    for (int i = 0; i < 400; ++i)
        std::ofstream(folder / ("settings" + std::to_string(i) + ".mura")) << i;
    std::vector<std::string> criticals;
    const auto record = [](const gchar* domain, GLogLevelFlags, const gchar* message, gpointer data) {
        static_cast<std::vector<std::string>*>(data)->push_back(std::string(domain ? domain : "") + ": " +
                                                                message);
    };
    const auto levels = GLogLevelFlags(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL);
    std::vector<std::pair<const char*, guint>> handlers;
    for (const char* domain : {"Gtk", "Gdk", "GLib-GObject", "GLib-GIO"})
        handlers.emplace_back(domain, g_log_set_handler(domain, levels, record, &criticals));

    auto* frame = new wxFrame(nullptr, wxID_ANY, "chooser", wxPoint(40, 40), wxSize(700, 500));
    frame->Show();
    guitest::ShowAndPaint(frame);
    FileChooser::Request request;
    request.mode = FileChooser::Mode::Save;
    request.owner = frame;
    request.folder = folder.string();
    request.name = "MuraSettings.mura";
    request.filter = "*.mura|*.mura";
    request.extension = "mura";
    request.extensionAlways = true;
    EscapeAtOnce escape;
    // what a chooser closed at once may still do: its name field's timer runs 150 ms on
    const auto closedCleanly = [&] { return !guitest::WaitFor([&] { return !criticals.empty(); }, 1000); };
    constexpr int kRounds = 10;
    for (int round = 0; round < kRounds && criticals.empty(); ++round) {
        EXPECT_TRUE(FileChooser::Choose(request).empty());
        EXPECT_TRUE(closedCleanly()) << round;
        guitest::Key(frame, WXK_BACK);
        Drag(frame);
        EXPECT_TRUE(FileChooser::Choose(request).empty());
        EXPECT_TRUE(closedCleanly()) << round;
        Drag(frame);
        escape.Release();
    }
    EXPECT_EQ(escape.Escaped(), 2 * kRounds);
    guitest::WaitForPaint();
    for (const auto& [domain, id] : handlers)
        g_log_remove_handler(domain, id);
    std::string all;
    for (const std::string& c : criticals)
        all += c + "\n";
    EXPECT_TRUE(criticals.empty()) << all;
    frame->Destroy();
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace zy
