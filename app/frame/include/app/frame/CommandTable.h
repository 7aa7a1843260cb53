#pragma once

#include <functional>
#include <map>

namespace zy {

// The program's commands as data: one handler and one enable rule per id. Menus, keys, buttons and
// internal sends all arrive through Dispatch, which refuses a command whose rule is false.
class CommandTable {
public:
    using Handler = std::function<void()>;
    using Rule = std::function<bool()>;

    enum class Result { Handled, Disabled, Unknown };

    // A command without a rule is always enabled.
    void Add(int id, Handler handler, Rule rule = {});
    bool Contains(int id) const { return m_entries.count(id) != 0; }
    bool IsEnabled(int id) const;
    Result Dispatch(int id) const;

private:
    struct Entry {
        Handler handler;
        Rule rule;
    };
    std::map<int, Entry> m_entries;
};

} // namespace zy
