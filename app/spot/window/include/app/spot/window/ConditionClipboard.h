#pragma once

#include "app/core/EvaluationCondition.h"
#include "app/spot/RangeClipboardEditor.h"
#include "app/spot/SpotClipboardEditor.h"
#include "app/spot/window/PrivateClipboard.h"

#include <vector>

namespace zy {

// The copy and paste commands of the range and spot pages over the system clipboard: a copy puts
// one block of the page's format, a paste takes it back only when it reads whole (a block that does
// not is ignored and the condition stays as it was). Each page keeps one, so its paste offset lives
// as long as the page.
class ConditionClipboard {
public:
    enum class Kind { Ranges, Spots };

    explicit ConditionClipboard(Kind kind);

    // Opening the page: a block of this format left from before is dropped (only our own).
    void ClearOnOpen() { m_clipboard.ClearIfHeld(); }
    // False when nothing was selected or the clipboard could not be opened.
    bool Copy(const EvaluationCondition& condition, const std::vector<int>& selected);
    // The number of ranges or spots pasted (the last ones of the condition); 0 changes nothing.
    int Paste(EvaluationCondition& condition, int imageSize);
    // Whether the context menu offers paste: the format is there and the condition has room.
    bool CanPaste(const EvaluationCondition& condition);

private:
    Kind m_kind;
    PrivateClipboard m_clipboard;
    RangeClipboardEditor m_ranges;
    SpotClipboardEditor m_spots;
};

} // namespace zy
