#pragma once

#include "app/core/DataOutputSettings.h"
#include "app/views/GraphSettingsPage.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace zy {

// The tone page's rules over its inputs: tone count with the preview's cell count, the two scale
// limits with their automatic boxes, the interval of one tone, grid pitch, colour mode, number
// display and the three colours. The window shows what this holds and hands every input to it.
class ToneSettingModel : public GraphSettingsPage {
public:
    enum Field { FieldTones = 0, FieldUpper = 1, FieldLower = 2, FieldPitch = 3 };
    enum Swatch { SwatchOver = 0, SwatchUnder = 1, SwatchError = 2 };
    static constexpr std::array<int, 7> kToneItems{256, 128, 64, 32, 16, 8, 4};

    // output: the quantities' decimals; decimal: the user's decimal character.
    explicit ToneSettingModel(DataOutputSettings output = {}, char decimal = '.');

    GraphPage Kind() const override { return GraphPage::Tone; }
    void Fill(const ViewDisplaySettings& record) override;
    int Validate(int& field) override;
    // Field 0: the tone count becomes 2 (empty) or 256; the limit and pitch boxes keep their text
    // (the window selects and focuses them).
    void FixUp(int field, int code) override;
    int Collect(ViewDisplaySettings& record, DisplaySettingsRef* holder) override;

    // Typing in the tone list: false when the text holds anything but digits (the last accepted
    // text stays, the window puts it back).
    bool TypeTones(const std::string& text);
    // Picking item 0..6; false for any other index (nothing changes).
    bool SelectTones(int index);
    // The list closed up: the preview follows the text when it is a count of 2..256.
    void CloseUpTones();
    void ResetToneCount(int count);
    // The colour mode list: 0 grey, 1 colour. When the tone text fails, its code (10 or 11) and
    // the fix-up already made; else 0. The window shows the message.
    int SelectColorMode(int mode);

    void SetAutomatic(bool upper, bool automatic);
    void TypeLimit(bool upper, const std::string& text);
    // Leaving a limit box: a number is shown in its quantity's format, an unusable one replaced by
    // the last accepted value.
    void LeaveLimit(bool upper);
    void SetPitchAutomatic(bool automatic);
    void TypePitch(const std::string& text);
    void SetNumberDisplay(bool shown);
    void SetColor(Swatch swatch, std::uint32_t color);

    // What the window shows.
    const std::string& ToneText() const { return m_toneText; }
    int PreviewCount() const { return m_previewCount; }
    int ColorMode() const { return m_colorMode; }
    bool Automatic(bool upper) const { return upper ? m_upperAutomatic : m_lowerAutomatic; }
    const std::string& LimitText(bool upper) const { return upper ? m_upperText : m_lowerText; }
    bool LimitEnabled(bool upper) const { return !Automatic(upper); }
    bool AutomaticBoxesEnabled() const { return m_measuredMaximum != m_measuredMinimum; }
    const std::string& IntervalText() const { return m_intervalText; }
    bool PitchAutomatic() const { return m_pitchAutomatic; }
    const std::string& PitchText() const { return m_pitchText; }
    bool NumberDisplay() const { return m_numberDisplay; }
    bool NumberDisplayEnabled() const { return m_spotCount >= 2; }
    std::uint32_t Color(Swatch swatch) const { return m_colors[static_cast<std::size_t>(swatch)]; }

    // 0, 10, 12 or 13; upperFailed tells which limit failed.
    int ValidateValueRange(bool& upperFailed) const;

private:
    std::string Format(float value) const;
    std::string EffectiveLimitText(bool upper) const;
    std::optional<double> LimitValue(bool upper) const;
    void UpdateInterval();
    void PreviewTones(int count);
    void ReportIf(bool differs) const {
        if (differs) ReportChange();
    }

    DataOutputSettings m_output;
    char m_decimal;
    // the record as filled
    int m_quantity = 3;
    int m_recordTones = 256;
    int m_recordColorMode = 0;
    bool m_recordUpperAutomatic = true, m_recordLowerAutomatic = true;
    float m_recordUpper = 0.0f, m_recordLower = 0.0f;
    bool m_recordPitchAutomatic = true;
    int m_recordPitch = 50;
    bool m_recordNumberDisplay = true;
    std::array<std::uint32_t, 3> m_recordColors{};
    float m_measuredMaximum = 0.0f, m_measuredMinimum = 0.0f;
    std::size_t m_spotCount = 0;
    // the inputs
    std::string m_toneText = "256";
    int m_previewCount = 256;
    int m_colorMode = 0;
    bool m_upperAutomatic = true, m_lowerAutomatic = true;
    std::string m_upperText, m_lowerText;
    double m_upperCopy = 0.0, m_lowerCopy = 0.0;
    std::string m_intervalText;
    bool m_pitchAutomatic = true;
    std::string m_pitchText = "50";
    int m_lastPitch = 50;
    bool m_numberDisplay = true;
    std::array<std::uint32_t, 3> m_colors{};
};

} // namespace zy
