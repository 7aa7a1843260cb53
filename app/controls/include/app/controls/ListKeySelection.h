#pragma once

namespace zy {

// The keyboard's row selection of a list, as a desktop list has it: a moving key (an arrow, Page or
// Home/End key) takes the selection with the current row; with Shift it selects the rows from the
// anchor (the row last chosen alone or by a plain click) to the row reached; Ctrl+A selects every
// row. The anchor stays. Left and Right move sideways and leave the rows alone.
class ListKeySelection {
public:
    struct Rows {
        int current = -1; // the row the keyboard is on afterwards
        int first = -1;   // the selected rows, first to last; -1 for none
        int last = -1;
    };
    // What a key does to a list's rows (wx key codes).
    struct Key {
        enum class Kind { Other, Rows, Sideways } kind = Kind::Other;
        int step = 0; // rows (negative up) or columns (negative left)
    };
    // `page`: the rows one page holds; `count`: the rows of the list.
    static Key ForKey(int keyCode, int page, int count);

    // The current row moved by step rows, alone selected (clamped to the list; a step from no row
    // starts before the first or after the last).
    static Rows Move(int current, int step, int count);
    // step rows from the current row, selecting from the anchor; an anchor that is no row is taken as
    // the current row.
    static Rows Extend(int current, int anchor, int step, int count);
    static Rows SelectAll(int current, int count);
};

} // namespace zy
