#pragma once

#include "app/SplashPicture.h"

#include <wx/dialog.h>
#include <wx/timer.h>

namespace zy {

// The start-up splash: the program's picture and version for two seconds, then it ends itself.
class CStartDlg : public wxDialog {
public:
    static constexpr int ShowMilliseconds = 2000;

    CStartDlg(const SplashTexts& texts, int dpi);

private:
    void OnPaint(wxPaintEvent& event);

    SplashTexts m_texts;
    wxTimer m_timer;
};

// Runs the splash modally; it blocks start-up for its two seconds.
void ShowStartupSplash(const SplashTexts& texts, int dpi);

} // namespace zy
