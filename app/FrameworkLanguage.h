#pragma once

namespace zy {

// wxWidgets' own texts (the document manager's save-changes prompt, generic dialogs, stock buttons)
// in the program's language rather than the process locale's: wx's message catalogue for Japanese
// (language index 0), English (1) or simplified Chinese (2). The process locale is not touched.
class FrameworkLanguage {
public:
    static void Use(int languageIndex);
};

} // namespace zy
