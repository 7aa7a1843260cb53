#pragma once

namespace zy {

// How the skinned dialogs colour their controls over the background picture, apart from the
// windows: texts of buttons, check and radio boxes, group captions and static texts are drawn
// without a background of their own; edit boxes that cannot be typed into (read-only or disabled)
// sit on white; the others keep the toolkit's look.
class DialogControlColors {
public:
    enum class Kind {
        Button, // push buttons, check boxes, radio buttons, group boxes
        Static, // static texts, read-only and disabled edit boxes
        Other,  // enabled edit boxes and everything else
    };
    enum class Fill { None, White, Toolkit };
    struct Rule {
        bool transparentText;
        Fill fill;
        bool operator==(const Rule&) const = default;
    };

    static Kind EditKind(bool enabled, bool readOnly) {
        return enabled && !readOnly ? Kind::Other : Kind::Static;
    }
    static Rule For(Kind kind);
    // The fill of an edit box in the state it is in (static texts are not filled: see above).
    static Fill EditFill(bool enabled, bool readOnly) { return For(EditKind(enabled, readOnly)).fill; }
};

} // namespace zy
