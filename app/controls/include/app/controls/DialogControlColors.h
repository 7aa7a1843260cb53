#pragma once

namespace zy {

// How the skinned dialogs colour their controls over the background picture, apart from the
// windows: texts of buttons, check and radio boxes, group captions and static texts are drawn
// without a background of their own; edit boxes that cannot be typed into (read-only or disabled)
// sit on white; the others keep the toolkit's look. Some dialogs leave read-only edit boxes out of
// the white (kReadOnlyLookName): those look read-only, on the window face, where the toolkit would
// draw them as if they took typing.
class DialogControlColors {
public:
    enum class Kind {
        Button, // push buttons, check boxes, radio buttons, group boxes
        Static, // static texts, read-only and disabled edit boxes
        Other,  // enabled edit boxes and everything else
    };
    enum class Fill { None, White, Toolkit, Face };
    struct Rule {
        bool transparentText;
        Fill fill;
        bool operator==(const Rule&) const = default;
    };

    // The window name by which a read-only edit box asks to be left out of the white, where its
    // dialog's rule says so.
    static constexpr const char* kReadOnlyLookName = "readOnlyLook";

    static Kind EditKind(bool enabled, bool readOnly) {
        return enabled && !readOnly ? Kind::Other : Kind::Static;
    }
    static Rule For(Kind kind);
    // The fill of an edit box in the state it is in (static texts are not filled: see above);
    // readOnlyOwnLook: a read-only one left out of the white.
    static Fill EditFill(bool enabled, bool readOnly, bool readOnlyOwnLook = false) {
        if (readOnly && readOnlyOwnLook) return Fill::Face;
        return For(EditKind(enabled, readOnly)).fill;
    }
};

// The mark of a dialog or page that takes the shared colours above for its skinned edit boxes too:
// one inside it that cannot be typed into (read-only or disabled) shows a white field, where a box
// elsewhere shows the grey of its disabled frame picture.
class SharedControlColors {
public:
    virtual ~SharedControlColors() = default;
};

} // namespace zy
