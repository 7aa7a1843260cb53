#include "app/controls/ZyDialog.h"

#include "app/controls/CListCtrlEdit.h"
#include "app/controls/CListCtrlEx.h"
#include "app/controls/CZyBTButton.h"
#include "app/controls/CustomPropertyGridCtrl.h"
#include "app/controls/DialogControlColors.h"
#include "app/controls/DialogReturnKey.h"
#include "app/controls/FocusCommit.h"
#include "app/controls/ModalLoopStack.h"
#include "app/controls/RefusedInput.h"
#include "app/controls/SkinnedButton.h"
#include "app/controls/TabStops.h"
#include "app/controls/TextResolution.h"
#include "app/controls/ToolkitEvent.h"
#include "app/controls/UiFont.h"
#include "app/controls/WorkArea.h"
#include "app/controls/ZyEditBox.h"

#include <wx/anybutton.h>
#include <wx/combo.h>
#include <wx/dcbuffer.h>
#include <wx/grid.h>
#include <wx/propgrid/propgrid.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace zy {

ZyDialog::ZyDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxSize& clientSize,
                   const TextSource* texts, long style)
    : m_texts(texts) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // the caption in the user's language from the start: a window that works before its
    // initialisation (a progress window) shows it so
    Create(parent, id, wxString::FromUTF8(ExpandPlaceholders(title.utf8_string(), texts)), wxDefaultPosition,
           wxDefaultSize, style);
    // the templates' 9-point dialog font
    SetFont(UiFont::Make(texts ? texts->Language() : UiLanguage::English, 9, GetDPI().y));
    SetClientSize(clientSize);
    SetAffirmativeId(kIdOk);
    SetEscapeId(kIdCancel);
    ModalLoopStack::Instance(); // before the first loop runs
    m_background.LoadImages(kHeaderPicture, kBodyPicture);
    Bind(wxEVT_PAINT, &ZyDialog::OnPaint, this);
    Bind(wxEVT_CHAR_HOOK, &ZyDialog::OnCharHook, this);
    Bind(wxEVT_CHILD_FOCUS, &ZyDialog::OnChildFocus, this);
    Bind(wxEVT_INIT_DIALOG, &ZyDialog::OnInitDialog, this);
    Bind(wxEVT_IDLE, &ZyDialog::OnIdle, this);
    // the toolkit decides again whether to draw focus marks when its window becomes active
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
        event.Skip();
        if (event.GetActive()) ShowFocusMarks(*this);
    });
    Bind(wxEVT_BUTTON, &ZyDialog::OnOk, this, kIdOk);
    Bind(wxEVT_BUTTON, &ZyDialog::OnCancel, this, kIdCancel);
    // the close box is Cancel, as in the templates (wx would look for a native Cancel button)
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) {
        wxCommandEvent cancel(wxEVT_BUTTON, kIdCancel);
        cancel.SetEventObject(this);
        ProcessWindowEvent(cancel);
    });
}

CZyBTButton* ZyDialog::AddButton(wxWindowID id, const wxString& caption, const wxPoint& pos, int width) {
    const bool wide = width > 100;
    auto* button = new CZyBTButton(this, id, caption, pos, wxSize(wide ? width : 100, 24));
    button->LoadImages(wide ? 1 : 0, 3271, 3272, 3273, 3274);
    return button;
}

wxString ZyDialog::Expanded(const wxString& text) const {
    return wxString::FromUTF8(ExpandPlaceholders(text.utf8_string(), m_texts));
}

void ZyDialog::AddOkCancel(const wxString& okCaption, const wxString& cancelCaption) {
    const wxSize client = GetClientSize();
    // As wide as the longer caption needs (a larger font at 144 dpi), never narrower than the
    // templates' 100; still right-aligned, Cancel in the corner. Captions expanded now, to measure.
    const wxString captions[2] = {Expanded(okCaption), Expanded(cancelCaption)};
    const int width =
        std::max(CaptionedButtonWidth(this, captions[0], 100), CaptionedButtonWidth(this, captions[1], 100));
    const int y = client.y - 10 - 24;
    CZyBTButton* cancel = AddButton(kIdCancel, captions[1], wxPoint(client.x - 10 - width, y), width);
    CZyBTButton* ok = AddButton(kIdOk, captions[0], wxPoint(client.x - 2 * (10 + width), y), width);
    // captions taller than the pictures (a large font) made them taller: the dialog grows by that,
    // the buttons keep their 10 pixels above its bottom
    const int taller = cancel->GetSize().y - 24;
    if (taller > 0) {
        SetClientSize(client.x, client.y + taller);
        for (CZyBTButton* button : {cancel, ok})
            button->Move(button->GetPosition().x, client.y + taller - 10 - button->GetSize().y);
    }
    // keyboard order: OK before Cancel
    ok->MoveBeforeInTabOrder(cancel);
    SetDefaultItem(ok);
}

