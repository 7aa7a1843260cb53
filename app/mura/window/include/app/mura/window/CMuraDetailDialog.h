#pragma once

#include "app/controls/ZyDialog.h"
#include "app/core/MuraSettingsRecord.h"
#include "app/mura/window/MuraNumberEdits.h"

namespace zy {

class CZyCKBox;
class CZyCMBox;
class UserMessages;
class ZyEditBox;

// The detail settings: operation sizes, median filter, the reference white with its common-value
// flag, and the twelve coefficients. Edits its own copy; the caller takes it on OK.
class CMuraDetailDialog : public ZyDialog {
public:
    static constexpr int kMedianList = 157;
    static constexpr int kCommonValue = 1050;
    static constexpr int kReferenceX = 1054;
    static constexpr int kReferenceY = 1055;
    static constexpr int kReferenceZ = 1025;

    // messages: where a refused value is reported.
    CMuraDetailDialog(wxWindow* parent, const MuraSettingsRecord& settings, const TextSource* texts,
                      UserMessages& messages);

    const MuraSettingsRecord& Settings() const { return m_settings; }
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    void PaintBackground(wxDC& dc, const wxPoint& offset, const wxSize& size) override;

private:
    void EnableReference();

    MuraSettingsRecord m_settings;
    MuraNumberEdits m_edits;
    UserMessages& m_messages;
    CZyCMBox* m_median = nullptr;
    CZyCKBox* m_common = nullptr;
    ZyEditBox* m_reference[3] = {};
};

} // namespace zy
