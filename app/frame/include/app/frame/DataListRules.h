#pragma once

#include "app/core/DataCatalog.h"

#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

namespace zy {

// The catalog's date and time text ("date time" in the user's locale) as seconds of local time;
// 0 when it does not parse or lies before 1900. localeName "" is the user's locale.
std::int64_t ParseCatalogDateTime(const std::string& text, const std::string& localeName = "");

// The order of the data list's rows for a sort column (0 title, 1 date and time, 2 data name):
// titles and names as a file manager sorts them, dates by their value. Equal rows keep their
// order in either direction.
std::vector<std::size_t> SortDataRows(const std::vector<DataCatalogEntry>& entries, int column,
                                      bool ascending, const std::string& localeName = "");

// The row a refresh of the list opens: the first whose title begins with the title selected before
// (letter case aside), else the first row; -1 without rows. An empty title: none was selected.
int RefreshedRow(const std::vector<std::string>& titles, const std::string& selectedTitle);

// The path of a row: the folder, its title and ".dzy".
std::string DataRowPath(const std::string& folder, const std::string& title);

enum class RenameResult { Renamed, Unchanged, InvalidName, TargetExists, Failed };
// Renames folder/oldTitle.dzy to folder/newTitle.dzy without ever replacing an existing file; a
// change of letter case only is a rename like any other. Failed: the system's error in error.
RenameResult RenameDataFile(const std::string& folder, const std::string& oldTitle,
                            const std::string& newTitle, std::error_code* error = nullptr);

// The column shown at each display position as the project stored it: its first `count` entries when
// stored is 1 and they are each column once; the identity order otherwise (a damaged or older file
// never moves a column that does not exist).
std::vector<int> StoredColumnOrder(std::int16_t stored, std::int16_t count,
                                   const std::vector<std::int16_t>& order, int columns);

} // namespace zy
