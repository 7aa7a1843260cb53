#include "app/MeasurementPages.h"

namespace zy {

std::array<MeasurePageFactory, 3> MeasurementPageFactories() {
    std::array<MeasurePageFactory, 3> pages;
    return pages;
}

} // namespace zy
