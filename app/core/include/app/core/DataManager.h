#pragma once

#include "app/core/CurrentData.h"
#include "app/core/DataCatalog.h"
#include "app/core/DataFile.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class EvalRangeExtractorInterface;

namespace zy {

class CommandSink;
class ImageCorrector;
class ProjectMediator;

// Posted by the program's write-back notice to its own receiver: a data file's rewrite is over.
inline constexpr std::uint32_t WM_DATA_WRITTEN_BACK = 0x0400 + 600;

// The project's data: the catalog of its data files and the one data file open for viewing.
// Tells the project through its ProjectMediator when the current data changed. Main thread only.
class DataManager {
public:
    // Makes an extractor of the evaluation-range library, or null when the library is missing.
    using ExtractorSource = std::function<EvalRangeExtractorInterface*()>;

    DataManager();
    virtual ~DataManager();
    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;

    void SetOwner(ProjectMediator* owner);
    void SetExtractorSource(ExtractorSource source) { m_extractors = std::move(source); }
    void SetImageCorrector(ImageCorrector* corrector) { m_corrector = corrector; }
    // The main window's commands (status pane refreshes) and the language library's texts.
    void SetCommandSink(CommandSink* sink) { m_commands = sink; }
    // Called on a writing thread when the rewrite of an enlarged data file is over; the program
    // posts to the main thread, which then calls FinishWriteBack.
    void SetWriteBackNotice(std::function<void()> notice);
    // Where a data file that could not be written is told (its path and the system's error).
    void SetSystemErrorReport(DataFile::WriteFailureReport report);
    const DataFile::WriteFailureReport& SystemErrorReport() const { return m_systemErrorReport; }
    // Collects the rewrites that are over or still running (waiting for them); a failure to create
    // the file shows the system's text, as a save does.
    void FinishWriteBack();
    void SetTextSource(std::function<std::string(int stringId)> texts) { m_texts = std::move(texts); }

    DataCatalog* GetCatalog() { return &m_catalog; }
    // Null until data is first opened, selected or created, and after the current data was closed.
    DataFile* GetCurrentDataFile() { return m_current.get(); }
    CurrentData* GetCurrentData() { return &m_shown; }

    // Adds an entry for the file when its head reads and its version is above 1099999; 1 when added.
    // why tells why a file was refused (no reason for a readable file of version 0, which is left
    // out on purpose).
    std::int32_t AddDataFile(const std::string& path, FileRefusal* why = nullptr);
    // Lists the folder's data files in logical order into the catalog (its old entries go) and has
    // the project show the list. The number of entries.
    std::size_t FillCatalogFromFolder(const std::string& folder);
    // Makes entry index current and loads it; -1 closes the current data. 1 when done, 0 when
    // unchanged. A file that does not load leaves no data open.
    std::int32_t SelectData(std::int32_t index);
    // Makes the entry of the path current, loads it and builds its working planes: 1, 0 when the
    // load failed (no data is then open), -1 when the path is not listed or already current.
    std::int32_t OpenData(const std::string& path);
    // Renames the entry and, when it is the current data, the data and its file; false when the file
    // could not take the name (told by the save), which then stays the old one.
    bool SetDataName(const std::string& path, const std::u16string& name);
    // Writes the current data to the current entry's file and rebuilds its working planes; 1.
    std::int32_t SaveCurrentData();
    std::string GetCurrentDataPath() const { return m_catalog.GetCurrentPath(); }
    // Closes the current data: no entry current, no data file.
    void DropCurrentData();
    // The project's end: no entry listed, none current, no data file.
    void CloseProject();
    // Builds the working planes of the current data; 1, or 0 without data or for a refused size.
    int ApplyDataSettings();

    // Re-evaluation. The current data's evaluation condition into every listed file (the list holds
    // the current data's path too): ranges found again or widened, spot layouts fitted, each file
    // written back. Null list: saves the current data. 0 without current data, else 1.
    std::int32_t ApplyEvaluationCondition(const std::vector<std::string>* paths);
    // The current data's data settings (already edited; oldDataSize its size before) into the
    // current data and every listed file; sizes receives each processed data size, the current
    // data's first. Null paths or sizes: saves the current data. 0 without current data, else 1.
    std::int32_t ApplyDataSettings(const std::vector<std::string>* paths, std::vector<int>* sizes,
                                   int oldDataSize);
    // The files the last re-evaluation could not load or write; empty when every one went.
    std::vector<std::string> ReevaluationFailures() const;
    // The same files, each with why it was refused. A re-evaluation tells none of them itself: its
    // caller tells them all in one message.
    const std::vector<RefusedFile>& ReevaluationRefusals() const { return m_reevaluationFailures; }

