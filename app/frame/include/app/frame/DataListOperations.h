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
    // The catalog's entries in the list's order, the selected file kept selected.
    virtual void FillFromCatalog(DataCatalog* catalog) = 0;
    // Selects the row of the file alone, records it in the list settings and scrolls it into view.
    virtual void SelectEntry(const std::string& path) = 0;
    virtual std::vector<std::string> GetSelectedPaths() const = 0;
    virtual void RescanFolder() = 0;
};

} // namespace zy
