#pragma once

#include "app/frame/window/SplashTexts.h"

#include <wx/dialog.h>
#include <wx/timer.h>

namespace zy {

class CSplashImage;

// The start-up splash: the program's picture (61253) and version for two seconds, then it ends itself.
class CStartDlg : public wxDialog {
public:
    static constexpr int ShowMilliseconds = 2000;
    static constexpr unsigned kPicture = 61253;

    CStartDlg(const SplashTexts& texts, int dpi);

private:
    void OnPaint(wxPaintEvent& event);

    SplashTexts m_texts;
    CSplashImage* m_picture = nullptr;
    wxTimer m_timer;
};

// Runs the splash modally; it blocks start-up for its two seconds.
void ShowStartupSplash(const SplashTexts& texts, int dpi);

} // namespace zy
