#pragma once

#include "app/controls/LayoutWindows.h"

#include <list>
#include <memory>

class wxWindow;

namespace zy {

class WxLayoutWindows;

// Keeps the controls of a resizable dialog in place when it changes size. Controls are registered at
// the design size with anchor flags; each size change lays them out again: anchored edges keep their
// recorded distances to the client edges (or to a reference control's edges), stretch flags let a
// control grow with the dialog. No minimum size is set.
class DialogLayoutManager {
public:
    static constexpr int DLM_KEEP_LEFT = 0x01;
    static constexpr int DLM_KEEP_RIGHT = 0x02;
    static constexpr int DLM_KEEP_TOP = 0x04;
    static constexpr int DLM_KEEP_BOTTOM = 0x08;
    static constexpr int DLM_STRETCH_RIGHT_BOTTOM = 0x10;
    static constexpr int DLM_STRETCH_BOTTOM = 0x20;

    struct tagControlData {
        LayoutWindows::Handle control = nullptr;
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
        int flags = 0;
        LayoutWindows::Handle reference = nullptr;
    };

    explicit DialogLayoutManager(wxWindow* owner);
    explicit DialogLayoutManager(std::unique_ptr<LayoutWindows> windows);
    ~DialogLayoutManager();

    void AddControl(wxWindow* control, wxWindow* reference, int flags);
    void AddControl(LayoutWindows::Handle control, LayoutWindows::Handle reference, int flags);
    void RemoveControl(LayoutWindows::Handle control);
    void RemoveAll() { m_entries.clear(); }
    void LayoutControls();

    const std::list<tagControlData>& Entries() const { return m_entries; }

private:
    std::unique_ptr<LayoutWindows> m_windows;
    WxLayoutWindows* m_wxWindows = nullptr;
    std::list<tagControlData> m_entries;
};

} // namespace zy
