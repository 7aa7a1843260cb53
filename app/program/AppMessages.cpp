#include "app/program/AppMessages.h"

#include "app/core/MessageRows.h"
#include "app/res/LanguageLibrary.h"
#include "extlibs/res/ResourceIds.h"
#include "platform/MessageBox.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>

namespace zy {

namespace {

constexpr const char* kProgramCaption = "ZY-Q41w";

long ButtonStyle(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::Ok:
        return wxOK;
    case MessageButtons::OkCancel:
        return wxOK | wxCANCEL;
    case MessageButtons::OkCancelDefaultCancel:
        return wxOK | wxCANCEL | wxCANCEL_DEFAULT;
    case MessageButtons::YesNo:
        return wxYES_NO;
    case MessageButtons::YesNoCancel:
        return wxYES_NO | wxCANCEL;
    }
    return wxOK;
}

long IconStyle(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return wxICON_INFORMATION;
    case MessageIcon::Warning:
        return wxICON_WARNING;
    case MessageIcon::Error:
        return wxICON_ERROR;
    case MessageIcon::None:
        return wxICON_NONE;
    }
    return wxICON_NONE;
}

// The toolkit's box wraps its text at about this many columns.
constexpr int kBoxColumns = 56;

// The rows of text a box can hold on the work area of its owner's display, its caption, icon,
// margins and buttons around them.
int RowsThatFit(wxWindow* owner) {
    const int index = owner != nullptr ? wxDisplay::GetFromWindow(owner) : wxNOT_FOUND;
    const wxDisplay display(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index));
    const wxRect area = display.GetClientArea();
    wxScreenDC dc;
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    // with the line spacing the toolkit adds
    const int row = std::max(1, dc.GetCharHeight() * 5 / 4);
    return (area.height - 12 * row) / row;
}

} // namespace

std::optional<std::string> AppMessages::Text(int stringId) {
    return m_texts.String(stringId);
}

MessageAnswer AppMessages::Show(int stringId, const std::string& text, MessageIcon icon,
                                MessageButtons buttons) {
    return ShowBox(stringId, text, kProgramCaption, icon, buttons);
}

void AppMessages::ShowLibraryBox(const std::string& text, const std::string& caption, MessageIcon icon) {
    ShowBox(0, text, caption.empty() ? std::string(kProgramCaption) : caption, icon, MessageButtons::Ok);
}

wxWindow* AppMessages::Owner() const {
    if (wxWindow* modal = m_modal.Innermost()) return modal;
    wxWindow* top = wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
    // At exit the main window may be on its way out: a box of the shut-down then stands alone.
    return top != nullptr && !top->IsBeingDeleted() ? top : nullptr;
}

MessageAnswer AppMessages::ShowBox(int stringId, const std::string& text, const std::string& caption,
                                   MessageIcon icon, MessageButtons buttons) {
    if (m_printMessages) {
        platform::PrintUserMessage("ZY-Q41w message " + std::to_string(stringId) + ": " + text);
        if (buttons == MessageButtons::OkCancelDefaultCancel) return MessageAnswer::Cancel;
        return buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel ? MessageAnswer::Yes
                                                                                          : MessageAnswer::Ok;
    }
    wxWindow* owner = Owner();
    // A long list (the files an import left out, say) is cut, so that the buttons stay on the screen.
    const std::string fitted = FitMessageRows(text, RowsThatFit(owner), kBoxColumns, [this](int hidden) {
        const std::string more = m_texts.String(res::IDS_MESSAGE_MORE_LINES).value_or("... %d");
        return wxString::Format(wxString::FromUTF8(more), hidden).utf8_string();
    });
    wxMessageDialog dialog(owner, wxString::FromUTF8(fitted), wxString::FromUTF8(caption),
                           ButtonStyle(buttons) | IconStyle(icon));
    switch (dialog.ShowModal()) {
    case wxID_CANCEL:
        return MessageAnswer::Cancel;
    case wxID_YES:
        return MessageAnswer::Yes;
    case wxID_NO:
        return MessageAnswer::No;
    default:
        return MessageAnswer::Ok;
    }
}

} // namespace zy
