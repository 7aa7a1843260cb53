/*
 * Decides whether a command may run from its rule and a snapshot of the program's state, with no
 * state of its own. The id matters to the recent-file rule alone.
 */
#include "app/frame/CommandRules.h"

#include "app/core/CommandIds.h"

namespace zy {

bool IsRuleMet(CommandRule rule, int id, const CommandConditions& c) {
    switch (rule) {
    case CommandRule::InstrumentClosed:
        return c.sdkConnected <= 0;
    case CommandRule::InstrumentOpen:
        return c.sdkConnected > 0;
    case CommandRule::FrameConnected:
        return c.frameConnected;
    case CommandRule::ConnectedWithDocument:
        return c.projectConnected && c.activeDocument;
    case CommandRule::DocumentOpen:
        return c.activeDocument;
    case CommandRule::DataSelected:
        return c.selectedDataFiles > 0;
    case CommandRule::RecentFileListed:
        // With 2 recent files listed, RecentFile1 and the id after it pass and the next one fails.
        return id >= cmd::RecentFile1 && id - cmd::RecentFile1 < c.recentFiles;
    case CommandRule::Always:
    case CommandRule::PaneShown:
        return true;
    }
    return false;
}

} // namespace zy
