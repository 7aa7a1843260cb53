#include "app/frame/CommandTable.h"

namespace zy {

void CommandTable::Add(int id, Handler handler, Rule rule) {
    m_entries[id] = Entry{std::move(handler), std::move(rule)};
}

bool CommandTable::IsEnabled(int id) const {
    const auto it = m_entries.find(id);
    if (it == m_entries.end()) return false;
    return !it->second.rule || it->second.rule();
}

CommandTable::Result CommandTable::Dispatch(int id) const {
    const auto it = m_entries.find(id);
    if (it == m_entries.end()) return Result::Unknown;
    if (it->second.rule && !it->second.rule()) return Result::Disabled;
    // A copy: the handler may replace the table's entries while it runs.
    const Handler handler = it->second.handler;
    if (handler) handler();
    return Result::Handled;
}

} // namespace zy