std::string ZyDialog::ExpandPlaceholders(const std::string& text, const TextSource* texts) {
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t open = text.find("{{", pos);
        if (open == std::string::npos) break;
        const std::size_t close = text.find("}}", open + 2);
        if (close == std::string::npos) break;
        out.append(text, pos, open - pos);
        const std::string digits = text.substr(open + 2, close - open - 2);
        std::optional<std::string> value;
        if (texts && !digits.empty() && digits.size() <= 5 &&
            digits.find_first_not_of("0123456789") == std::string::npos)
            value = texts->String(static_cast<unsigned>(std::strtoul(digits.c_str(), nullptr, 10)));
        out += value ? *value : text.substr(open, close + 2 - open);
        pos = close + 2;
    }
    out.append(text, pos, std::string::npos);
    return out;
}

void ZyDialog::ApplyTexts() {
    SetTitle(Expanded(GetTitle()));
    std::vector<wxWindow*> pending(GetChildren().begin(), GetChildren().end());
    while (!pending.empty()) {
        wxWindow* w = pending.back();
        pending.pop_back();
        const wxString label = w->GetLabel();
        if (label.Contains("{{")) w->SetLabel(Expanded(label));
        for (wxWindow* child : w->GetChildren())
            pending.push_back(child);
    }
}

void ZyDialog::ApplyControlColors() {
    std::vector<wxWindow*> pending(GetChildren().begin(), GetChildren().end());
    while (!pending.empty()) {
        wxWindow* w = pending.back();
        pending.pop_back();
        // a skinned edit box draws its own field (white where SharedControlColors marks its dialog)
        if (dynamic_cast<ZyEditBox*>(w) != nullptr) continue;
        if (auto* edit = dynamic_cast<wxTextCtrl*>(w)) {
            const bool ownLook = edit->GetName() == DialogControlColors::kReadOnlyLookName;
            switch (DialogControlColors::EditFill(edit->IsEnabled(), !edit->IsEditable(), ownLook)) {
            case DialogControlColors::Fill::White:
                edit->SetBackgroundColour(*wxWHITE);
                break;
            case DialogControlColors::Fill::Face:
                edit->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
                break;
            default:
                edit->SetBackgroundColour(wxNullColour);
                break;
            }
            edit->Refresh();
        }
        if (dynamic_cast<wxTopLevelWindow*>(w) != nullptr) continue;
        for (wxWindow* child : w->GetChildren())
            pending.push_back(child);
    }
}

void ZyDialog::InitDialog() {
    ApplyTexts();
    ApplyControlColors();
    wxDialog::InitDialog();
}

void ZyDialog::OnInitDialog(wxInitDialogEvent& event) {
    ApplyTexts();
    ApplyControlColors();
    event.Skip(); // then TransferDataToWindow
}

void ZyDialog::PaintBackground(wxDC& dc, const wxPoint& offset, const wxSize& size) {
    (void)size; // the buffer is the control's size
    // shifted by hand: memory DCs on GTK 3 do not apply a device origin to Blit
    m_background.Draw(wxRect(-offset, GetClientSize()), dc);
}

void ZyDialog::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    m_background.Draw(wxRect(GetClientSize()), dc);
}

