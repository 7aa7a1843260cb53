/*
 * Runs a settings page that shows marks or lines in an editable table, with buttons to delete,
 * recolour or clear them. The model holds the entries and judges each input; the window passes it
 * selections, typed text and colours and then shows what it answers. A typed cell goes through two
 * steps: the end of an edit is vetoed and kept in m_endedEdit, then FinishEndedEdit hands it to
 * the model, from a queued call or directly from Validate. FixUp relies on Validate having run
 * before it, since Validate is what leaves a refused text in m_refusedEdit.
 */
#include "app/views/window/MarkListPageWindow.h"

#include "app/controls/CEditInplace.h"
#include "app/controls/CListCtrlEdit.h"
#include "app/controls/CZyBTButton.h"
#include "app/controls/RefusedInput.h"
#include "app/core/UserMessages.h"
#include "extlibs/res/ResourceIds.h"

#include <wx/grid.h>

#include <algorithm>
#include <cstdio>

namespace zy {

namespace {

// The width is a lower bound: the constructor takes the caption's own width where that is larger.
struct Column {
    int textId;
    const char* fallback;
    int align;
    int width; // at 96 dpi
};

// The position in these tables is the column index in the list, so RowTexts has to deliver its
// texts in the same order. The tables are function statics, so the returned reference stays valid
// after the call.
const std::vector<Column>& ColumnsOf(GraphPage kind) {
    static const std::vector<Column> marks = {{res::IDS_MARK_COL_NUMBER, "No.", wxALIGN_CENTRE, 26},
                                              {res::IDS_MARK_COL_X, "X", wxALIGN_RIGHT, 83},
                                              {res::IDS_MARK_COL_Y, "Y", wxALIGN_RIGHT, 83},
                                              {res::IDS_MARK_COL_COLOR, "Color", wxALIGN_CENTRE, 44}};
    static const std::vector<Column> lines = {{res::IDS_LINE_COL_NUMBER, "No.", wxALIGN_CENTRE, 26},
                                              {res::IDS_LINE_COL_X1, "X1", wxALIGN_RIGHT, 83},
                                              {res::IDS_LINE_COL_Y1, "Y1", wxALIGN_RIGHT, 83},
                                              {res::IDS_LINE_COL_X2, "X2", wxALIGN_RIGHT, 83},
                                              {res::IDS_LINE_COL_Y2, "Y2", wxALIGN_RIGHT, 83},
                                              {res::IDS_LINE_COL_COLOR, "Color", wxALIGN_CENTRE, 44}};
    return kind == GraphPage::Marks ? marks : lines;
}

// Red sits in the lowest byte, blue in the third: 0x00FF8000 gives red 0x00, green 0x80 and blue
// 0xFF. The top byte is ignored.
wxColour FromColorRef(std::uint32_t c) {
    return wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

} // namespace

MarkListPageWindow::MarkListPageWindow(wxWindow* parent, const GraphSettingsServices& services,
                                       GraphPage kind)
    : GraphSettingsPageWindow(parent, services), m_model(kind) {
    m_model.SetChangeReport([this] { ReportChange(); });
    const bool marks = kind == GraphPage::Marks;
    m_list = new CListCtrlEdit(this, marks ? 478 : 482, ConvertDialogToPixels(wxPoint(3, 4)),
                               ConvertDialogToPixels(wxSize(232, 122)));
    int index = 0;
    // A heading is never cut: a column is at least as wide as its caption needs (the number
    // column's narrow width does not hold its heading in every language and font).
    for (const Column& c : ColumnsOf(kind)) {
        const wxString caption = wxString::FromUTF8(Text(c.textId, c.fallback));
        m_list->InsertColumn(index++, caption, std::max(Dip(c.width), m_list->CaptionWidth(caption)),
                             c.align);
    }
    m_list->SubclassHeader();
    m_list->EnableGridLines(true);
    // The colour is read from the model at paint time, not stored in the cell. After a deletion
    // the list still has its old rows until RefreshList clears them, so a row past the last entry
    // gets no colour instead of an index out of range.
    m_list->SetCellBackgrounds([this](int row, int col) -> std::optional<wxColour> {
        if (col != m_model.ColorColumn() || row >= static_cast<int>(m_model.Entries().size()))
            return std::nullopt;
        return FromColorRef(m_model.Entries()[static_cast<std::size_t>(row)].color);
    });

    const wxSize buttonSize = ConvertDialogToPixels(wxSize(57, 14));
    const int buttonX = ConvertDialogToPixels(wxPoint(242, 0)).x;
    // These arrays run in parallel: index i means the same button in ids, texts, fallbacks and
    // buttons. The tops follow from i as 4, 24 and 44 dialog units.
    const int ids[] = {marks ? 479 : 483, marks ? 480 : 484, marks ? 481 : 485};
    const int texts[] = {marks ? res::IDS_MARK_DELETE : res::IDS_LINE_DELETE,
                         marks ? res::IDS_MARK_COLOR : res::IDS_LINE_COLOR,
                         marks ? res::IDS_MARK_DELETE_ALL : res::IDS_LINE_DELETE_ALL};
    const char* fallbacks[] = {"Delete", "Color...", "Delete all"};
    CZyBTButton** buttons[] = {&m_delete, &m_color, &m_deleteAll};
    for (int i = 0; i < 3; ++i) {
        *buttons[i] = new CZyBTButton(this, ids[i], wxString::FromUTF8(Text(texts[i], fallbacks[i])),
                                      wxPoint(buttonX, ConvertDialogToPixels(wxPoint(0, 4 + 20 * i)).y),
                                      buttonSize, false);
        (*buttons[i])->LoadImages(1, 3271, 3272, 3273, 3274);
    }
    // dialog units grow with the text: the page asks the dialog for room for them
    const wxRect list = m_list->GetRect();
    // The list's left and top margins are repeated on the right and below. GetBottom is the last
    // pixel inside the list, hence the added one: a list at y 6 with height 200 ends at 205 and
    // asks for 205 + 1 + 6 = 212.
    SetMinSize(wxSize(buttonX + buttonSize.x + list.x, list.GetBottom() + 1 + list.y));

    // The selected rows are read before RefreshList, which throws the rows away. The focus moves
    // on because RefreshList can disable the button that was just clicked.
    m_delete->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_model.DeleteSelected(m_list->GetSelectedItems());
        RefreshList();
        FocusOk();
    });
    m_color->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ChangeColor(true); });
    m_deleteAll->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_model.DeleteAll();
        RefreshList();
        FocusOk();
    });

    m_list->Bind(wxEVT_LIST_BEGIN_LABEL_EDIT, [this](wxListEvent& e) {
        // Returning here starts no edit, so clicks outside the coordinate columns leave the
        // selection mode and the model alone.
        if (!m_list->HitTestSubItem(e) || !m_model.IsCoordinateColumn(e.GetColumn())) return;
        // Single selection holds while the cell is open; OnListEditEnd lifts it again.
        m_list->SetSingleSelection(true);
        m_list->BeginSubItemEdit(e);
        m_model.CellEditStarted();
    });
    m_list->Bind(wxEVT_LIST_END_LABEL_EDIT, [this](wxListEvent& e) {
        e.Veto(); // the page decides what the cell shows
        // The event is gone by the time a queued call runs, so row, column and text are copied out
        // of it now.
        m_endedEdit = CellText{static_cast<int>(e.GetIndex()), e.GetColumn(), e.GetLabel()};
        // Validate asks the model for its verdict right after ending the edit, so here the text
        // must reach the model before this handler returns.
        if (m_validating) {
            FinishEndedEdit();
            return;
        }
        // not from inside the focus change that ended it (its message box); a click on OK, Apply or
        // a tab that took the focus finishes it first through Validate
        CallAfter([this] { FinishEndedEdit(); });
    });
    // a typed coordinate is a change before its cell has ended: Apply can be clicked with it open
    Bind(
        wxEVT_TEXT,
        [this](wxCommandEvent& e) {
            e.Skip();
            // Comparing with the cell's text keeps the mere filling of the editor with the old
            // value from counting as a change.
            if (m_list->IsEditing() && m_list->Editor() != nullptr &&
                m_list->Editor()->GetValue() != m_list->GetCellValue(m_list->EditRow(), m_list->EditColumn()))
                ReportChange();
        },
        CEditInplace::kId);
    m_list->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, [this](wxGridEvent& e) {
        if (m_model.IsCoordinateColumn(e.GetCol())) {
            // The edited row gives up its selection, now and once the edit has given it back: Delete
            // and Colour follow the rows still chosen.
            if (m_list->EditLabel(e.GetRow())) m_unselectAfterEdit = e.GetRow();
            m_list->SelectItem(e.GetRow(), false);
            UpdateButtons();
        } else if (e.GetCol() == m_model.ColorColumn()) {
            // ChangeColor works on the list's selection, so the clicked row must be in it first.
            m_list->SelectItem(e.GetRow());
            ChangeColor(false);
        }
    });
    // The work is queued so that the grid can finish its own handling of the event first; the
    // selection read afterwards is the final one.
    const auto selectionChanged = [this](wxEvent& e) {
        e.Skip();
        CallAfter([this] {
            // The row number is used once and cleared before SelectItem, because that call can
            // raise the same event and queue this code again. The count is checked since rows may
            // have been deleted in the meantime.
            if (m_unselectAfterEdit >= 0 && !m_list->IsEditing()) {
                const int row = m_unselectAfterEdit;
                m_unselectAfterEdit = -1;
                if (row < m_list->GetItemCount()) m_list->SelectItem(row, false);
            }
            UpdateButtons();
        });
    };
    m_list->Bind(wxEVT_GRID_RANGE_SELECTED, selectionChanged);
    m_list->Bind(wxEVT_GRID_SELECT_CELL, selectionChanged);
    m_imageWidth = services.imageWidth;
}

