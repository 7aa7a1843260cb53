#pragma once

#include <array>
#include <functional>
#include <string>

namespace zy {

inline constexpr int StatusPaneCount = 6;

// Widths of the six status panes for a client width: w6, w6, w12, w6 + w12, w6, w6. A text pane (2, 4
// or 5) whose text needs more (textNeed, pixels; 0 for none) takes it from the progress bar's pane,
// then from what the connection pane's own text leaves, each down to w12; then the connection pane
// takes what its text needs (the model and serial) from what the progress pane has left, and elides
// its text when that is not enough.
std::array<int, StatusPaneCount> StatusPaneWidths(unsigned clientWidth,
                                                  const std::array<int, StatusPaneCount>& textNeed = {});

// A pane text that does not fit its width loses its start, not its end, behind "…": the connection
// pane's serial number, at its end, stays whole at the narrowest frame. measure gives a UTF-8 text's
// width; whole characters are dropped.
std::string ElideFromStart(const std::string& text, int width,
                           const std::function<int(const std::string&)>& measure);

// The progress bar of status pane 1 as the progress logic sees it.
class ProgressBarView {
public:
    virtual ~ProgressBarView() = default;
    virtual bool IsShown() const = 0;
    virtual void SetShown(bool shown) = 0;
    virtual void SetPosition(int position) = 0;
};

// 120 returns the bar to 0 and nothing else; 0 hides it; any other value shows it, sets it and waits
// 200 ms so that the user sees the step.
class ProgressPosition {
public:
    using Sleeper = std::function<void(int milliseconds)>;
    ProgressPosition(ProgressBarView& bar, Sleeper sleep) : m_bar(bar), m_sleep(std::move(sleep)) {}
    void Set(int position);

private:
    ProgressBarView& m_bar;
    Sleeper m_sleep;
};

} // namespace zy
