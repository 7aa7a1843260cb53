#pragma once

#include "app/controls/BackgroundProvider.h"
#include "app/controls/TextSource.h"
#include "app/measure/SimpleParameterTexts.h"
#include "extlibs/res/ResourceIds.h"

#include <wx/window.h>

#include <array>
#include <functional>

class wxStaticText;

namespace zy {

class CZyGroupBox;
class InstrumentFacade;
class ZyEditBox;
struct MeasureCondition;

// The perform page's read-only summary of the next measurement: lens, focus, synchronisation,
// exposure mode, shutter, user calibration and integration count of the measurement dialog's
// working condition, on white inside a filled group box.
class Measureparam_Simple_Panel : public wxWindow, public BackgroundProvider {
public:
    enum Row { Lens, Focus, Sync, ExposureMode, Shutter, UserCalibration, Accumulation, RowCount };
    static constexpr int kGroupId = 893;
    static constexpr std::array<int, RowCount> kValueIds = {176, 175, 402, 403, 404, 174, 173};
    static constexpr std::array<int, RowCount> kLabelIds = {901, 902, 339, 325, 335, 320, 332};
    static constexpr std::array<int, RowCount> kLabelStrings = {
        res::IDS_PROP_LENS,          res::IDS_PROP_FOCUS,   res::IDS_PROP_SYNC,
        res::IDS_PROP_EXPOSURE_MODE, res::IDS_PROP_SHUTTER, res::IDS_PROP_USER_CALIBRATION,
        res::IDS_PROP_INTEGRATION};

    struct Context {
        MeasureCondition* measure = nullptr;       // the dialog's working condition
        InstrumentCondition* instrument = nullptr; // takes the shown synchronisation and exposure
        InstrumentFacade* facade = nullptr;        // its shutter lists
        const TextSource* texts = nullptr;
        SimpleParameterTexts::FocusText focusText;
        std::function<int()> calibrationKind; // the kind the detailed panel chose
        std::function<int()> currentPage;     // the dialog's page in front
    };

    Measureparam_Simple_Panel(wxWindow* parent, wxWindowID id, const wxPoint& pos, int width,
                              Context context);

    // Copies the working condition; the texts follow while the perform page (2) is in front.
    void LoadFromCondition();
    void RefreshTexts();
    // Places the group and the rows for the panel's width and fits the panel's height to them.
    void LayoutRows();

    ZyEditBox* Value(Row row) const { return m_values[row]; }
    wxStaticText* Label(Row row) const { return m_labels[row]; }
    CZyGroupBox* Group() const { return m_group; }

    void PaintBackground(wxDC& dc, const wxPoint& offset, const wxSize& size) override;

private:
    std::string Text(int stringId) const;

    Context m_context;
    SimpleParameterTexts::Values m_copied;
    CZyGroupBox* m_group = nullptr;
    std::array<wxStaticText*, RowCount> m_labels{};
    std::array<ZyEditBox*, RowCount> m_values{};
};

} // namespace zy
