/*
 * Lets the user show, create, rename, delete and fill toolbars in a dialog that stays open beside
 * the frame. Edits go into m_setup, and Apply then hands it to FrameToolbars, so a change takes
 * effect at once and Close has nothing left to confirm. The Fill methods rebuild the lists from
 * m_setup and end in UpdateButtons, which enables what the current selections allow. Toolbar 0 is
 * the standard one; the user's own start at 1, and only they appear as targets for commands.
 */
#include "app/frame/window/ToolbarCustomizer.h"

#include "app/controls/TextResolution.h"
#include "app/core/UserMessages.h"
#include "app/frame/ToolbarCommandList.h"
#include "app/frame/window/FrameToolbars.h"
#include "extlibs/res/ResourceIds.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>

#include <algorithm>

namespace zy {

namespace {

wxString CustomizerText(const std::string& text) {
    return wxString::FromUTF8(text);
}

} // namespace

ToolbarCustomizer* ToolbarCustomizer::Show(wxWindow* parent, FrameToolbars& toolbars) {
    // The constructor gives the dialog this name, which is how a second call finds the open one
    // and brings it forward instead of making another.
    if (auto* open = dynamic_cast<ToolbarCustomizer*>(wxWindow::FindWindowByName(WindowName, parent))) {
        open->Raise();
        return open;
    }
    auto* dialog = new ToolbarCustomizer(parent, toolbars);
    // The qualified call is needed because the Show of this class hides the inherited one.
    dialog->wxDialog::Show();
    return dialog;
}

ToolbarCustomizer::ToolbarCustomizer(wxWindow* parent, FrameToolbars& toolbars)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, WindowName),
      m_toolbars(toolbars), m_setup(toolbars.Setup()) {
    SetTitle(CustomizerText(Text(res::IDS_CUSTOMIZE_TITLE)));
    m_pages = new wxNotebook(this, wxID_ANY);
    // Sizes follow the text resolution, which may be 144 dpi while the toolkit's scale stays 1.
    const double scale = std::max(1.0, TextDpi(this) / 96.0);
    // At 144 dpi the scale is 1.5, so 220 by 200 becomes 330 by 300 and the gap 9. Below 96 dpi
    // nothing shrinks.
    const auto scaled = [scale](int w, int h) { return wxSize(int(w * scale), int(h * scale)); };
    const int gap = scaled(6, 6).x;

    // The toolbars: shown flags, the user's own, text labels.
    auto* bars = new wxPanel(m_pages);
    // The controls belong to their parent windows and the sizers to the window or sizer they are
    // added to, so nothing made here is deleted by hand.
    m_toolbarList = new wxCheckListBox(bars, wxID_ANY, wxDefaultPosition, scaled(220, 200));
    m_new = new wxButton(bars, wxID_ANY, CustomizerText(Text(res::IDS_CUSTOMIZE_NEW)));
    m_rename = new wxButton(bars, wxID_ANY, CustomizerText(Text(res::IDS_CUSTOMIZE_RENAME)));
    m_delete = new wxButton(bars, wxID_ANY, CustomizerText(Text(res::IDS_CUSTOMIZE_DELETE)));
    m_textLabels = new wxCheckBox(bars, wxID_ANY, CustomizerText(Text(res::IDS_CUSTOMIZE_TEXT_LABELS)));
    auto* barButtons = new wxBoxSizer(wxVERTICAL);
    for (wxButton* b : {m_new, m_rename, m_delete})
        barButtons->Add(b, 0, wxEXPAND | wxBOTTOM, gap);
    auto* barRow = new wxBoxSizer(wxHORIZONTAL);
    barRow->Add(m_toolbarList, 1, wxEXPAND | wxRIGHT, gap);
    barRow->Add(barButtons, 0);
    auto* barPage = new wxBoxSizer(wxVERTICAL);
    barPage->Add(new wxStaticText(bars, wxID_ANY, CustomizerText(Text(res::IDS_CUSTOMIZE_TOOLBARS))), 0,
                 wxALL, gap);
    barPage->Add(barRow, 1, wxEXPAND | wxLEFT | wxRIGHT, gap);
    barPage->Add(m_textLabels, 0, wxALL, gap);
    bars->SetSizer(barPage);

    // The commands of the menus and the buttons of the user's toolbars.
    auto* commands = new wxPanel(m_pages);
    m_categories = new wxListBox(commands, wxID_ANY, wxDefaultPosition, scaled(150, 220));
    m_commandList = new wxListBox(commands, wxID_ANY, wxDefaultPosition, scaled(200, 220));
    m_target = new wxChoice(commands, wxID_ANY);
    m_buttons = new wxListBox(commands, wxID_ANY, wxDefaultPosition, scaled(180, 180));
    m_add = new wxButton(commands, wxID_ANY, CustomizerText(Text(res::IDS_CUSTOMIZE_ADD)));
    m_remove = new wxButton(commands, wxID_ANY, CustomizerText(Text(res::IDS_CUSTOMIZE_REMOVE)));
    m_up = new wxButton(commands, wxID_ANY, CustomizerText(Text(res::IDS_CUSTOMIZE_MOVE_UP)));
    m_down = new wxButton(commands, wxID_ANY, CustomizerText(Text(res::IDS_CUSTOMIZE_MOVE_DOWN)));
    auto column = [&](int labelId, wxWindow* list) {
        auto* s = new wxBoxSizer(wxVERTICAL);
        s->Add(new wxStaticText(commands, wxID_ANY, CustomizerText(Text(labelId))), 0, wxBOTTOM, gap / 2);
        s->Add(list, 1, wxEXPAND);
        return s;
    };
    auto* moves = new wxBoxSizer(wxVERTICAL);
    // The stretch spaces above and below keep the four buttons in the middle of the column's
    // height.
    moves->AddStretchSpacer();
    for (wxButton* b : {m_add, m_remove, m_up, m_down})
        moves->Add(b, 0, wxEXPAND | wxBOTTOM, gap);
    moves->AddStretchSpacer();
    auto* target = new wxBoxSizer(wxVERTICAL);
    target->Add(new wxStaticText(commands, wxID_ANY, CustomizerText(Text(res::IDS_CUSTOMIZE_TOOLBAR))), 0,
                wxBOTTOM, gap / 2);
    target->Add(m_target, 0, wxEXPAND | wxBOTTOM, gap);
    target->Add(new wxStaticText(commands, wxID_ANY, CustomizerText(Text(res::IDS_CUSTOMIZE_BUTTONS))), 0,
                wxBOTTOM, gap / 2);
    target->Add(m_buttons, 1, wxEXPAND);
    // Extra width is shared 2 : 3 : 3 between categories, commands and the target column; the
    // column of buttons keeps its width.
    auto* commandPage = new wxBoxSizer(wxHORIZONTAL);
    commandPage->Add(column(61608, m_categories), 2, wxEXPAND | wxALL, gap);
    commandPage->Add(column(61609, m_commandList), 3, wxEXPAND | wxTOP | wxBOTTOM, gap);
    commandPage->Add(moves, 0, wxEXPAND | wxALL, gap);
    commandPage->Add(target, 3, wxEXPAND | wxTOP | wxBOTTOM | wxRIGHT, gap);
    commands->SetSizer(commandPage);

    m_pages->AddPage(bars, CustomizerText(Text(res::IDS_CUSTOMIZE_TAB_TOOLBARS)));
    m_pages->AddPage(commands, CustomizerText(Text(res::IDS_CUSTOMIZE_TAB_COMMANDS)));
    auto* close = new wxButton(this, wxID_CLOSE, CustomizerText(Text(res::IDS_CUSTOMIZE_CLOSE)));
    // Makes the Escape key act as the Close button.
    SetEscapeId(wxID_CLOSE);
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(m_pages, 1, wxEXPAND | wxALL, gap);
    all->Add(close, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, gap);

    // The entry for all commands takes row 0, so a category's row is its index plus 1;
    // FillCommands takes that 1 off again. Filling starts only now because each Fill method
    // reaches UpdateButtons, which uses controls of both pages, and it comes before the sizes are
    // measured so that the entries count.
    m_categories->Append(CustomizerText(Text(res::IDS_CUSTOMIZE_ALL_COMMANDS)));
    for (const ToolbarCategory& category : m_toolbars.CommandList().Categories())
        m_categories->Append(CustomizerText(category.name));
    m_categories->SetSelection(0);
    FillCommands();
    FillToolbars(0);
    FillTargets(0);
    // The lists are at least wide enough for their longest entry, in every language.
    for (wxWindow* list : {static_cast<wxWindow*>(m_categories), static_cast<wxWindow*>(m_commandList)}) {
        // Only the width can grow; the scaled height is kept.
        const wxSize least = list->GetMinSize();
        list->SetMinSize(wxSize(std::max(least.x, list->GetBestSize().x), least.y));
    }
    // The toolkit measures the drop-down list's height at 96 dpi; its text needs room at any other.
    m_target->SetMinSize(
        wxSize(-1, std::max(m_target->GetBestSize().y, m_target->GetCharHeight() + gap * 3)));
    SetSizerAndFit(all);

    // The box is already ticked or cleared when this event arrives, so its new state is simply
    // passed on.
    m_toolbarList->Bind(wxEVT_CHECKLISTBOX, [this](wxCommandEvent& event) {
        const int toolbar = event.GetInt();
        SetToolbarShown(toolbar, m_toolbarList->IsChecked(static_cast<unsigned>(toolbar)));
    });
    m_toolbarList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateButtons(); });
    m_textLabels->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        const int toolbar = m_toolbarList->GetSelection();
        if (toolbar != wxNOT_FOUND) SetTextLabels(toolbar, m_textLabels->GetValue());
    });
    m_new->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnNew(); });
    m_rename->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRename(); });
    m_delete->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDelete(); });
    m_categories->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { FillCommands(); });
    m_commandList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateButtons(); });
    // A double click does not depend on the Add button being enabled, so AddSelectedCommand checks
    // the selections itself.
    m_commandList->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { AddSelectedCommand(); });
    m_target->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { FillButtons(0); });
    m_buttons->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateButtons(); });
    m_add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { AddSelectedCommand(); });
    m_remove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RemoveSelectedButton(); });
    m_up->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { MoveSelectedButton(-1); });
    m_down->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { MoveSelectedButton(1); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Close(); }, wxID_CLOSE);
    // The dialog was made with new and runs without ShowModal, so it has to destroy itself. The
    // default handling would only hide it, and Show would keep finding the hidden window.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Destroy(); });
    CentreOnParent();
}

