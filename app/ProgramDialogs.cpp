/*
 * Shows the file choices for projects and older data, and error messages by string number. Each
 * chooser asks for the parent window when it opens, turns the chosen paths into UTF-8 and reports
 * a cancel by its return value. On a cancel the caller's path stays unchanged.
 */
#include "app/ProgramDialogs.h"

#include "app/AppMessages.h"
#include "app/core/LegacyFileChoice.h"

#include <wx/filedlg.h>

namespace zy {

namespace {

// Pairs of label and pattern, split by bars. The second pair lets files with another ending
// through, and the project choosers below return the path without checking its ending.
constexpr const char* ProjectFilter = "ZY-Q41w Files (*.pzy)|*.pzy|All Files (*.*)|*.*";
constexpr const char* LegacyFilter = "ZY-Q37w Files (*.mcl)|*.mcl|CSV Files (*.csv)|*.csv";

} // namespace

ProgramDialogs::ProgramDialogs(std::function<wxWindow*()> parent, AppMessages& messages)
    : m_parent(std::move(parent)), m_messages(messages) {}

int ProgramDialogs::RunNewProjectDialog(NewProjectRecord&) {
    return 0;
}
int ProgramDialogs::RunOptionsDialog() {
    return 0;
}
int ProgramDialogs::RunMeasurementDialog(ProjectSettings&, const std::string&, int) {
    return 0;
}
int ProgramDialogs::RunMeasurementProgress(ProjectSettings&, const std::string&) {
    return 0;
}
int ProgramDialogs::RunConnectDialog(ProjectSettings&) {
    return 0;
}
int ProgramDialogs::RunStartDialog() {
    return 0;
}
int ProgramDialogs::RunDataSettingDialog(DataRecord&, float*) {
    return 0;
}
int ProgramDialogs::RunEvaluationConditionDialog(EvaluationCondition&, DataRecord*, float*) {
    return 0;
}
int ProgramDialogs::RunUserCalibration(ProjectSettings&) {
    return 0;
}
int ProgramDialogs::RunMaintenanceInfo(ProjectSettings&) {
    return 0;
}
int ProgramDialogs::RunDataOutputDialog() {
    return 0;
}
// The list and the incomplete count are reset before the dialog opens, so they are cleared after a
// cancel (-2) too. Otherwise the result is that of WalkLegacyFileNames, which receives the full
// paths. Choosing /d/a.csv alone sets path to /d/a.csv; choosing /d/b.csv with it sets path to /d.
int ProgramDialogs::SelectLegacyFiles(std::vector<std::string>& files, std::string& path, int& incomplete) {
    files.clear();
    incomplete = 0;
    wxFileDialog dialog(m_parent(), wxEmptyString, wxEmptyString, wxEmptyString, LegacyFilter,
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE);
    if (dialog.ShowModal() != wxID_OK) return -2;
    wxArrayString chosen;
    dialog.GetPaths(chosen);
    std::vector<std::string> paths;
    for (const wxString& p : chosen)
        paths.push_back(p.utf8_string());
    // Several files: their folder; one file: its full path.
    path = paths.size() == 1 ? paths.front() : dialog.GetDirectory().utf8_string();
    return WalkLegacyFileNames(paths, files, incomplete);
}

bool ProgramDialogs::ChooseProjectToOpen(const std::string& initialFolder, std::string& path) {
    wxFileDialog dialog(m_parent(), wxEmptyString, wxString::FromUTF8(initialFolder), wxEmptyString,
                        ProjectFilter, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return false;
    path = dialog.GetPath().utf8_string();
    return true;
}

// The initial name is only a suggestion. Without wxFD_FILE_MUST_EXIST the user can name a file
// that does not exist yet.
bool ProgramDialogs::ChooseProjectToSaveAs(const std::string& initialFolder, const std::string& initialName,
                                           std::string& path) {
    wxFileDialog dialog(m_parent(), wxEmptyString, wxString::FromUTF8(initialFolder),
                        wxString::FromUTF8(initialName), ProjectFilter, wxFD_SAVE);
    if (dialog.ShowModal() != wxID_OK) return false;
    path = dialog.GetPath().utf8_string();
    return true;
}

void ProgramDialogs::ShowError(int stringId) {
    // A number without a text still brings up the message, with an empty string.
    m_messages.Show(stringId, m_messages.Text(stringId).value_or(std::string()), MessageIcon::Error);
}

} // namespace zy
