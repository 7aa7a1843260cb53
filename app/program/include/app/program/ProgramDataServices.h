#pragma once

#include "app/core/DataOutputSettings.h"
#include "app/data/DataImageCorrector.h"
#include "app/frame/window/DataWindowServices.h"

#include <functional>
#include <memory>

namespace zy {

class CZy2DProject;
class LanguageLibrary;
class LensFocusTable;
class RecordedShutterText;
class UserMessages;

// The program's data services: the texts, menus and messages of the data view and panes, the
// project's current data and settings for them, and what they lean on (the lens focus table, the
// recorded shutter texts, the data pipeline's perspective correction). The colour and drawing
// libraries are loaded by the owner, which says when they are missing.
class ProgramDataServices {
public:
    ProgramDataServices(const LanguageLibrary& language, UserMessages* messages,
                        std::function<CZy2DProject*()> project, std::function<DataOutputSettings()> output);
    ~ProgramDataServices();

    DataWindowServices& Services() { return m_services; }
    DataImageCorrector& ImageCorrector() { return *m_imageCorrector; }

private:
    DataWindowServices m_services;
    std::unique_ptr<LensFocusTable> m_focusTable;
    std::unique_ptr<RecordedShutterText> m_recordedShutters;
    // reads the lens tables above
    std::unique_ptr<DataImageCorrector> m_imageCorrector;
};

} // namespace zy
