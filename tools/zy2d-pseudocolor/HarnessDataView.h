#pragma once

#include "app/core/ColorImage.h"
#include "app/core/CurrentData.h"
#include "app/core/ProjectSettings.h"
#include "app/res/LanguageLibrary.h"
#include "app/views/DrawingLibrary.h"
#include "app/views/PseudoColorViewState.h"
#include "app/views/ViewDisplaySettings.h"
#include "tools/zy2d-pseudocolor/HarnessWindows.h"

#include "platform/DynamicLibrary.h"

#include <wx/frame.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class wxCheckBox;
class wxListBox;
class wxRadioBox;

namespace zy {

class DataFile;
class PseudoColorView;

// A stand-in data view: one data file in the pseudo-colour view with the observation tools, view
// modes and overlays as buttons, and a list of the observation operations the view posts to it.
class HarnessDataView : public wxFrame, public PseudoColorViewHost {
public:
    HarnessDataView(std::unique_ptr<DataFile> data, const std::string& title, int dpi);
    ~HarnessDataView() override;

    PseudoColorView* View() { return m_view; }
    ViewDisplaySettings& Settings() { return m_settings; }
    const std::vector<std::pair<int, long>>& Operations() const { return m_operations; }
    // Rebuilds the picture after a change of the settings.
    void Rebuild();
    // Writes DIR/pseudocolor-<step>-<dpi>dpi.png for modes 0, 1 and 2; false when one cannot be written.
    bool SaveScreenshots(const std::string& folder);

    // PseudoColorViewHost
    void PostObservation(int operation, long value) override;
    void PublishVisibleRect(const PixelRect& visible) override { m_visible = visible; }
    bool LoadText(int id, std::string& text) override;
    void ShowWarning(int stringId, const std::string& text) override;
    void ShowInternalError(int code) override;
    int UpdateCrossSections() override;
    int InvalidateCrossSections() override;

private:
    void BuildControls();
    void SetViewMode(int mode);
    bool Shoot(const std::string& path);

    platform::DynamicLibrary m_rangeLibrary;
    std::unique_ptr<DataFile> m_data;
    CurrentData m_current;
    ColorImage m_image;
    views::DrawingLibrary m_library;
    LanguageLibrary m_texts;
    ProjectSettings m_project;
    DisplayProjectLink m_link;
    ViewDisplaySettings m_settings;
    DisplaySettingsRef m_ref;
    PseudoColorView* m_view = nullptr;
    wxListBox* m_log = nullptr;
    wxRadioBox* m_modes = nullptr;
    std::vector<std::pair<wxCheckBox*, std::function<bool()>>> m_toggles;
    std::vector<std::pair<wxWindow*, HarnessWindow>> m_hosted;
    HarnessContext m_context;
    std::vector<std::pair<int, long>> m_operations;
    PixelRect m_visible{0, 0, 0, 0};
    int m_dpi = 96;
};

} // namespace zy
