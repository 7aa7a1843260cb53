#pragma once

namespace zy {

// The keyboard's widening of a list's row selection, as a desktop list has it: Shift with an arrow,
// Page or Home/End key moves the current row and selects the rows from the anchor (the row last
// chosen alone or by a plain click) to it; Ctrl+A selects every row. The anchor stays.
class ListKeySelection {
public:
    struct Rows {
        int current = -1; // the row the keyboard is on afterwards
        int first = -1;   // the selected rows, first to last; -1 for none
        int last = -1;
    };
    // step rows from the current row (clamped to the list; a step from no row starts before the first
    // or after the last); an anchor that is no row is taken as the current row.
    static Rows Extend(int current, int anchor, int step, int count);
    static Rows SelectAll(int current, int count);
};

} // namespace zy
