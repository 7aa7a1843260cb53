#pragma once

#include "app/controls/ZyDialog.h"
#include "app/measure/MeasurementDialogModel.h"
#include "app/measure/window/MeasureDialogPage.h"

#include <wx/eventfilter.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zy {

class CZyBTButton;
class CZyButton;
class CZyTabFlow;
class DialogLayoutManager;
class InstrumentFacade;
class UserMessages;
struct ProjectSettings;

// The modal dialog in which the user prepares the next measurement: a step row over the finder,
// condition and perform pages, Open and Save of condition files, Start, Cancel and Apply. The pages
// edit the model's working records; Apply and Start write them to the project.
class MeasurementDialog : public ZyDialog, public wxEventFilter {
public:
    enum Id { IdApply = 3, IdStepRow = 350, IdOpen = 395, IdSave = 396 };

    struct Services {
        const TextSource* texts = nullptr;
        InstrumentFacade* facade = nullptr;
        // The library's current condition (1 when read) and its condition-file companions, which
        // the library answers without touching any file.
        std::function<int(InstrumentCondition*)> getCondition;
        std::function<int(const std::string&)> loadInstrumentCondition;
        std::function<int(const std::string&)> saveInstrumentCondition;
        // The instrument object's kept condition takes the library's when it is read.
        std::function<void(const InstrumentCondition&)> keepCondition;
        std::function<int()> stopFinder;
        // The pages; a page without a factory leaves its area empty and has no objections.
        std::array<MeasurePageFactory, MeasurementDialogModel::PageCount> pages;
        // The ".szy" file chooser (save: the overwrite question too); false when cancelled. The
        // program's file dialog when empty.
        std::function<bool(wxWindow* owner, bool save, const std::string& folder, std::string& path)>
            chooseFile;
        // The application's measurement-condition folder.
        std::string conditionFolder;
        // The main window's stored rectangle, which sizes the pages.
        std::optional<ScreenRect> mainWindowRect;
    };

    MeasurementDialog(wxWindow* parent, Services services, UserMessages& messages, ProjectSettings& settings,
                      std::string projectFolder, int mode);
    ~MeasurementDialog() override;

    MeasurementDialogModel& Model() { return m_model; }
    CZyTabFlow* StepRow() const { return m_steps; }
    CZyBTButton* ApplyButton() const { return m_apply; }
    wxWindow* PageWindow(int index) const { return m_pageWindows[index]; }
    MeasureDialogPage* Page(int index) const { return m_pages[static_cast<std::size_t>(index)].get(); }
    int CurrentPage() const;
    void EnableApply(bool enable = true);

    bool TransferDataFromWindow() override;
    // The live image stopped, however the dialog ended: the caller sends the kept condition next,
    // which the library refuses while the finder runs when a user calibration is ticked.
    void StopFinder();
    int FilterEvent(wxEvent& event) override;

    // The file commands behind Open and Save, after the file is chosen.
    void OpenConditionFile(const std::string& path);
    void SaveConditionFile(const std::string& path);

private:
    void CreatePages();
    void FitLayout();
    // Grows the dialog, within the work area, until its largest page shows whole.
    void GrowToWholePages();
    void OnStepSelected(wxCommandEvent& event);
    void OnApply(wxCommandEvent& event);
    void OnOpen(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnShown(wxShowEvent& event);
    void OnSize(wxSizeEvent& event);
    bool ChooseFile(bool save, std::string& path);
    void ShowFileError(int stringId, const std::string& text);
    void WatchKeys(bool on);

    Services m_services;
    UserMessages& m_messages;
    ProjectSettings& m_settings;
    std::string m_projectFolder;
    MeasurementDialogModel m_model;
    std::array<std::unique_ptr<MeasureDialogPage>, MeasurementDialogModel::PageCount> m_pages;
    std::array<wxWindow*, MeasurementDialogModel::PageCount> m_pageWindows{};
    CZyTabFlow* m_steps = nullptr;
    CZyButton* m_open = nullptr;
    CZyButton* m_save = nullptr;
    CZyBTButton* m_start = nullptr;
    CZyBTButton* m_cancel = nullptr;
    CZyBTButton* m_apply = nullptr;
    std::unique_ptr<DialogLayoutManager> m_layout;
    bool m_shownOnce = false;
    // a page asked to end the dialog: no page is started again
    bool m_ending = false;
    // the key filter is registered only while the dialog is shown
    bool m_watchingKeys = false;
    bool m_passingKey = false;
};

} // namespace zy
