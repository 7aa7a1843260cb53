#pragma once

#include <filesystem>
#include <functional>
#include <vector>

namespace zy {

// The data files the mura window walks through. A step skips and drops files that no longer
// exist, telling the caller of each.
class MuraDataList {
public:
    using Exists = std::function<bool(const std::filesystem::path&)>;
    using Missing = std::function<void(const std::filesystem::path&)>;

    explicit MuraDataList(std::vector<std::filesystem::path> paths) : m_paths(std::move(paths)) {}

    // One step back or forward. True when the current entry is to be loaded (an existing file, or
    // an emptied list, which the window shows as nothing to evaluate).
    bool Previous(const Exists& exists, const Missing& missing);
    bool Next(const Exists& exists, const Missing& missing);

    const std::vector<std::filesystem::path>& Paths() const { return m_paths; }
    int CurrentIndex() const { return m_current; }
    bool CanGoBack() const { return m_current > 0; }
    bool CanGoForward() const { return m_current < static_cast<int>(m_paths.size()) - 1; }

private:
    bool Settle(bool backwards, const Exists& exists, const Missing& missing);

    std::vector<std::filesystem::path> m_paths;
    int m_current = 0;
};

} // namespace zy
