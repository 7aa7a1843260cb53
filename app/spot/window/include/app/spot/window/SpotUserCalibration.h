#pragma once

#include "app/controls/BackgroundProvider.h"
#include "app/controls/DialogControlColors.h"
#include "app/spot/SpotUserCalibrationModel.h"

#include <wx/panel.h>
#include <wx/string.h>

namespace zy {

class CListCtrlEx;
class CZyCKBox;
class CZyGroupBox;
class ZyEditBox;
class TextSource;
class UserMessages;

// The user-calibration page of the per-spot settings: the switch and two one-row grids of Lv, x and
// y, measured on the left and reference on the right. A double-click (or Tab) edits a cell in one box
// shared by both grids, which takes signed numbers of at most four decimals in the user's decimal
// character. A white child page of the settings dialog.
class SpotUserCalibration : public wxPanel, public BackgroundProvider, public SharedControlColors {
public:
    enum : int {
        kIdSwitch = 879,
        kIdGroup = 880,
        kIdMeasuredLabel = 881,
        kIdReferenceLabel = 882,
        kIdMeasured = 883,
        kIdReference = 405,
        kIdCellEditor = 885
    };

    SpotUserCalibration(wxWindow* parent, SpotUserCalibrationModel& model, const TextSource* texts,
                        UserMessages& messages);

    // The page is left or OK pressed: false keeps the dialog on the page (after the message; an
    // invalid cell is opened for editing).
    bool Commit();

    // The six cells in the order measured Lv, x, y, reference Lv, x, y, as shown.
    SpotUserCalibrationModel::Cells ShownCells() const;
    CListCtrlEx* Grid(int index) const { return index == 0 ? m_measured : m_reference; }
    ZyEditBox* CellEditor() const { return m_cellEditor; }
    CZyCKBox* Switch() const { return m_switch; }
    // Opens the cell editor on a cell (0..5) with its whole text selected; null when it cannot be opened.
    ZyEditBox* EditCell(int position);

    void PaintBackground(wxDC& dc, const wxPoint& offset, const wxSize& size) override;

    // The narrowest page on which the values shown now fit their cells in the page's font.
    int MinimumWidth() const;
    // The lowest page that shows the grids' heading and row whole, in the page's font.
    int MinimumHeight() const;

    // A cell's text as it is stored after an edit: the number with four decimals in the user's
    // decimal character, "0.0000" for text that is no number.
    static wxString CellText(const wxString& typed, wchar_t separator);
    static wxString FormatCell(double value, wchar_t separator);

private:
    void LayoutControls();
    void ShowCells(const SpotUserCalibrationModel::Cells& cells);
    void ShowEnableState();
    void OnSwitch(wxCommandEvent& event);
    // Ends an open cell edit, writing it into its cell; true when one was open.
    bool EndOpenEdit();

    SpotUserCalibrationModel& m_model;
    const TextSource* m_texts;
    UserMessages& m_messages;
    wchar_t m_separator;
    CZyCKBox* m_switch = nullptr;
    CZyGroupBox* m_group = nullptr;
    wxWindow* m_measuredLabel = nullptr;
    wxWindow* m_referenceLabel = nullptr;
    CListCtrlEx* m_measured = nullptr;
    CListCtrlEx* m_reference = nullptr;
    ZyEditBox* m_cellEditor = nullptr;
};

} // namespace zy
