#pragma once

#include "app/views/GraphSettingsPage.h"

#include <array>
#include <cstdint>
#include <string>

namespace zy {

// The rules of the chromaticity-diagram page: colour space, space and grid shown, the grid pitch
// (thousandths of a chromaticity unit, 1..999), the range colour and the fixed range edited in a
// one-row table of four cells. Texts are shown with the user's decimal character.
class ChromaticityPageModel : public GraphSettingsPage {
public:
    static constexpr int kPitchField = 4;
    static constexpr int kRangeField = 5;

    explicit ChromaticityPageModel(char decimal = '.') : m_decimal(decimal) {}

    GraphPage Kind() const override { return GraphPage::Chromaticity; }
    void Fill(const ViewDisplaySettings& record) override;
    // 24 (field 4) for a pitch outside 0.001..0.999 while the grid shows; 25..28 (field 5) for the
    // first range cell outside 0.0001..0.9999 while the range is fixed.
    int Validate(int& field) override;
    // Nothing to reset: the window focuses the pitch or opens the failing cell.
    void FixUp(int field, int code) override;
    int Collect(ViewDisplaySettings& record, DisplaySettingsRef* holder) override;

    void SetColorSpace(int space); // 0 xy, 1 u'v'
    void SetSpaceShown(bool shown);
    // Clearing or setting the grid box puts the last valid pitch back into an invalid text.
    void SetGridShown(bool shown);
    void TypePitch(const std::string& text);
    // The click on the range box: invalid cells get their last accepted values back.
    void SetRangeFixed(bool fixed);
    // The cell editor's begin: the cell's value as the editor shows it.
    std::string CellEditText(int column) const;
    // The cell editor's end: the cell becomes the typed value with four decimals (an unreadable
    // text counts as 0).
    void CellEdited(int column, const std::string& editorText);
    void SetRangeColor(std::uint32_t color);

    int ColorSpace() const { return m_colorSpace; }
    bool SpaceShown() const { return m_spaceShown; }
    bool GridShown() const { return m_gridShown; }
    bool PitchEnabled() const { return m_gridShown; }
    const std::string& PitchText() const { return m_pitchText; }
    bool RangeFixed() const { return m_rangeFixed; }
    bool RangeTableEnabled() const { return m_rangeFixed; }
    const std::string& CellText(int column) const { return m_cells[static_cast<std::size_t>(column)]; }
    std::uint32_t RangeColor() const { return m_rangeColor; }
    // The row's text colour: black while the range is fixed, else grey.
    std::uint32_t RangeTextColor() const { return m_rangeFixed ? 0x000000u : 0x808080u; }

    // trunc(value × 1000) of a pitch text; 0 when it is no number.
    int PitchOf(const std::string& text) const;
    double ValueOf(const std::string& text) const;

private:
    static bool InRange(double value) { return value >= 0.0001 && value <= 0.9999; }
    std::string PitchTextOf(double thousandths) const;
    std::string CellTextOf(double value) const;

    char m_decimal;
    // the record when the page opened
    int m_recordSpace = 0;
    bool m_recordSpaceShown = true;
    bool m_recordGridShown = true;
    int m_recordPitch = 50;
    std::uint32_t m_recordColor = 0;
    bool m_recordFixed = false;
    // the inputs
    int m_colorSpace = 0;
    bool m_spaceShown = true;
    bool m_gridShown = true;
    std::string m_pitchText;
    double m_pitchCopy = 50.0;
    std::uint32_t m_rangeColor = 0;
    bool m_rangeFixed = false;
    std::array<std::string, 4> m_cells;
    std::array<double, 4> m_rangeCopies{};
};

} // namespace zy
