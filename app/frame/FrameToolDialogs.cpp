/*
 * Opens the main frame's toolbar customizer and its windows dialog, handing the frame itself to
 * both.
 */
#include "app/frame/CMainFrame.h"
#include "app/frame/ToolbarCustomizer.h"
#include "app/frame/WindowsDialog.h"

namespace zy {

void CMainFrame::CustomizeToolbars() {
    ToolbarCustomizer::Show(this, Toolbars());
}

void CMainFrame::ManageWindows() {
    WindowsDialog::Run(this, m_context.messages);
}

} // namespace zy
