/*
 * Builds the page where a measurement is named, numbered, commented and given an evaluation file,
 * beside an optional live image and a summary panel. Refresh loads the widgets from the dialog's
 * working page state, and StoreFields writes them back when the page hides or Collect is called.
 * Storing waits until a first Refresh has run, since until then the widgets hold only their
 * starting values. Evaluation choices go through m_model, and ShowEvaluationState then redraws
 * them from it. The window may outlive the page object, so late events check the shared m_alive
 * flag first.
 */
#include "app/measure/window/MeasurePerformPage.h"

#include "app/controls/CZyBTButton.h"
#include "app/controls/CZyCKBox.h"
#include "app/controls/CZyCMBox.h"
#include "app/controls/CZyGroupBox.h"
#include "app/controls/CZySPControl.h"
#include "app/controls/FileChooser.h"
#include "app/controls/TextResolution.h"
#include "app/controls/TextSource.h"
#include "app/controls/ZyEditBox.h"
#include "app/core/DpiScale.h"
#include "app/core/MeasureCondition.h"
#include "app/measure/FinderBuffers.h"
#include "app/measure/FinderDriver.h"
#include "app/measure/InstrumentFacade.h"
#include "app/measure/MeasurementDialogModel.h"
#include "app/measure/MeasurementParameterHelper.h"
#include "app/measure/window/ExposureRangeImageView.h"
#include "app/measure/window/FinderView.h"
#include "app/measure/window/Measureparam_Simple_Panel.h"
#include "app/measure/window/PageScrollSurface.h"
#include "extlibs/res/ResourceIds.h"
#include "shared/archive/ArchiveTextCodec.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <algorithm>
#include <ctime>

namespace zy {

namespace {

// A floor, not the final width: the constructor widens the column to 52 average characters when
// the font needs more.
constexpr int kColumnWidth = 420;
// Enforced by hand in the comment field's text handler.
constexpr std::size_t kCommentLength = 256;
constexpr int kViewWidth = 600;
constexpr int kViewMinimumHeight = 200;

wxString Wide(const std::u16string& text) {
    return wxString::FromUTF8(ArchiveTextCodec::ToUtf8(text));
}

std::u16string Narrow(const wxString& text) {
    return ArchiveTextCodec::FromUtf8(text.utf8_string());
}

// Lays its items out inside a group box below the box's caption band and keeps the box around them,
// as a static box sizer does for a stock group box.
class PerformGroupSizer : public wxBoxSizer {
public:
    PerformGroupSizer(CZyGroupBox* box, int orient) : wxBoxSizer(orient), m_box(box) {}

    // Reports the items' size plus the frame. Items of 200 by 50 under a caption 16 high give 200
    // + 12 = 212 by 50 + 18 + 6 = 74.
    wxSize CalcMin() override {
        const wxSize inner = wxBoxSizer::CalcMin();
        return wxSize(inner.x + 2 * kPad, inner.y + Band() + kPad);
    }
    // The box takes the full rectangle. The sizer's own position and size are then narrowed to the
    // inside while the base class places the items, and put back afterwards so that the parent
    // sizer still sees the outer rectangle.
    void RepositionChildren(const wxSize& minSize) override {
        m_box->SetSize(wxRect(m_position, m_size));
        const wxPoint position = m_position;
        const wxSize size = m_size;
        m_position += wxPoint(kPad, Band());
        // Held at zero because a box smaller than its padding would otherwise give the items a
        // negative size.
        m_size = wxSize(std::max(0, size.x - 2 * kPad), std::max(0, size.y - Band() - kPad));
        wxBoxSizer::RepositionChildren(minSize);
        m_position = position;
        m_size = size;
    }

private:
    static constexpr int kPad = 6;
    // Asked of the box each time, so the layout follows a caption whose height changes.
    int Band() const { return m_box->GetCaptionRect().height + 2; }
    CZyGroupBox* m_box;
};

} // namespace

MeasurePerformPage::MeasurePerformPage(wxWindow* parent, const MeasurePageContext& context, Options options)
    : m_context(context), m_options(std::move(options)) {
    MeasurementDialogModel& dialog = *m_context.model;
    // The model works on the dialog's working condition and page state, so they must be there
    // before the page is built. A missing project folder becomes an empty path.
    m_model = std::make_unique<MeasurePerformModel>(
        *m_context.settings, dialog.WorkingCondition(), dialog.WorkingPageState(),
        m_context.projectFolder ? *m_context.projectFolder : "", *m_context.messages);
    m_window = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                           wxTAB_TRAVERSAL | wxCLIP_CHILDREN | wxHSCROLL | wxVSCROLL);
    m_window->SetBackgroundColour(*wxWHITE);

