#pragma once

#include "app/controls/BackgroundProvider.h"
#include "app/core/OptionsRecord.h"

#include <wx/panel.h>

namespace zy {

class CZyGroupBox;
class CZyRDButton;

// The unit page of the options dialog: the two illuminance units as one ring of radio buttons.
class OptionsUnitDlg : public wxPanel, public BackgroundProvider {
public:
    static constexpr int kIdFirstUnit = 958;
    static constexpr int kIdSecondUnit = 959;

    explicit OptionsUnitDlg(wxWindow* parent);

    // The first radio for any unit but 0; OK reads 1 for it, 0 for the second.
    void ShowRecord(const OptionsRecord& record);
    void ReadRecord(OptionsRecord& record) const;
    bool FirstUnitChecked() const;
    CZyRDButton* Radio(int index) const { return index == 0 ? m_first : m_second; }

    void PaintBackground(wxDC& dc, const wxPoint& offset, const wxSize& size) override;

private:
    void LayoutControls();

    CZyGroupBox* m_group = nullptr;
    CZyRDButton* m_first = nullptr;
    CZyRDButton* m_second = nullptr;
};

} // namespace zy
