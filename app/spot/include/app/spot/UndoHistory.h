#pragma once

#include <algorithm>
#include <deque>
#include <utility>

namespace zy {

// An undo history of records grouped by user action: a group runs from a record whose groupStart is
// set up to the next such record. At most kMaxGroups groups are held; a new group beyond that drops
// the oldest. Undo takes one group from the back.
template <class Record> class UndoHistory {
public:
    static constexpr int kMaxGroups = 20;

    void Push(Record record) {
        const bool starts = record.groupStart != 0;
        if (starts && m_groups >= kMaxGroups) DropOldestGroup();
        m_records.push_back(std::move(record));
        if (starts) m_groups = std::min(m_groups + 1, kMaxGroups);
    }

    bool Empty() const { return m_records.empty(); }
    int GroupCount() const { return m_groups; }
    std::size_t RecordCount() const { return m_records.size(); }
    const Record& Back() const { return m_records.back(); }
    Record& Back() { return m_records.back(); }
    Record TakeBack() {
        Record r = std::move(m_records.back());
        m_records.pop_back();
        return r;
    }
    // After a group was taken back.
    void GroupUndone() {
        if (m_groups > 0) --m_groups;
    }
    void Clear() {
        m_records.clear();
        m_groups = 0;
    }
    const std::deque<Record>& Records() const { return m_records; }

private:
    void DropOldestGroup() {
        if (m_records.empty()) return;
        m_records.pop_front();
        while (!m_records.empty() && m_records.front().groupStart == 0)
            m_records.pop_front();
        if (m_groups > 0) --m_groups;
    }

    std::deque<Record> m_records;
    int m_groups = 0;
};

} // namespace zy
