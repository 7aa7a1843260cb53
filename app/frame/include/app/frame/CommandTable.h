#pragma once

#include "app/frame/CommandRules.h"

#include <functional>
#include <map>
#include <vector>

namespace zy {

// The program's commands as data: one row per id with its update rule and its handler. Menus, keys,
// buttons and internal sends all arrive through Dispatch, which refuses a command whose rule is false;
// the menu-item mapping and the frame's routing are read from the rows.
class CommandTable {
public:
    using Handler = std::function<void()>;

    struct Row {
        int id = 0;
        CommandRule rule = CommandRule::Always;
        Handler handler;
    };

    // Handled: the handler ran. Disabled: the rule refused it. Unknown: no row. NoHandler: a row
    // without a handler, which the start-up check reports.
    enum class Result { Handled, Disabled, Unknown, NoHandler };

    // Where the rules read the program's state; without it every rule sees empty conditions.
    void SetConditions(std::function<CommandConditions()> source) { m_conditions = std::move(source); }
    CommandConditions Conditions() const { return m_conditions ? m_conditions() : CommandConditions{}; }

    // Adds the row, or replaces the row of that id.
    void Add(int id, CommandRule rule, Handler handler);
    void Add(const Row& row) { Add(row.id, row.rule, row.handler); }

    bool Contains(int id) const { return m_rows.count(id) != 0; }
    const Row* Find(int id) const;
    // False for an id without a row.
    bool IsEnabled(int id) const;
    // A row whose menu item is a check item.
    bool IsCheckItem(int id) const;
    Result Dispatch(int id) const;

    // The ids of every row, ascending.
    std::vector<int> Ids() const;
    // Of the given ids: those without a row or whose row has no handler, in the order given.
    std::vector<int> Unhandled(const std::vector<int>& ids) const;

private:
    std::map<int, Row> m_rows;
    std::function<CommandConditions()> m_conditions;
};

} // namespace zy
