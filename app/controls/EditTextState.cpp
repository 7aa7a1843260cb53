/*
 * Remembers the last text the filter accepted, so that Change can answer a refused edit with that
 * text and a caret kept within it; a refused SetProgramText changes nothing.
 */
#include "app/controls/EditTextState.h"

#include <algorithm>

namespace zy {

EditTextState::Outcome EditTextState::Change(const std::wstring& text) {
    if (!m_filter.Accepts(text)) {
        const long caret = std::clamp<long>(m_editStart, 0, static_cast<long>(m_previous.size()));
        return {false, m_previous, caret};
    }
    m_previous = text;
    return {true, m_previous, m_editStart};
}

bool EditTextState::SetProgramText(const std::wstring& text) {
    if (!m_filter.Accepts(text)) return false;
    m_previous = text;
    m_editStart = 0;
    return true;
}

} // namespace zy
