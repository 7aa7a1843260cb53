#include "app/program/MuraCommand.h"

#include "app/core/ApplicationSettings.h"
#include "app/core/DataManager.h"
#include "app/mura/window/CMuraDialog.h"
#include "app/res/LanguageLibrary.h"

#include <wx/stdpaths.h>

namespace zy {

void RunMuraEvaluationCommand(wxWindow* parent, std::vector<std::string> paths, const TextSource* texts,
                              const LanguageLibrary& language, wxConfigBase* config,
                              const std::filesystem::path& workFolder, DataManager* dataManager,
                              const views::DrawingLibrary* drawing) {
    MuraDialogServices services;
    services.texts = texts;
    services.config = config;
    // The options may have emptied the setting since start-up: the documents default, as at start-up.
    services.workFolder =
        workFolder.empty()
            ? ApplicationSettings::DefaultMuraPath(wxStandardPaths::Get().GetDocumentsDir().utf8_string())
            : workFolder;
    if (dataManager != nullptr)
        services.reextract = [dataManager](DataFile& data) { return dataManager->ExtractRanges(data); };
    services.menus = [&language](int id) { return language.Menu(id); };
    services.drawing = drawing;
    // Large (it holds a whole data file), so on the heap; destroyed before the evaluator is freed.
    auto* dialog = new CMuraDialog(parent, paths, std::move(services));
    dialog->Run();
    dialog->Destroy();
}

} // namespace zy
