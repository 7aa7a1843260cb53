#pragma once

#include "app/controls/DialogControlColors.h"
#include "app/controls/ZyDialog.h"
#include "app/spot/RangeExtractionConditionRecord.h"

namespace zy {

class CZyBTButton;
class CZyGroupBox;
class UserMessages;
class ZyEditBox;

// The range-extraction condition dialog: ranges expected along each axis and the threshold. Edits a
// copy of the caller's record; only OK with every box in range hands it back.
class EvaluationRangeCondition : public ZyDialog, public SharedControlColors {
public:
    enum : int {
        kIdDialog = 355,
        kIdCountY = 361,
        kIdCountX = 362,
        kIdPercent = 365,
        kIdCountGroup = 893,
        kIdCountLabel = 892,
        kIdTimes = 933,
        kIdExtractGroup = 371,
        kIdPercentSign = 934
    };

    EvaluationRangeCondition(wxWindow* parent, const TextSource* texts, UserMessages& messages,
                             const RangeExtractionConditionRecord& record);

    const RangeExtractionConditionRecord& Record() const { return m_record; }
    ZyEditBox* Box(int id) const;

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

private:
    void LayoutControls();
    void Refuse(ZyEditBox* box, bool notANumber, double min, double max);

    RangeExtractionConditionRecord m_record;
    UserMessages& m_messages;
    CZyGroupBox* m_countGroup = nullptr;
    CZyGroupBox* m_extractGroup = nullptr;
    wxWindow* m_countLabel = nullptr;
    wxWindow* m_times = nullptr;
    wxWindow* m_percentSign = nullptr;
    ZyEditBox* m_countX = nullptr;
    ZyEditBox* m_countY = nullptr;
    ZyEditBox* m_percent = nullptr;
    CZyBTButton* m_ok = nullptr;
    CZyBTButton* m_cancel = nullptr;
};

} // namespace zy