namespace {

// The focused window when it is one of this dialog's own (a drop-down's list among them): the
// toolkit's focus may still name a window of the dialog below while a new dialog comes up, and a
// key must never act on that one.
wxWindow* OwnFocus(const wxWindow& dialog) {
    wxWindow* focus = wxWindow::FindFocus();
    for (const wxWindow* w = focus; w != nullptr; w = w->GetParent()) {
        if (w == &dialog) return focus;
        if (dynamic_cast<const wxDialog*>(w) != nullptr) return nullptr;
    }
    return nullptr;
}

bool IsPushButton(const wxWindow* window) {
    return dynamic_cast<const SkinnedButton*>(window) != nullptr ||
           dynamic_cast<const wxAnyButton*>(window) != nullptr;
}

// What the focused window and the controls it is part of (an edit box's text field, a grid's cell
// area, a drop-down box with its open list) do with Return, up to the dialog.
DialogReturnKey::Focus DescribeReturnFocus(wxWindow* focus, const wxWindow* dialog) {
    DialogReturnKey::Focus out;
    for (wxWindow* w = focus; w != nullptr && w != dialog; w = FocusParent(w)) {
        if (w == focus && IsPushButton(w)) out.button = true;
        if (auto* text = dynamic_cast<wxTextCtrl*>(w)) {
            if (text->IsMultiLine()) out.multiLine = true;
            if (text->HasFlag(wxTE_PROCESS_ENTER)) out.wantsEnter = true;
        }
        if (auto* combo = dynamic_cast<wxComboCtrlBase*>(w); combo && combo->IsPopupShown())
            out.dropDownOpen = true;
        if (auto* grid = dynamic_cast<wxGrid*>(w); grid && grid->IsCellEditControlShown())
            out.cellEditing = true;
        // a list with cells to edit opens the focused one with Return
        if (auto* list = dynamic_cast<CListCtrlEx*>(w); list && list->EditsCells()) out.wantsEnter = true;
        if (auto* list = dynamic_cast<CListCtrlEdit*>(w); list && list->GetNumberRows() > 0)
            out.wantsEnter = true;
        // a property grid's open editor commits its value with Return; on a closed cell Return is
        // the dialog's
        if (auto* grid = dynamic_cast<wxPropertyGrid*>(w)) {
            const wxWindow* editor = grid->GetEditorControl();
            if (editor != nullptr && (editor == focus || editor->IsDescendant(focus))) out.wantsEnter = true;
        }
    }
    return out;
}

// The button that Return presses: the default item when one is set, else the OK button.
wxWindow* DialogDefaultButton(const wxDialog& dialog) {
    if (wxWindow* item = dialog.GetDefaultItem()) return item;
    for (wxWindow* child : dialog.GetChildren())
        if (child->GetId() == ZyDialog::kIdOk && IsPushButton(child)) return child;
    return nullptr;
}

// true: Return was taken (the default button pressed, or swallowed while it cannot be pressed).
bool TakeReturn(wxDialog& dialog, const wxKeyEvent& event) {
    wxWindow* button = DialogDefaultButton(dialog);
    const bool usable = button != nullptr && button->IsEnabled() && button->IsShown();
    const DialogReturnKey::Target target = DialogReturnKey::Route(
        DescribeReturnFocus(OwnFocus(dialog), &dialog), event.ControlDown() || event.AltDown(), usable);
    if (target == DialogReturnKey::Target::Control) return false;
    if (target == DialogReturnKey::Target::DefaultButton) {
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->ProcessWindowEvent(click);
    }
    return true;
}

// Tab and Shift+Tab over every stop of the dialog and round: true when the focus moved.
bool MoveTabFocus(wxDialog& dialog, wxWindow* focus, bool forward) {
    std::vector<wxWindow*> stops;
    CollectTabStops(&dialog, stops);
    if (stops.empty()) return false;
    // the stop that holds the focus (an edit box's text field is its box's stop)
    const int at = StopHolding(stops, focus, &dialog);
    const int count = static_cast<int>(stops.size());
    const int next = at < 0 ? (forward ? 0 : count - 1) : (at + (forward ? 1 : count - 1)) % count;
    FocusTabStop(stops[std::size_t(next)]);
    return true;
}

} // namespace

void ZyDialog::OnCharHook(wxKeyEvent& event) {
    m_keyTyped = true;
    m_refusedField = nullptr;
    // Tab and Shift+Tab (the X server's ISO_Left_Tab) walk every control of the dialog, its pages
    // and panels included; Ctrl+Tab is the tab rows' own.
    if (event.GetKeyCode() == WXK_TAB && !event.ControlDown() && !event.AltDown()) {
        wxWindow* focus = OwnFocus(*this);
        if ((focus != nullptr && KeepsTab(focus, this)) || !MoveTabFocus(*this, focus, !event.ShiftDown()))
            event.Skip();
        return;
    }
    if (DialogReturnKey::IsReturn(event.GetKeyCode())) {
        if (!TakeReturn(*this, event)) event.Skip();
        return;
    }
    if (event.GetKeyCode() != WXK_ESCAPE) {
        event.Skip();
        return;
    }
    // Escape closes an open drop-down list first; the dialog must not go while the list is up.
    for (wxWindow* w = OwnFocus(*this); w != nullptr && w != this; w = w->GetParent())
        if (auto* combo = dynamic_cast<wxComboCtrlBase*>(w)) {
            if (!combo->IsPopupShown()) break;
            combo->Dismiss();
            return;
        }
    // Escape in a table's open editor ends only that edit
    for (wxWindow* w = OwnFocus(*this); w != nullptr && w != this; w = w->GetParent())
        if (auto* grid = dynamic_cast<CustomPropertyGridCtrl*>(w)) {
            if (grid->CancelEdit()) return;
            break;
        }
    // A skinned button does the dialog's Escape itself (and only when the dialog is its parent).
    if (auto* button = dynamic_cast<SkinnedButton*>(OwnFocus(*this)); button && button->GetParent() == this) {
        wxKeyEvent down(wxEVT_KEY_DOWN, event);
        down.SetEventObject(button);
        down.SetId(button->GetId());
        button->ProcessWindowEvent(down);
        return;
    }
    // wx would look for a native Cancel button, which a skinned dialog does not have.
    wxCommandEvent cancel(wxEVT_BUTTON, kIdCancel);
    cancel.SetEventObject(this);
    ProcessWindowEvent(cancel);
}

