#include "app/frame/CMainFrame.h"

#include <cstdio>

namespace zy {

// The toolbar customisation and the window-management dialog are built apart; until they are in,
// the commands say so in the log instead of doing nothing unseen.
void CMainFrame::CustomizeToolbars() {
    std::fprintf(stderr, "ZY-Q41w: the toolbar customisation is not built yet\n");
}

void CMainFrame::ManageWindows() {
    std::fprintf(stderr, "ZY-Q41w: the window-management dialog is not built yet\n");
}

} // namespace zy
