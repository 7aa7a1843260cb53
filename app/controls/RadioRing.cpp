#include "app/controls/RadioRing.h"

namespace zy {

void RadioRingNode::SetCheck(int checked) {
    m_checked = checked;
    if (checked == 1) ClearOthers();
    CheckChanged();
}

void RadioRingNode::ClearOthers() {
    // The bound keeps a ring that loops back past this member (a wrong link) from hanging.
    int steps = 0;
    for (RadioRingNode* n = m_next; n && n != this && steps < kMaxMembers; n = n->m_next, ++steps) {
        if (n->m_checked != 0) {
            n->m_checked = 0;
            n->CheckChanged();
        }
    }
}

void RadioRingNode::LinkCycle(RadioRingNode* const* members, int count) {
    for (int i = 0; i < count; ++i)
        members[i]->m_next = members[(i + 1) % count];
}

} // namespace zy
