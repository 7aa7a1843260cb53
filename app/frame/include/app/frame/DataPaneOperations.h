#pragma once

#include <cstdint>

namespace zy {

struct CurrentData;

// What the main frame's mediator asks of the data preview and data property panes.
class DataPaneOperations {
public:
    virtual ~DataPaneOperations() = default;
    virtual void ShowCurrentData(CurrentData* data) = 0;
    virtual void ClearCurrentData() = 0;
    virtual void InvalidateDisplay() = 0;
    // The project's preview switches of ranges and spots; null when no project is open.
    virtual void SetOverlaySwitches(std::int16_t* ranges, std::int16_t* spots) = 0;
};

} // namespace zy
