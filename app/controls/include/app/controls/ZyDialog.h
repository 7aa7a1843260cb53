#pragma once

#include "app/controls/BackgroundProvider.h"
#include "app/controls/CZyBGImage.h"
#include "app/controls/TextSource.h"

#include <wx/dialog.h>
#include <wx/weakref.h>

#include <optional>
#include <string>

namespace zy {

class CZyBTButton;

// The one base of the program's dialogs: the tiled skin background (3268 header, 3269 body) behind
// every control, placeholder texts "{{id}}" replaced from the language library, skinned standard
// buttons, and the ids of the dialog templates (OK 1, Cancel 2), which ShowModal returns. Derived dialogs
// edit a copy of their record and move it in and out in TransferDataToWindow and TransferDataFromWindow,
// which wx calls when the dialog opens and when OK is pressed; Cancel therefore changes nothing.
// Return presses the default button (the default item, else OK) from any control that does not use
// Return itself (DialogReturnKey); Escape is Cancel. Inside an open drop-down list both stay in the
// list. Tab and Shift+Tab visit every enabled, shown control of the dialog once, those of its pages
// and panels included, in the order the dialog made them, and come round. A control that is disabled or
// hidden while it has the keyboard hands it on, to the default button, else to the next stop.
class ZyDialog : public wxDialog, public BackgroundProvider {
public:
    static constexpr int kIdOk = 1;
    static constexpr int kIdCancel = 2;
    static constexpr unsigned kHeaderPicture = 3268;
    static constexpr unsigned kBodyPicture = 3269;

    // texts may be null (no language library): placeholders then stay as they are.
    ZyDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxSize& clientSize,
             const TextSource* texts, long style = wxDEFAULT_DIALOG_STYLE);

    // A captioned button with the usual pictures (3271 to 3274) at their size, or wider with the
    // pictures' middle stretched.
    CZyBTButton* AddButton(wxWindowID id, const wxString& caption, const wxPoint& pos, int width = 100);
    // text with its placeholders replaced, as the dialog will show it: what a caption is measured by
    // (CaptionedButtonWidth, app/controls/TextResolution.h) before the dialog opens.
    wxString Expanded(const wxString& text) const;
    // OK and Cancel at the bottom right, 10 pixels apart and from the edges.
    void AddOkCancel(const wxString& okCaption, const wxString& cancelCaption);

    // Replaces the placeholders of the title and of every child's label. Runs when the dialog opens;
    // call it again after adding controls later.
    void ApplyTexts();
    // The shared control colours over the background picture: plain edit controls that cannot be
    // typed into on white, the others in the toolkit's look (texts and captions are drawn without a
    // background of their own). Runs when the dialog opens; call it again after enabling or
    // disabling plain edit controls.
    void ApplyControlColors();
    const TextSource* Texts() const { return m_texts; }

    void PaintBackground(wxDC& dc, const wxPoint& offset, const wxSize& size) override;
    // Ends the modal loop; a dialog running its loop above this one is cancelled first, and this
    // one ends once its loop is the innermost again (the toolkit stops the innermost loop).
    // Asked for while ShowModal's first show runs (a page that cannot start cancels the dialog as it
    // opens), the end waits for the dialog's own loop: the toolkit counts the dialog modal there, but
    // has no loop yet to stop, and the loop would then run on with the dialog hidden.
    void EndModal(int result) override;
    int ShowModal() override;
    bool Show(bool show = true) override;
    // The texts and control colours are set before the dialog's own opening handlers run: a check
    // there may show a box over the dialog, which must not see a placeholder.
    void InitDialog() override;
    // Controls stay where the dialog put them: wx would stretch a single child over the client area.
    bool Layout() override { return GetSizer() ? wxDialog::Layout() : true; }

    // After a refusal: field (a control of this dialog) keeps the keyboard until it has it, its text
    // selected (FocusRefusedInput), whatever the code after the refusal focused or the toolkit gave
    // back when the box closed. A key typed, or the field gone or disabled, ends the hold.
    void HoldKeyboardIn(wxWindow* field) { m_refusedField = field; }

    // "{{12}}" becomes string 12; a placeholder whose string is missing stays as written.
    static std::string ExpandPlaceholders(const std::string& text, const TextSource* texts);

protected:
    // A button of the dialog (OK by Return in an edit, Apply) acts on what the page holds: an edit
    // that commits when it is left, still holding the keyboard, commits first. Cancel drops it.
    bool TryBefore(wxEvent& event) override;

private:
    void OnPaint(wxPaintEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnChildFocus(wxChildFocusEvent& event);
    void OnInitDialog(wxInitDialogEvent& event);
    void OnIdle(wxIdleEvent& event);
    // The keyboard to the default button or the next stop when the control that had it can no
    // longer take it.
    void KeepFocus();
    // The held refused field given the keyboard back; true while the hold lasts.
    bool KeepRefusedField();
    // A dialog larger than its screen's work area would open centred past its edges: its top left
    // (the title) is kept on the area, so the user can reach and move it.
    void KeepTitleOnWorkArea();
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void Finish(int result);

    const TextSource* m_texts;
    CZyBGImage m_background;
    bool m_opening = false;
    // A key was pressed in the dialog since it was shown.
    bool m_keyTyped = false;
    std::optional<int> m_endOnceLoopRuns;
    // The keyboard was given a control since the dialog was shown.
    bool m_focusPlaced = false;
    // The control of this dialog that last took the keyboard.
    wxWeakRef<wxWindow> m_lastFocus;
    // The control other than a push button that last took the keyboard: where it goes back after a
    // refused OK.
    wxWeakRef<wxWindow> m_lastInput;
    // The field a refusal left the keyboard in, until it has it.
    wxWeakRef<wxWindow> m_refusedField;
};

} // namespace zy
