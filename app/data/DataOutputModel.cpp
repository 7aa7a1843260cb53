/*
 * Holds an editable copy of the output settings: the constructor copies them in, the setters
 * change the copy, and Accept writes it back, so the source stays as it was until Accept runs.
 * Decimals out of range are refused, while long texts are cut.
 */
#include "app/data/DataOutputModel.h"

namespace zy {

DataOutputModel::DataOutputModel(const DataOutputSettings& settings)
    : m_decimals(settings.decimals), m_texts{settings.overText, settings.underText, settings.errorText},
      m_imageCopy(settings.imageCopy != 0 ? 1 : 0) {}

bool DataOutputModel::SetDecimals(int quantity, std::int16_t value) {
    if (quantity < 0 || quantity >= QuantityTypeCount) return false;
    // The cast turns a negative value into a large one, -1 into 65535, so one comparison rejects
    // both ends.
    if (static_cast<std::uint16_t>(value) > kMaxDecimals) return false;
    m_decimals[std::size_t(quantity)] = value;
    return true;
}

int DataOutputModel::Decimals(int quantity) const {
    return quantity >= 0 && quantity < QuantityTypeCount ? m_decimals[std::size_t(quantity)] : 0;
}

void DataOutputModel::SetText(Text which, const std::string& text) {
    m_texts[which] = LimitText(text);
}

void DataOutputModel::Accept(DataOutputSettings& settings) const {
    settings.decimals = m_decimals;
    settings.imageCopy = static_cast<std::int16_t>(m_imageCopy);
    settings.overText = m_texts[Over];
    settings.underText = m_texts[Under];
    settings.errorText = m_texts[Error];
}

std::string DataOutputModel::LimitText(const std::string& text) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // a character starts at every byte that is not a continuation byte
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            // Cutting at a start byte keeps the UTF-8 sequence before it whole.
            if (characters == kMaxTextLength) return text.substr(0, i);
            ++characters;
        }
    }
    return text;
}

} // namespace zy
