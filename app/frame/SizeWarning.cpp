/*
 * Shows and removes a warning view for a window or screen that is too small, with m_shown
 * recording that the view is up. AtCreation tests both sizes, the resize handlers only the
 * window's. Remove does nothing while m_startup is set, so a warning raised then stays up.
 */
#include "app/frame/SizeWarning.h"

#include "extlibs/res/ResourceIds.h"

namespace zy {

void SizeWarning::Show(bool screenTooSmall) {
    m_shown = true;
    m_view.Show(screenTooSmall);
}

void SizeWarning::Remove() {
    if (!m_shown || m_startup) return;
    m_shown = false;
    m_view.Remove();
}

int SizeWarning::AtCreation(int windowWidth, int windowHeight, int screenWidth, int screenHeight) {
    int text = res::IDS_STATUS_READY;
    if (!IsLargeEnough(windowWidth, windowHeight)) {
        text = res::IDS_WINDOW_TOO_SMALL;
        Show(false);
    }
    // Tested after the window, so when both are too small the screen's warning is the one shown
    // last.
    if (!IsLargeEnough(screenWidth, screenHeight))
        Show(true);
    else
        m_screenLargeEnough = true;
    return text;
}

void SizeWarning::AfterResize(int windowWidth, int windowHeight) {
    if (IsLargeEnough(windowWidth, windowHeight))
        Remove();
    else if (!m_startup || m_screenLargeEnough)
        Show(false);
}

void SizeWarning::AfterInteractiveResize(int windowWidth, int windowHeight, bool sizeChanged) {
    if (!sizeChanged) return;
    if (!IsLargeEnough(windowWidth, windowHeight))
        Show(false);
    else
        Remove();
}

} // namespace zy