    // The live image needs both the buffers and the facade. Without either, neither m_view nor
    // m_finder is made, which is why later code tests them before use.
    if (m_options.buffers && m_context.facade) {
        const int dpi = std::max(96, m_window->GetDPI().y);
        m_view = new ExposureRangeImageView(m_window, 353, m_options.buffers->Buffer(4), m_options.drawing);
        // as wide as the column leaves it, as high as the page; never narrower than this
        m_view->SetMinSize(wxSize(ScaleByDpi(kViewWidth, dpi), ScaleByDpi(kViewMinimumHeight, dpi)));
        FinderView::Context finder;
        finder.sdk = &m_context.facade->Sdk();
        finder.frameBuffer = m_options.buffers->Buffer(1);
        finder.texts = m_context.texts;
        finder.showError = m_options.showError;
        finder.cancelDialog = m_context.cancelDialog;
        finder.sleep = m_options.sleep;
        // The finder draws into the view made above, so the two are created together or not at
        // all.
        m_finder = new FinderView(m_window, m_view, std::move(finder));
    }

    Measureparam_Simple_Panel::Context panel;
    panel.measure = &dialog.WorkingCondition();
    panel.instrument = &dialog.WorkingInstrumentCondition();
    panel.facade = m_context.facade;
    panel.texts = m_context.texts;
    panel.focusText = m_options.focusText;
    panel.currentPage = m_context.currentPage;
    // Passed as a function so the panel can ask for the kind as it is at that moment. It captures
    // the dialog model by reference, so the model must outlive the panel.
    panel.calibrationKind = [&dialog] { return dialog.WorkingCalibrationKind(); };
    // the column grows with the font, so the summary's values keep their room
    const int columnWidth = std::max(kColumnWidth, m_window->GetCharWidth() * 52);
    // With an average character of 10 pixels the column is 520 wide instead of 420.
    m_panel = new Measureparam_Simple_Panel(m_window, IdPanel, wxPoint(8, 8), columnWidth, panel);

    // the group boxes first, so that the controls inside them lie above them
    const auto group = [this](int id, int text) {
        auto* box = new CZyGroupBox(m_window, id, wxString::FromUTF8(Text(text)));
        box->SetBackgroundColour(*wxWHITE);
        return box;
    };
    m_nameGroup = group(IdNameGroup, res::IDS_LIST_TITLE);
    m_commentGroup = group(IdCommentGroup, res::IDS_LIST_DATA_NAME);
    m_evaluationGroup = group(IdEvaluationGroup, res::IDS_PERFORM_EVALUATION);
    m_dataGroup = group(IdDataGroup, res::IDS_PERFORM_DATA_SETTINGS_GROUP);
    const int boxHeight = std::max(24, m_window->GetCharHeight() + 10);

