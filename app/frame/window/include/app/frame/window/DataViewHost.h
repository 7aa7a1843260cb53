#pragma once

#include "app/core/DataOutputSettings.h"

#include <optional>

namespace zy {

class CZy2DProject;
struct DataWindowServices;
class UserMessages;

// What the data view takes from the application object.
class DataViewHost {
public:
    virtual ~DataViewHost() = default;
    virtual CZy2DProject* ViewProject() const = 0;
    virtual DataWindowServices* DataServices() const = 0;
    virtual UserMessages* ViewMessages() const = 0;
    // The application's "Brightness"; none without settings.
    virtual std::optional<int> Brightness() const = 0;
    virtual DataOutputSettings OutputSettings() const = 0;
};

} // namespace zy
