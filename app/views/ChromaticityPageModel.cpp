/*
 * Holds the edit state of a settings page for the chromaticity diagram between loading and storing
 * a settings record. Fill() copies the record twice, once as the state being edited and once as
 * the baseline that most setters compare with to report a change. Numbers stay as text while
 * edited and are parsed when needed. Validate() has to pass before Collect() writes the state
 * back.
 */
#include "app/views/ChromaticityPageModel.h"

#include "app/views/PageNumberText.h"
#include "app/views/ViewDisplaySettings.h"

#include <cmath>

namespace zy {

double ChromaticityPageModel::ValueOf(const std::string& text) const {
    // Text that cannot be read counts as 0, which the pitch checks then reject.
    return page_text::Number(text, m_decimal).value_or(0.0);
}

int ChromaticityPageModel::PitchOf(const std::string& text) const {
    const double value = ValueOf(text) * 1000.0;
    // Checked before the cast, since converting NaN or a double too large for int is undefined.
    if (!std::isfinite(value) || std::fabs(value) > 1e6) return 0; // outside any pitch anyway
    return static_cast<int>(std::trunc(value));
}

std::string ChromaticityPageModel::PitchTextOf(double thousandths) const {
    return page_text::Print("%g", thousandths / 1000.0, m_decimal);
}

std::string ChromaticityPageModel::CellTextOf(double value) const {
    return page_text::Print("%.4f", value, m_decimal);
}

void ChromaticityPageModel::Fill(const ViewDisplaySettings& r) {
    m_recordSpace = r.diagramColorSpace;
    m_recordSpaceShown = r.diagramSpaceShown != 0;
    m_recordGridShown = r.diagramGridShown != 0;
    m_recordPitch = r.diagramGridPitch;
    m_recordColor = r.rangeColor;
    m_recordFixed = r.rangeFixed != 0;
    m_colorSpace = m_recordSpace != 0 ? 1 : 0;
    m_spaceShown = m_recordSpaceShown;
    m_gridShown = m_recordGridShown;
    m_pitchCopy = m_recordPitch;
    m_pitchText = PitchTextOf(m_pitchCopy);
    m_rangeColor = m_recordColor;
    m_rangeFixed = m_recordFixed;
    for (std::size_t i = 0; i < 4; ++i) {
        // The copies keep the last accepted values, which replace cell text found out of range
        // later.
        m_rangeCopies[i] = r.range[i];
        m_cells[i] = CellTextOf(m_rangeCopies[i]);
    }
}

void ChromaticityPageModel::SetColorSpace(int space) {
    m_colorSpace = space != 0 ? 1 : 0;
    if (m_recordSpace != m_colorSpace) ReportChange();
}

void ChromaticityPageModel::SetSpaceShown(bool shown) {
    m_spaceShown = shown;
    if (shown != m_recordSpaceShown) ReportChange();
}

void ChromaticityPageModel::SetGridShown(bool shown) {
    m_gridShown = shown;
    if (shown != m_recordGridShown) ReportChange();
    // Switching the grid either way also settles the typed pitch: one from 1 to 999 thousandths
    // becomes the new fallback, anything else is replaced by the old one. So "0.05" is kept as 50,
    // while "2" is dropped.
    const int pitch = PitchOf(m_pitchText);
    if (pitch <= 0 || pitch >= 1000)
        m_pitchText = PitchTextOf(m_pitchCopy);
    else
        m_pitchCopy = pitch;
}

void ChromaticityPageModel::TypePitch(const std::string& text) {
    m_pitchText = text;
    // Compared as numbers, so "0.05" and "0.050" are the same pitch.
    if (PitchOf(text) != m_recordPitch) ReportChange();
}

void ChromaticityPageModel::SetRangeFixed(bool fixed) {
    for (std::size_t i = 0; i < 4; ++i) {
        const double value = ValueOf(m_cells[i]);
        if (!InRange(value))
            m_cells[i] = CellTextOf(m_rangeCopies[i]);
        else
            m_rangeCopies[i] = value;
    }
    m_rangeFixed = fixed;
    if (fixed != m_recordFixed) ReportChange();
}

std::string ChromaticityPageModel::CellEditText(int column) const {
    if (column < 0 || column > 3) return {};
    return CellTextOf(ValueOf(m_cells[static_cast<std::size_t>(column)]));
}

void ChromaticityPageModel::CellEdited(int column, const std::string& editorText) {
    if (column < 0 || column > 3) return;
    // Brought to four decimals before comparing, so typing 0.3 over 0.3000 reports no change.
    const std::string text = CellTextOf(ValueOf(editorText));
    std::string& cell = m_cells[static_cast<std::size_t>(column)];
    if (text != cell) ReportChange();
    cell = text;
}

void ChromaticityPageModel::SetRangeColor(std::uint32_t color) {
    m_rangeColor = color;
    if (color != m_recordColor) ReportChange();
}

// Returns 0 or a message number: 24 for the pitch, 25 to 28 for the four range cells. field is set
// only on failure, and values that are switched off are not checked.
int ChromaticityPageModel::Validate(int& field) {
    if (m_gridShown) {
        const int pitch = PitchOf(m_pitchText);
        if (pitch <= 0 || pitch >= 1000) {
            field = kPitchField;
            return 24;
        }
    }
    if (m_rangeFixed) {
        for (int i = 0; i < 4; ++i) {
            if (!InRange(ValueOf(m_cells[static_cast<std::size_t>(i)]))) {
                field = kRangeField;
                return 25 + i;
            }
        }
    }
    return 0;
}

void ChromaticityPageModel::FixUp(int, int) {}

int ChromaticityPageModel::Collect(ViewDisplaySettings& r, DisplaySettingsRef*) {
    r.diagramColorSpace = static_cast<std::int16_t>(m_colorSpace);
    r.diagramSpaceShown = m_spaceShown ? 1 : 0;
    r.diagramGridShown = m_gridShown ? 1 : 0;
    // PitchOf() can return up to 1000000, too much for 16 bits, so this relies on the 1 to 999
    // check in Validate(). With the grid off the record keeps its old pitch.
    if (m_gridShown) r.diagramGridPitch = static_cast<std::int16_t>(PitchOf(m_pitchText));
    r.rangeColor = m_rangeColor;
    r.rangeFixed = m_rangeFixed ? 1 : 0;
    if (m_rangeFixed)
        for (std::size_t i = 0; i < 4; ++i)
            r.range[i] = static_cast<float>(ValueOf(m_cells[i]));
    return 0;
}

} // namespace zy
