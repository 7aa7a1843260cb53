#pragma once

#include "app/core/MenuItemIds.h"

namespace zy {

// The file commands keep their own numbers (the start choice and the command pane send them), while
// the document manager knows them under the framework's ids: one table maps both ways.
int ToFrameworkId(int commandId);     // unchanged when the command has no framework id
int FromFrameworkId(int frameworkId); // unchanged when the id is not a framework file command

} // namespace zy
