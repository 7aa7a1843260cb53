#include "app/core/MenuItemIds.h"

#include "app/core/CommandIds.h"

#include <wx/defs.h>

namespace zy {

int MenuItemId(int commandId) {
    return commandId >= 0x8000 ? commandId - 0x8000 : commandId;
}

int CommandFromMenuItem(int itemId) {
    // The one command below 0x8000 and the framework's own ids keep their numbers; every other item
    // below 0x8000 is a shifted command.
    if (itemId == cmd::MuraEvaluation || itemId < 0 || itemId >= 0x8000) return itemId;
    if (itemId >= wxID_LOWEST && itemId <= wxID_HIGHEST) return itemId;
    return itemId + 0x8000;
}

} // namespace zy
