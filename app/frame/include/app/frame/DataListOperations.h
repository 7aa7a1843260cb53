#pragma once

#include <string>
#include <vector>

namespace zy {

class DataCatalog;
struct DisplayMarks;

// What the main frame's mediator slots ask of the data list pane.
class DataListOperations {
public:
    virtual ~DataListOperations() = default;
    virtual void SetListSettings(DisplayMarks* marks) = 0;
    virtual void ShowFolder(const std::string& folder) = 0;
    virtual void ClearList() = 0;
    virtual void FillFromCatalog(DataCatalog* catalog) = 0;
    virtual void SelectRow(int row) = 0;
    virtual std::vector<std::string> GetSelectedPaths() const = 0;
    virtual void RescanFolder() = 0;
};

} // namespace zy
