/*
 * Photographs modal dialogs and ends them without a user. Enter notes each dialog and starts a
 * one-shot timer, which fires inside the dialog's modal loop; TakeAndEnd then takes the picture
 * and cancels the innermost dialog. Exit removes it and restarts the timer for the dialog beneath,
 * so nested dialogs close from the inside out.
 */
#include "app/program/ScreenshotDialogs.h"

#include <wx/dialog.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace zy {

ScreenshotDialogs::ScreenshotDialogs(Photographer photographer, std::vector<std::string> endByThemselves,
                                     int settleMilliseconds)
    : m_photographer(std::move(photographer)), m_endByThemselves(std::move(endByThemselves)),
      m_settleMilliseconds(settleMilliseconds) {
    m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { TakeAndEnd(); });
}

ScreenshotDialogs::~ScreenshotDialogs() {
    m_timer.Stop();
}

// Order 3 with class CAboutDlg gives dialog3-CAboutDlg.png. Characters other than letters, digits
// and underscores are left out.
std::string ScreenshotDialogs::PictureName(int order, const std::string& className) {
    std::string name;
    for (char c : className)
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') name += c;
    if (name.empty()) name = "dialog";
    return "dialog" + std::to_string(order) + "-" + name + ".png";
}

// typeid on the reference yields the dialog's actual class. Only the part after the last :: is
// kept, so zy::CAboutDlg becomes CAboutDlg.
std::string ScreenshotDialogs::ClassNameOf(const wxDialog& dialog) {
    const char* mangled = typeid(dialog).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence the release through free.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    const std::size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// Returning wxID_NONE lets the dialog run normally; any other id is taken as its answer and it is
// never shown.
int ScreenshotDialogs::Enter(wxDialog* dialog) {
    if (dynamic_cast<wxMessageDialogBase*>(dialog) != nullptr) {
        std::fprintf(stderr, "ZY-Q41w: message \"%s\" answered Cancel unseen\n",
                     static_cast<wxMessageDialogBase*>(dialog)->GetMessage().utf8_str().data());
        return wxID_CANCEL;
    }
    const std::string name = ClassNameOf(*dialog);
    if (std::find(m_endByThemselves.begin(), m_endByThemselves.end(), name) != m_endByThemselves.end())
        return wxID_NONE;
    m_open.push_back(dialog);
    // The dialog shows once its modal loop runs; the timer fires inside that loop.
    m_timer.StartOnce(m_settleMilliseconds);
    return wxID_NONE;
}

void ScreenshotDialogs::Exit(wxDialog* dialog) {
    m_open.erase(std::remove(m_open.begin(), m_open.end(), dialog), m_open.end());
    m_taken.erase(std::remove(m_taken.begin(), m_taken.end(), dialog), m_taken.end());
    // The dialog that opened this one is photographed already; give it a moment and end it too.
    if (!m_open.empty()) m_timer.StartOnce(m_settleMilliseconds);
}

void ScreenshotDialogs::TakeAndEnd() {
    if (m_open.empty()) return;
    wxDialog* dialog = m_open.back();
    // Not on screen yet: wait another interval rather than photograph nothing.
    if (!dialog->IsShown()) {
        m_timer.StartOnce(m_settleMilliseconds);
        return;
    }
    // An outer dialog already photographed before it opened another is only ended, so no second
    // picture is taken.
    if (std::find(m_taken.begin(), m_taken.end(), dialog) == m_taken.end()) {
        const std::string name = PictureName(static_cast<int>(m_pictures.size()) + 1, ClassNameOf(*dialog));
        m_photographer(dialog, name);
        m_pictures.push_back(name);
        m_taken.push_back(dialog);
    }
    dialog->EndModal(wxID_CANCEL);
}

} // namespace zy
