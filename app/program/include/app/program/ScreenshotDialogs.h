#pragma once

#include <wx/modalhook.h>
#include <wx/timer.h>

#include <functional>
#include <string>
#include <vector>

class wxDialog;
class wxWindow;

namespace zy {

// A picture run (--screenshot) must end by itself whatever the settings make the start sequence show:
// every modal dialog is shown, photographed once it has drawn, and ended with Cancel. Message boxes
// are native and cannot be ended from outside; they are answered Cancel unseen.
class ScreenshotDialogs : public wxModalDialogHook {
public:
    using Photographer = std::function<void(wxWindow* window, const std::string& fileName)>;

    // Dialogs of the classes in `endByThemselves` (the splash) are left to run their course.
    ScreenshotDialogs(Photographer photographer, std::vector<std::string> endByThemselves,
                      int settleMilliseconds = 800);
    ~ScreenshotDialogs() override;

    // The file name a dialog's picture gets: its order in the run and its class, "dialog1-OptionsDlg.png".
    static std::string PictureName(int order, const std::string& className);
    // The class name of a dialog without namespaces, from its dynamic type.
    static std::string ClassNameOf(const wxDialog& dialog);

    const std::vector<std::string>& Pictures() const { return m_pictures; }

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    void TakeAndEnd();

    Photographer m_photographer;
    std::vector<std::string> m_endByThemselves;
    int m_settleMilliseconds;
    wxTimer m_timer;
    std::vector<wxDialog*> m_open;  // innermost last
    std::vector<wxDialog*> m_taken; // photographed already
    std::vector<std::string> m_pictures;
};

} // namespace zy