void MarkListPageWindow::Fill(const ViewDisplaySettings& record) {
    m_model.Fill(record);
    RefreshList();
}

// Rebuilds the rows so that list row n is model entry n; the colour callback and ChangeColor use a
// row number directly as an entry index. InsertItem creates the row with the first text, and the
// other cells can be set only after that.
void MarkListPageWindow::RefreshList() {
    m_list->DeleteAllItems();
    for (int row = 0; row < static_cast<int>(m_model.Entries().size()); ++row) {
        const auto texts = m_model.RowTexts(row);
        m_list->InsertItem(row, wxString::FromUTF8(texts[0]));
        for (std::size_t c = 1; c < texts.size(); ++c)
            m_list->SetItemText(row, static_cast<int>(c), wxString::FromUTF8(texts[c]));
    }
    UpdateButtons();
}

// Has to follow each change of the entries or of the selection, as the buttons do not track either
// by themselves.
void MarkListPageWindow::UpdateButtons() {
    const bool selected = m_model.DeleteEnabled(m_list->GetSelectedItems());
    m_delete->Enable(selected);
    m_color->Enable(selected);
    m_deleteAll->Enable(m_model.DeleteAllEnabled());
}

// Both the queued call and Validate can get here for the same edit; whichever comes second finds
// nothing and returns. The stored text is cleared before it is handled, because a message box
// shown on the way may let the queued call run.
void MarkListPageWindow::FinishEndedEdit() {
    if (!m_endedEdit) return;
    const CellText edit = *m_endedEdit;
    m_endedEdit.reset();
    OnListEditEnd(edit.row, edit.column, edit.text);
}