namespace {

// The toolkit's own caret of a focused edit: at the start, nothing selected (a dialog that places
// the caret itself, at the end of a name say, keeps its place).
bool CaretAtStart(const wxTextCtrl& text) {
    long from = 0, to = 0;
    text.GetSelection(&from, &to);
    return from == to && text.GetInsertionPoint() == 0;
}

} // namespace

void ZyDialog::OnChildFocus(wxChildFocusEvent& event) {
    event.Skip();
    if (wxWindow* focus = OwnFocus(*this); focus != nullptr && focus != this) {
        m_lastFocus = focus;
        if (!IsPushButton(focus)) m_lastInput = focus;
    }
    // Until the user's first key, the edit the dialog puts the focus in offers its whole text for
    // typing over, as one reached by Tab does (not one the user clicked into: the click places the
    // caret).
    if (m_keyTyped || !IsShown()) return;
    auto* text = dynamic_cast<wxTextCtrl*>(FindFocus());
    if (text == nullptr || text->IsMultiLine() || !text->IsEditable() || wxGetMouseState().LeftIsDown() ||
        !CaretAtStart(*text))
        return;
    text->SelectAll();
    // the toolkit places its caret once the focus has settled: select again then
    wxWeakRef<wxTextCtrl> weak(text);
    CallAfter([this, weak] {
        if (!m_keyTyped && weak && weak->HasFocus() && CaretAtStart(*weak)) weak->SelectAll();
    });
}

void ZyDialog::OnIdle(wxIdleEvent& event) {
    event.Skip();
    KeepFocus();
}

void ZyDialog::KeepFocus() {
    // Nothing moves while a box or a dialog is over this one: a control disabled for a command that
    // has not ended yet (its box of refusal up) gets the keyboard back when it ends.
    if (!IsShown() || (IsModal() && (ModalLoopStack::Instance().Above(*this) != nullptr ||
                                     ModalLoopStack::Instance().Covered(*this))))
        return;
    if (KeepRefusedField()) return;
    wxWindow* focus = wxWindow::FindFocus();
    wxWindow* own = OwnFocus(*this);
    // the keyboard is in another window (a box above this dialog, another program's window)
    if (focus != nullptr && own == nullptr) return;
    const auto usable = [](const wxWindow* w) { return w->IsEnabled() && w->IsShownOnScreen(); };
    if (!m_focusPlaced) {
        // a dialog opens with the keyboard on a control: the one it gave it to, else its first stop
        m_focusPlaced = true;
        std::vector<wxWindow*> stops;
        CollectTabStops(this, stops);
        if (own == nullptr || own == this || StopHolding(stops, own, this) < 0) {
            if (wxWindow* first = StopAfter(this, nullptr)) {
                m_lastFocus = first;
                FocusTabStop(first);
            }
            return;
        }
    }
    wxWindow* lost = nullptr;
    if (own != nullptr && own != this) {
        if (usable(own)) return;
        lost = own;
    } else if (m_lastFocus && (!usable(m_lastFocus.get()) || !HasKeyboardControl(*this))) {
        // Disabled while a loop ran above the dialog (a copy's progress), the control lost the keyboard
        // unseen here; the toolkit does not give it back when it is enabled again.
        lost = m_lastFocus.get();
    }
    if (lost == nullptr) return;
    wxWindow* button = DialogDefaultButton(*this);
    wxWindow* next = button != nullptr && button != lost && usable(button) ? button
                     : usable(lost)                                        ? lost
                                                                           : StopAfter(this, lost);
    if (next == nullptr) return;
    m_lastFocus = next;
    FocusTabStop(next);
}

bool ZyDialog::TryBefore(wxEvent& event) {
    if (event.GetEventType() == wxEVT_BUTTON && event.GetId() != kIdCancel) FocusCommit::CommitFocused();
    return wxDialog::TryBefore(event);
}

