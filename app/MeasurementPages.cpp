/*
 * Makes the finder page of the measurement dialog from the context passed in. The factory list
 * names MakeFinderPage at index 0; that function fills the page's own context, creates the window
 * and returns it behind a handle that passes the page protocol on. The finder buffers are one set,
 * shared by every page made here.
 */
#include "app/MeasurementPages.h"

#include "app/core/InstrumentError.h"
#include "app/core/MeasureCondition.h"
#include "app/core/ProjectSettings.h"
#include "app/measure/FinderBuffers.h"
#include "app/measure/MeasureViewState.h"
#include "app/measure/MeasurementDialogModel.h"
#include "app/measure/window/MeasureFinderPage.h"
#include "app/measure/window/MesumentSyncFreq.h"

namespace zy {

namespace {

// The dialog owns the page's window as its child; this forwards the page protocol to it.
class FinderPageHandle : public MeasureDialogPage {
public:
    explicit FinderPageHandle(MeasureFinderPage* page) : m_page(page) {}
    int Validate(bool flag) override { return m_page->Validate(flag); }
    void Refresh() override { m_page->Refresh(); }
    void Collect() override { m_page->Collect(); }
    wxWindow* Window() override { return m_page; }
    void LayoutPage() override { m_page->LayoutPage(); }
    void HandleKey(wxKeyEvent& event) override { m_page->HandleKey(event); }

private:
    // Not owned: the parent window destroys the page, so the handle must not be used after that.
    MeasureFinderPage* m_page;
};

// The application's four finder buffers: made with the first measurement dialog, kept to the end.
FinderBuffers& ApplicationFinderBuffers() {
    static FinderBuffers buffers;
    return buffers;
}

std::unique_ptr<MeasureDialogPage> MakeFinderPage(wxWindow* parent, const MeasurePageContext& context) {
    MeasureFinderPage::Context page;
    // The page gets pointers into the dialog's model, here and for its state below, so the model
    // must outlive the page.
    page.helper = &context.model->Helper();
    page.buffers = &ApplicationFinderBuffers();
    page.texts = context.texts;
    page.projectGrid = MeasureViewState::Instance().grid;
    const auto& state = context.settings->display.measurementPage;
    page.line = {state.dialogWord5, state.dialogWord6, state.dialogWord7, state.dialogWord8};
    page.fineRect = {state.dialogWord10, state.dialogWord11, state.dialogWord12, state.dialogWord13};
    page.pageState = &context.model->WorkingPageState();
    // Copied out because the lambda runs later, when the context reference may no longer be valid.
    // With no messages, an error code is dropped.
    UserMessages* messages = context.messages;
    page.showError = [messages](int code) {
        if (messages) InstrumentError(*messages).ShowError(code);
    };
    page.cancelDialog = context.cancelDialog;
    page.enableApply = context.enableApply;
    const TextSource* texts = context.texts;
    // The flag and frequency are written only when the dialog ends with OK; otherwise the result
    // is false and both outputs stay as they were.
    page.runSyncDialog = [parent, texts, messages](MeasureCondition& condition, int* flag, double* hertz) {
        MesumentSyncFreq dialog(parent, condition, texts, messages);
        if (dialog.ShowModal() != ZyDialog::kIdOk) return false;
        *flag = dialog.Flag();
        *hertz = dialog.Frequency();
        return true;
    };
    return std::make_unique<FinderPageHandle>(new MeasureFinderPage(parent, std::move(page)));
}

} // namespace

std::array<MeasurePageFactory, 3> MeasurementPageFactories() {
    std::array<MeasurePageFactory, 3> pages;
    pages[0] = MakeFinderPage;
    return pages;
}

} // namespace zy
