#pragma once

#include <string>
#include <vector>

namespace zy {

// Appends folder + "/" + name for every "*.dzy" entry of the folder that is not a directory, in
// the order the file system lists them. 0 on success (an empty folder included), else the errno
// of the failed enumeration. The extension is compared case-sensitively, as the file system does.
int ListDataFiles(const std::string& folder, std::vector<std::string>& paths);
// The same, in the data list's one order: by name as a person reads numbers (DATA9 before DATA10),
// equal names kept in the order listed.
int ListDataFilesInOrder(const std::string& folder, std::vector<std::string>& paths);

} // namespace zy
