#pragma once

#include <algorithm>
#include <utility>

namespace zy {

inline constexpr int MinWorkingWidth = 1024;
inline constexpr int MinWorkingHeight = 738;

// Where the warning is shown (a desktop notification in the program, a recorder in tests).
class SizeWarningView {
public:
    virtual ~SizeWarningView() = default;
    virtual void Show(bool screenTooSmall) = 0;
    virtual void Remove() = 0;
};

// When the main window warns that it or the screen is below the working size. During start-up (until
// the first refresh of the status text) the screen warning of creation stays and nothing is removed.
class SizeWarning {
public:
    explicit SizeWarning(SizeWarningView& view) : m_view(view) {}

    static bool IsLargeEnough(int width, int height) {
        return width >= MinWorkingWidth && height >= MinWorkingHeight;
    }

    // The main window's size when no placement is stored: the working size grown with the text
    // (text dpi over 96), at least three quarters of the screen's work area and not past it, but
    // never below the working size.
    static std::pair<int, int> FirstStartSize(int textDpi, int areaWidth, int areaHeight) {
        const int dpi = std::max(96, textDpi);
        const int width = std::min(std::max(MinWorkingWidth * dpi / 96, areaWidth * 3 / 4), areaWidth);
        const int height = std::min(std::max(MinWorkingHeight * dpi / 96, areaHeight * 3 / 4), areaHeight);
        return {std::max(width, MinWorkingWidth), std::max(height, MinWorkingHeight)};
    }

    // At creation; returns the first text of status pane 0: 61220, or 61373 when the window is small.
    int AtCreation(int windowWidth, int windowHeight, int screenWidth, int screenHeight);
    // After a size change made by the program (the window already enlarged where it could be).
    void AfterResize(int windowWidth, int windowHeight);
    // After the user has moved or sized the window.
    void AfterInteractiveResize(int windowWidth, int windowHeight, bool sizeChanged);
    void Remove();
    void EndStartup() { m_startup = false; }

    bool InStartup() const { return m_startup; }
    bool IsShown() const { return m_shown; }
    bool ScreenLargeEnough() const { return m_screenLargeEnough; }

private:
    void Show(bool screenTooSmall);

    SizeWarningView& m_view;
    bool m_startup = true;
    bool m_shown = false;
    bool m_screenLargeEnough = false;
};

} // namespace zy
