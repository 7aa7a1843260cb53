/*
 * Hands the main frame to two dialogs, one working on its toolbars, the other given the context's
 * messages.
 */
#include "app/frame/window/CMainFrame.h"
#include "app/frame/window/ToolbarCustomizer.h"
#include "app/frame/window/WindowsDialog.h"

namespace zy {

void CMainFrame::CustomizeToolbars() {
    ToolbarCustomizer::Show(this, Toolbars());
}

void CMainFrame::ManageWindows() {
    WindowsDialog::Run(this, m_context.messages);
}

} // namespace zy
