#pragma once

namespace zy {

// The file commands keep their own numbers (the start choice and the command pane send them), while
// the document manager knows them under the framework's ids: one table maps both ways.
int ToFrameworkId(int commandId);     // unchanged when the command has no framework id
int FromFrameworkId(int frameworkId); // unchanged when the id is not a framework file command

// Menu items and windows take ids below 0x7FFF; the command ids above it are shifted down by 0x8000.
// Every command id of the program maps to a distinct item id outside the framework's own range;
// 908 is the one command below 0x8000.
int MenuItemId(int commandId);
int CommandFromMenuItem(int itemId);

} // namespace zy
