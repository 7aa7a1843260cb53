#pragma once

#include "app/SplashPicture.h"

#include <wx/dialog.h>

namespace zy {

// The About box: the splash picture and texts with an OK button.
class CAboutDlg : public wxDialog {
public:
    CAboutDlg(wxWindow* parent, const SplashTexts& texts, const std::string& caption,
              const std::string& okText, int dpi);

private:
    void OnPaint(wxPaintEvent& event);
    SplashTexts m_texts;
    wxWindow* m_ok = nullptr;
};

} // namespace zy
