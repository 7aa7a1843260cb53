#pragma once

#include "app/controls/ZyDialog.h"
#include "app/core/ColorGamutSet.h"
#include "app/data/window/ValueCellEdits.h"

#include <array>

class wxTextCtrl;

namespace zy {

class CGamutCalChromaticityDiagram;
class CZyListCtrl;
class ColorGamutEngine;
class UserMessages;
namespace views {
class DrawingLibrary;
}

// Editing one colour gamut of a set (dialog 823): its name, up to 10 points and its measured and
// calibrated colours. OK puts the gamut into the set (replacing the target in edit mode, appended
// in add mode) and keeps it only when the whole set loads into the gamut engine.
class ColorGamutEdit : public ZyDialog {
public:
    enum Id {
        IdName = 970,
        IdPoints = 972,
        IdX = 974,
        IdY = 975,
        IdAddPoint = 976,
        IdDeletePoint = 977,
        IdCalibration = 973
    };

    struct Services {
        ColorGamutEngine* engine = nullptr;
        UserMessages* messages = nullptr;
        const views::DrawingLibrary* drawing = nullptr;
    };

    // targetIndex: the gamut of the set being edited, or -1 to add `target` (a new gamut).
    ColorGamutEdit(wxWindow* parent, const TextSource* texts, ColorGamutSet& set, int targetIndex,
                   const tagColorGamut& target, Services services);

    const tagColorGamut& Working() const { return m_working; }
    wxTextCtrl* NameBox() const { return m_name; }
    wxTextCtrl* XBox() const { return m_x; }
    wxTextCtrl* YBox() const { return m_y; }
    wxTextCtrl* CalibrationBox(int row, int column) const { return m_cells[std::size_t(row * 3 + column)]; }
    CZyListCtrl* PointList() const { return m_points; }
    CGamutCalChromaticityDiagram* Diagram() const { return m_diagram; }

    void AddPoint();
    void DeleteSelectedPoints();
    bool OkEnabled() const;

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    void PaintBackground(wxDC& dc, const wxPoint& offset, const wxSize& size) override;

private:
    void RefreshPoints();
    void UpdateOk();
    void Show(int stringId, const std::string& text);
    std::string Text(int stringId) const;

    ColorGamutSet& m_set;
    int m_targetIndex;
    tagColorGamut m_working;
    Services m_services;
    wxTextCtrl* m_name = nullptr;
    CZyListCtrl* m_points = nullptr;
    wxTextCtrl* m_x = nullptr;
    wxTextCtrl* m_y = nullptr;
    std::array<wxTextCtrl*, 6> m_cells{};
    // Return and Escape in a value box end only its edit
    ValueCellEdits m_cellEdits;
    CGamutCalChromaticityDiagram* m_diagram = nullptr;
    wxRect m_frame;
};

} // namespace zy
