/*
 * Holds the contour switch and the level count as edited on a settings page, next to the values
 * Fill took from the record. Edits report a change when they differ from those values, Validate
 * and FixUp deal with the count, and Collect writes both back.
 */
#include "app/views/ContourPageModel.h"

#include "app/views/PageNumberText.h"
#include "app/views/ViewDisplaySettings.h"

namespace zy {

void ContourPageModel::Fill(const ViewDisplaySettings& r) {
    m_recordShown = r.contoursShown != 0;
    m_recordLevels = r.contourLevels;
    m_shown = m_recordShown;
    m_levelsText = std::to_string(r.contourLevels);
}

void ContourPageModel::ReportIfLevelsDiffer() const {
    // Empty text compares as 0.
    if (page_text::Digits(m_levelsText).value_or(0) != m_recordLevels) ReportChange();
}

void ContourPageModel::SetShown(bool shown) {
    m_shown = shown;
    if (shown != m_recordShown) ReportChange();
}

bool ContourPageModel::TypeLevels(const std::string& text) {
    // Refused text leaves the old one in place, and no change is reported.
    if (!page_text::AllDigits(text)) return false;
    m_levelsText = text;
    ReportIfLevelsDiffer();
    return true;
}

bool ContourPageModel::SelectLevels(int index) {
    if (index < 0 || index >= 4) return false;
    m_levelsText = kItems[index];
    ReportIfLevelsDiffer();
    return true;
}

void ContourPageModel::CloseUp() {
    ReportIfLevelsDiffer();
}

int ContourPageModel::Validate(int& field) {
    if (!m_shown) return 0;
    field = 0;
    if (m_levelsText.empty()) return 10;
    const long levels = page_text::Digits(m_levelsText).value_or(0);
    // From 2 to 32 levels are accepted; 1 or 33 gives code 11.
    if (levels < 2 || levels > 32) return 11;
    return 0;
}

void ContourPageModel::FixUp(int, int code) {
    // Empty text is replaced by the minimum, a count out of range by the maximum.
    m_levelsText = code == 10 ? "2" : "32";
}

int ContourPageModel::Collect(ViewDisplaySettings& r, DisplaySettingsRef*) {
    r.contoursShown = m_shown ? 1 : 0;
    // A hidden contour page leaves the stored count as it was.
    if (m_shown) r.contourLevels = static_cast<std::int16_t>(page_text::Digits(m_levelsText).value_or(0));
    return 0;
}

} // namespace zy
