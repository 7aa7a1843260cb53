#pragma once

#include "app/core/DialogLaunchers.h"

#include <cstdint>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

namespace zy {

struct ProjectSettings;

// The file steps of creating, opening and copying projects, apart from the document machinery.

// <location>/<name>, or <location> when no folder of its own is made.
std::string NewProjectFolder(const NewProjectRecord& record);
// The new project's file: its folder, then the name with ".pzy" unless it ends so (any case).
std::string NewProjectFilePath(const NewProjectRecord& record);

// Save As: the new project's folder is the chosen path without the extension of its file name
// (a dotted folder above stays whole); the project file keeps the chosen file name inside it.
struct SaveAsTarget {
    std::string folder;
    std::string file;
};
SaveAsTarget MakeSaveAsTarget(const std::string& chosenPath);

// Project files end in ".pzy" exactly; 61355 is the text for anything else.
bool HasProjectExtension(const std::string& path);
// 0 when the file exists with a size above 0, else 971 (the text of the refusal).
int CheckProjectFileToOpen(const std::string& path);

// The lens chosen at connection goes into a project opened or created afterwards, unless the
// project already uses that lens. The record is not marked modified.
void CarryLensOver(ProjectSettings& settings, std::int16_t lens, std::int16_t focus);

// Creates the folder and copies the files into it: 0 done; -2 failed, after showing 61358 (the
// folder's name is taken) or the folder or copy that could not be written and the system's error. A
// failed copy removes the new folder again.
using WriteFailureShown = std::function<void(const std::string& path, const std::error_code& error)>;
int CopyDataFilesToFolder(const std::string& folder, const std::vector<std::string>& files,
                          const std::function<void(int stringId)>& showError,
                          const WriteFailureShown& showSystemError);

} // namespace zy
