/*
 * Keeps one row per command id, holding its rule and handler, and answers both whether a command
 * is enabled and what running it came to. IsEnabled and Dispatch apply the same rule to the result
 * of Conditions(), taken anew at each call.
 */
#include "app/frame/CommandTable.h"

namespace zy {

void CommandTable::Add(int id, CommandRule rule, Handler handler) {
    // Adding an id again replaces its rule and handler.
    m_rows[id] = Row{id, rule, std::move(handler)};
}

const CommandTable::Row* CommandTable::Find(int id) const {
    const auto it = m_rows.find(id);
    return it == m_rows.end() ? nullptr : &it->second;
}

bool CommandTable::IsEnabled(int id) const {
    const Row* row = Find(id);
    return row != nullptr && IsRuleMet(row->rule, id, Conditions());
}

bool CommandTable::IsCheckItem(int id) const {
    const Row* row = Find(id);
    return row != nullptr && IsCheckRule(row->rule);
}

CommandTable::Result CommandTable::Dispatch(int id) const {
    const Row* row = Find(id);
    if (row == nullptr) return Result::Unknown;
    // Tested before the rule, so a row without a handler reports NoHandler even while its rule is
    // unmet.
    if (!row->handler) return Result::NoHandler;
    if (!IsRuleMet(row->rule, id, Conditions())) return Result::Disabled;
    // A copy: the handler may replace the table's rows while it runs.
    const Handler handler = row->handler;
    // After this call row may point to a replaced entry and must not be used.
    handler();
    return Result::Handled;
}

std::vector<int> CommandTable::Ids() const {
    std::vector<int> ids;
    ids.reserve(m_rows.size());
    for (const auto& [id, row] : m_rows)
        ids.push_back(id);
    return ids;
}

std::vector<int> CommandTable::Unhandled(const std::vector<int>& ids) const {
    std::vector<int> missing;
    for (int id : ids) {
        const Row* row = Find(id);
        // Unknown ids and rows without a handler both count as missing, in the order given.
        if (row == nullptr || !row->handler) missing.push_back(id);
    }
    return missing;
}

} // namespace zy
