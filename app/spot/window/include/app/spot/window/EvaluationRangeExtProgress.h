#pragma once

#include "app/controls/DialogControlColors.h"
#include "app/controls/ZyDialog.h"
#include "app/spot/RangeExtractionRun.h"
#include "platform/wx/WindowMessageReceiver.h"

#include <functional>
#include <vector>

class wxStaticText;

namespace zy {

// The small modal window in front of one automatic range extraction: a message and Cancel. The
// extraction runs on the range library's worker; Cancel only asks it to stop, and the window ends
// when the worker answers (OK with the ranges found, Cancel when it stopped). Without the library or
// its extractor nothing starts and Run answers Cancel at once.
class EvaluationRangeExtProgress : public ZyDialog, public SharedControlColors {
public:
    static constexpr int kIdMessage = 965;
    static constexpr int kClientWidth = 320;
    static constexpr int kMaxClientWidth = 480;

    // factory: the range library's extractor factory (null when the library is missing).
    EvaluationRangeExtProgress(wxWindow* parent, const RangeExtractionRequest& request,
                               RangeExtractionRun::Factory factory, const TextSource* texts);

    // Starts the extraction and shows the window until it ends: kIdOk or kIdCancel.
    int Run();

    // After kIdOk: the ranges found, or one over the whole image when nothing was found, and the
    // search area that applies (right and bottom exclusive).
    std::vector<tagEvalRangeRect> TakeFoundRanges() { return m_run.TakeFoundRanges(); }
    const PixelRect& Area() const { return m_run.Area(); }
    const RangeExtractionRun& Extraction() const { return m_run; }

    void PaintBackground(wxDC& dc, const wxPoint& offset, const wxSize& size) override;

    // The text broken into lines no wider than `width` by `measure`: after a space where there is
    // one, else between characters (Japanese and Chinese texts have no spaces).
    static wxString BreakLines(const wxString& text, int width,
                               const std::function<int(const wxString&)>& measure);

private:
    void OnMessage(platform::WindowMessageEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnPaint(wxPaintEvent& event);

    RangeExtractionRun m_run;
    wxStaticText* m_message = nullptr;
    wxRect m_panel;
    // Declared last: unregistered first, so no message arrives while the run is released.
    platform::WindowMessageReceiver m_receiver;
};

} // namespace zy
