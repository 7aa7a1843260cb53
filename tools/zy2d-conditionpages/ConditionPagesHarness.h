#pragma once

#include "app/core/EvaluationCondition.h"
#include "app/spot/EvaluationConditionModel.h"
#include "app/spot/window/EvaluationRangeSetting.h"
#include "app/views/DrawingLibrary.h"

#include <wx/frame.h>

#include <memory>
#include <string>
#include <vector>

namespace zy {

class LanguageLibrary;
class SpotSetting;
class TextSource;
class UserMessages;

// A frame that hosts the range and the spot page over one condition, as the evaluation-condition
// dialog will, with buttons to switch between them and to open the new-layout and new-shape dialogs.
class ConditionPagesHarness : public wxFrame {
public:
    // planes: X, Y, Z of imageSize-pixel data, 960,400 floats apart.
    ConditionPagesHarness(std::vector<float> planes, int imageSize, const wxImage& color, const wxImage& gray,
                          const EvaluationCondition& condition, const TextSource* texts,
                          const LanguageLibrary* library, UserMessages& messages, int dpi);
    ~ConditionPagesHarness() override;

    // The pages and the two dialogs in the reviewed states.
    bool SaveScreenshots(const std::string& folder);

private:
    void ShowRanges();
    void ShowSpots();
    void OpenNewLayout();
    void OpenNewShape();

    std::vector<float> m_planes;
    EvaluationCondition m_condition;
    DisplayItemLists m_items;
    EvaluationConditionModel::SharedViewState m_shared;
    int m_changed = 0;
    views::DrawingLibrary m_drawing;
    wxWindow* m_area = nullptr;
    EvaluationRangeSetting* m_ranges = nullptr;
    SpotSetting* m_spots = nullptr;
};

} // namespace zy
