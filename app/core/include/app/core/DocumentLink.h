#pragma once

namespace zy {

struct CurrentData;

// The open project document as the project reaches it; the document implements it.
class DocumentLink {
public:
    virtual ~DocumentLink() = default;
    virtual void SetCurrentData(CurrentData* data) = 0;
    virtual void RefreshViews() = 0;
};

} // namespace zy
