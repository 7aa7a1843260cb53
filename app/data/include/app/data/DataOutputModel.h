#pragma once

#include "app/core/DataOutputSettings.h"
#include "extlibs/res/ResourceIds.h"

#include <array>
#include <cstdint>
#include <string>

namespace zy {

// The data output settings dialog without its window: working copies of the fifteen decimals, the
// Over, Under and Error texts and the image-copy flag; the settings change only on Accept.
class DataOutputModel {
public:
    static constexpr int kMaxDecimals = 6;
    static constexpr std::size_t kMaxTextLength = 10; // characters
    static constexpr int kRefusedDecimalsText = res::IDS_DATA_OUTPUT_DECIMALS_REFUSED;
    enum Text { Over = 0, Under = 1, Error = 2 };

    explicit DataOutputModel(const DataOutputSettings& settings);

    // A value typed for a quantity (0 X ... 14 Ev): taken as an unsigned 16-bit number, so a negative
    // entry is refused like one above 6. False when refused: the working value stays.
    bool SetDecimals(int quantity, std::int16_t value);
    int Decimals(int quantity) const;
    const std::array<std::int16_t, QuantityTypeCount>& WorkingDecimals() const { return m_decimals; }

    const std::string& WorkingText(Text which) const { return m_texts[which]; }
    // Keeps at most ten characters.
    void SetText(Text which, const std::string& text);
    int ImageCopy() const { return m_imageCopy; }
    void SetImageCopy(bool ticked) { m_imageCopy = ticked ? 1 : 0; }

    // OK: the decimals, the flag and the texts into the settings.
    void Accept(DataOutputSettings& settings) const;

    // The first ten characters of a UTF-8 text.
    static std::string LimitText(const std::string& text);

private:
    std::array<std::int16_t, QuantityTypeCount> m_decimals{};
    std::array<std::string, 3> m_texts;
    int m_imageCopy = 0;
};

} // namespace zy
