#pragma once

namespace zy {

// wxWidgets' own texts (the document manager's save-changes prompt, generic dialogs, stock buttons)
// in the program's language rather than the process locale's: wx's message catalogue for Japanese
// (language index 0), English (1) or simplified Chinese (2). GTK's own dialogs (the file chooser's
// buttons, places and columns) take theirs from gettext, so the process's message locale and
// LANGUAGE follow the program's language too; numbers, dates and character types stay the user's.
class FrameworkLanguage {
public:
    static void Use(int languageIndex);
    // The message locale and gettext language list for GTK: the language's own locale when it is
    // installed, else C.UTF-8, which still lets LANGUAGE choose the catalogue.
    static void UseForToolkit(int languageIndex);
};

} // namespace zy
