#pragma once

#include <string>

namespace zy {

// The docking layout of the main window (the toolkit's stored text: "layout2|name=...;bestw=250;...|
// dock_size(4,1,0)=252|") holds its pane sizes in the pixels of the text resolution it was stored at.
// Started at another resolution, the panes keep their size relative to the texts: a command pane
// stored 50 pixels high at 96 dpi comes back 75 high at 144.
class DockLayoutScale {
public:
    // The layout's sizes (best, smallest, largest and floating sizes of its panes, the sizes of its
    // docks) scaled by to / from; positions, and the toolkit's "none" (-1), stay.
    static std::string Rescale(const std::string& layout, int from, int to);

    // The layout as a run at `dpi` shows it. storedDpi is the resolution it was stored at; 0 for a
    // layout of an earlier version, which stored none: the height stored for `fixedPane`, a pane of
    // fixedHeight96 pixels at 96 dpi that the user cannot resize, tells it then.
    static std::string ForResolution(const std::string& layout, int storedDpi, int dpi,
                                     const std::string& fixedPane, int fixedHeight96);

    // The value of `key` stored for the pane named `pane`; -1 when there is none.
    static int PaneValue(const std::string& layout, const std::string& pane, const std::string& key);
};

} // namespace zy