    wxArrayString patterns;
    patterns.Add("DATA$N");
    patterns.Add("$Y-$M-$D_$h-$m-$s");
    m_name = new CZyCMBox();
    m_name->Create(m_window, IdName, wxDefaultPosition, wxSize(-1, boxHeight), patterns, 0);
    m_name->LoadImages(0);
    m_name->SetValue("DATA$N");
    m_name->SetMaxLength(50);
    m_info = new wxButton(m_window, IdInfo, "i", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    m_info->SetToolTip(wxString::FromUTF8(Text(res::IDS_PERFORM_NAME_TIP)));
    m_numberLabel =
        new wxStaticText(m_window, IdNumberLabel, wxString::FromUTF8(Text(res::IDS_PERFORM_NUMBER)));
    // Measured for five digits although only four can be typed, which leaves room beside the text.
    m_number = new ZyEditBox(m_window, IdNumber, wxDefaultPosition,
                             wxSize(std::max(60, m_window->GetTextExtent("99999").x + 16), boxHeight));
    // digits only: no sign, no decimals
    m_number->SetMode(2);
    m_number->SetDecimalAllowed(false);
    m_number->SetSignAllowed(false);
    m_number->BuildFilter();
    m_number->SetMaxLength(4);
    m_number->SetValue("0");
    m_spin = new CZySPControl(m_window, IdSpin, wxDefaultPosition, wxSize(boxHeight * 3 / 4, boxHeight));
    m_spin->LoadImages();
    m_spin->SetRange(0, MeasurePerformModel::kMaxNumber);
    // Wrapping lets a step up from the top of the range go on at 0, and a step down from 0 at the
    // top.
    m_spin->SetWrap(true);

    m_comment = new wxTextCtrl(m_window, IdComment, "", wxDefaultPosition, wxSize(-1, 60),
                               wxTE_MULTILINE | wxVSCROLL);

    m_apply = new CZyCKBox(m_window, IdApply, wxString::FromUTF8(Text(res::IDS_PERFORM_APPLY_EVALUATION)));
    m_apply->LoadImages();
    m_apply->ScalePictures(TextDpi(m_window));
    m_file = new ZyEditBox(m_window, IdFile, wxDefaultPosition, wxSize(-1, boxHeight));
    m_file->SetMode(-1);
    m_file->BuildFilter();
    // The path can't be typed; ShowEvaluationState fills the field from the model.
    m_file->SetReadOnly(true);
    m_browse = new CZyBTButton(m_window, IdBrowse, wxString(), wxDefaultPosition, wxSize(24, 24));
    m_browse->LoadImages(0, 3297, 3299, 3298, 3296);

    const wxString dataCaption = wxString::FromUTF8(Text(res::IDS_PERFORM_DATA_SETTINGS));
    m_dataSettings = new CZyBTButton(m_window, IdDataSettings, dataCaption, wxDefaultPosition,
                                     wxSize(std::max(160, m_window->GetTextExtent(dataCaption).x + 24),
                                            std::max(24, m_window->GetCharHeight() + 8)));
    m_dataSettings->LoadImages(1, 3271, 3272, 3273, 3274);
    // Without a callback to run the dialog the button stays grey.
    m_dataSettings->Enable(static_cast<bool>(m_options.runDataSettings));

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(m_panel, 0, wxEXPAND | wxBOTTOM, 12);
    // The controls are children of the page window and not of the group box, so this sizer has to
    // move the box along with them.
    auto* name = new PerformGroupSizer(m_nameGroup, wxVERTICAL);
    auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
    nameRow->Add(m_name, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    nameRow->Add(m_info, 0, wxALIGN_CENTER_VERTICAL);
    auto* numberRow = new wxBoxSizer(wxHORIZONTAL);
    numberRow->Add(m_numberLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    numberRow->Add(m_number, 0, wxALIGN_CENTER_VERTICAL);
    numberRow->Add(m_spin, 0, wxALIGN_CENTER_VERTICAL);
    name->Add(nameRow, 0, wxEXPAND | wxBOTTOM, 6);
    name->Add(numberRow, 0);
    column->Add(name, 0, wxEXPAND | wxBOTTOM, 8);
    auto* comment = new PerformGroupSizer(m_commentGroup, wxVERTICAL);
    comment->Add(m_comment, 0, wxEXPAND);
    column->Add(comment, 0, wxEXPAND | wxBOTTOM, 8);
    auto* evaluation = new PerformGroupSizer(m_evaluationGroup, wxHORIZONTAL);
    evaluation->Add(m_apply, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    evaluation->Add(m_file, 1, wxALIGN_CENTER_VERTICAL);
    evaluation->Add(m_browse, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 6);
    column->Add(evaluation, 0, wxEXPAND | wxBOTTOM, 8);
    auto* data = new PerformGroupSizer(m_dataGroup, wxVERTICAL);
    data->Add(m_dataSettings, 0, wxALIGN_CENTER_HORIZONTAL);
    column->Add(data, 0, wxEXPAND);
    // the live image takes the room the page grows by; the column keeps its distance from the right
    auto* page = new wxBoxSizer(wxHORIZONTAL);
    // Proportion 1 gives the image the spare width. Without a view the column stands alone in the
    // row.
    if (m_view) page->Add(m_view, 1, wxEXPAND | wxLEFT | wxTOP | wxBOTTOM, 8);
    page->Add(column, 0, wxALL, 8);
    // Only the width is fixed; -1 leaves the height to the contents.
    column->SetMinSize(wxSize(columnWidth, -1));
    m_window->SetSizer(page);
    // Smaller than its content, the page scrolls (both bars, as the other pages): the sizer is laid
    // out at the scroll offset here, never by the toolkit at the origin.
    m_window->SetAutoLayout(false);
    m_scroll = std::make_unique<PageScrollSurface>(*m_window);
    m_scroller.SetSurface(m_scroll.get());
    // Each resize goes through LayoutContent, which takes the scroll offset into account.
    m_window->Bind(wxEVT_SIZE, [this](wxSizeEvent&) { LayoutContent(); });
    for (const wxEventTypeTag<wxScrollWinEvent>& type :
         {wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN,
          wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
        m_window->Bind(type, [this](wxScrollWinEvent& event) {
            if (m_scroll->Forward(m_scroller, event)) m_window->Refresh(false);
        });
    m_window->Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& event) {
        if (!m_scroller.OnMouseWheel(event.GetWheelRotation())) event.Skip();
    });
    m_window->Bind(wxEVT_CHILD_FOCUS, [this](wxChildFocusEvent& event) {
        event.Skip();
        if (m_scroll->ShowFocus(m_scroller)) m_window->Refresh(false);
    });

    m_name->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnNameEdited(); });
    m_name->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnNameEdited(); });
    // a typed number is where the spin steps from, as the spin's own steps are
    m_number->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        m_spin->SetValue(MeasurePerformModel::LeadingNumber(m_number->GetValue().utf8_string()));
        m_context.enableApply();
    });
    m_comment->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        // a multi-line field takes no length limit of its own
        if (m_comment->GetValue().length() > kCommentLength) {
            // ChangeValue sends no text event, so the handler does not call itself again. A pasted
            // text of 300 characters keeps its first 256.
            m_comment->ChangeValue(m_comment->GetValue().Left(kCommentLength));
            // Replacing the text moves the caret, so it goes back to the end where typing can
            // continue.
            m_comment->SetInsertionPointEnd();
        }
        m_context.enableApply();
    });
    // the spin writes its number into the field; the field's arrow keys step the spin
    m_number->TextCtrl()->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        // Only plain Up and Down are taken. Other keys, and arrows with a modifier, are passed on
        // so that the field still gets its typing.
        if ((key != WXK_UP && key != WXK_DOWN) || event.HasAnyModifiers()) {
            event.Skip();
            return;
        }
        m_spin->StepOnce(key == WXK_UP);
    });
    m_spin->Bind(wxEVT_SPIN, [this](wxSpinEvent& event) {
        m_number->SetValue(wxString::Format("%d", event.GetPosition()));
        // A spin step reaches the page state at once, whereas a typed number waits for
        // StoreFields.
        m_context.model->WorkingPageState().dataNameCounter = static_cast<std::int16_t>(event.GetPosition());
        m_context.enableApply();
    });
    m_apply->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        // The model is told first because ShowEvaluationState reads the choice back from it.
        m_model->SetApply(m_apply->IsChecked());
        m_context.enableApply();
        ShowEvaluationState();
    });
    m_browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); });
    m_dataSettings->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDataSettings(); });
    // The dialog lets its pages go before its windows: the window's own events after that find no
    // page (the handlers outlive it in the window's table).
    m_window->Bind(wxEVT_DESTROY, [this, alive = m_alive](wxWindowDestroyEvent& event) {
        // the live image must not run past the page
        if (*alive && event.GetEventObject() == m_window) {
            // Destroy events of child windows also travel up to this handler, so the test above
            // lets only the page window's own one through.
            if (m_finder && m_finder->IsShown()) m_finder->Hide();
            // Tells the destructor that the finder, a child of this window, may no longer be
            // touched.
            m_windowGone = true;
        }
        event.Skip();
    });
    // The copy of m_alive keeps the flag readable after the page object is gone, so a late show
    // event is skipped instead of calling into it.
    m_window->Bind(wxEVT_SHOW, [this, alive = m_alive](wxShowEvent& event) {
        if (*alive) OnShow(event.IsShown());
        event.Skip();
    });
    ShowEvaluationState();
}

