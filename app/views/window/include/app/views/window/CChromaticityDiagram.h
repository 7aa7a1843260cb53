#pragma once

#include "app/controls/ColorSwatchButton.h"

#include "app/views/ChromaticityPageModel.h"
#include "app/views/window/GraphSettingsPageWindow.h"

namespace zy {

class CListCtrlEx;

class CZyCKBox;
class CZyRDButton;
class ZyEditBox;

// The chromaticity-diagram page of the graph settings dialog: colour space, space and grid shown,
// grid pitch, range colour and the fixed range in a one-row table edited in place. The rules are
// ChromaticityPageModel.
class CChromaticityDiagram : public GraphSettingsPageWindow {
public:
    CChromaticityDiagram(wxWindow* parent, const GraphSettingsServices& services);

    GraphPage Kind() const override { return GraphPage::Chromaticity; }
    void Fill(const ViewDisplaySettings& record) override;
    // An open cell edit is finished first, so the typed value is the one checked.
    int Validate(int& field) override;
    // Field 4: the pitch box, all selected; field 5: the failing range cell opened for editing.
    void FixUp(int field, int code) override;
    int Collect(ViewDisplaySettings& record, DisplaySettingsRef* holder) override;

    CListCtrlEx* RangeTable() const { return m_table; }
    ZyEditBox* CellEditor() const { return m_cellEditor; }
    ZyEditBox* PitchBox() const { return m_pitch; }
    CZyCKBox* GridBox() const { return m_gridShown; }
    CZyCKBox* RangeFixedBox() const { return m_rangeFixed; }
    wxWindow* ColorSwatch() const { return m_swatch; }
    const ChromaticityPageModel& Model() const { return m_model; }

private:
    void ShowModel();
    void EnableRangeTable();
    void ChangeColor();

    ChromaticityPageModel m_model;
    CZyRDButton* m_xy = nullptr;
    CZyRDButton* m_uv = nullptr;
    CZyCKBox* m_spaceShown = nullptr;
    CZyCKBox* m_gridShown = nullptr;
    ZyEditBox* m_pitch = nullptr;
    ColorSwatchButton* m_swatch = nullptr;
    CZyCKBox* m_rangeFixed = nullptr;
    CListCtrlEx* m_table = nullptr;
    ZyEditBox* m_cellEditor = nullptr;
    bool m_filling = false;
};

} // namespace zy
