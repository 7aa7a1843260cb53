#pragma once

#include "app/views/GraphSettingsPage.h"

#include <string>

namespace zy {

// The contour page's rules: contours on or off and the number of levels (2 to 32).
class ContourPageModel : public GraphSettingsPage {
public:
    static constexpr const char* kItems[] = {"32", "16", "8", "4"};

    GraphPage Kind() const override { return GraphPage::Contour; }
    void Fill(const ViewDisplaySettings& record) override;
    int Validate(int& field) override;
    // The level text becomes "2" (empty) or "32".
    void FixUp(int field, int code) override;
    int Collect(ViewDisplaySettings& record, DisplaySettingsRef* holder) override;

    void SetShown(bool shown);
    // false when the text holds anything but digits (the last accepted text stays).
    bool TypeLevels(const std::string& text);
    // Item 0..3; false for any other index.
    bool SelectLevels(int index);
    void CloseUp();

    bool Shown() const { return m_shown; }
    bool LevelsEnabled() const { return m_shown; }
    const std::string& LevelsText() const { return m_levelsText; }

private:
    void ReportIfLevelsDiffer() const;

    bool m_recordShown = false;
    int m_recordLevels = 8;
    bool m_shown = false;
    std::string m_levelsText = "8";
};

} // namespace zy
