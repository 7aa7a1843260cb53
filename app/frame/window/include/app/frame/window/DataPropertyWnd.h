#pragma once

#include "app/frame/DataPropertyTexts.h"
#include "app/frame/window/DataWndBase.h"
#include "extlibs/res/ResourceIds.h"

class wxPropertyGrid;

namespace zy {

// The docking pane of the open data's properties: a read-only property grid of three groups,
// copied to the clipboard as text by Ctrl+C or its context menu.
class DataPropertyWnd : public DataWndBase {
public:
    static constexpr int kCopyCommand = 61369;
    // Pixels at 96 dpi, scaled with the text: the value column keeps at least MinValueWidth and the
    // names MinNameWidth while the values have room; a value needs its text and ValueMargin.
    static constexpr int MinValueWidth = 48;
    static constexpr int MinNameWidth = 64;
    static constexpr int ValueMargin = 14;
    static constexpr int kContextMenu = res::IDR_POPUP_PROPERTY;

    // sources give the texts; menuText the context menu's item text (menu 61368).
    DataPropertyWnd(wxWindow* parent, int paneId, PropertyTextSources sources, std::string menuText);

    void ShowProperties(CurrentData* data);
    // Adds the three groups with empty, disabled rows to what the grid holds.
    void ShowEmptyProperties();
    // False when the grid holds nothing to copy or the clipboard cannot be opened.
    bool CopyToClipboard();
    bool HasPropertyText() const { return zy::HasPropertyText(m_rows); }
    std::string CopyText() const { return PropertyCopyText(m_rows); }
    wxPropertyGrid* Grid() const { return m_grid; }

    void ShowCurrentData(CurrentData* data) override { ShowProperties(data); }
    void ClearCurrentData() override;

private:
    void Fill(const PropertyGrid& rows);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnResize(wxSizeEvent& event);
    void FitSplitter();

    PropertyTextSources m_sources;
    std::string m_menuText;
    wxPropertyGrid* m_grid = nullptr;
    PropertyGrid m_rows;
};

} // namespace zy
