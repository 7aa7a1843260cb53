#pragma once

namespace zy {

// Menu items and windows take ids below 0x7FFF; the command ids above it are shifted down by 0x8000.
// Every command id of the program maps to a distinct item id outside the framework's own range;
// 908 is the one command below 0x8000.
int MenuItemId(int commandId);
int CommandFromMenuItem(int itemId);

} // namespace zy
