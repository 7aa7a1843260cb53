#include "app/program/AppMessages.h"

#include "app/res/LanguageLibrary.h"

#include <wx/app.h>
#include <wx/msgdlg.h>

#include <cstdio>

namespace zy {

std::optional<std::string> AppMessages::Text(int stringId) {
    return m_texts.String(stringId);
}

MessageAnswer AppMessages::Show(int stringId, const std::string& text, MessageIcon icon,
                                MessageButtons buttons) {
    if (m_unattended) {
        std::fprintf(stderr, "ZY-Q41w message %d: %s\n", stringId, text.c_str());
        std::fflush(stderr);
        return buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel ? MessageAnswer::Yes
                                                                                          : MessageAnswer::Ok;
    }
    long style = wxSTAY_ON_TOP;
    switch (buttons) {
    case MessageButtons::Ok:
        style |= wxOK;
        break;
    case MessageButtons::OkCancel:
        style |= wxOK | wxCANCEL;
        break;
    case MessageButtons::YesNo:
        style |= wxYES_NO;
        break;
    case MessageButtons::YesNoCancel:
        style |= wxYES_NO | wxCANCEL;
        break;
    }
    switch (icon) {
    case MessageIcon::Information:
        style |= wxICON_INFORMATION;
        break;
    case MessageIcon::Warning:
        style |= wxICON_WARNING;
        break;
    case MessageIcon::Error:
        style |= wxICON_ERROR;
        break;
    case MessageIcon::None:
        style |= wxICON_NONE;
        break;
    }
    wxMessageDialog dialog(wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr, wxString::FromUTF8(text),
                           "ZY-Q41w", style);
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
