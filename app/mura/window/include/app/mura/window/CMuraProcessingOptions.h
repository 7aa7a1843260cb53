#pragma once

#include "app/controls/ZyDialog.h"
#include "app/core/MuraSettingsRecord.h"
#include "app/mura/window/MuraNumberEdits.h"

namespace zy {

class UserMessages;

// The three operation sizes asked for when the mura window opens. Edits a copy of the settings:
// OK hands back all three after they passed their ranges, Cancel changes nothing.
class CMuraProcessingOptions : public ZyDialog {
public:
    static constexpr int kWidthEdit = 1114;
    static constexpr int kHeightEdit = 1115;
    static constexpr int kDistanceEdit = 1116;

    // messages: where a refused value is reported.
    CMuraProcessingOptions(wxWindow* parent, const MuraSettingsRecord& settings, const TextSource* texts,
                           UserMessages& messages);

    const MuraSettingsRecord& Settings() const { return m_settings; }
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    void PaintBackground(wxDC& dc, const wxPoint& offset, const wxSize& size) override;

private:
    MuraSettingsRecord m_settings;
    MuraNumberEdits m_edits;
    UserMessages& m_messages;
};

} // namespace zy
