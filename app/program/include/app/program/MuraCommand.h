#pragma once

#include <filesystem>
#include <string>
#include <vector>

class wxConfigBase;
class wxWindow;

namespace zy {

class DataManager;
class LanguageLibrary;
class TextSource;
namespace views {
class DrawingLibrary;
}

// The main window's mura evaluation: the mura window over the selected data files, its settings in
// the program's profile, automatic ranges found again through the project's data manager.
void RunMuraEvaluationCommand(wxWindow* parent, std::vector<std::string> paths, const TextSource* texts,
                              const LanguageLibrary& language, wxConfigBase* config,
                              const std::filesystem::path& workFolder, DataManager* dataManager,
                              const views::DrawingLibrary* drawing);

} // namespace zy
