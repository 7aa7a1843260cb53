/*
 * Holds the edited state of the tone settings: tone count, limits, grid pitch, colours and the
 * interval per tone. Fill loads a record into both comparison values and edit fields, the event
 * methods change the fields and report differences from the record, and Collect writes the fields
 * back. Limits and counts are kept as text and parsed again whenever they are checked. Validate
 * gives the first failing field with a code, and FixUp can then repair the tone count.
 */
#include "app/views/ToneSettingModel.h"

#include "app/core/ValueFormat.h"
#include "app/views/PageNumberText.h"
#include "app/views/ViewDisplaySettings.h"

#include <cfloat>
#include <string>

namespace zy {
namespace {

// Text that yields no number counts as 0, which lies outside the usable range.
int ToneCount(const std::string& text) {
    return static_cast<int>(page_text::Digits(text).value_or(0));
}

bool ToneCountUsable(const std::string& text) {
    const int n = ToneCount(text);
    return n >= 2 && n <= 256;
}

} // namespace

ToneSettingModel::ToneSettingModel(DataOutputSettings output, char decimal)
    : m_output(std::move(output)), m_decimal(decimal) {}

std::string ToneSettingModel::Format(float value) const {
    return page_text::WithDecimal(FormatQuantityValue(static_cast<unsigned>(m_quantity), value, m_output),
                                  m_decimal);
}

void ToneSettingModel::Fill(const ViewDisplaySettings& r) {
    // Has to be set before the limit texts are made, since Format reads m_quantity.
    m_quantity = r.quantity;
    m_recordTones = r.tones;
    m_recordColorMode = r.colorMode != 0 ? 1 : 0;
    m_recordUpperAutomatic = r.upperLimitAutomatic != 0;
    m_recordLowerAutomatic = r.lowerLimitAutomatic != 0;
    m_recordUpper = r.upperLimit;
    m_recordLower = r.lowerLimit;
    m_recordPitchAutomatic = r.gridPitchAutomatic != 0;
    m_recordPitch = r.gridPitch;
    m_recordNumberDisplay = r.numberDisplay != 0;
    m_recordColors = {r.overColor, r.underColor, r.errorColor};
    m_measuredMaximum = r.measuredMaximum;
    m_measuredMinimum = r.measuredMinimum;
    m_spotCount = r.spots.size();

    m_toneText = std::to_string(r.tones);
    m_upperCopy = r.upperLimit;
    m_lowerCopy = r.lowerLimit;
    m_upperText = Format(r.upperLimit);
    m_lowerText = Format(r.lowerLimit);
    m_colorMode = m_recordColorMode;
    m_upperAutomatic = m_recordUpperAutomatic;
    m_lowerAutomatic = m_recordLowerAutomatic;
    m_pitchAutomatic = m_recordPitchAutomatic;
    m_lastPitch = r.gridPitch;
    m_pitchText = std::to_string(r.gridPitch);
    m_numberDisplay = m_recordNumberDisplay;
    m_colors = m_recordColors;
    m_previewCount = ToneCount(m_toneText);
    // Cleared so that no interval of an earlier record remains if UpdateInterval returns without
    // computing a new one. That call comes last because it reads the texts, flags and measured
    // extremes set above.
    m_intervalText.clear();
    UpdateInterval();
}

void ToneSettingModel::PreviewTones(int count) {
    m_previewCount = count;
}

bool ToneSettingModel::TypeTones(const std::string& text) {
    // Rejected text changes nothing, so the previous tone text stays in force.
    if (!page_text::AllDigits(text)) return false;
    m_toneText = text;
    // While a count outside 2..256 is typed, the preview and the interval keep the last usable one.
    if (ToneCountUsable(text)) {
        PreviewTones(ToneCount(text));
        UpdateInterval();
    }
    ReportIf(ToneCount(m_toneText) != m_recordTones);
    return true;
}

bool ToneSettingModel::SelectTones(int index) {
    if (index < 0 || index >= static_cast<int>(kToneItems.size())) return false;
    const int count = kToneItems[static_cast<std::size_t>(index)];
    m_toneText = std::to_string(count);
    PreviewTones(count);
    UpdateInterval();
    ReportIf(count != m_recordTones);
    return true;
}

void ToneSettingModel::CloseUpTones() {
    if (ToneCountUsable(m_toneText)) {
        PreviewTones(ToneCount(m_toneText));
        UpdateInterval();
    }
    ReportIf(ToneCount(m_toneText) != m_recordTones);
}

void ToneSettingModel::ResetToneCount(int count) {
    m_toneText = std::to_string(count);
    PreviewTones(count);
    UpdateInterval();
}

// Checks the tone count before switching the mode and replaces an unusable one: an empty text
// becomes 2, any other unusable count 256. The return value is the code of that repair, or 0 if
// the count was usable.
int ToneSettingModel::SelectColorMode(int mode) {
    int field = FieldTones;
    const int code = Validate(field);
    int toneCode = 0;
    // The field has to be tested as well, because code 10 also stands for an unreadable limit.
    if (field == FieldTones && (code == 10 || code == 11)) {
        toneCode = code;
        ResetToneCount(code == 10 ? 2 : 256);
    }
    m_colorMode = mode != 0 ? 1 : 0;
    ReportIf(m_colorMode != m_recordColorMode);
    return toneCode;
}

// Switching to automatic replaces the typed text with the measured extreme. Switching back keeps
// that text as the starting point for a manual limit.
void ToneSettingModel::SetAutomatic(bool upper, bool automatic) {
    (upper ? m_upperAutomatic : m_lowerAutomatic) = automatic;
    if (automatic) {
        (upper ? m_upperText : m_lowerText) = Format(upper ? m_measuredMaximum : m_measuredMinimum);
        UpdateInterval();
    }
    ReportIf(automatic != (upper ? m_recordUpperAutomatic : m_recordLowerAutomatic));
}

// Only stores the text and compares it; the interval waits for LeaveLimit. The comparison is made
// in float because the record holds floats: a typed 0.1 as a double would differ from a stored
// 0.1f. Text that is no number compares as 0.
void ToneSettingModel::TypeLimit(bool upper, const std::string& text) {
    (upper ? m_upperText : m_lowerText) = text;
    const float value = static_cast<float>(page_text::Number(text, m_decimal).value_or(0.0));
    ReportIf(value != (upper ? m_recordUpper : m_recordLower));
}

void ToneSettingModel::LeaveLimit(bool upper) {
    std::string& text = upper ? m_upperText : m_lowerText;
    // The copy holds the accepted number before formatting, so restoring it does not start from a
    // value already rounded for display.
    double& copy = upper ? m_upperCopy : m_lowerCopy;
    if (!text.empty()) {
        // a text that is not wholly a number, or does not fit a float, gives the last accepted value
        const auto value = page_text::Number(text, m_decimal);
        if (value && *value >= -double(FLT_MAX) && *value <= double(FLT_MAX)) {
            text = Format(static_cast<float>(*value));
            copy = *value;
        } else {
            text = Format(static_cast<float>(copy));
        }
    }
    UpdateInterval();
}

// A pitch of 5 to 100 is remembered on every switch; anything else is replaced by the last good
// one. With 10 remembered, a typed 3 turns back into 10.
void ToneSettingModel::SetPitchAutomatic(bool automatic) {
    const long p = page_text::Digits(m_pitchText).value_or(0);
    if (p < 5 || p > 100)
        m_pitchText = std::to_string(m_lastPitch);
    else
        m_lastPitch = static_cast<int>(p);
    m_pitchAutomatic = automatic;
    ReportIf(automatic != m_recordPitchAutomatic);
}

void ToneSettingModel::TypePitch(const std::string& text) {
    m_pitchText = text;
    ReportIf(page_text::Digits(text).value_or(0) != m_recordPitch);
}

void ToneSettingModel::SetNumberDisplay(bool shown) {
    m_numberDisplay = shown;
    ReportIf(shown != m_recordNumberDisplay);
}

void ToneSettingModel::SetColor(Swatch swatch, std::uint32_t color) {
    const auto i = static_cast<std::size_t>(swatch);
    m_colors[i] = color;
    ReportIf(color != m_recordColors[i]);
}

std::string ToneSettingModel::EffectiveLimitText(bool upper) const {
    if (Automatic(upper)) return Format(upper ? m_measuredMaximum : m_measuredMinimum);
    return LimitText(upper);
}

// The number is read back from the displayed text, so validation and interval work at display
// precision, not with the full stored value.
std::optional<double> ToneSettingModel::LimitValue(bool upper) const {
    if (auto value = page_text::Number(EffectiveLimitText(upper), m_decimal)) return value;
    // an automatic limit over data without a usable extreme ("----") is the measured value itself
    if (Automatic(upper)) return double(upper ? m_measuredMaximum : m_measuredMinimum);
    return std::nullopt;
}

// Returns 10 for an unreadable limit, 12 for reversed and 13 for equal limits. Equal limits pass
// when the measured extremes are equal too, since automatic limits over such data cannot differ.
int ToneSettingModel::ValidateValueRange(bool& upperFailed) const {
    upperFailed = true;
    const auto upper = LimitValue(true);
    if (!upper) return 10;
    const auto lower = LimitValue(false);
    if (!lower) {
        upperFailed = false;
        return 10;
    }
    if (*lower > *upper) return 12;
    if (*lower == *upper && m_measuredMaximum != m_measuredMinimum) return 13;
    return 0;
}

// Checks the tone count, then a manual pitch, then the limits, and stops at the first failure: 10
// or 11 for the count, 23 for the pitch, otherwise the code of the limits. On success field is
// still set to FieldUpper, so it means something only with a nonzero code.
int ToneSettingModel::Validate(int& field) {
    if (m_toneText.empty()) {
        field = FieldTones;
        return 10;
    }
    if (!ToneCountUsable(m_toneText)) {
        field = FieldTones;
        return 11;
    }
    if (!m_pitchAutomatic) {
        const long p = page_text::Digits(m_pitchText).value_or(0);
        if (p < 5 || p > 100) {
            field = FieldPitch;
            return 23;
        }
    }
    bool upperFailed = true;
    const int code = ValidateValueRange(upperFailed);
    field = upperFailed ? FieldUpper : FieldLower;
    return code;
}

// Repairs the tone count alone, by the same rule as SelectColorMode; for other fields it does
// nothing.
void ToneSettingModel::FixUp(int field, int code) {
    if (field == FieldTones) ResetToneCount(code == 10 ? 2 : 256);
}

void ToneSettingModel::UpdateInterval() {
    // No interval comes of no tones: the box keeps the last one ("----" before any).
    if (ToneCount(m_toneText) <= 0) {
        if (m_intervalText.empty()) m_intervalText = "----";
        return;
    }
    bool upperFailed = true;
    // Limits that fail the check leave the previous interval text in place. Past this line both
    // LimitValue calls hold a value, because a result of 0 requires it.
    if (ValidateValueRange(upperFailed) != 0) return;
    const double span = *LimitValue(true) - *LimitValue(false);
    const double interval = span / ToneCount(m_toneText);
    // A smaller span gets more decimals: 100 over 256 tones is 0.390625 and prints as 0.3906,
    // while a span of 510 prints as 1.99.
    const char* format = span >= 255.0 ? "%.2f" : span >= 1.0 ? "%.4f" : "%.6f";
    m_intervalText = page_text::Print(format, interval, m_decimal);
}

int ToneSettingModel::Collect(ViewDisplaySettings& r, DisplaySettingsRef*) {
    // The old limits and flags are saved before the record is overwritten; the texts and the
    // return value are judged against them.
    const bool upperAutomatic = r.upperLimitAutomatic != 0;
    const bool lowerAutomatic = r.lowerLimitAutomatic != 0;
    const float upper = r.upperLimit;
    const float lower = r.lowerLimit;

    r.tones = static_cast<std::int16_t>(ToneCount(m_toneText));
    r.upperLimitAutomatic = m_upperAutomatic ? 1 : 0;
    r.lowerLimitAutomatic = m_lowerAutomatic ? 1 : 0;
    r.colorMode = static_cast<std::int16_t>(m_colorMode);
    // A box still showing the stored limit in its display format keeps the stored value, which may
    // have more decimals than the format shows.
    auto limit = [&](const std::string& text, float stored) {
        if (text == Format(stored)) return stored;
        if (auto value = page_text::Number(text, m_decimal)) return static_cast<float>(*value);
        // Unreadable text falls back to the stored limit and so does not count as a changed value.
        return stored;
    };
    r.upperLimit = limit(m_upperText, upper);
    r.lowerLimit = limit(m_lowerText, lower);
    r.overColor = m_colors[SwatchOver];
    r.underColor = m_colors[SwatchUnder];
    r.errorColor = m_colors[SwatchError];
    r.numberDisplay = m_numberDisplay ? 1 : 0;
    r.gridPitchAutomatic = m_pitchAutomatic ? 1 : 0;
    // With an automatic pitch the record keeps its earlier manual pitch.
    if (!m_pitchAutomatic)
        r.gridPitch = static_cast<std::int16_t>(page_text::Digits(m_pitchText).value_or(0));

    // A switched flag counts as a change even if the limit stays equal. The exact float comparison
    // works because an untouched box returned the stored value itself, not one parsed from its
    // rounded text.
    const bool upperChanged = (r.upperLimitAutomatic != 0) != upperAutomatic || r.upperLimit != upper;
    const bool lowerChanged = (r.lowerLimitAutomatic != 0) != lowerAutomatic || r.lowerLimit != lower;
    if (upperChanged && lowerChanged) return kRangeBothChanged;
    if (upperChanged) return kRangeUpperChanged;
    if (lowerChanged) return kRangeLowerChanged;
    return kRangeUnchanged;
}

} // namespace zy
