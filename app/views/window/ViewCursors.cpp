#include "app/views/window/ViewCursors.h"

#include "app/views/PseudoColorViewState.h"

#include <map>

namespace zy {

const wxCursor& ViewCursor(int id) {
    static const std::map<int, wxStockCursor> kStock = {
        {CURSOR_ARROW, wxCURSOR_ARROW},           {CURSOR_ZOOM_IN, wxCURSOR_MAGNIFIER},
        {CURSOR_ZOOM_OUT, wxCURSOR_MAGNIFIER},    {CURSOR_PAN, wxCURSOR_HAND},
        {CURSOR_PANNING, wxCURSOR_SIZING},        {CURSOR_ADD, wxCURSOR_CROSS},
        {CURSOR_OVER_ITEM, wxCURSOR_SIZING},      {CURSOR_MOVING_ITEM, wxCURSOR_SIZING},
        {CURSOR_MOVING_END, wxCURSOR_CROSS},      {CURSOR_END_VERTICAL, wxCURSOR_SIZENS},
        {CURSOR_END_HORIZONTAL, wxCURSOR_SIZEWE}, {CURSOR_END_FALLING, wxCURSOR_SIZENWSE},
        {CURSOR_END_RISING, wxCURSOR_SIZENESW},   {CURSOR_TWO_BUTTON_ZOOM, wxCURSOR_MAGNIFIER},
    };
    static std::map<int, wxCursor> made;
    auto found = made.find(id);
    if (found != made.end()) return found->second;
    const auto stock = kStock.find(id);
    return made.emplace(id, wxCursor(stock != kStock.end() ? stock->second : wxCURSOR_ARROW)).first->second;
}

} // namespace zy
