#include "app/frame/CommandRules.h"

#include "app/frame/CommandIds.h"

namespace zy {

bool IsCommandEnabled(int id, const CommandConditions& c) {
    switch (id) {
    case cmd::InstrumentConnect:
        return c.sdkConnected <= 0;
    case cmd::InstrumentDisconnect:
        return c.sdkConnected > 0;
    case cmd::MaintenanceInfo:
        return c.frameConnected;
    case cmd::MeasureRun:
    case cmd::MeasureDialog:
        return c.projectConnected && c.activeDocument;
    case cmd::MuraEvaluation:
        return c.selectedDataFiles > 0;
    default:
        return true;
    }
}

} // namespace zy