bool ZyDialog::KeepRefusedField() {
    wxWindow* field = m_refusedField.get();
    if (field == nullptr) return false;
    if (!field->IsEnabled() || !field->IsShownOnScreen()) {
        m_refusedField = nullptr;
        return false;
    }
    wxWindow* focus = wxWindow::FindFocus();
    if (focus != nullptr && (focus == field || field->IsDescendant(focus))) {
        // Under a window manager the toolkit gives the keys back when the window is active again,
        // and its entry then has its caret at the start: the text is selected once that is done.
        if (WindowManagerRuns() && !IsActive()) return true;
        m_refusedField = nullptr;
        // a combo's text field is named by the toolkit as its combo
        if (wxTextCtrl* text = RefusedInputText(field);
            text != nullptr && (focus == text || focus == field)) {
            long from = 0, to = 0;
            text->GetSelection(&from, &to);
            if (from == to) text->SelectAll();
        }
        return true;
    }
    m_lastFocus = field;
    FocusAndSelect(field);
    return true;
}

void ZyDialog::OnOk(wxCommandEvent&) {
    m_refusedField = nullptr;
    if (Validate() && TransferDataFromWindow()) {
        Finish(kIdOk);
        return;
    }
    // Refused, and the keyboard left on the clicked button: back to the control the user typed in
    // (a dialog that named the refused field holds it already).
    wxWindow* input = m_lastInput.get();
    if (m_refusedField || input == nullptr || !input->IsEnabled() || !input->IsShownOnScreen()) return;
    wxWindow* focus = OwnFocus(*this);
    if (focus == nullptr || IsPushButton(focus)) FocusRefusedInput(input);
}

void ZyDialog::OnCancel(wxCommandEvent&) {
    Finish(kIdCancel);
}

int ZyDialog::ShowModal() {
    m_opening = true;
    m_endOnceLoopRuns.reset();
    const int result = wxDialog::ShowModal();
    m_opening = false;
    return result;
}

bool ZyDialog::Show(bool show) {
    // Never on the screen before its texts are set: the handlers of the first show may run a loop of
    // their own (a progress, a box) before the toolkit's initialisation applies them.
    if (show && !IsShown()) {
        m_keyTyped = false;
        m_focusPlaced = false;
        ApplyTexts();
        ApplyControlColors();
        // a dialog asked for by a dialog's code with the main window as parent belongs to that dialog
        if (wxWindow* owner = ModalLoopStack::Instance().OwnerFor(GetParent(), this);
            owner != nullptr && owner != GetParent())
            KeepAbove(*this, *owner);
        KeepTitleOnWorkArea();
    }
    if (!show || !m_opening) {
        const bool changed = wxDialog::Show(show);
        if (show) ShowFocusMarks(*this);
        return changed;
    }
    const bool changed = wxDialog::Show(true);
    ShowFocusMarks(*this);
    // the modal loop starts next: an end asked for during the show runs in it
    m_opening = false;
    if (m_endOnceLoopRuns) {
        wxWeakRef<ZyDialog> self(this);
        CallAfter([self, result = *m_endOnceLoopRuns] {
            if (self.get() != nullptr && self->IsModal()) self->EndModal(result);
        });
        m_endOnceLoopRuns.reset();
    }
    return changed;
}

void ZyDialog::KeepTitleOnWorkArea() {
    const wxRect area = WorkAreaOf(GetParent() != nullptr ? GetParent() : this);
    const wxSize size = GetSize();
    if (size.x <= area.width && size.y <= area.height) return;
    Move(CentredOnOwner(GetParent(), size, area));
}

void ZyDialog::EndModal(int result) {
    if (m_opening) {
        SetReturnCode(result);
        m_endOnceLoopRuns = result;
        return;
    }
    wxDialog* above = IsModal() ? ModalLoopStack::Instance().Above(*this) : nullptr;
    if (above == nullptr) {
        wxDialog::EndModal(result);
        return;
    }
    SetReturnCode(result);
    wxWeakRef<ZyDialog> self(this);
    ModalLoopStack::Instance().WhenOnTop(*this, [self, result] {
        if (self.get() != nullptr && self->IsModal()) self->EndModal(result);
    });
    // a dialog above whose end is already under way is waited for
    if (!above->IsModal()) return;
    if (dynamic_cast<ZyDialog*>(above) != nullptr) {
        wxCommandEvent cancel(wxEVT_BUTTON, kIdCancel);
        cancel.SetEventObject(above);
        above->ProcessWindowEvent(cancel);
    } else {
        above->EndModal(wxID_CANCEL);
    }
}

void ZyDialog::Finish(int result) {
    if (IsModal()) {
        EndModal(result);
    } else {
        SetReturnCode(result);
        Hide();
    }
}

} // namespace zy