// Lets the model judge the typed text, then shows the text the model returns, whether or not the
// input was accepted. Without an image width callback 980 is used as the width.
void MarkListPageWindow::OnListEditEnd(int row, int column, const wxString& text) {
    const auto result =
        m_model.CellEdited(row, column, text.utf8_string(), m_imageWidth ? m_imageWidth() : 980);
    if (!result.handled) return;
    m_list->SetItemText(row, column, wxString::FromUTF8(result.cellText));
    // Only a refusal during Validate is remembered, for FixUp. The typed text is kept, not the
    // cell's, which has just been overwritten with the model's answer.
    if (m_validating && !result.accepted) m_refusedEdit = CellText{row, column, text};
    if (result.messageId != 0 && Services().texts) {
        const auto title = Services().texts->String(res::IDS_TAB_CROSS_SECTION);
        auto message = Services().texts->String(static_cast<unsigned>(result.messageId));
        // If either text is missing or empty, the cell is still updated but no message appears.
        if (title && message && !title->empty() && !message->empty()) {
            if (result.messageId == 531) {
                // the format takes two texts (checked when the tables are built)
                const std::string format = *message;
                // The first call only measures. With a format "%s to %s" and the limit "979" the
                // result "0 to 979" has 8 characters, so the buffer gets 9 for the closing null
                // and is cut back to 8. A negative result leaves the unformatted message in place.
                const int n = std::snprintf(nullptr, 0, format.c_str(), "0", result.limitText.c_str());
                if (n >= 0) {
                    std::string out(static_cast<std::size_t>(n) + 1, '\0');
                    std::snprintf(out.data(), out.size(), format.c_str(), "0", result.limitText.c_str());
                    out.resize(static_cast<std::size_t>(n));
                    message = out;
                }
            }
            if (Services().messages != nullptr)
                Services().messages->Show(result.messageId, *message, MessageIcon::Warning);
        }
    }
    m_list->SetSingleSelection(false);
}

