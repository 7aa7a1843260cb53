#pragma once

#include "gui/GuiTest.h"

#include "app/core/CZy2DProject.h"
#include "app/program/ProgramRoot.h"
#include "platform/ProgramFolder.h"

#include <wx/docview.h>
#include <wx/window.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace zy::test {

// The program as the application object builds it (ProgramRoot), on a settings file of its own
// under root: every folder the settings name exists there, and the language is the one asked for
// ("0409", "0411", "0804").
inline ProgramOptions WriteProgramSettings(const std::filesystem::path& root, const std::string& language,
                                           const std::filesystem::path& calibrationFolder) {
    namespace fs = std::filesystem;
    for (const char* folder : {"projects", "evaluation", "measurement", "usercalib", "mura"})
        fs::create_directories(root / folder);
    const fs::path settings = root / "settings.ini";
    std::ofstream out(settings);
    out << "[AppSetting]\n"
        << "Language=" << std::stoi(language, nullptr, 16) << "\n"
        << "Location=" << (root / "projects").string() << "\n"
        << "CalibDataPath=" << calibrationFolder.string() << "\n"
        << "EvalCondPath=" << (root / "evaluation").string() << "\n"
        << "MeasureCondPath=" << (root / "measurement").string() << "\n"
        << "UserCalibPath=" << (root / "usercalib").string() << "\n"
        << "MuraPath=" << (root / "mura").string() << "\n"
        << "CreateFolder=1\n";
    ProgramOptions options;
    options.programFolder = platform::ProgramFolder();
    options.settingsPath = settings;
    options.versionTitle = "ZY-Q41w Ver.test";
    // Boxes are shown as the user sees them; a test reads them (gui/MessageBoxCatcher.h).
    options.unattended = false;
    options.log = [](const std::string& step) { std::fprintf(stderr, "program: %s\n", step.c_str()); };
    return options;
}

// Ends the program as the end of its main loop does, with any change of the open project
// discarded: the documents, then the main window, then the root's own shut-down.
inline void CloseProgram(ProgramRoot& program, wxWindow* mainWindow) {
    if (wxDocManager* docs = program.DocManager()) {
        for (wxDocument* document : docs->GetDocumentsVector())
            document->Modify(false);
        docs->CloseDocuments(true);
    }
    if (mainWindow != nullptr) {
        program.Project()->SetFrameMediator(nullptr);
        mainWindow->Destroy();
        guitest::Pump(50);
    }
    program.Shutdown();
}

} // namespace zy::test
