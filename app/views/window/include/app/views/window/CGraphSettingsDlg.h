#pragma once

#include "app/controls/ZyDialog.h"
#include "app/views/GraphSettingsFlow.h"
#include "app/views/window/GraphSettingsPageWindow.h"

#include <wx/bookctrl.h>

#include <array>
#include <functional>
#include <memory>

namespace zy {

class MyTabCtrl;
class UserMessages;
class CZyBTButton;
struct ViewDisplaySettings;
struct DisplaySettingsRef;

// The graph settings dialog of a data view: the tone page and the pages of the view mode on tabs,
// validated through one message table, collected on OK and Apply. Apply also tells the active data
// view and stores the record into the project, so a later Cancel keeps what was applied.
class CGraphSettingsDlg : public ZyDialog {
public:
    static constexpr int kIdTabs = 212;
    static constexpr int kIdApply = 666;

    struct Services {
        GraphSettingsServices pages;
        // The active data view for Apply; null when there is none.
        std::function<GraphSettingsView*()> activeView;
        // The internal-error box of the view (a list page that could not store); empty: none.
        std::function<void(int code)> showInternalError;
    };

    // messages: the boxes of the pages' refusals, owned by the dialog.
    CGraphSettingsDlg(wxWindow* parent, const TextSource* texts, UserMessages& messages, Services services);
    ~CGraphSettingsDlg() override;

    // A null record leaves both unset. 0.
    int SetSettings(ViewDisplaySettings* record, DisplaySettingsRef* holder);
    // The view mode whose pages the dialog shows; set before it runs.
    void SetViewMode(int mode) { m_viewMode = mode; }
    // The tone page's range change code at OK (0 until then).
    int RangeChangeCode() const { return m_flow ? m_flow->RangeChangeCode() : 0; }

    MyTabCtrl* Tabs() const { return m_tabs; }
    GraphSettingsPageWindow* Page(GraphPage page) const { return m_pages[static_cast<std::size_t>(page)]; }
    CZyBTButton* ApplyButton() const { return m_apply; }

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    bool Validate() override { return true; }

private:
    void Build();
    void LayoutControls();
    void OnTabChanging(wxBookCtrlEvent& event);
    void OnApply(wxCommandEvent& event);

    UserMessages& m_messages;
    Services m_services;
    int m_viewMode = 0;
    ViewDisplaySettings* m_record = nullptr;
    DisplaySettingsRef* m_holder = nullptr;
    MyTabCtrl* m_tabs = nullptr;
    CZyBTButton* m_ok = nullptr;
    CZyBTButton* m_cancel = nullptr;
    CZyBTButton* m_apply = nullptr;
    std::array<GraphSettingsPageWindow*, kGraphPageCount> m_pages{};
    std::unique_ptr<GraphSettingsFlow> m_flow;
};

} // namespace zy
