/*
 * Fills the set of callbacks through which data windows reach texts, menus, the current project
 * and the measurement helpers. The constructor does all the wiring; the closures ask for the
 * project again at each call, so they follow a change of project and cope with none being open.
 * Some closures capture this, so the object must stay in place while they are in use.
 */
#include "app/program/ProgramDataServices.h"

#include "app/controls/LanguageTexts.h"
#include "app/core/CZy2DProject.h"
#include "app/core/DataManager.h"
#include "app/core/LensFocusTable.h"
#include "app/core/ProjectSettings.h"
#include "app/data/DataImageCorrector.h"
#include "app/measure/RecordedShutterText.h"
#include "app/res/LanguageLibrary.h"
#include "extlibs/res/ResourceIds.h"

namespace zy {

ProgramDataServices::ProgramDataServices(const LanguageLibrary& language, UserMessages* messages,
                                         std::function<CZy2DProject*()> project,
                                         std::function<DataOutputSettings()> output) {
    DataWindowServices& services = m_services;
    // The closures keep this pointer, so the language library must outlive them.
    const LanguageLibrary* texts = &language;
    services.text = [texts](int id) { return texts->String(id).value_or(std::string()); };
    services.menu = [texts](int id) { return texts->Menu(id); };
    services.language = LanguageTexts(language).Language();
    services.messages = messages;
    // Stands unless the menu resource exists and its first entry has a child, whose text then
    // replaces it.
    services.propertyMenuText = "&Copy\tCtrl+C";
    if (const auto menu = language.Menu(res::IDR_POPUP_PROPERTY);
        menu && !menu->empty() && !menu->front().children.empty())
        services.propertyMenuText = menu->front().children.front().text;
    // services.text must be set before this line, as the table gets its text lookup from it.
    m_focusTable = std::make_unique<LensFocusTable>(services.text);
    services.focusText = [this](int index, int lens, char decimal) {
        return m_focusTable->GetFocusDistanceText(index, lens, decimal);
    };
    services.currentData = [project]() -> DataFile* {
        CZy2DProject* p = project();
        return p != nullptr ? p->GetDataManager()->GetCurrentDataFile() : nullptr;
    };
    services.outputSettings = std::move(output);
    // No project or no settings gives default lists.
    services.itemLists = [project] {
        CZy2DProject* p = project();
        ProjectSettings* settings = p != nullptr ? p->GetSettings() : nullptr;
        return settings != nullptr ? settings->display.itemLists : DisplayItemLists{};
    };
    services.exportFolder = [project] {
        std::string folder;
        if (CZy2DProject* p = project()) p->GetProjectFolder(folder);
        return folder;
    };
    m_recordedShutters = std::make_unique<RecordedShutterText>();
    services.exposureText = [this](int listKind, int exposureRow, double frequency, int model) {
        return m_recordedShutters->Text(listKind, exposureRow, frequency, model);
    };
    // Needs m_focusTable to exist already.
    m_imageCorrector = std::make_unique<DataImageCorrector>(*m_focusTable);
}

// Defined here because the unique_ptr members need the complete types to delete them.
ProgramDataServices::~ProgramDataServices() = default;

} // namespace zy
