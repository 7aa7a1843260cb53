#pragma once

#include "app/views/MarkListPageModel.h"
#include "app/views/window/GraphSettingsPageWindow.h"

#include <wx/string.h>

#include <functional>
#include <optional>

namespace zy {

class CListCtrlEdit;
class CZyBTButton;

// The window of the marks page and of the two-point lines page: the list of entries with its
// coordinate cells edited in place, and Delete, Colour and Delete all beside it. The rules are
// MarkListPageModel.
class MarkListPageWindow : public GraphSettingsPageWindow {
public:
    MarkListPageWindow(wxWindow* parent, const GraphSettingsServices& services, GraphPage kind);

    GraphPage Kind() const override { return m_model.Kind(); }
    void Fill(const ViewDisplaySettings& record) override;
    // An open cell edit, or one ended by the focus a click on OK, Apply or a tab took, is finished
    // first, so the typed value counts; a refused one holds the dialog, and FixUp opens its cell
    // again on the typed text.
    int Validate(int& field) override;
    void FixUp(int field, int code) override;
    int Collect(ViewDisplaySettings& record, DisplaySettingsRef* holder) override;

    // The width of the shown image, whose pixels bound the coordinates (the services' width, else
    // 980).
    void SetImageWidth(std::function<int()> width) { m_imageWidth = std::move(width); }

    CListCtrlEdit* List() const { return m_list; }
    CZyBTButton* DeleteButton() const { return m_delete; }
    CZyBTButton* ColorButton() const { return m_color; }
    CZyBTButton* DeleteAllButton() const { return m_deleteAll; }
    const MarkListPageModel& Model() const { return m_model; }

private:
    void RefreshList();
    void UpdateButtons();
    // The ended edit not handled yet, if any.
    void FinishEndedEdit();
    void OnListEditEnd(int row, int column, const wxString& text);
    void ChangeColor(bool focusButton);
    void FocusOk();

    MarkListPageModel m_model;
    CListCtrlEdit* m_list = nullptr;
    // the row of a double-click edit, unselected again when the edit has ended; -1 none
    int m_unselectAfterEdit = -1;
    CZyBTButton* m_delete = nullptr;
    CZyBTButton* m_color = nullptr;
    CZyBTButton* m_deleteAll = nullptr;
    std::function<int()> m_imageWidth;
    bool m_validating = false;
    struct CellText {
        int row;
        int column;
        wxString text;
    };
    std::optional<CellText> m_endedEdit;   // ended, its result still to come
    std::optional<CellText> m_refusedEdit; // refused by the last Validate, for its FixUp
};

} // namespace zy
