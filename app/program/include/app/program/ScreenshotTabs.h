#pragma once

#include <wx/timer.h>

#include <functional>
#include <string>
#include <vector>

class wxWindow;

namespace zy {

class CObservationTabToolbarDlg;

// The picture run's walk through the view modes of the open data view: each tab of the observation
// strip is clicked in turn, the view given time to draw, and the main window photographed.
class ScreenshotTabs {
public:
    using Photographer = std::function<void(wxWindow* window, const std::string& fileName)>;

    ScreenshotTabs(wxWindow* frame, Photographer photographer, int settleMilliseconds = 1500);
    ~ScreenshotTabs();
    ScreenshotTabs(const ScreenshotTabs&) = delete;
    ScreenshotTabs& operator=(const ScreenshotTabs&) = delete;

    // Photographs every tab, then calls `done` (at once when no data view is shown).
    void Start(std::function<void()> done);

    // The file name of a tab's picture: "main-tab1-pseudocolor.png" and so on, left to right.
    static std::string PictureName(int order, int tabId);
    // The strip of the data view shown in `frame`, or null.
    static CObservationTabToolbarDlg* ShownStrip(wxWindow* frame);
    // The four view-mode tabs, left to right.
    static const std::vector<int>& TabIds();

    const std::vector<std::string>& Pictures() const { return m_pictures; }

private:
    void Step();

    wxWindow* m_frame;
    Photographer m_photographer;
    int m_settleMilliseconds;
    wxTimer m_timer;
    std::function<void()> m_done;
    std::size_t m_next = 0; // the next tab to click
    int m_clicked = -1;     // the tab clicked last, to photograph
    bool m_pointGiven = false;
    std::vector<std::string> m_pictures;
};

} // namespace zy
