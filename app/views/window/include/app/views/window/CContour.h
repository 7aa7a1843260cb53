#pragma once

#include "app/views/ContourPageModel.h"
#include "app/views/window/GraphSettingsPageWindow.h"

namespace zy {

class CZyCKBox;
class CZyCMBox;
class CZyGroupBox;

// The contour page of the graph settings dialog: contours on or off and their number of levels.
class CContour : public GraphSettingsPageWindow {
public:
    enum Id { kIdShown = 476, kIdLevels = 477, kIdFrame = 649 };

    CContour(wxWindow* parent, const GraphSettingsServices& services);

    GraphPage Kind() const override { return GraphPage::Contour; }
    void Fill(const ViewDisplaySettings& record) override;
    int Validate(int& field) override { return m_model.Validate(field); }
    void FixUp(int field, int code) override;
    int Collect(ViewDisplaySettings& record, DisplaySettingsRef* holder) override {
        return m_model.Collect(record, holder);
    }

private:
    void ShowLevels();

    ContourPageModel m_model;
    bool m_showing = false;
    CZyGroupBox* m_frame = nullptr;
    CZyCKBox* m_shown = nullptr;
    CZyCMBox* m_levels = nullptr;
};

} // namespace zy
