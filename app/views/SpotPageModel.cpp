/*
 * Keeps an editable copy of the spot display settings beside the values last loaded from the
 * record. Fill sets both, and has to run first because the setters compare with the loaded values
 * to decide whether to report a change. Collect writes the edited copy back to a record.
 */
#include "app/views/SpotPageModel.h"

#include "app/views/ViewDisplaySettings.h"

namespace zy {

void SpotPageModel::Fill(const ViewDisplaySettings& r) {
    // The order has to match the Swatch values, which index this array in SetColor and Collect.
    m_recordColors = {r.spotColor, r.calibratedSpotColor, r.invalidPixelColor};
    m_recordInvalidShown = r.invalidPixelsShown != 0;
    m_recordNumbersShown = r.spotNumbersShown != 0;
    m_recordFormat = r.numberFormat;
    m_colors = m_recordColors;
    m_invalidShown = m_recordInvalidShown;
    m_numbersShown = m_recordNumbersShown;
    // An unknown stored format such as -1 is edited as 0, while m_recordFormat keeps -1, so
    // selecting item 0 then counts as a change.
    m_format = r.numberFormat >= 0 && r.numberFormat < kFormatCount ? r.numberFormat : 0;
}

int SpotPageModel::Validate(int& field) {
    field = 0;
    return 0;
}

void SpotPageModel::SetColor(Swatch swatch, std::uint32_t color) {
    const auto i = static_cast<std::size_t>(swatch);
    m_colors[i] = color;
    if (color != m_recordColors[i]) ReportChange();
}

void SpotPageModel::SetInvalidShown(bool shown) {
    m_invalidShown = shown;
    if (shown != m_recordInvalidShown) ReportChange();
}

void SpotPageModel::SetNumbersShown(bool shown) {
    m_numbersShown = shown;
    if (shown != m_recordNumbersShown) ReportChange();
}

void SpotPageModel::SelectFormat(int index) {
    if (index < 0 || index >= kFormatCount) return;
    m_format = index;
    if (index != m_recordFormat) ReportChange();
}

int SpotPageModel::Collect(ViewDisplaySettings& r, DisplaySettingsRef*) {
    r.spotColor = m_colors[SwatchSpot];
    r.calibratedSpotColor = m_colors[SwatchCalibrated];
    // The colour is written only while invalid pixels are shown, so one picked and then hidden
    // leaves the stored colour alone. The number format below follows the same rule.
    if (m_invalidShown) r.invalidPixelColor = m_colors[SwatchInvalid];
    r.invalidPixelsShown = m_invalidShown ? 1 : 0;
    if (m_numbersShown) r.numberFormat = static_cast<std::int16_t>(m_format);
    r.spotNumbersShown = m_numbersShown ? 1 : 0;
    return 0;
}

std::array<std::string, SpotPageModel::kFormatCount> SpotPageModel::FormatItems(const std::string& number,
                                                                                const std::string& sample) {
    // texts of the language library are never used as formats
    return {number, "[" + sample + "]", "<" + sample + ">", "-" + sample + "-", "\"" + sample + "\""};
}

} // namespace zy
