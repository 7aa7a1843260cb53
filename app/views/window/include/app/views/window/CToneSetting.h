/*
 * Edits the tone and scale part of a display record as a page of a tabbed dialog. Fill takes the
 * record read-only into the page's own ToneSettingModel, and edits stay there until Collect is
 * handed the writable record. Validate comes before Collect; on a refusal it names the field,
 * which goes back to FixUp with the code. The palette and colour bar preview the tone count
 * meanwhile.
 */
#pragma once

#include "app/views/ToneSettingModel.h"
#include "app/views/window/GraphSettingsPageWindow.h"

#include <array>

class wxStaticText;

namespace zy {

class CZyCKBox;
class CZyCMBox;
class CZyGroupBox;
class ZyEditBox;
class ColorPaletteWindow;
class ColorSwatchButton;
class CStaticColorHorizontalBar;

// The tone page of the graph settings dialog: tone count with the live palette and colour bar,
// the scale limits, the interval of one tone, grid pitch, number display, colour mode and the
// over, under and error colours. Its rules are ToneSettingModel.
class CToneSetting : public GraphSettingsPageWindow {
public:
    enum Id {
        kIdTones = 182,
        kIdUpperAutomatic = 196,
        kIdUpper = 197,
        kIdLowerAutomatic = 200,
        kIdLower = 201,
        kIdInterval = 185,
        kIdPitchAutomatic = 988,
        kIdPitch = 989,
        kIdNumberDisplay = 672,
        kIdColorMode = 151,
        kIdOverColor = 202,
        kIdUnderColor = 217,
        kIdErrorColor = 150,
        kIdPalette = 148,
        kIdColorBar = 149,
    };

    // The base keeps its own copy of services, but the texts, messages and drawing pointers inside
    // it must outlive the page.
    CToneSetting(wxWindow* parent, const GraphSettingsServices& services);

    GraphPage Kind() const override { return GraphPage::Tone; }
    void Fill(const ViewDisplaySettings& record) override;
    int Validate(int& field) override;
    void FixUp(int field, int code) override;
    int Collect(ViewDisplaySettings& record, DisplaySettingsRef* holder) override;

    const ToneSettingModel& Model() const { return m_model; }
    ColorPaletteWindow* Palette() const { return m_palette; }
    CStaticColorHorizontalBar* ColorBar() const { return m_bar; }

private:
    void LayoutControls();
    void ShowModel();
    // ColorPaletteWindow::CreateButtons takes 1 to 256 cells; for a count such as 0 or 300 it
    // returns false and leaves the old grid. The bar's array also ends at 256 colours, and its
    // count and colours must be set before it is refreshed.
    void UpdatePreview();
    void OnTonesText(wxCommandEvent& event);
    void OnTonesSelected(wxCommandEvent& event);
    // Checks the tone count itself, so a refusal goes through the services' showMessage without
    // waiting for Validate.
    void OnColorMode(wxCommandEvent& event);
    void OnCheck(wxCommandEvent& event);
    void OnLimitText(wxCommandEvent& event);
    void OnSwatch(wxCommandEvent& event);

    ToneSettingModel m_model;
    bool m_showing = false;
    CZyGroupBox* m_toneGroup = nullptr;
    CZyCMBox* m_tones = nullptr;
    CZyGroupBox* m_scaleGroup = nullptr;
    wxStaticText* m_upperLabel = nullptr;
    CZyCKBox* m_upperAutomatic = nullptr;
    ZyEditBox* m_upper = nullptr;
    wxStaticText* m_lowerLabel = nullptr;
    CZyCKBox* m_lowerAutomatic = nullptr;
    ZyEditBox* m_lower = nullptr;
    wxStaticText* m_intervalLabel = nullptr;
    ZyEditBox* m_interval = nullptr;
    CZyGroupBox* m_pitchGroup = nullptr;
    CZyCKBox* m_pitchAutomatic = nullptr;
    ZyEditBox* m_pitch = nullptr;
    CZyCKBox* m_numberDisplay = nullptr;
    CZyGroupBox* m_modeGroup = nullptr;
    CZyCMBox* m_colorMode = nullptr;
    CZyGroupBox* m_colorGroup = nullptr;
    std::array<wxStaticText*, 3> m_colorLabels{};
    std::array<ColorSwatchButton*, 3> m_swatches{};
    ColorPaletteWindow* m_palette = nullptr;
    CStaticColorHorizontalBar* m_bar = nullptr;
    // CreateButtons lays out inside the palette's present rectangle and then resizes it to the
    // grid, so the full area has to be kept apart from the window's current size.
    wxRect m_paletteRect;
};

} // namespace zy
