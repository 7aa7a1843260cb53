#pragma once

#include "app/controls/ZyDialog.h"
#include "app/core/DialogLaunchers.h"

#include <functional>

class wxStaticText;

namespace zy {

class CZyBTButton;
class CZyCKBox;
class ZyEditBox;

// Asks for the name and the place of a new project and whether it gets a folder of its own. OK
// proves that the project can be made: it checks the name, makes the folder when asked to and the
// empty project file, and only then closes; the record is then the one the dialog used.
class NewProjectDlg : public ZyDialog {
public:
    static constexpr int kIdNameLabel = 393;
    static constexpr int kIdName = 394;
    static constexpr int kIdFolderLabel = 395;
    static constexpr int kIdFolder = 396;
    static constexpr int kIdBrowse = 397;
    static constexpr int kIdOwnFolder = 398;

    struct Services {
        // A language text by id in an error box.
        std::function<void(int stringId)> showError;
        // The folder or file that could not be made and the system's error, in an error box.
        std::function<void(const std::string& path, int error)> showSystemError;
        // The folder chooser: the chosen folder, or false when cancelled.
        std::function<bool(wxWindow* owner, const std::string& start, std::string& chosen)> chooseFolder;
    };

    // The record's name is not shown: the name box starts with the default name (string 61257).
    NewProjectDlg(wxWindow* parent, const TextSource* texts, const NewProjectRecord& record,
                  Services services);

    const NewProjectRecord& Record() const { return m_record; }
    // The project file made by the accepted OK.
    const std::string& ProjectPath() const { return m_path; }

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    void PaintBackground(wxDC& dc, const wxPoint& offset, const wxSize& size) override;

private:
    void LayoutControls();
    void UpdateOk();
    void OnBrowse(wxCommandEvent& event);
    void OnPaint(wxPaintEvent& event);

    NewProjectRecord m_record;
    Services m_services;
    std::string m_path;
    wxStaticText* m_nameLabel = nullptr;
    ZyEditBox* m_name = nullptr;
    wxStaticText* m_folderLabel = nullptr;
    ZyEditBox* m_folder = nullptr;
    CZyBTButton* m_browse = nullptr;
    CZyCKBox* m_ownFolder = nullptr;
    CZyBTButton* m_ok = nullptr;
    CZyBTButton* m_cancel = nullptr;
    wxRect m_panel;
};

} // namespace zy