// The first selected row supplies the starting colour, and the chosen colour goes to the whole
// selection. Cancelling changes no entry but still clears the selection.
void MarkListPageWindow::ChangeColor(bool focusButton) {
    const auto selected = m_list->GetSelectedItems();
    if (selected.empty() || selected.front() >= static_cast<int>(m_model.Entries().size())) return;
    const auto chosen = ChooseColor(m_model.Entries()[static_cast<std::size_t>(selected.front())].color);
    if (chosen) m_model.Recolor(selected, *chosen);
    m_list->ClearSelection();
    // The colour cells take their background from the model through a callback, so no cell text
    // changes and the repaint has to be asked for.
    m_list->ForceRefresh();
    UpdateButtons();
    if (focusButton) m_color->SetFocus();
}

// Does nothing when the page has no parent or no OK button is found under it.
void MarkListPageWindow::FocusOk() {
    if (wxWindow* ok = GetParent() ? GetParent()->FindWindow(wxID_OK) : nullptr) ok->SetFocus();
}

// Ends an open or still unhandled cell edit first, so that the model validates what the user has
// typed and not the value before it.
int MarkListPageWindow::Validate(int& field) {
    // A refusal from an earlier attempt must not make FixUp reopen a cell that is fine by now.
    m_refusedEdit.reset();
    if (m_list->IsEditing() || m_endedEdit) {
        // While this flag is set, the end-of-edit handler finishes the edit at once and a refused
        // text is kept. It therefore has to be set before the editor is told to close.
        m_validating = true;
        m_model.FinishingForValidation();
        if (m_list->IsEditing())
            m_list->EditorLostFocus(); // ends the edit with its text, handled at once
        else
            FinishEndedEdit(); // ended by the focus the click took, not handled yet
        m_validating = false;
    }
    return m_model.Validate(field);
}

void MarkListPageWindow::FixUp(int, int) {
    // a refused value goes back into its cell's editor: the user mends it or drops it with Escape
    if (m_refusedEdit) {
        const CellText edit = *m_refusedEdit;
        m_refusedEdit.reset();
        // Opening the editor starts a new edit, so the refused text is put in afterwards. If the
        // cell cannot be opened, the list gets the focus instead.
        if (m_list->EditCellLabel(edit.row, edit.column) && m_list->Editor() != nullptr) {
            m_list->Editor()->SetValue(edit.text);
            m_list->HoldRefusedText();
            FocusRefusedInput(m_list->Editor());
            return;
        }
    }
    m_list->SetFocus();
}

int MarkListPageWindow::Collect(ViewDisplaySettings& record, DisplaySettingsRef* holder) {
    return m_model.Collect(record, holder);
}

} // namespace zy
