#pragma once

#include "app/core/DataManager.h"
#include "app/core/SpotLayoutDef.h"
#include "extlibs/res/ResourceIds.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace zy {

class CZy2DProject;
class FileImportLibrary;
struct EvaluationCondition;

// What the user chose for an import.
struct LegacySelection {
    enum : int { Cancelled = -2, Unusable = -1, OlderProject = 0, CsvGroups = 1 };
    int kind = Cancelled;
    std::vector<std::string> names; // file names without folder
    std::string dialogPath;         // the folder for several files, else the one file's path
    bool brokenGroup = false;
    std::vector<std::string> leftOut; // CSV names of no X/Y/Z group: named among those not imported
};

// The import command: an older project (".mcl" with its measurements) or CSV groups become data
// files of a project. The windows it needs (file choice, boxes, the application's project steps)
// come in as services, so that the whole command runs headless in tests.
class LegacyImport {
public:
    enum class Answer { Cancel, Ok };
    // The older project's question has OK and Cancel, the CSV import's Yes and No.
    enum class Buttons { OkCancel, YesNo };
    struct Services {
        std::function<std::string(int stringId)> loadString;
        std::function<LegacySelection()> selectFiles;
        // A box with the text of the string id: a question (OK or Yes: Answer::Ok) or an error,
        // whose details (the files or spots concerned, one to a line) follow the text.
        std::function<Answer(int stringId, Buttons buttons)> question;
        std::function<void(int stringId, const std::string& details)> error;
        std::function<int(const std::string& name, int& cancelled)> prepareImportProject;
        // 1 made; 0 not, with the text id of the reason and the name or path it concerns.
        std::function<int(const std::string& name, int& reasonId, std::string& reasonPath)>
            createImportProject;
        std::function<std::string()> location;                  // application setting "Location"
        std::function<bool()> hasActiveDocument;                // a project is open in the main window
        std::function<std::array<std::u16string, 3>()> markers; // under, over, error texts
        std::function<std::tm()> now;
        // Moves the explicit spots from one rectangle (right and bottom exclusive) to another.
        std::function<void(SpotLayoutDef&, const std::array<int, 4>&, const std::array<int, 4>&)>
            rescaleSpotLayout;
        // The wait cursor on (true) and off again around a CSV import; none: no cursor change.
        std::function<void(bool)> busy;
    };

    static constexpr int kImporting = res::IDS_STATUS_IMPORTING;
    static constexpr int kReady = res::IDS_STATUS_READY;
    static constexpr int kBoxExists = res::IDS_IMPORT_NAME_TAKEN;
    static constexpr int kBoxFailed = res::IDS_IMPORT_FAILED;
    static constexpr int kBoxEmpty = res::IDS_IMPORT_LIST_EMPTY;
    // Some files were imported, others not.
    static constexpr int kBoxPartial = res::IDS_IMPORT_PARTIAL;
    // Spots whose user calibration could not be read were imported with the calibration off.
    static constexpr int kBoxCalibrationOff = res::IDS_IMPORT_CALIBRATION_OFF;
    // Why a measurement of an older project was not imported, after its name in those boxes.
    static constexpr int kEntryUnreadable = res::IDS_IMPORT_ENTRY_UNREADABLE;
    static constexpr int kEntryNotSaved = res::IDS_IMPORT_ENTRY_NOT_SAVED;
    static constexpr std::size_t kMaxCsvGroups = 10;

    LegacyImport(CZy2DProject& project, const FileImportLibrary& library, Services services);

    // CZy2DProject::ImportLegacyData.
    void Run();

    // Every "*.pzy" and "*.dzy" file of the folder except those in `keep`.
    static void DeleteProjectFiles(const std::string& folder, const std::set<std::string>& keep = {});
    static std::set<std::string> ProjectFiles(const std::string& folder);
    // The minimum range of 10 x 10 pixels in a grid of `size`: the first range grows, and the
    // spots follow it.
    void EnforceMinimumRange(EvaluationCondition& condition, int size) const;

private:
    // CreateImportedData, then the file read back: its catalog index, -1 when it was not saved,
    // kNotReadBack when it was saved but does not read back (the file and its entry are gone).
    static constexpr std::int32_t kNotReadBack = -2;
    std::int32_t CreateCheckedData(const DataManager::ImportedData& data);
    void ImportOlderProject(const LegacySelection& selection, const std::string& folder,
                            const std::string& mclPath);
    void ImportCsvGroups(const LegacySelection& selection, const std::string& folder);
    void Status(int textId, int progress);
    void Status(const std::string& text, int progress);
    void Finish() { Status(kReady, 120); }
    void Error(int stringId, const std::string& details = {});
    // "<entry> - <no data file could be made of it> <target's name> (<the system's reason>)".
    std::string NotSavedLine(const std::string& entry, const std::string& target,
                             const std::error_code& error) const;
    // Tells the user which imported data had spots whose calibration was switched off.
    void ReportCalibrationLosses();
    std::string Text(int id) const;

    CZy2DProject& m_project;
    const FileImportLibrary& m_library;
    Services m_services;
    std::string m_statusText;
    // "file: spot numbers" for each imported data file that lost a spot calibration
    std::vector<std::string> m_calibrationLosses;
};

} // namespace zy
