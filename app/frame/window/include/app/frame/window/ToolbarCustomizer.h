#pragma once

#include "app/frame/ToolbarSetup.h"

#include <wx/dialog.h>

#include <string>

class wxButton;
class wxCheckBox;
class wxCheckListBox;
class wxChoice;
class wxListBox;
class wxNotebook;

namespace zy {

class FrameToolbars;

// The toolbar customisation of the main window, modeless: the toolbars with their shown flags, text
// labels and the user's own toolbars on one page, the menu commands to put on those toolbars on the
// other. Every change takes effect on the bars at once; Close or Escape ends the dialog.
class ToolbarCustomizer : public wxDialog {
public:
    static constexpr const char* WindowName = "ToolbarCustomizer";

    // Opens the dialog, or brings the open one to the front.
    static ToolbarCustomizer* Show(wxWindow* parent, FrameToolbars& toolbars);

    ToolbarCustomizer(wxWindow* parent, FrameToolbars& toolbars);
    using wxDialog::Show;

    wxNotebook* Pages() const { return m_pages; }
    wxCheckListBox* ToolbarList() const { return m_toolbarList; }
    wxCheckBox* TextLabels() const { return m_textLabels; }
    wxListBox* CategoryList() const { return m_categories; }
    wxListBox* CommandList() const { return m_commandList; }
    wxChoice* TargetToolbar() const { return m_target; }
    wxListBox* ButtonList() const { return m_buttons; }

    // What the buttons do, without their prompts (the window test drives these).
    bool NewToolbar(const std::string& name);
    bool RenameToolbar(int toolbar, const std::string& name);
    void DeleteToolbar(int toolbar);
    void SetToolbarShown(int toolbar, bool shown);
    void SetTextLabels(int toolbar, bool on);
    bool AddSelectedCommand();
    void RemoveSelectedButton();
    void MoveSelectedButton(int delta);

private:
    std::string Text(int stringId) const;
    void Apply();
    // Shows the message of a refused name; true when the name was taken.
    bool ReportName(ToolbarSetup::NameCheck check);
    void FillToolbars(int select);
    void FillCommands();
    void FillTargets(int select);
    void FillButtons(int select);
    void UpdateButtons();
    void OnNew();
    void OnRename();
    void OnDelete();

    FrameToolbars& m_toolbars;
    ToolbarSetup m_setup;
    wxNotebook* m_pages = nullptr;
    wxCheckListBox* m_toolbarList = nullptr;
    wxButton* m_new = nullptr;
    wxButton* m_rename = nullptr;
    wxButton* m_delete = nullptr;
    wxCheckBox* m_textLabels = nullptr;
    wxListBox* m_categories = nullptr;
    wxListBox* m_commandList = nullptr;
    wxChoice* m_target = nullptr;
    wxListBox* m_buttons = nullptr;
    wxButton* m_add = nullptr;
    wxButton* m_remove = nullptr;
    wxButton* m_up = nullptr;
    wxButton* m_down = nullptr;
    std::vector<int> m_shownCommands;  // the commands of the chosen category, in list order
    std::vector<int> m_targetToolbars; // the user's toolbars in the choice, by toolbar index
};

} // namespace zy
