#pragma once

#include <wx/window.h>

#include <functional>
#include <string>
#include <vector>

namespace zy {

class ColorImage;
class DataFile;
class PseudoColorView;
struct ViewDisplaySettings;

// What a window hosted beside the pseudo-colour view gets from the harness.
struct HarnessContext {
    DataFile* data = nullptr;
    ColorImage* image = nullptr;
    ViewDisplaySettings* settings = nullptr;
    PseudoColorView* view = nullptr;
};

// A window the harness places beside the view: its title, and how to make it (null: nothing).
// Called again with refresh set when the view's data or picture changed.
struct HarnessWindow {
    std::string title;
    std::function<wxWindow*(wxWindow* parent, HarnessContext& context)> create;
    std::function<void(wxWindow* window, HarnessContext& context)> refresh;
};

// The windows to host beside the view. Another window is added with one entry in
// HarnessWindows.cpp.
std::vector<HarnessWindow> HarnessWindows();

} // namespace zy
