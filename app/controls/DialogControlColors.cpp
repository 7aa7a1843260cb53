/*
 * Picks a colour rule by kind of control; a kind without a case gets the toolkit's own fill.
 */
#include "app/controls/DialogControlColors.h"

namespace zy {

DialogControlColors::Rule DialogControlColors::For(Kind kind) {
    switch (kind) {
    case Kind::Button:
        return Rule{true, Fill::None};
    case Kind::Static:
        return Rule{true, Fill::White};
    case Kind::Other:
        break;
    }
    return Rule{false, Fill::Toolkit};
}

} // namespace zy
