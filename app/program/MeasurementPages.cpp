/*
 * Builds the pages of the measurement dialog: finder, condition and perform.
 * MeasurementPageFactories returns one closure per page, and a page's window is made only when its
 * closure is called with a parent and a page context. Each closure then fills a context or options
 * struct with pointers into the dialog's model, the settings and one shared set of finder buffers.
 * Two of the pages are reached through a forwarding handle, the third directly. The closures hold
 * bare pointers, so the model, the texts, the messages and the setup's targets must outlive the
 * pages.
 */
#include "app/program/MeasurementPages.h"

#include "app/controls/TextSource.h"
#include "app/core/LensFocusTable.h"
#include "app/core/MeasureCondition.h"
#include "app/core/ProjectSettings.h"
#include "app/core/UserMessages.h"
#include "app/data/UserCalibFiles.h"
#include "app/data/window/DataSetting.h"
#include "app/measure/FinderBuffers.h"
#include "app/measure/MeasureViewState.h"
#include "app/measure/MeasurementDialogModel.h"
#include "app/measure/window/MeasureConditionPage.h"
#include "app/measure/window/MeasureFinderPage.h"
#include "app/measure/window/MeasurePerformPage.h"
#include "app/measure/window/MesumentSyncFreq.h"
#include "app/program/SdkPathCalls.h"

#include <memory>