wxWindow* MeasurePerformPage::Window() {
    return m_window;
}

// Gives an empty string when there is no text source or the id has no text, so callers that need a
// fallback must test for empty.
std::string MeasurePerformPage::Text(int id) const {
    if (m_context.texts)
        if (auto text = m_context.texts->String(static_cast<unsigned>(id))) return *text;
    return std::string();
}

// Clearing m_alive turns the destroy and show handlers, and a focus call still queued, into no-ops
// that no longer touch the page.
MeasurePerformPage::~MeasurePerformPage() {
    // the live image must not run past the page, whose window may outlive it
    if (!m_windowGone && m_finder != nullptr && m_finder->IsShown()) m_finder->Hide();
    *m_alive = false;
}

// Two layouts are needed: the first gives the panel its width, from which its rows get their
// height, and the second places everything with that height.
void MeasurePerformPage::LayoutPage() {
    LayoutContent();
    // the summary fits its height to its rows at the width the column gave it
    m_panel->LayoutRows();
    // The sizer keeps its own minimum for the item, so without this it would go on using the
    // panel's old height.
    m_window->GetSizer()->SetItemMinSize(m_panel, m_panel->GetSize());
    LayoutContent();
}

wxSize MeasurePerformPage::WholeSize() {
    return m_window->GetSizer()->GetMinSize() + (m_window->GetSize() - m_window->GetClientSize());
}

