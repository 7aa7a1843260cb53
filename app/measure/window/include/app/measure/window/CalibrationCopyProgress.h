#pragma once

#include "app/controls/ZyDialog.h"
#include "app/measure/CalibrationCopy.h"

#include <wx/timer.h>

class wxGauge;

namespace zy {

// The progress of a calibration installation: a bar over the copied bytes and Cancel, which asks
// the copy to stop and waits for it; the window ends by itself when the copy has ended. It cannot be
// closed otherwise while the copy runs.
class CalibrationCopyProgress : public ZyDialog {
public:
    CalibrationCopyProgress(wxWindow* parent, CalibrationCopy& copy, const TextSource* texts);

    // Starts the copy and shows the window until the copy has ended; the copy's outcome.
    CalibrationCopy::Outcome Run();

private:
    void OnTimer(wxTimerEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

    CalibrationCopy& m_copy;
    wxGauge* m_gauge = nullptr;
    wxTimer m_timer;
};

} // namespace zy
