#include "app/program/MuraCommand.h"

#include "app/core/ApplicationSettings.h"
#include "app/core/DataManager.h"
#include "app/mura/window/CMuraDialog.h"
#include "app/res/LanguageLibrary.h"

#include <wx/stdpaths.h>

#include <memory>

namespace zy {

MuraCommand::MuraCommand(const TextSource& texts, const LanguageLibrary& language, wxConfigBase& config,
                         const ApplicationSettings& settings, DataManager* dataManager,
                         const views::DrawingLibrary* drawing, std::function<wxWindow*()> parent,
                         UserMessages& messages, std::function<void()> storeSettings)
    : m_texts(texts), m_language(language), m_config(config), m_settings(settings),
      m_dataManager(dataManager), m_drawing(drawing), m_parent(std::move(parent)), m_messages(messages),
      m_storeSettings(std::move(storeSettings)) {}

void MuraCommand::Run(std::vector<std::string> paths) {
    MuraDialogServices services;
    services.texts = &m_texts;
    services.config = &m_config;
    // The options may have emptied the setting since start-up: the documents default, as at start-up.
    const std::filesystem::path workFolder = m_settings.MuraPath;
    services.workFolder =
        workFolder.empty()
            ? ApplicationSettings::DefaultMuraPath(wxStandardPaths::Get().GetDocumentsDir().utf8_string())
            : workFolder;
    if (DataManager* dataManager = m_dataManager)
        services.reextract = [dataManager](DataFile& data) { return dataManager->ExtractRanges(data); };
    services.menus = [&language = m_language](int id) { return language.Menu(id); };
    services.drawing = m_drawing;
    // Large (it holds a whole data file), so on the heap; deleted as soon as it has ended, while the
    // list it steps through lives (a deletion left for later let input queued for it reach it after
    // the list had gone), and before the evaluator is freed.
    const auto dialog = std::make_unique<CMuraDialog>(m_parent(), paths, std::move(services), m_messages);
    const int result = dialog->Run();
    // OK put the settings into the profile; they reach its file now, not only at the program's end
    if (result == ZyDialog::kIdOk) m_storeSettings();
}

} // namespace zy
