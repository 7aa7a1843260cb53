#include "app/MeasurementPages.h"

#include "app/controls/TextSource.h"
#include "app/core/LensFocusTable.h"
#include "app/measure/window/MeasurePerformPage.h"

#include <memory>

namespace zy {

std::array<MeasurePageFactory, 3> MeasurementPageFactories() {
    std::array<MeasurePageFactory, 3> pages;
    pages[2] = [](wxWindow* parent, const MeasurePageContext& context) -> std::unique_ptr<MeasureDialogPage> {
        const TextSource* texts = context.texts;
        auto focus = std::make_shared<LensFocusTable>([texts](int id) {
            return texts ? texts->String(static_cast<unsigned>(id)).value_or(std::string()) : std::string();
        });
        MeasurePerformPage::Options options;
        options.focusText = [focus](int index, int lens) {
            return focus->GetFocusDistanceText(index, lens, '.');
        };
        return std::make_unique<MeasurePerformPage>(parent, context, std::move(options));
    };
    return pages;
}

} // namespace zy
