#pragma once

namespace zy {

// One member of a ring of radio buttons: each knows the next of its group, and checking one clears
// every other member reachable from it (a cycle: all; an open chain: those after it).
class RadioRingNode {
public:
    virtual ~RadioRingNode() = default;

    int GetCheck() const { return m_checked; }
    // 1 checks this one and clears the rest of the ring; 0 clears this one only.
    void SetCheck(int checked);

    RadioRingNode* Next() const { return m_next; }
    void SetNext(RadioRingNode* next) { m_next = next; }
    // Links the members into a cycle in the given order.
    static void LinkCycle(RadioRingNode* const* members, int count);

protected:
    // The state changed: the window repaints.
    virtual void CheckChanged() {}

    static constexpr int kMaxMembers = 1024;

private:
    void ClearOthers();

    int m_checked = 0;
    RadioRingNode* m_next = nullptr;
};

} // namespace zy
