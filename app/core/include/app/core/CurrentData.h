#pragma once

namespace zy {

class DataFile;
class ProjectMediator;

// The data the document and its views show; both links are not owned. The project points it at
// the data manager's current data file.
struct CurrentData {
    virtual ~CurrentData() = default;

    ProjectMediator* owner = nullptr;
    DataFile* dataFile = nullptr;
};

} // namespace zy
