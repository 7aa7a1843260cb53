#pragma once

#include <string>
#include <vector>

namespace zy {

// Appends folder + "/" + name for every "*.dzy" entry of the folder that is not a directory, in
// the order the file system lists them. 0 on success (an empty folder included), else the errno
// of the failed enumeration. The extension is compared case-sensitively, as the file system does.
int ListDataFiles(const std::string& folder, std::vector<std::string>& paths);

} // namespace zy
