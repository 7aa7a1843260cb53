#pragma once

#include "app/views/GraphSettingsPage.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace zy {

// The colour-shift page's rules: arrows shown, chromaticity system, reference (median of the
// screen or entered), line type and colour, arrow ratio, and the circle over a shift limit.
class ColorShiftPageModel : public GraphSettingsPage {
public:
    enum Box { BoxReference1 = 0, BoxReference2 = 1, BoxRatio = 2, BoxLimit = 3 };
    static constexpr int kLineTypes = 7;

    explicit ColorShiftPageModel(char decimal = '.') : m_decimal(decimal) {}

    GraphPage Kind() const override { return GraphPage::ColorShift; }
    void Fill(const ViewDisplaySettings& record) override;
    int Validate(int& field) override;
    // The box becomes its lower bound (empty) or its upper bound, in its format.
    void FixUp(int field, int code) override;
    int Collect(ViewDisplaySettings& record, DisplaySettingsRef* holder) override;

    void SetShown(bool shown);
    void SelectSystem(int system);
    void SelectReference(int mode); // 0 median of the screen, 1 entered
    void SelectLineType(int type);
    void SelectColorMode(int mode); // 0 fixed colour, 1 colour from the chromaticity
    void SetFixedColor(std::uint32_t color);
    void SetCircleShown(bool shown);
    void TypeBox(Box box, const std::string& text);
    // Leaving a box: a non-empty text becomes its value in the box's format.
    void LeaveBox(Box box);

    bool Shown() const { return m_shown; }
    int System() const { return m_system; }
    int Reference() const { return m_reference; }
    int LineType() const { return m_lineType; }
    int ColorMode() const { return m_colorMode; }
    std::uint32_t FixedColor() const { return m_fixedColor; }
    bool CircleShown() const { return m_circle; }
    const std::string& Text(Box box) const { return m_texts[static_cast<std::size_t>(box)]; }
    // String ids of the two reference labels for the system shown.
    std::array<int, 2> ReferenceLabelIds() const;

    // What UpdateEnables gives: everything but the shown box follows it.
    bool CommonEnabled() const { return m_shown; }
    bool ReferenceBoxesEnabled() const { return m_shown && m_reference == 1; }
    bool SwatchEnabled() const { return m_shown && m_colorMode == 0; }
    bool LimitEnabled() const { return m_shown && m_circle; }

private:
    std::optional<double> Value(Box box) const;

    char m_decimal;
    // the record as filled
    bool m_recordShown = false;
    int m_recordSystem = 0, m_recordReference = 0, m_recordLineType = 1, m_recordColorMode = 0;
    std::uint32_t m_recordFixedColor = 0;
    bool m_recordCircle = false;
    float m_recordX = 0, m_recordY = 0, m_recordU = 0, m_recordV = 0, m_recordRatio = 0, m_recordLimit = 0;
    // the inputs
    bool m_shown = false;
    int m_system = 0, m_reference = 0, m_lineType = 1, m_colorMode = 0;
    std::uint32_t m_fixedColor = 0;
    bool m_circle = false;
    std::array<std::string, 4> m_texts;
};

} // namespace zy
