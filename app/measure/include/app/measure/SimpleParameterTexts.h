#pragma once

#include "app/measure/InstrumentParameterLists.h"
#include "shared/InstrumentCondition.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zy {

struct MeasureCondition;

// The read-only summary of the next measurement's parameters on the perform page, without its
// window: the values copied from the working condition and the seven texts shown for them.
class SimpleParameterTexts {
public:
    struct Values {
        int lens = 0;
        int focusIndex = 0;
        int syncFlag = 0;
        double syncFrequency = 0.0;
        int exposureMode = 0;
        int exposureRow = 0;
        int userCalibration = 0;
        int accumulation = 0;
        std::string userCalibrationFile; // UTF-8
    };
    struct Rows {
        std::string lens;
        std::string focus;
        std::string sync;
        std::string exposureMode;
        std::string shutter;
        std::string userCalibration;
        std::string userCalibrationTip; // the file's path
        std::string accumulation;
    };
    using Text = std::function<std::string(int stringId)>;
    using FocusText = std::function<std::string(int focusIndex, int lens)>;

    static Values FromCondition(const MeasureCondition& condition);
    // The shutter list the texts read: the synchronised one (5) while synchronised, else 4.
    static int ShutterList(int syncFlag) {
        return syncFlag == 1 ? InstrumentParameterLists::kSyncList : InstrumentParameterLists::kExposureList;
    }
    // values: a flag 1 without a path loses the path. calibrationKind: the kind the detailed panel
    // chose (1 to 4).
    static Rows Make(Values& values, int calibrationKind, const Text& text, const FocusText& focusText,
                     const std::vector<ParameterChoice>& shutterList);
    // The synchronisation, exposure mode and row shown go into the working instrument condition.
    static void WriteBack(const Values& values, InstrumentCondition& condition);
};

} // namespace zy