std::string ToolbarCustomizer::Text(int stringId) const {
    return m_toolbars.Text(stringId);
}

// Called after each change to m_setup; it passes the whole setup, not just the part that changed.
void ToolbarCustomizer::Apply() {
    m_toolbars.Apply(m_setup);
}

// Returns true when the name was refused, so callers stop on true. The result is the same when
// there is no message object to show the reason.
bool ToolbarCustomizer::ReportName(ToolbarSetup::NameCheck check) {
    int id = 0;
    switch (check) {
    case ToolbarSetup::NameCheck::Ok:
        return false;
    case ToolbarSetup::NameCheck::Empty:
        id = res::IDS_TOOLBAR_NAME_EMPTY;
        break;
    case ToolbarSetup::NameCheck::Taken:
        id = res::IDS_TOOLBAR_NAME_TAKEN;
        break;
    case ToolbarSetup::NameCheck::TooLong:
        id = res::IDS_TOOLBAR_NAME_TOO_LONG;
        break;
    case ToolbarSetup::NameCheck::TooMany:
        id = res::IDS_TOOLBAR_TOO_MANY;
        break;
    }
    if (UserMessages* messages = m_toolbars.Messages())
        messages->Show(id, Text(id), MessageIcon::Warning, MessageButtons::Ok);
    return true;
}