namespace zy {

namespace {

// The dialog owns the page's window as its child; this forwards the page protocol to it.
template <typename PageWindow> class WindowPageHandle : public MeasureDialogPage {
public:
    // The pointer is never deleted here, so no call may come through the handle once the parent
    // window has destroyed its children.
    explicit WindowPageHandle(PageWindow* page) : m_page(page) {}
    int Validate(bool flag) override { return m_page->Validate(flag); }
    void Refresh() override { m_page->Refresh(); }
    void Collect() override { m_page->Collect(); }
    wxWindow* Window() override { return m_page; }
    void LayoutPage() override { m_page->LayoutPage(); }
    wxSize WholeSize() override { return m_page->WholeSize(); }
    void HandleKey(wxKeyEvent& event) override { m_page->HandleKey(event); }

private:
    PageWindow* m_page;
};

// The application's four finder buffers: made with the first measurement dialog, kept to the end.
FinderBuffers& ApplicationFinderBuffers() {
    // A function-local static is constructed on the first call. Both page builders and the perform
    // page's factory hand out this one address, so what one page leaves in the buffers is there
    // for the next.
    static FinderBuffers buffers;
    return buffers;
}

std::unique_ptr<MeasureDialogPage> MakeFinderPage(wxWindow* parent, const MeasurePageContext& context,
                                                  const views::DrawingLibrary* drawing,
                                                  MeasureViewState* viewState) {
    MeasureFinderPage::Context page;
    page.helper = &context.model->Helper();
    page.buffers = &ApplicationFinderBuffers();
    page.texts = context.texts;
    page.drawing = drawing;
    page.zoom = &context.model->Zoom();
    page.viewState = viewState;
    // viewState is used without a test: MeasurementPageFactories installs this page's factory only
    // when it is not null. context.model and context.settings have to be set as well.
    page.projectGrid = viewState->grid;
    const auto& state = context.settings->display.measurementPage;
    // The line takes words 5 to 8 and the rectangle words 10 to 13; word 9 lies between them and
    // goes to neither.
    page.line = {state.dialogWord5, state.dialogWord6, state.dialogWord7, state.dialogWord8};
    page.fineRect = {state.dialogWord10, state.dialogWord11, state.dialogWord12, state.dialogWord13};
    page.pageState = &context.model->WorkingPageState();
    // Copied out of context because the closure below runs long after this call: it captures the
    // pointer by value, while a captured reference to context could outlive the caller's object.
    UserMessages* messages = context.messages;
    page.showError = context.showError;
    page.cancelDialog = context.cancelDialog;
    page.enableApply = context.enableApply;
    const TextSource* texts = context.texts;
    page.runSyncDialog = [parent, texts, messages](MeasureCondition& condition, int* flag, double* hertz) {
        MesumentSyncFreq dialog(parent, condition, texts, *messages);
        // On any answer but OK, flag and hertz keep the values the caller put there, so they may
        // be read only after a true result.
        if (dialog.ShowModal() != ZyDialog::kIdOk) return false;
        *flag = dialog.Flag();
        *hertz = dialog.Frequency();
        return true;
    };
    // Plain new is right for the window, since its wx parent deletes it; the unique_ptr owns just
    // the small handle.
    return std::make_unique<WindowPageHandle<MeasureFinderPage>>(
        new MeasureFinderPage(parent, std::move(page)));
}

// Fills the same common fields as MakeFinderPage, then gives the detail panel its own services for
// reading, choosing and clearing a calibration.
std::unique_ptr<MeasureDialogPage> MakeConditionPage(wxWindow* parent, const MeasurePageContext& context,
                                                     const MeasurementPageSetup& setup) {
    MeasureConditionPage::Context page;
    page.helper = &context.model->Helper();
    page.buffers = &ApplicationFinderBuffers();
    page.texts = context.texts;
    page.drawing = setup.drawing;
    page.zoom = &context.model->Zoom();
    page.viewState = setup.viewState;
    UserMessages* messages = context.messages;
    page.showError = context.showError;
    page.cancelDialog = context.cancelDialog;
    page.enableApply = context.enableApply;

    Measureparam_Detailed_Panel::Context& panel = page.panel;
    panel.target = setup.calibrationTarget;
    panel.calibrationFolder = setup.userCalibrationFolder;
    panel.messages = messages;
    const TextSource* texts = context.texts;
    // One call fills either set or record, never both: the path decides, so the caller has to make
    // the same distinction to know which one to read.
    panel.services.readCalibration = [messages, texts](const std::string& path, UserCalibData& record,
                                                       ColorGamutSet& set) {
        UserCalibFiles::Ui ui;
        // Joins the message text and the file name. If the text for id is missing, the file a.cal
        // is still reported, as " - a.cal"; with no messages object the error passes silently.
        ui.fileError = [messages, texts](int id, const std::string& file) {
            const std::string text = texts ? texts->String(static_cast<unsigned>(id)).value_or("") : "";
            if (messages) messages->Show(id, text + " - " + file, MessageIcon::Error);
        };
        return UserCalibFiles::IsGamutListPath(path) ? UserCalibFiles::LoadGamutSet(path, set, ui)
                                                     : UserCalibFiles::LoadUserCalib(path, record, ui);
    };
    panel.services.loadCalibrationPath = [](const std::string& path) {
        return LoadUserCalibrationFile(path);
    };
    MeasurementDialogModel* model = context.model;
    // Kind and path are stored together so that the model's pair always describes the same
    // calibration.
    panel.services.setWorkingCalibration = [model](int kind, const std::string& path) {
        model->WorkingCalibrationKind() = kind;
        model->WorkingCalibrationText() = path;
    };
    ProjectSettings* settings = context.settings;
    // Clears the number and the file name together; leaving one behind would make the project
    // refer to half a calibration. Without project settings it does nothing.
    panel.services.clearProjectCalibration = [settings] {
        if (!settings) return;
        settings->measureCondition.userCalibration = 0;
        settings->measureCondition.userCalibrationFile.clear();
    };
    panel.runSyncDialog = [parent, texts, messages](MeasureCondition& condition, int* flag, double* hertz) {
        MesumentSyncFreq dialog(parent, condition, texts, *messages);
        if (dialog.ShowModal() != ZyDialog::kIdOk) return false;
        *flag = dialog.Flag();
        *hertz = dialog.Frequency();
        return true;
    };
    return std::make_unique<WindowPageHandle<MeasureConditionPage>>(
        new MeasureConditionPage(parent, std::move(page)));
}

} // namespace

// The slots are in page order: 0 finder, 1 condition, 2 perform. Without a view state the first
// two stay default-constructed, so a caller must test a slot before calling it.
std::array<MeasurePageFactory, 3> MeasurementPageFactories(const MeasurementPageSetup& setup) {
    std::array<MeasurePageFactory, 3> pages;
    if (setup.viewState != nullptr) {
        pages[0] = [drawing = setup.drawing, viewState = setup.viewState](wxWindow* parent,
                                                                          const MeasurePageContext& context) {
            return MakeFinderPage(parent, context, drawing, viewState);
        };
        // setup is captured by value because the caller may pass a temporary that is gone when the
        // factory runs.
        pages[1] = [setup](wxWindow* parent, const MeasurePageContext& context) {
            return MakeConditionPage(parent, context, setup);
        };
    }
    pages[2] = [setup](wxWindow* parent,
                       const MeasurePageContext& context) -> std::unique_ptr<MeasureDialogPage> {
        const TextSource* texts = context.texts;
        // Held by a shared pointer so that copies of the focusText closure use one table, which
        // lives until the last copy is gone. A missing text becomes an empty string.
        auto focus = std::make_shared<LensFocusTable>([texts](int id) {
            return texts ? texts->String(static_cast<unsigned>(id)).value_or(std::string()) : std::string();
        });
        MeasurePerformPage::Options options;
        options.focusText = [focus](int index, int lens) {
            return focus->GetFocusDistanceText(index, lens, '.');
        };
        // the next measurement's settings; at infinity image correction is off and locked (mode 1)
        UserMessages* messages = context.messages;
        // Only a result of 1 counts as accepted; any other value makes the closure return false.
        options.runDataSettings = [parent, texts, messages](DataSettingsRecord& record, bool infinity) {
            return DataSetting::RunForNextMeasurement(parent, texts, *messages, record, infinity ? 1 : 0) ==
                   1;
        };
        options.evaluationFolder = setup.evaluationConditionFolder;
        options.drawing = setup.drawing;
        options.buffers = &ApplicationFinderBuffers();
        options.showError = context.showError;
        // No handle is needed here: MeasurePerformPage is itself a MeasureDialogPage, so the
        // returned pointer owns the page object.
        return std::make_unique<MeasurePerformPage>(parent, context, std::move(options));
    };
    return pages;
}

} // namespace zy
