#pragma once

#include "app/core/DataSettingsRecord.h"

#include <optional>

namespace zy {

// The rules of the data settings dialog: its four pages' values, which choices are offered, the
// range checks on leaving a page and on OK, and what OK writes back. The dialog window shows these
// values and hands the user's input back.
class DataSettingModel {
public:
    enum Page { SizePage = 0, InvalidPixelPage = 1, CorrectionPage = 2, LuminancePage = 3, PageCount = 4 };

    struct SizeValues {
        int chosen = 980;
        int current = 980; // size of the data as stored
    };
    struct InvalidPixelValues {
        int on = 0;
        int channel = 0; // 0 Y, 1 X, 2 Z
        float threshold = 5.0f;
    };
    struct CorrectionValues {
        int on = 0;
        int allowed = 1;
        int columns = 1;
        int rows = 1;
        float height = 620.0f;
        float width = 1100.0f;
        float threshold = 30.0f;
    };
    // The number boxes, in the order they are checked.
    enum Field {
        InvalidThresholdField,
        RowsField,
        ColumnsField,
        HeightField,
        WidthField,
        CorrectionThresholdField,
        ReflectanceField,
        FieldCount
    };
    // How a number box takes and shows its value: at most `decimals` typed (0: a whole number),
    // shown with `shown`; no minus sign, as no range reaches below 0.
    struct BoxFormat {
        int decimals = 0;
        int shown = 0;
    };
    static BoxFormat Format(Field field);
    // A value outside its range: the page and the box that keep it and the range for the message.
    struct RangeError {
        Page page = SizePage;
        Field field = InvalidThresholdField;
        double minimum = 0.0;
        double maximum = 0.0;
        bool wholeNumber = false;
    };

    // Defaults of the pages, when no record is given.
    DataSettingModel() = default;

    // For a stored measurement. A lens or focus position that forbids correction, or a record flag
    // of 3, resets the block's correction values at once; the reset stays even after Cancel.
    static DataSettingModel ForMeasurement(DataSettingsRecord& block, int currentSize, int lens,
                                           int focusIndex, int recordFlag);
    // For the next measurement; mode 1 switches the correction off and locks it.
    static DataSettingModel ForNextMeasurement(const DataSettingsRecord& record, int mode);

    static bool CorrectionAllowed(int lens, int focusIndex, int recordFlag);
    static void ResetCorrection(DataSettingsRecord& block);

    // Data stored at 490 or 196 offer only their own size; 980 data offer all three.
    bool SizeChoiceEnabled(int size) const;

    SizeValues size;
    InvalidPixelValues invalidPixels;
    CorrectionValues correction;
    float reflectance = 100.0f;

    // The first of the invalid-pixel, correction and luminance pages holding a value out of range.
    std::optional<RangeError> Validate() const;

    int ShownPage() const { return m_shownPage; }
    // Leaving the shown page checks the pages; on an error the shown page stays (and is returned)
    // with the error for the message.
    std::optional<RangeError> ChangePage(int page);

    // OK for the next measurement: a fresh record from the pages, the values not edited here 0.
    DataSettingsRecord MakeRecord() const;
    // OK for a stored measurement: 1, or 2 with the ratio new / old when the data size changed.
    int WriteToMeasurement(DataSettingsRecord& block, float& sizeRatio) const;

private:
    int m_shownPage = SizePage;
};

} // namespace zy