    // A finished measurement as new data at path; its catalog index, or -1 when the file cannot
    // be written (nothing is then listed, a file this call made is removed, and the current data
    // stays as it was).
    std::int32_t CreateMeasurementData(const float* xyz, const std::u16string& dataName,
                                       const std::string& path, const DataSettingsRecord* settings,
                                       const MeasureCondition* condition,
                                       const EvaluationCondition* evaluation);

    // One imported data set; xyz holds N x N values at the start of each 980 x 980 plane.
    struct ImportedData {
        std::u16string dataName;
        const MeasureCondition* condition = nullptr;
        std::string path;
        const float* xyz = nullptr;
        std::int16_t kind = static_cast<std::int16_t>(DataKind::LegacyImport);
        EvaluationCondition* evaluation = nullptr; // changed in place
        std::int16_t size = 980;
        std::int16_t recordOption = 0;
        std::int16_t userCalibrationType = 0;
        std::string date; // "yy,mm,dd,hh,mm,ss" with the year minus 2000
        std::u16string shutter;
        DataSettingsRecord settings; // reserved fields are not taken
    };
    std::int32_t CreateImportedData(const ImportedData& data);

    // Date and time texts of the user's locale, as the catalog shows them.
    static void FormatDateTime(const std::tm& time, std::string& date, std::string& clock);

    // The data's automatic ranges found again at its data size, in that data object only (the mura
    // window's copy too); true when the extraction ran and replaced the ranges.
    bool ExtractRanges(DataFile& data);

private:
    DataFile* EnsureDataFile();
    // A data file for new data: the closed one recycled, else a new one; null without memory.
    std::unique_ptr<DataFile> TakeFreshDataFile();
    // The data becomes the current one; the old current data is kept as the closed one.
    void MakeCurrent(std::unique_ptr<DataFile> data);
    // Writes the current data to path; when that fails the file's content is loaded back (no data
    // stays open when it cannot be), the path is noted as not updated and the project told.
    bool SaveCurrentOrRevert(const std::string& path);
    enum class Reevaluation { Condition, Settings };
    // The shared steps of re-evaluation: automatic ranges (A), the minimum range size (B) and the
    // spot-layout fit with the write (C).
    // The per-range settings lists are brought to the new range count, whatever count they had.
    void FindRangesAgain(DataFile& data, int oldDataSize, bool rescaleLayout);
    void WidenSmallRanges(DataFile& data);
    void FitLayoutAndWrite(DataFile& data, const std::string& path, Reevaluation kind);
    bool LoadForReevaluation(DataFile& data, const std::string& path);
    void SaveForReevaluation(DataFile& data, const std::string& path);
    // Data.Save(path). While a re-evaluation runs, a refusal is noted with its reason instead of
    // being told; otherwise it is told as every save tells it.
    int SaveTellingOnce(DataFile& data, const std::string& path);
    void NoteRefusal(const std::string& path, const FileRefusal& why);
    // Loads the current data back after the loop; without it no data stays open.
    void ReloadCurrentData(const std::string& path);
    void Status(int stringId, int progress, int refreshCommand);
    // No data current any more: nothing shown, the data file kept for the next one.
    void CloseDataFile();
    std::int32_t ListNewData(DataFile& data, const std::string& path);
    int SaveNew(DataFile& data, const std::string& path);

    ProjectMediator* m_owner = nullptr;
    DataCatalog m_catalog;
    std::unique_ptr<DataFile> m_current;
    // The data file last closed, kept for the next data opened (Recycle): opening a data after
    // closing one touches no fresh memory.
    std::unique_ptr<DataFile> m_closed;
    CurrentData m_shown;
    ExtractorSource m_extractors;
    ImageCorrector* m_corrector = nullptr;
    CommandSink* m_commands = nullptr;
    std::function<std::string(int)> m_texts;
    std::vector<RefusedFile> m_reevaluationFailures;
    bool m_reevaluating = false;
    std::function<void()> m_writeBackNotice;
    DataFile::WriteFailureReport m_systemErrorReport;
};

} // namespace zy
