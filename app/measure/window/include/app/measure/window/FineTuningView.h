#pragma once

#include "app/measure/FineTuningPicture.h"

#include <wx/window.h>

namespace zy {

class TextSource;

// The four corners of the fine-tuning band, magnified side by side in one square, divided by a red
// cross and labelled with the four corner texts (strings 928 to 931).
class FineTuningView : public wxWindow {
public:
    // Shown to the eye only: the keyboard passes it by.
    bool AcceptsFocus() const override { return false; }
    // frameCopy: the application's third finder buffer; texts may be null (labels left out).
    FineTuningView(wxWindow* parent, wxWindowID id, std::uint16_t* frameCopy, const TextSource* texts);

    void SetFinderFrame(const std::uint16_t* frame) { m_picture.SetFinderFrame(frame); }
    void SetBand(int band) { m_picture.SetBand(band); }
    void SetSourceRect(const PixelRect& rect);
    FineTuningPicture& Picture() { return m_picture; }

    void PaintTo(wxDC& dc);

    int m_grid = 1;

private:
    void OnPaint(wxPaintEvent& event);

    FineTuningPicture m_picture;
    const TextSource* m_texts;
};

// The second tab of the finder page: the view as a centred square.
class FineTuningPage : public wxWindow {
public:
    // Shown to the eye only: the keyboard passes it by.
    bool AcceptsFocus() const override { return false; }
    FineTuningPage(wxWindow* parent, std::uint16_t* frameCopy, const TextSource* texts);
    FineTuningView* View() const { return m_view; }

private:
    void OnSize(wxSizeEvent& event);

    FineTuningView* m_view = nullptr;
    bool m_placed = false;
};

} // namespace zy
