#pragma once

#include <functional>
#include <string>
#include <vector>

class wxConfigBase;
class wxWindow;

namespace zy {

class ApplicationSettings;
class DataManager;
class LanguageLibrary;
class TextSource;
class UserMessages;
namespace views {
class DrawingLibrary;
}

// The main window's mura evaluation (908): the mura window over the selected data files, its
// settings in the program's profile, automatic ranges found again through the project's data manager.
class MuraCommand {
public:
    // The work folder is the settings' "MuraPath" at each run (the options may change it); the data
    // manager and the drawing library may be null (no automatic ranges, pictures only). storeSettings
    // writes the profile out; it runs when the window closes with OK, which put its settings there.
    MuraCommand(const TextSource& texts, const LanguageLibrary& language, wxConfigBase& config,
                const ApplicationSettings& settings, DataManager* dataManager,
                const views::DrawingLibrary* drawing, std::function<wxWindow*()> parent,
                UserMessages& messages, std::function<void()> storeSettings);
    MuraCommand(const MuraCommand&) = delete;
    MuraCommand& operator=(const MuraCommand&) = delete;

    // Runs the mura window over the data files at these paths until it closes.
    void Run(std::vector<std::string> paths);

private:
    const TextSource& m_texts;
    const LanguageLibrary& m_language;
    wxConfigBase& m_config;
    const ApplicationSettings& m_settings;
    DataManager* m_dataManager;
    const views::DrawingLibrary* m_drawing;
    std::function<wxWindow*()> m_parent;
    UserMessages& m_messages;
    std::function<void()> m_storeSettings;
};

} // namespace zy