// Clearing the list also drops its selection; a select value outside the toolbars leaves none
// selected. The name of toolbar 0 comes from the text table, the others from m_setup.
void ToolbarCustomizer::FillToolbars(int select) {
    m_toolbarList->Clear();
    for (int t = 0; t < m_setup.ToolbarCount(); ++t) {
        m_toolbarList->Append(CustomizerText(t == 0 ? Text(res::IDS_TOOLBAR_STANDARD) : m_setup.Name(t)));
        m_toolbarList->Check(static_cast<unsigned>(t), m_setup.IsShown(t));
    }
    if (select >= 0 && select < m_setup.ToolbarCount()) m_toolbarList->SetSelection(select);
    UpdateButtons();
}

void ToolbarCustomizer::FillCommands() {
    const ToolbarCommandList& list = m_toolbars.CommandList();
    const int category = m_categories->GetSelection();
    m_shownCommands.clear();
    // Covers row 0, which stands for all commands, as well as no selection, which is -1.
    if (category <= 0) {
        for (const ToolbarCommand& c : list.Commands())
            m_shownCommands.push_back(c.command);
    } else {
        m_shownCommands = list.Categories()[static_cast<std::size_t>(category - 1)].commands;
    }
    m_commandList->Clear();
    // Row and index in m_shownCommands must stay equal, since AddSelectedCommand uses the selected
    // row to look up the command.
    for (int command : m_shownCommands)
        m_commandList->Append(CustomizerText(list.Text(command)));
    if (!m_shownCommands.empty()) m_commandList->SetSelection(0);
    UpdateButtons();
}

