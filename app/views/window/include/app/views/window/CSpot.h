#pragma once

#include "app/views/SpotPageModel.h"
#include "app/views/window/GraphSettingsPageWindow.h"

#include <array>

class wxStaticText;

namespace zy {

class CZyCKBox;
class CZyCMBox;
class CZyGroupBox;
class ColorSwatchButton;

// The spot page of the graph settings dialog: frame colours, invalid pixels and spot numbers.
class CSpot : public GraphSettingsPageWindow {
public:
    enum Id {
        kIdSpotColor = 486,
        kIdCalibratedColor = 487,
        kIdInvalidColor = 488,
        kIdInvalidShown = 489,
        kIdNumbersShown = 1001,
        kIdFormat = 157,
    };

    CSpot(wxWindow* parent, const GraphSettingsServices& services);

    GraphPage Kind() const override { return GraphPage::Spot; }
    void Fill(const ViewDisplaySettings& record) override;
    int Validate(int& field) override { return m_model.Validate(field); }
    // the page's model refuses nothing (colours only), so no field is ever fixed up
    void FixUp(int, int) override {}
    int Collect(ViewDisplaySettings& record, DisplaySettingsRef* holder) override {
        return m_model.Collect(record, holder);
    }

private:
    void UpdateEnables();

    SpotPageModel m_model;
    bool m_showing = false;
    CZyGroupBox* m_colorFrame = nullptr;
    std::array<wxStaticText*, 3> m_labels{};
    std::array<ColorSwatchButton*, 3> m_swatches{};
    CZyCKBox* m_invalidShown = nullptr;
    CZyGroupBox* m_numberFrame = nullptr;
    CZyCKBox* m_numbersShown = nullptr;
    wxStaticText* m_formatLabel = nullptr;
    CZyCMBox* m_format = nullptr;
};

} // namespace zy
