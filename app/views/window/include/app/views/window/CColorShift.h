/*
 * Declares a settings page that splits its work in two: the window holds the controls, while
 * m_model checks the values and writes them to the record. Validate and Collect go straight to the
 * model, so an edit has to reach m_model before either is called.
 */
#pragma once

#include "app/views/ColorShiftPageModel.h"
#include "app/views/window/GraphSettingsPageWindow.h"

#include <array>

// Declared outside zy because it is a wx class; inside, it would name a different type.
class wxStaticText;

namespace zy {

class CZyCKBox;
class CZyCMBox;
class CZyGroupBox;
class CZyRDButton;
class CCustomLineTypeComboBox;
class ZyEditBox;
class ColorSwatchButton;

// The colour-shift page of the graph settings dialog: the arrows of the spot view, their
// reference, line, colour, length and the circle over a shift limit.
class CColorShift : public GraphSettingsPageWindow {
public:
    // The controls run from 463 to 475, and CContour uses 476 and 477, so another id here cannot
    // simply continue the row without matching one of that page's.
    enum Id {
        kIdShown = 463,
        kIdSystem = 464,
        kIdMedian = 465,
        kIdEntered = 466,
        kIdReference1 = 467,
        kIdReference2 = 468,
        kIdLineType = 469,
        kIdFixedColor = 470,
        kIdChromaticityColor = 471,
        kIdSwatch = 472,
        kIdRatio = 473,
        kIdCircle = 474,
        kIdLimit = 475,
        kIdLabel1 = 515,
        kIdLabel2 = 516,
    };

    CColorShift(wxWindow* parent, const GraphSettingsServices& services);

    GraphPage Kind() const override { return GraphPage::ColorShift; }
    void Fill(const ViewDisplaySettings& record) override;
    int Validate(int& field) override { return m_model.Validate(field); }
    void FixUp(int field, int code) override;
    // The result is the model's own code, passed on unchanged along with the holder.
    int Collect(ViewDisplaySettings& record, DisplaySettingsRef* holder) override {
        return m_model.Collect(record, holder);
    }

    const ColorShiftPageModel& Model() const { return m_model; }

private:
    void LayoutControls();
    void UpdateEnables();
    void UpdateAxisLabels();
    void ShowBox(ColorShiftPageModel::Box box);

    ColorShiftPageModel m_model;
    bool m_showing = false;
    CZyCKBox* m_shown = nullptr;
    CZyGroupBox* m_referenceFrame = nullptr;
    wxStaticText* m_systemLabel = nullptr;
    CZyCMBox* m_system = nullptr;
    CZyRDButton* m_median = nullptr;
    CZyRDButton* m_entered = nullptr;
    std::array<wxStaticText*, 2> m_referenceLabels{};
    // The empty braces set the four pointers to null; without them a std::array member would start
    // with indeterminate values.
    std::array<ZyEditBox*, 4> m_boxes{};
    CZyGroupBox* m_lineFrame = nullptr;
    wxStaticText* m_lineLabel = nullptr;
    CCustomLineTypeComboBox* m_lineType = nullptr;
    CZyGroupBox* m_colorFrame = nullptr;
    CZyRDButton* m_fixed = nullptr;
    CZyRDButton* m_chromaticity = nullptr;
    ColorSwatchButton* m_swatch = nullptr;
    CZyGroupBox* m_lengthFrame = nullptr;
    wxStaticText* m_ratioLabel = nullptr;
    wxStaticText* m_ratioNote = nullptr;
    CZyGroupBox* m_circleFrame = nullptr;
    CZyCKBox* m_circle = nullptr;
    wxStaticText* m_limitLabel = nullptr;
    wxStaticText* m_limitNote = nullptr;
};

} // namespace zy