// Row n of the choice stands for the toolbar in m_targetToolbars[n]; as the standard toolbar is
// left out, row 0 is toolbar 1.
void ToolbarCustomizer::FillTargets(int select) {
    m_target->Clear();
    m_targetToolbars.clear();
    for (int t = 1; t < m_setup.ToolbarCount(); ++t) {
        m_target->Append(CustomizerText(m_setup.Name(t)));
        m_targetToolbars.push_back(t);
    }
    // Clamping lets callers pass a row that no longer exists: with three toolbars 5 becomes 2, and
    // -1 for no selection becomes 0. Without user toolbars nothing is selected and FillButtons
    // leaves an empty list.
    if (!m_targetToolbars.empty())
        m_target->SetSelection(std::clamp(select, 0, static_cast<int>(m_targetToolbars.size()) - 1));
    FillButtons(0);
}

void ToolbarCustomizer::FillButtons(int select) {
    m_buttons->Clear();
    const int choice = m_target->GetSelection();
    if (choice != wxNOT_FOUND) {
        const std::vector<int>& buttons =
            m_setup.Commands(m_targetToolbars[static_cast<std::size_t>(choice)]);
        for (int command : buttons) {
            const std::string text = m_toolbars.CommandList().Text(command);
            // A command without a text is shown by its number, so that every button keeps its row;
            // removing and moving use the row as the button's index.
            m_buttons->Append(CustomizerText(text.empty() ? std::to_string(command) : text));
        }
        if (!buttons.empty())
            m_buttons->SetSelection(std::clamp(select, 0, static_cast<int>(buttons.size()) - 1));
    }
    UpdateButtons();
}

