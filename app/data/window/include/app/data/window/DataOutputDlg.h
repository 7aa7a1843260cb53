#pragma once

#include "app/controls/ZyDialog.h"
#include "app/data/DataOutputModel.h"
#include "extlibs/res/ResourceIds.h"

#include <array>

class wxHeaderCtrlSimple;
class wxPGProperty;
class wxPropertyGridEvent;

namespace zy {

class CZyBTButton;
class CZyCKBox;
class CZyGroupBox;
class CustomPropertyGridCtrl;
class UserMessages;
class ZyEditBox;

// How values are printed in text exports and result lists: the decimals of the fifteen colour
// quantities (a property grid), the texts of over-range, under-range and error values, and the
// image-copy flag. Works on a copy of the settings; only OK hands them back (Settings()).
class DataOutputDlg : public ZyDialog {
public:
    // The template's control ids less 40000: the toolkit takes ids below 32767 only.
    enum : int {
        kIdOuterGroup = 21300,
        kIdDecimalsGroup = 21301,
        kIdTextsGroup = 21305,
        kIdOverLabel = 21306,
        kIdOverText = 21313,
        kIdImageGroup = 21316,
        kIdImageCopy = 21317,
        kIdGrid = 21319,
    };
    // The quantities' name texts, in the order of the decimals.
    static constexpr std::array<int, QuantityTypeCount> kQuantityTextIds{
        res::IDS_QUANTITY_X,        res::IDS_QUANTITY_Y,       res::IDS_QUANTITY_Z,
        res::IDS_QUANTITY_LV,       res::IDS_QUANTITY_SMALL_X, res::IDS_QUANTITY_SMALL_Y,
        res::IDS_QUANTITY_U,        res::IDS_QUANTITY_V,       res::IDS_QUANTITY_T,
        res::IDS_QUANTITY_DUV,      res::IDS_QUANTITY_T_JIS,   res::IDS_QUANTITY_DUV_JIS,
        res::IDS_QUANTITY_DOMINANT, res::IDS_QUANTITY_PURITY,  res::IDS_QUANTITY_EV};

    // messages shows the refusal of a decimal (may be null: then it is not shown).
    DataOutputDlg(wxWindow* parent, const TextSource* texts, const DataOutputSettings& settings,
                  UserMessages& messages);

    // After OK: the settings as edited.
    const DataOutputSettings& Settings() const { return m_settings; }
    const DataOutputModel& Model() const { return m_model; }

    CustomPropertyGridCtrl* Grid() const { return m_grid; }
    // The grid's column headings as shown (0 names, 1 values).
    const wxString& Heading(int column) const { return m_headings[column == 0 ? 0 : 1]; }
    // The grid row of a quantity (0 X ... 14 Ev).
    wxPGProperty* DecimalsRow(int quantity) const { return m_rows[std::size_t(quantity)]; }
    ZyEditBox* TextBox(DataOutputModel::Text which) const { return m_boxes[which]; }
    CZyCKBox* ImageCopyBox() const { return m_imageCopy; }

    // A decimal typed into a row, as the grid reports it: refused values show the error and come back.
    void DecimalsChanged(wxPGProperty* row);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

private:
    void LayoutControls();
    void OnGridChanged(wxPropertyGridEvent& event);

    DataOutputSettings m_settings;
    DataOutputModel m_model;
    UserMessages& m_messages;
    CZyGroupBox* m_outer = nullptr;
    CZyGroupBox* m_decimalsGroup = nullptr;
    CZyGroupBox* m_textsGroup = nullptr;
    CZyGroupBox* m_imageGroup = nullptr;
    wxHeaderCtrlSimple* m_header = nullptr;
    wxString m_headings[2];
    CustomPropertyGridCtrl* m_grid = nullptr;
    std::array<wxPGProperty*, QuantityTypeCount> m_rows{};
    std::array<wxWindow*, 3> m_labels{};
    std::array<ZyEditBox*, 3> m_boxes{};
    CZyCKBox* m_imageCopy = nullptr;
    CZyBTButton* m_ok = nullptr;
    CZyBTButton* m_cancel = nullptr;
    bool m_refused = false; // a typed number was refused since OK began
};

} // namespace zy
