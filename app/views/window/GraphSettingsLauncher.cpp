/*
 * Runs the graph settings dialog modally for a caller that supplies its services as callbacks. Two
 * small adapters turn the launch record into the text source and the active view that the dialog
 * works with. The result is the range change code, or nothing when the dialog ends other than by
 * OK.
 */
#include "app/views/window/GraphSettingsLauncher.h"

#include "app/views/ViewDisplaySettings.h"
#include "app/views/window/CGraphSettingsDlg.h"

namespace zy {
namespace {

// The texts of the launch as the dialog reads them.
class LaunchTexts : public TextSource {
public:
    explicit LaunchTexts(const GraphSettingsLaunch& launch) : m_launch(launch) {}
    std::optional<std::string> String(unsigned id) const override {
        if (!m_launch.text) return std::nullopt;
        std::string text = m_launch.text(static_cast<int>(id));
        // An empty text counts as missing, so the reader can use its own fallback.
        if (text.empty()) return std::nullopt;
        return text;
    }
    UiLanguage Language() const override { return m_launch.language; }

private:
    const GraphSettingsLaunch& m_launch;
};

// Apply's view: the active data view at the moment of Apply.
class ActiveView : public GraphSettingsView {
public:
    explicit ActiveView(const GraphSettingsLaunch& launch) : m_launch(launch) {}
    bool Present() const {
        // Both callbacks must be set, since ObservationCommand calls sendToActiveView without
        // checking it.
        return m_launch.hasActiveView && m_launch.sendToActiveView && m_launch.hasActiveView();
    }
    int ObservationCommand(int operation, long value) override {
        m_launch.sendToActiveView(operation, value);
        return 0;
    }

private:
    const GraphSettingsLaunch& m_launch;
};

} // namespace

std::optional<int> RunGraphSettingsDialog(wxWindow* parent, const GraphSettingsLaunch& launch,
                                          UserMessages& messages, ViewDisplaySettings& record,
                                          DisplaySettingsRef& holder) {
    // Texts and view are declared before the dialog, so they outlive it; both keep a reference to
    // launch.
    LaunchTexts texts(launch);
    ActiveView view(launch);
    CGraphSettingsDlg::Services services;
    services.pages.drawing = launch.drawing;
    services.pages.output = launch.output;
    services.pages.decimal = launch.decimal;
    services.pages.chooseColor = launch.chooseColor;
    services.pages.imageWidth = launch.imageWidth;
    services.showInternalError = launch.showError;
    // Presence is tested at each call, so the answer becomes null if the view goes away while the
    // dialog is open.
    services.activeView = [&view]() -> GraphSettingsView* { return view.Present() ? &view : nullptr; };
    CGraphSettingsDlg dialog(parent, &texts, messages, services);
    dialog.SetViewMode(record.viewMode);
    dialog.SetSettings(&record, &holder);
    if (dialog.ShowModal() != ZyDialog::kIdOk) return std::nullopt;
    return dialog.RangeChangeCode();
}

} // namespace zy
