#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zy {

struct DataRecord;

// The rows of the data property pane: three groups named by string ids, each row with its value
// text. Rows of a group that does not apply are empty and disabled.
struct PropertyRow {
    int nameId = 0;
    std::string name;
    std::string value;
    bool enabled = true;
};
struct PropertyGroup {
    int nameId = 0;
    std::string name;
    std::vector<PropertyRow> rows;
};
using PropertyGrid = std::vector<PropertyGroup>;

struct PropertyTextSources {
    std::function<std::string(int stringId)> text;
    // The shutter text of an exposure row in list kind 4 (free-running) or 5 (synchronised), for the
    // instrument model the data names.
    std::function<std::string(int listKind, int exposureRow, double frequency, int model)> exposureText;
    // The focus-distance label of a lens with the given decimal separator.
    std::function<std::string(int focusIndex, int lens, char decimalSeparator)> focusText;
    // The locale of the numbers and the date; "" is the user's (the process locale is never switched).
    std::string localeName;
};

// Every row filled from the record as its kind allows; the empty grid for null.
PropertyGrid BuildDataProperties(const DataRecord* record, const PropertyTextSources& sources);
// The three groups with empty, disabled rows.
PropertyGrid BuildEmptyProperties(const PropertyTextSources& sources);
// "group CR LF" then "name TAB value CR LF" per row.
std::string PropertyCopyText(const PropertyGrid& grid);
// The first row of the first group has a value.
bool HasPropertyText(const PropertyGrid& grid);

} // namespace zy
