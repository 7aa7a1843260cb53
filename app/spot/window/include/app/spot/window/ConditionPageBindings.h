#pragma once

#include "app/core/DataOutputSettings.h"
#include "app/core/DisplayItemLists.h"
#include "app/core/EvaluationCondition.h"
#include "app/res/MenuDescription.h"
#include "app/spot/EvaluationConditionModel.h"

#include <wx/image.h>

#include <functional>
#include <optional>

namespace zy {

namespace views {
class DrawingLibrary;
}
class TextSource;

// What the evaluation-range and spot pages borrow from the dialog that hosts them. Every pointer
// points into the host's working copy (EvaluationConditionModel: Working(), DisplayItems(),
// SharedView(), SpotsNeedEvaluation()) or the shown data, and outlives the page.
struct ConditionPageBindings {
    EvaluationCondition* condition = nullptr;
    int imageSize = 980;              // the shown data's size (980, 490 or 196)
    const float* xyzPlanes = nullptr; // X, Y and Z, 960,400 floats apart
    DisplayItemLists* displayItems = nullptr;
    wxImage colorPicture; // pictureChoice 1
    wxImage grayPicture;  // otherwise
    // When set, the host's pictures (true: colour), built on its first ask, in place of the two above.
    std::function<wxImage(bool color)> picture;
    wxImage Picture(bool color) const {
        return picture ? picture(color) : color ? colorPicture : grayPicture;
    }
    EvaluationConditionModel::SharedViewState* shared = nullptr;
    int* conditionChanged = nullptr; // set to 1 when the page changes the condition
    const views::DrawingLibrary* drawing = nullptr;
    const TextSource* texts = nullptr;
    // The context menus of the language library (menu 814); none: no context menu.
    std::function<std::optional<MenuDescription>(int menuId)> menus;
    // The spot page's status line: the brightness unit ("Brightness": 0 illuminance units), the
    // current data's illuminance factor and the number formats.
    int unitChoice = 0;
    float illuminanceFactor = 1.0f;
    DataOutputSettings output;
};

} // namespace zy
