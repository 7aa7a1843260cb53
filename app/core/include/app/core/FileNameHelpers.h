#pragma once

#include <cstdint>
#include <string>

namespace zy {

// Helpers on UTF-8 path texts for project and data files. Paths use '/'.

// Appends one '/' unless the path already ends with one (an empty path gets one), then the part.
void AppendPathPart(std::string& path, const std::string& part);
// Appends the extension unless the name already ends with it, ignoring the case of ASCII letters.
void AppendExtension(const std::string& extension, std::string& name);
// The file name without its folder, cut before its last '.' unless that dot is its first character.
std::string GetFileTitleNoExt(const std::string& path);
// The file name without its folder.
std::string StripFolder(const std::string& path);
// The path itself when nothing of that name exists, else the first free name made by the "(n)"
// counter before the last four characters (the extension).
std::string MakeUniqueFileName(const std::string& path);
// 0 when the name can be a file name on every system the data travels to; otherwise the code of
// the refusal: 47 empty, -1 unreadable or 256 characters or more, the offending character's code,
// 46 dots only, -2 .. -24 a reserved device name.
int ValidateFileName(const std::string& name);
// Whether a code of ValidateFileName refuses a reserved device name: a name this system takes, kept
// off for the data's other systems, which its message has to say.
inline bool IsDeviceNameCode(int code) {
    return code <= -2 && code >= -24;
}
// Replaces $N (counter, at least four digits), $Y, $M, $D, $h, $m, $s (local time) in place; 1
// when something of the resulting name exists, else 0.
int ExpandFileNamePattern(std::string& pattern, std::int64_t time, int counter);
// Deletes the folder with everything in it; symbolic links are removed, never followed. Nothing
// when the folder does not exist; single failures are passed over.
void RemoveFolderTree(const std::string& folder);

// Compares as a file manager sorts names: letters without case, runs of digits by their value,
// remaining ties by code point. Negative, 0 or positive.
int LogicalCompare(const std::string& a, const std::string& b);

} // namespace zy
