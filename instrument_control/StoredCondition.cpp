/*
 * Fills the condition with its defaults one field at a time, so that fields not listed, as well as
 * refreshDarkCount and modelVariant, keep their values.
 */
#include "instrument_control/StoredCondition.h"

namespace zy {

void StoredCondition::SetDefaults() {
    InstrumentCondition& c = condition;
    c.lens = 0;
    c.focusIndex = 0;
    c.exposureMode = 1;
    c.syncMode = 0;
    c.syncFrequency = 60.0;
    c.exposureRow = 11;
    c.accumulation = 1;
    c.areaLeft = 0;
    c.areaTop = 0;
    c.areaRight = 979;
    c.areaBottom = 979;
    c.singleFilter = 0;
    c.filterPair = 1;
    c.smearMode = 0;
    c.userCalibration = 0;
    c.rotation = 0;
}

} // namespace zy
