#pragma once

#include "app/controls/DialogControlColors.h"
#include "app/controls/ZyDialog.h"
#include "app/spot/NewShapeSizeRecord.h"

namespace zy {

class CZyBTButton;
class CZyGroupBox;
class UserMessages;
class ZyEditBox;

// The new-shape size dialog: diameter of a new circle, width and height of a new rectangle. Edits a
// copy of the caller's record; only OK with every box in range hands it back.
class NewOption : public ZyDialog, public SharedControlColors {
public:
    enum : int {
        kIdDialog = 800,
        kIdDiameter = 807,
        kIdWidth = 808,
        kIdHeight = 809,
        kIdSizeFrame = 803,
        kIdCircleGroup = 804,
        kIdRectangleGroup = 811,
        kIdHint = 887,
        kIdDiameterLabel = 806,
        kIdWidthLabel = 810,
        kIdHeightLabel = 394,
        kIdDiameterUnit = 914,
        kIdWidthUnit = 915,
        kIdHeightUnit = 916
    };

    NewOption(wxWindow* parent, const TextSource* texts, UserMessages& messages,
              const NewShapeSizeRecord& record);

    const NewShapeSizeRecord& Record() const { return m_record; }
    ZyEditBox* Box(int id) const;

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    void PaintBackground(wxDC& dc, const wxPoint& offset, const wxSize& size) override;

private:
    void LayoutControls();
    void OnPaint(wxPaintEvent& event);

    NewShapeSizeRecord m_record;
    UserMessages& m_messages;
    wxWindow* m_hint = nullptr;
    CZyGroupBox* m_frame = nullptr;
    CZyGroupBox* m_circle = nullptr;
    CZyGroupBox* m_rectangle = nullptr;
    wxWindow* m_labels[3] = {};
    ZyEditBox* m_boxes[3] = {};
    wxWindow* m_units[3] = {};
    CZyBTButton* m_ok = nullptr;
    CZyBTButton* m_cancel = nullptr;
    wxRect m_panel;
};

} // namespace zy
