#pragma once

#include "app/controls/ZyDialog.h"
#include "app/measure/LocaleNumber.h"
#include "app/measure/SyncFrequencyModel.h"

namespace zy {

class CZyRDButton;
class ZyEditBox;
struct MeasureCondition;
class UserMessages;

// Synchronised measurement off, or on with the signal's frequency (4 to 2000 Hz). Opened over the
// measurement dialog's working condition, which it only reads; after OK the caller takes Flag() and,
// with flag 1, Frequency().
class MesumentSyncFreq : public ZyDialog {
public:
    enum Id { IdOn = 888, IdOff = 889, IdFrequency = 890, IdUnit = 891, IdGroup = 905 };

    MesumentSyncFreq(wxWindow* parent, const MeasureCondition& condition, const TextSource* texts,
                     UserMessages& messages);

    std::int16_t Flag() const { return m_model.Flag(); }
    double Frequency() const { return m_model.Frequency(); }

    ZyEditBox* FrequencyBox() const { return m_frequency; }
    CZyRDButton* OnButton() const { return m_on; }
    CZyRDButton* OffButton() const { return m_off; }
    bool TransferDataFromWindow() override;
    void PaintBackground(wxDC& dc, const wxPoint& offset, const wxSize& size) override;

    // The text of message 903 for the range (the library's format with 4.0, 2000.0 and 0.0001).
    static std::string RangeMessage(const TextSource* texts);

private:
    void ShowState();
    void SetBoxText(const std::string& text);
    void FocusBox();
    void OnPaintDialog(wxPaintEvent& event);

    UserMessages& m_messages;
    LocaleNumber m_numbers;
    SyncFrequencyModel m_model;
    CZyRDButton* m_off = nullptr;
    CZyRDButton* m_on = nullptr;
    ZyEditBox* m_frequency = nullptr;
    wxRect m_panel;
    bool m_closing = false;
};

} // namespace zy