// Brings every control in line with the current selections and m_setup. It reads the controls and
// not the event, so it can be called after any change.
void ToolbarCustomizer::UpdateButtons() {
    const int toolbar = m_toolbarList->GetSelection();
    m_rename->Enable(m_setup.IsUserToolbar(toolbar));
    m_delete->Enable(m_setup.IsUserToolbar(toolbar));
    m_textLabels->Enable(toolbar != wxNOT_FOUND);
    m_textLabels->SetValue(toolbar != wxNOT_FOUND && m_setup.TextLabels(toolbar));
    // The standard toolbar does not count towards the limit, hence the - 1.
    m_new->Enable(m_setup.ToolbarCount() - 1 < ToolbarSetup::kMaxUserToolbars);
    const bool haveTarget = m_target->GetSelection() != wxNOT_FOUND;
    const int button = m_buttons->GetSelection();
    const int buttons = static_cast<int>(m_buttons->GetCount());
    m_target->Enable(haveTarget);
    m_add->Enable(haveTarget && m_commandList->GetSelection() != wxNOT_FOUND);
    m_remove->Enable(button != wxNOT_FOUND);
    m_up->Enable(button > 0);
    // The last button has nowhere to go: of four buttons, row 3 gives 3 + 1 < 4, which is false.
    m_down->Enable(button != wxNOT_FOUND && button + 1 < buttons);
}

// Returns false when the name was refused, with the reason already reported and nothing applied.
bool ToolbarCustomizer::NewToolbar(const std::string& name) {
    if (ReportName(m_setup.AddUserToolbar(name))) return false;
    Apply();
    // Relies on a new toolbar being added at the end. With the standard toolbar and two others
    // before, the count is now 4, the new one is toolbar 3 and its row among the targets is 2.
    const int added = m_setup.ToolbarCount() - 1;
    FillToolbars(added);
    FillTargets(added - 1);
    return true;
}

bool ToolbarCustomizer::RenameToolbar(int toolbar, const std::string& name) {
    if (ReportName(m_setup.RenameUserToolbar(toolbar, name))) return false;
    Apply();
    FillToolbars(toolbar);
    // The selected row is read before FillTargets clears the choice, so the same toolbar stays the
    // target.
    FillTargets(m_target->GetSelection());
    return true;
}

void ToolbarCustomizer::DeleteToolbar(int toolbar) {
    if (!m_setup.DeleteUserToolbar(toolbar)) return;
    Apply();
    // The toolbar that moved up into the gap is selected, or the one before if the last was
    // deleted: with 0 to 3, deleting 1 selects 1 again, while deleting 3 selects 2.
    FillToolbars(toolbar < m_setup.ToolbarCount() ? toolbar : toolbar - 1);
    FillTargets(0);
}

void ToolbarCustomizer::SetToolbarShown(int toolbar, bool shown) {
    m_setup.SetShown(toolbar, shown);
    Apply();
    // Repeats the state for callers other than the click itself. Check sends no event, so this
    // does not come back here.
    if (toolbar >= 0 && toolbar < static_cast<int>(m_toolbarList->GetCount()))
        m_toolbarList->Check(static_cast<unsigned>(toolbar), shown);
}

void ToolbarCustomizer::SetTextLabels(int toolbar, bool on) {
    m_setup.SetTextLabels(toolbar, on);
    Apply();
    // Sets the box again from m_setup, for whichever toolbar is selected in the list.
    UpdateButtons();
}

// Returns false without applying anything if there is no target, no selected command, or the setup
// refuses the command.
bool ToolbarCustomizer::AddSelectedCommand() {
    const int choice = m_target->GetSelection();
    const int selected = m_commandList->GetSelection();
    if (choice == wxNOT_FOUND || selected == wxNOT_FOUND) return false;
    const int toolbar = m_targetToolbars[static_cast<std::size_t>(choice)];
    if (!m_setup.AddCommand(toolbar, m_shownCommands[static_cast<std::size_t>(selected)],
                            m_toolbars.CommandList()))
        return false;
    Apply();
    // The new button is the last one, so its row is the count less 1.
    FillButtons(static_cast<int>(m_setup.Commands(toolbar).size()) - 1);
    return true;
}

