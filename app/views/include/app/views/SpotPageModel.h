#pragma once

#include "app/views/GraphSettingsPage.h"

#include <array>
#include <cstdint>
#include <string>

namespace zy {

// The spot page's rules: frame colours, invalid pixels and spot numbers. Never invalid.
class SpotPageModel : public GraphSettingsPage {
public:
    enum Swatch { SwatchSpot = 0, SwatchCalibrated = 1, SwatchInvalid = 2 };
    static constexpr int kFormatCount = 5;

    GraphPage Kind() const override { return GraphPage::Spot; }
    void Fill(const ViewDisplaySettings& record) override;
    int Validate(int& field) override;
    // Validate refuses nothing on this page (colours only), so no field is ever fixed up
    void FixUp(int, int) override {}
    int Collect(ViewDisplaySettings& record, DisplaySettingsRef* holder) override;

    void SetColor(Swatch swatch, std::uint32_t color);
    void SetInvalidShown(bool shown);
    void SetNumbersShown(bool shown);
    void SelectFormat(int index);

    std::uint32_t Color(Swatch swatch) const { return m_colors[static_cast<std::size_t>(swatch)]; }
    bool InvalidShown() const { return m_invalidShown; }
    bool InvalidSwatchEnabled() const { return m_invalidShown; }
    bool NumbersShown() const { return m_numbersShown; }
    bool FormatEnabled() const { return m_numbersShown; }
    int Format() const { return m_format; }

    // The item texts of the format list from strings 1005 and 542.
    static std::array<std::string, kFormatCount> FormatItems(const std::string& number,
                                                             const std::string& sample);

private:
    std::array<std::uint32_t, 3> m_recordColors{};
    bool m_recordInvalidShown = false, m_recordNumbersShown = false;
    int m_recordFormat = 0;
    std::array<std::uint32_t, 3> m_colors{};
    bool m_invalidShown = false, m_numbersShown = false;
    int m_format = 0;
};

} // namespace zy