// The sizer fills the content size at the negated scroll position, so scrolling down by 40 puts
// its top at y -40. The scroller must be fitted first, as this can change both values.
void MeasurePerformPage::LayoutContent() {
    wxSizer* sizer = m_window->GetSizer();
    const wxSize least = sizer->GetMinSize();
    m_scroller.FitContent(least.x, least.y);
    sizer->SetDimension(wxPoint(-m_scroller.HorizontalPosition(), -m_scroller.VerticalPosition()),
                        wxSize(m_scroller.ContentWidth(), m_scroller.ContentHeight()));
}

void MeasurePerformPage::FocusNumberField() {
    // a refused title, or a title without a number (the number box disabled): the title takes the keys
    wxTextCtrl* text = m_lastResult == MeasurePerformModel::kPatternInvalid || !m_number->IsEnabled()
                           ? m_name->GetTextCtrl()
                           : m_number->TextCtrl();
    // A disabled field can't take the focus, so the focus then stays where it is.
    if (text == nullptr || !text->IsEnabled()) return;
    text->SetFocus();
    text->SelectAll();
    // Once the event that showed the page has run its course, the keyboard may have gone back to the
    // control that took it (a click's step row) or the toolkit placed its caret as the focus settled:
    // both made again then, unless the user has moved on or typed since.
    const wxString value = text->GetValue();
    wxWeakRef<wxTextCtrl> weak(text);
    // Runs after the current event, when the page, the field or its text may have changed. The
    // flag covers the page and the weak reference the field; a changed value means the user has
    // typed, and selecting again would let the next key wipe that out.
    m_window->CallAfter([this, alive = m_alive, weak, value] {
        if (!*alive || !weak || !m_window->IsShownOnScreen() || weak->GetValue() != value) return;
        wxWindow* focus = wxWindow::FindFocus();
        // True only for a control of the same top-level window that lies outside this page. Focus
        // on another control of the page counts as the user's choice, and another window's focus
        // is not taken away.
        const bool elsewhere = focus != nullptr && focus != weak.get() && !m_window->IsDescendant(focus) &&
                               wxGetTopLevelParent(focus) == wxGetTopLevelParent(m_window);
        if (elsewhere) weak->SetFocus();
        long from = 0, to = 0;
        weak->GetSelection(&from, &to);
        // An existing selection is left alone; only a bare caret is widened to the whole text.
        if (weak->HasFocus() && from == to) weak->SelectAll();
    });
}

// The label, field and spin are switched together, depending on whether the title pattern makes
// use of the number.
void MeasurePerformPage::UpdateNumberControls(const std::u16string& pattern) {
    const bool enable = MeasurePerformModel::NumberControlsEnabled(pattern);
    m_numberLabel->Enable(enable);
    m_number->Enable(enable);
    m_spin->Enable(enable);
}

