#pragma once

#include "app/controls/CZyBGImage.h"
#include "app/frame/window/SplashTexts.h"

#include <wx/dialog.h>

namespace zy {

class CSplashImage;
class CZyBTButton;

// The About box: the dialogs' background, the program's picture (61253) and the splash texts with a
// skinned OK button.
class CAboutDlg : public wxDialog {
public:
    static constexpr unsigned kPicture = 61253;

    CAboutDlg(wxWindow* parent, const SplashTexts& texts, const std::string& caption,
              const std::string& okText, int dpi);

    CZyBTButton* OkButton() const { return m_ok; }
    const CSplashImage* Picture() const { return m_picture; }

private:
    void OnPaint(wxPaintEvent& event);
    void PlaceOk();

    SplashTexts m_texts;
    CZyBGImage m_background;
    CSplashImage* m_picture = nullptr;
    CZyBTButton* m_ok = nullptr;
};

} // namespace zy
