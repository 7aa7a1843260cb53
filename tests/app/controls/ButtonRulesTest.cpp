/*
 * Table-driven checks of three rule sets for skinned buttons and dialogs: which image slot a
 * button state draws, what a key press or release does on a focused button, and who receives
 * Return in a dialog. The slot and Return rules are asked through static calls, one independent
 * case per row. The key rules keep state between calls, so RunKeys feeds an ordered sequence of
 * downs and ups to one object and checks the action after each step. SCOPED_TRACE adds the case
 * name to a failure, so rows can share one assertion.
 */
#include "app/controls/ButtonKeys.h"
#include "app/controls/DialogReturnKey.h"
#include "app/controls/StateImageSet.h"

#include <wx/defs.h>

#include <gtest/gtest.h>

namespace zy {
namespace {

using Action = ButtonKeys::Action;

TEST(StateImageSet, SlotFollowsDisabledThenPressedThenHover) {
    using In = StateImageSet::Inputs;
    // The braces fill Inputs by position: disabled, pressed, latched, hover, focus, and whether
    // focus may look like hover. All are flags, so reordering the fields of Inputs would still
    // compile while changing what each row tests.
    struct Case {
        const char* name;
        In in;
        int slot;
    } cases[] = {
        {"idle", {}, 0},
        {"disabled wins over all", {true, true, true, true, true, true}, 3},
        {"pressed", {false, true, false, false, false, true}, 1},
        {"latched, also under the mouse", {false, false, true, true, false, true}, 1},
        {"hover", {false, false, false, true, false, true}, 2},
        {"focus shows hover", {false, false, false, false, true, true}, 2},
        {"focus without focus-hover", {false, false, false, false, true, false}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StateImageSet::ChooseState(c.in), c.slot);
    }
    // an empty set draws slot 0 whatever the state
    StateImageSet empty;
    // With disabled set, ChooseState would give slot 3; Choose on a set without images has to fall
    // back to 0 instead.
    EXPECT_EQ(empty.Choose(In{true, false, false, false, false, true}), 0);
    EXPECT_EQ(empty.Width(), 0);
}

// One key event and the action it must return. shift is passed on only for a key up; on a down
// step it has no effect.
struct KeyStep {
    bool down;
    int key;
    bool shift;
    Action expected;
};

// dialog: the button's parent is a dialog; inDialog: the button is in one (its page, say)
void RunKeys(const char* name, bool dialog, std::initializer_list<KeyStep> steps, bool inDialog = false) {
    SCOPED_TRACE(name);
    // One object lasts for the whole sequence because the answer to a key up depends on the downs
    // before it; a new one per run keeps sequences independent.
    ButtonKeys keys;
    int i = 0;
    for (const KeyStep& s : steps) {
        SCOPED_TRACE(i++);
        // A button whose parent is a dialog is also inside one, hence the or. KeyUp gets only the
        // parent flag, so a release cannot tell a dialog's page from a plain window.
        Action got =
            s.down ? keys.KeyDown(s.key, dialog, dialog || inDialog) : keys.KeyUp(s.key, s.shift, dialog);
        EXPECT_EQ(static_cast<int>(got), static_cast<int>(s.expected));
    }
}

TEST(ButtonKeys, EnterActsOnKeyUpAfterItsOwnKeyDown) {
    RunKeys("enter", true,
            {{true, WXK_RETURN, false, Action::Consume}, {false, WXK_RETURN, false, Action::Click}});
    RunKeys("key up alone", true, {{false, WXK_RETURN, false, Action::Consume}});
    // The down of 'A' cancels the pending Enter, so the release is swallowed instead of clicking.
    RunKeys("other key between", true,
            {{true, WXK_RETURN, false, Action::Consume},
             {true, 'A', false, Action::Default},
             {false, WXK_RETURN, false, Action::Consume}});
    // The click uses up the pending Enter: a second release without a new down must not click
    // again.
    RunKeys("second key up", true,
            {{true, WXK_RETURN, false, Action::Consume},
             {false, WXK_RETURN, false, Action::Click},
             {false, WXK_RETURN, false, Action::Consume}});
    RunKeys(
        "not only in dialogs", false,
        {{true, WXK_NUMPAD_ENTER, false, Action::Consume}, {false, WXK_NUMPAD_ENTER, false, Action::Click}});
}

TEST(ButtonKeys, DialogKeysMoveFocusAndCancelOnlyUnderADialog) {
    RunKeys("tab", true,
            {{true, WXK_TAB, false, Action::Consume}, {false, WXK_TAB, false, Action::NextControl}});
    // The direction is decided on release, from the shift state at that moment.
    RunKeys("shift tab", true,
            {{true, WXK_TAB, true, Action::Consume}, {false, WXK_TAB, true, Action::PreviousControl}});
    RunKeys("tab outside a dialog", false,
            {{true, WXK_TAB, false, Action::Consume}, {false, WXK_TAB, false, Action::Consume}});
    // Escape acts on the down, unlike Enter and Tab, which wait for the release.
    RunKeys("escape", true,
            {{true, WXK_ESCAPE, false, Action::Cancel}, {false, WXK_ESCAPE, false, Action::Default}});
    RunKeys("escape outside a dialog", false, {{true, WXK_ESCAPE, false, Action::Default}});
    RunKeys("arrows", true,
            {{true, WXK_LEFT, false, Action::PreviousControl},
             {true, WXK_UP, false, Action::PreviousControl},
             {true, WXK_RIGHT, false, Action::NextControl},
             {true, WXK_DOWN, false, Action::NextControl},
             {false, WXK_DOWN, false, Action::Default}});
    RunKeys("arrows outside a dialog", false, {{true, WXK_LEFT, false, Action::Default}});
    // Arrows need only the wider in-a-dialog flag, so they move focus here although the parent is
    // not a dialog.
    RunKeys("arrows on a dialog's page", false,
            {{true, WXK_LEFT, false, Action::PreviousControl}, {true, WXK_RIGHT, false, Action::NextControl}},
            true);
    RunKeys("escape and tab on a dialog's page: the dialog's own handling", false,
            {{true, WXK_ESCAPE, false, Action::Default},
             {true, WXK_TAB, false, Action::Consume},
             {false, WXK_TAB, false, Action::Consume}},
            true);
    RunKeys("space", true,
            {{true, WXK_SPACE, false, Action::Default}, {false, WXK_SPACE, false, Action::Default}});
}

// Any focus flag, or Ctrl or Alt, keeps Return with the control. Only when none applies does the
// default button's usability choose between pressing it and doing nothing.
TEST(DialogReturnKey, ControlsThatUseReturnKeepItTheRestPressTheDefault) {
    using Focus = DialogReturnKey::Focus;
    using Target = DialogReturnKey::Target;
    // The cell editor row has an unusable default and still expects Control, which shows that the
    // focus flags are decided first.
    struct Case {
        const char* name;
        Focus focus;
        bool ctrlOrAlt;
        bool defaultUsable;
        Target target;
    } cases[] = {
        {"plain edit or list", {}, false, true, Target::DefaultButton},
        {"plain edit, default disabled: swallowed", {}, false, false, Target::Nothing},
        {"a focused button presses itself", {true, false, false, false, false}, false, true, Target::Control},
        {"multi-line edit", {false, true, false, false, false}, false, true, Target::Control},
        {"edit that acts on Return", {false, false, true, false, false}, false, true, Target::Control},
        {"combo box with its list open", {false, false, false, true, false}, false, true, Target::Control},
        {"list with a cell editor open", {false, false, false, false, true}, false, false, Target::Control},
        {"with Ctrl or Alt", {}, true, true, Target::Control},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(static_cast<int>(DialogReturnKey::Route(c.focus, c.ctrlOrAlt, c.defaultUsable)),
                  static_cast<int>(c.target));
    }
    EXPECT_TRUE(DialogReturnKey::IsReturn(WXK_RETURN));
    EXPECT_TRUE(DialogReturnKey::IsReturn(WXK_NUMPAD_ENTER));
    EXPECT_FALSE(DialogReturnKey::IsReturn(WXK_SPACE));
}

} // namespace
} // namespace zy