// Brings the evaluation controls in line with the model, so call it after a change to the file or
// the apply choice.
void MeasurePerformPage::ShowEvaluationState() {
    const bool has = m_model->HasEvaluationFile();
    m_apply->Enable(has);
    // Without a file the box shows unchecked, even if the model still has the choice switched on.
    m_apply->SetCheck(has && m_model->ApplyEvaluation() ? 1 : 0);
    const std::string path = m_model->EvaluationFile();
    // Shows the name without its folder: "a/b/EvalCond.evl" gives "EvalCond.evl". With no
    // separator find_last_of returns npos, and npos + 1 wraps to 0, so the whole string is kept.
    // The full path goes into the tool tip.
    m_file->SetValue(wxString::FromUTF8(path.substr(path.find_last_of("/\\") + 1)));
    m_file->SetToolTipText(wxString::FromUTF8(path));
    ShowEvaluationLayout();
}

void MeasurePerformPage::ShowEvaluationLayout() {
    if (!m_view) return;
    // The layout needs both a file and the apply choice; with either one lacking it is hidden.
    const bool shown = m_model->HasEvaluationFile() && m_model->ApplyEvaluation();
    m_view->m_showLayout = shown ? 1 : 0;
    if (shown) {
        m_view->SetEvaluationRanges(m_model->Condition().rangeDef);
        m_view->SetSpotLayout(&m_model->Condition().spotLayout);
    }
    m_view->Refresh(false);
}

// Brings the live image in line with the working condition: the area rectangle directly, the
// shutter and rotation inside ChangeWithFinderRestart.
void MeasurePerformPage::ApplyConditionToFinder() {
    if (!m_finder) return;
    const MeasureCondition& measure = m_context.model->WorkingCondition();
    m_view->m_areaRect = {measure.areaLeft, measure.areaTop, measure.areaRight, measure.areaBottom};
    MeasurementParameterHelper& helper = m_context.model->Helper();
    const bool restarted = ChangeWithFinderRestart(
        m_finder->Driver(),
        [&helper, &measure] {
            // Only the low 16 bits are used, so 0x10005 gives 5. Without a stored position it
            // falls back to 1.
            const std::int16_t position =
                helper.shutterPosition ? static_cast<std::int16_t>(*helper.shutterPosition & 0xFFFF) : 1;
            if (position == helper.lastShutterSent) {
                // No shutter is sent for an unchanged position, so the result is set to 1 here
                // rather than left over from an earlier call.
                if (helper.lastResult) *helper.lastResult = 1;
            } else {
                helper.SelectShutter(position);
            }
            // Sent whether or not the shutter had to change.
            helper.SetRotation(measure.rotation);
        },
        nullptr);
    // If the restart fails the dialog is cancelled, provided there is a callback for it.
    if (!restarted && m_context.cancelDialog) m_context.cancelDialog();
}

// Loads the widgets from the working state; edits not yet stored are replaced.
void MeasurePerformPage::Refresh() {
    const DisplayMarks::MeasurementPageState& state = m_context.model->WorkingPageState();
    UpdateNumberControls(state.dataNamePattern);
    m_name->ChangeValue(Wide(state.dataNamePattern));
    m_number->SetValue(wxString::Format("%d", state.dataNameCounter));
    m_spin->SetValue(state.dataNameCounter);
    // ChangeValue raises no text event, so loading the comment does not count as an edit and does
    // not enable Apply.
    m_comment->ChangeValue(Wide(state.newDataName));
    // Reloaded before the display, which would otherwise show the previous contents of the file.
    m_model->ReloadEvaluationCondition();
    ShowEvaluationState();
    m_panel->LoadFromCondition();
    // Refresh can also run from Validate while another page is open; the finder is touched only
    // when page 2 is current.
    if (m_context.currentPage && m_context.currentPage() == 2) ApplyConditionToFinder();
    // Marked last, once the fields hold real values; from here on Collect and hiding may store
    // them.
    m_model->MarkRefreshed();
}

void MeasurePerformPage::ReloadFiles() {
    m_model->ReloadEvaluationCondition();
    ShowEvaluationState();
}

void MeasurePerformPage::StoreFields() {
    DisplayMarks::MeasurementPageState& state = m_context.model->WorkingPageState();
    state.dataNamePattern = Narrow(m_name->GetValue());
    // Takes the number by the same LeadingNumber rule as the text handler that feeds the spin, so
    // the stored counter and the spin agree.
    state.dataNameCounter = MeasurePerformModel::LeadingNumber(m_number->GetValue().utf8_string());
    state.newDataName = Narrow(m_comment->GetValue());
}

