#pragma once

#include "app/measure/MeasurePage.h"

#include <wx/gdicmn.h>

#include <functional>
#include <memory>
#include <string>

class wxKeyEvent;
class wxWindow;

namespace zy {

class InstrumentFacade;
class MeasurementDialogModel;
class TextSource;
class UserMessages;
struct ProjectSettings;

// What a page of the measurement dialog gets when it is made: the dialog's working records (through
// the model, with the shared shutter and rotation helper, zoom placement and window extent) and the
// few things the dialog does for its pages. Everything outlives the page.
struct MeasurePageContext {
    ProjectSettings* settings = nullptr;
    InstrumentFacade* facade = nullptr;
    MeasurementDialogModel* model = nullptr;
    const std::string* projectFolder = nullptr;
    const TextSource* texts = nullptr;
    UserMessages* messages = nullptr;
    // Every page calls it when the user changes something.
    std::function<void()> enableApply;
    // The index of the page in front (0 finder, 1 condition, 2 perform).
    std::function<int()> currentPage;
    // Ends the dialog with Cancel (the finder could not be started again).
    std::function<void()> cancelDialog;
    // Tells an instrument error. Once the dialog is ending, the failures that follow from the one
    // that ended it are not told again.
    std::function<void(int code)> showError;
};

// A page of the measurement dialog as the dialog hosts it: a child window of the dialog that edits
// the working records and answers the page protocol. Refresh is the "page shown" notice.
class MeasureDialogPage : public MeasurePage {
public:
    virtual wxWindow* Window() = 0;
    // Once, after the dialog's own layout has placed and sized the page.
    virtual void LayoutPage() {}
    // The window size at which the page shows all it holds without scrolling, once laid out; empty
    // where the page has no least size.
    virtual wxSize WholeSize() { return wxSize(); }
    // Shift, Ctrl and Space that the dialog passes on while the page is in front.
    virtual void HandleKey(wxKeyEvent& event) { (void)event; }
    // The perform page: the number field (the title when the number is off or the title was
    // refused) gets the focus with its whole text selected.
    virtual void FocusNumberField() {}
};

// Makes one page as a child of the dialog; the dialog owns the window (destroyed with it) and the
// object returned.
using MeasurePageFactory =
    std::function<std::unique_ptr<MeasureDialogPage>(wxWindow* parent, const MeasurePageContext& context)>;

} // namespace zy