void ToolbarCustomizer::RemoveSelectedButton() {
    const int choice = m_target->GetSelection();
    const int button = m_buttons->GetSelection();
    if (choice == wxNOT_FOUND || button == wxNOT_FOUND) return;
    if (!m_setup.RemoveCommand(m_targetToolbars[static_cast<std::size_t>(choice)], button)) return;
    Apply();
    // The same row now holds the button that followed; FillButtons clamps it if the last one was
    // removed.
    FillButtons(button);
}

// A delta of -1 moves the button up, 1 moves it down. Nothing is applied if the setup refuses the
// move.
void ToolbarCustomizer::MoveSelectedButton(int delta) {
    const int choice = m_target->GetSelection();
    const int button = m_buttons->GetSelection();
    if (choice == wxNOT_FOUND || button == wxNOT_FOUND) return;
    if (!m_setup.MoveCommand(m_targetToolbars[static_cast<std::size_t>(choice)], button, delta)) return;
    Apply();
    // The selection follows the button: moved up from row 2 it is selected in row 1, so repeated
    // clicks keep moving the same one.
    FillButtons(button + delta);
}

void ToolbarCustomizer::OnNew() {
    std::string name = m_setup.SuggestName([this](int n) {
        // The text from the table serves as the format, so it needs a place for one integer.
        return wxString::Format(CustomizerText(Text(res::IDS_TOOLBAR_CUSTOM_NAME)), n).utf8_string();
    });
    // A refused name comes back in the next prompt to be corrected, after NewToolbar has reported
    // the reason. Only success or cancelling ends the loop.
    for (;;) {
        wxTextEntryDialog prompt(this, CustomizerText(Text(res::IDS_TOOLBAR_NAME_PROMPT)),
                                 CustomizerText(Text(res::IDS_CUSTOMIZE_TITLE)), CustomizerText(name));
        if (prompt.ShowModal() != wxID_OK) return;
        name = prompt.GetValue().utf8_string();
        if (NewToolbar(name)) return;
    }
}

void ToolbarCustomizer::OnRename() {
    const int toolbar = m_toolbarList->GetSelection();
    // Also returns when nothing is selected or the standard toolbar is.
    if (!m_setup.IsUserToolbar(toolbar)) return;
    std::string name = m_setup.Name(toolbar);
    for (;;) {
        wxTextEntryDialog prompt(this, CustomizerText(Text(res::IDS_TOOLBAR_NAME_PROMPT)),
                                 CustomizerText(Text(res::IDS_CUSTOMIZE_TITLE)), CustomizerText(name));
        if (prompt.ShowModal() != wxID_OK) return;
        name = prompt.GetValue().utf8_string();
        // A refusal leaves the setup's list rows alone, so the index read before the loop still
        // fits on the next round.
        if (RenameToolbar(toolbar, name)) return;
    }
}

void ToolbarCustomizer::OnDelete() {
    const int toolbar = m_toolbarList->GetSelection();
    if (!m_setup.IsUserToolbar(toolbar)) return;
    UserMessages* messages = m_toolbars.Messages();
    // The toolbar's name is filled into the question, so the table's text needs a place for one
    // string.
    const std::string question = wxString::Format(CustomizerText(Text(res::IDS_TOOLBAR_DELETE_CONFIRM)),
                                                  CustomizerText(m_setup.Name(toolbar)))
                                     .utf8_string();
    // Any answer but Yes keeps the toolbar. Without a message object the question is skipped and
    // the deletion goes ahead.
    if (messages != nullptr && messages->Show(res::IDS_TOOLBAR_DELETE_CONFIRM, question, MessageIcon::Warning,
                                              MessageButtons::YesNo) != MessageAnswer::Yes)
        return;
    DeleteToolbar(toolbar);
}

} // namespace zy