void MeasurePerformPage::Collect() {
    // Before a first Refresh the fields hold only constructor values, which must not overwrite the
    // working state.
    if (m_model->Refreshed()) StoreFields();
}

// Hiding stops the live image and keeps the edits. Showing starts the image, loads the fields,
// sets up the view and only then moves the focus.
void MeasurePerformPage::OnShow(bool shown) {
    if (!shown) {
        if (m_finder) {
            m_finder->Hide();
            m_view->m_showArea = 0;
            m_view->m_showLine = 0;
        }
        if (m_model->Refreshed()) StoreFields();
        return;
    }
    // Started before Refresh, which may restart the finder to apply the condition.
    if (m_finder) m_finder->Show();
    Refresh();
    if (m_view) {
        m_view->m_darkBackground = true;
        m_view->State().m_overridesDisabled = 1;
        m_view->State().m_keyboardOverride = TOOL_NONE;
        m_view->m_showLine = 0;
        m_view->m_showArea = 1;
        m_view->Refresh(false);
    }
    // Last, because Refresh decides whether the number field is enabled and FocusNumberField
    // chooses its target by that.
    FocusNumberField();
}

int MeasurePerformPage::Validate(bool starting) {
    // A page that was never opened still has its starting values, so the working state is loaded
    // before it is checked.
    if (!m_model->Refreshed()) Refresh();
    const int result = m_model->Validate(starting, m_number->GetValue().utf8_string(),
                                         m_comment->GetValue().utf8_string(), std::time(nullptr));
    // Stored before the focus moves, since FocusNumberField reads it to choose between title and
    // number.
    m_lastResult = result;
    // Only a refused number is handled here; other results are left to the caller.
    if (result == MeasurePerformModel::kNumberInvalid) {
        m_context.enableApply();
        FocusNumberField();
    }
    ShowEvaluationState();
    return result;
}

void MeasurePerformPage::OnNameEdited() {
    // an edited title is no longer the one refused: the number takes the keys again
    if (m_lastResult == MeasurePerformModel::kPatternInvalid) m_lastResult = MeasurePerformModel::kOk;
    const std::u16string pattern = Narrow(m_name->GetValue());
    UpdateNumberControls(pattern);
    DisplayMarks::MeasurementPageState& state = m_context.model->WorkingPageState();
    // An event that leaves the pattern unchanged does not enable Apply.
    if (pattern != state.dataNamePattern) {
        state.dataNamePattern = pattern;
        m_context.enableApply();
    }
}

void MeasurePerformPage::OnBrowse() {
    std::string path;
    // A supplied chooser replaces the standard file dialog.
    if (m_options.chooseFile) {
        path = m_options.chooseFile();
    } else {
        std::string filter = Text(res::IDS_EVALUATION_FILE_FILTER);
        // Without a text for the filter, one description and pattern pair for evl files is used.
        if (filter.empty()) filter = "*.evl|*.evl";
        FileChooser::Request request;
        request.owner = m_window;
        request.folder = wxString::FromUTF8(m_options.evaluationFolder);
        request.name = "EvalCond.evl";
        request.filter = wxString::FromUTF8(filter);
        path = FileChooser::ChooseOne(request).value_or(std::string());
    }
    // An empty path means nothing was chosen, so the current file stays and Apply is not enabled.
    if (!path.empty()) {
        m_model->ChooseEvaluationCondition(path);
        m_context.enableApply();
    }
    ShowEvaluationState();
}

// The dialog edits the working data settings in place, so only its true result enables Apply.
// Whether the focus is at infinity is worked out from the lens and focus index at the time of the
// click.
void MeasurePerformPage::OnDataSettings() {
    if (!m_options.runDataSettings) return;
    const MeasureCondition& condition = m_context.model->WorkingCondition();
    const bool infinity = MeasurePerformModel::IsInfinityFocus(condition.lens, condition.focusIndex);
    if (m_options.runDataSettings(m_context.model->WorkingDataSettings(), infinity)) m_context.enableApply();
    // the live image again, as on a show
    if (m_finder) m_finder->Driver().OnShown();
}

} // namespace zy
