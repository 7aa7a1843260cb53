/*
 * Keeps a catalog of data files and one loaded DataFile, the current one, and turns selecting,
 * creating, renaming and re-evaluating into loads, saves and notices to the owner. A closed
 * DataFile is parked in m_closed and recycled for later data. New data is built in a DataFile of
 * its own and becomes current once its file is written. Re-evaluating several files loads the
 * others into the current DataFile one after another, so the current file is loaded again at the
 * end. Files refused on the way are gathered in a list that the caller reads afterwards.
 */
#include "app/core/DataManager.h"

#include "app/core/CommandIds.h"
#include "app/core/CommandSink.h"
#include "app/core/DataFileListing.h"
#include "app/core/EvaluationConditionLists.h"
#include "app/core/EvaluationConditionScaling.h"
#include "app/core/FileNameHelpers.h"
#include "app/core/LensFocusTable.h"
#include "app/core/ProjectMediator.h"
#include "app/core/RangeExtraction.h"
#include "app/core/RecordHelpers.h"
#include "app/core/SpotLayoutInstance.h"
#include "app/core/SpotLayoutRescaling.h"
#include "app/core/WorkingPlanes.h"
#include "extlibs/res/ResourceIds.h"
#include "shared/EvalRangeExtractorInterface.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <locale.h>
#include <mutex>
#include <new>
#include <system_error>

namespace zy {

namespace {

bool PathExists(const std::string& path) {
    std::error_code ec;
    // The link itself is examined, not its target, so a dangling link counts as existing. A query
    // that fails counts as not existing.
    return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found && !ec;
}

// While it lives, the files a re-evaluation refuses are noted for its caller's one message.
class ReevaluationScope {
public:
    // The destructor clears the flag rather than restoring its earlier value, so two scopes on one
    // flag must not be nested. It also covers the early returns of the re-evaluation methods.
    explicit ReevaluationScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~ReevaluationScope() { m_flag = false; }
    ReevaluationScope(const ReevaluationScope&) = delete;
    ReevaluationScope& operator=(const ReevaluationScope&) = delete;

private:
    bool& m_flag;
};

std::tm LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the local struct, where localtime would hand out a buffer shared by the
    // whole process.
    localtime_r(&now, &local);
    return local;
}

} // namespace

DataManager::DataManager() = default;

DataManager::~DataManager() {
    m_shown.dataFile = nullptr;
}

void DataManager::SetOwner(ProjectMediator* owner) {
    m_owner = owner;
    m_shown.owner = owner;
}

void DataManager::FormatDateTime(const std::tm& time, std::string& date, std::string& clock) {
    // The user's locale for this text only: the process locale is never switched. Loading a
    // locale costs far more than a catalog entry, so it is kept while the environment names it.
    static std::mutex lock;
    static std::string loadedFor;
    static locale_t user = locale_t(0);
    // The newline after each value keeps the three apart: with LC_ALL unset, LC_TIME "de_DE" and
    // LANG "en_US" the key is "\nde_DE\nen_US\n". Moving a value to another variable thus changes
    // the key. Unset and empty read alike.
    std::string key;
    for (const char* name : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = std::getenv(name);
        key += value != nullptr ? value : "";
        key += '\n';
    }
    // Held until the texts are made, not just while loading: another thread with a changed key
    // would otherwise free the locale that strftime_l is using here.
    std::lock_guard guard(lock);
    if (user == locale_t(0) || key != loadedFor) {
        if (user != locale_t(0)) freelocale(user);
        user = newlocale(LC_ALL_MASK, "", locale_t(0));
        // newlocale fails when the environment names a locale that is not installed. The "C"
        // locale then stands in, and it is kept under the same key, so the failed load is not
        // repeated for each entry.
        if (user == locale_t(0)) user = newlocale(LC_ALL_MASK, "C", locale_t(0));
        loadedFor = key;
    }
    // An unknown date (day 0) is shown empty rather than as the day before the first of a month.
    if (time.tm_mday == 0) {
        date.clear();
        clock.clear();
        return;
    }
    char buffer[256];
    // strftime_l returns the length written, or 0 when the text does not fit, which gives an empty
    // string rather than the buffer's undefined content.
    date.assign(buffer, strftime_l(buffer, sizeof buffer, "%x", &time, user));
    clock.assign(buffer, strftime_l(buffer, sizeof buffer, "%X", &time, user));
}

// Gives the current data file, else the parked one recycled, else a new one; null means there was
// no memory. The content is not loaded here, and m_shown is left alone.
DataFile* DataManager::EnsureDataFile() {
    if (!m_current && m_closed) {
        m_current = std::move(m_closed);
        m_current->Recycle();
    }
    if (!m_current) {
        try {
            m_current = std::make_unique<DataFile>();
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        // A recycled data file needs no such calls, because the two setters below reach the parked
        // one as well as the current one.
        m_current->SetWriteBackNotice(m_writeBackNotice);
        m_current->SetSystemErrorReport(m_systemErrorReport);
    }
    return m_current.get();
}

// Leaves the current data untouched and takes the parked DataFile out of m_closed. The caller owns
// the result and either passes it to MakeCurrent or, after a failed save, puts it back into
// m_closed for reuse.
std::unique_ptr<DataFile> DataManager::TakeFreshDataFile() {
    std::unique_ptr<DataFile> data = std::move(m_closed);
    if (data) {
        data->Recycle();
        return data;
    }
    try {
        data = std::make_unique<DataFile>();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    data->SetWriteBackNotice(m_writeBackNotice);
    data->SetSystemErrorReport(m_systemErrorReport);
    return data;
}

void DataManager::MakeCurrent(std::unique_ptr<DataFile> data) {
    // What was shown of the old data is shown of the new one, as when one data file served both.
    if (m_current && m_shown.dataFile == m_current.get()) m_shown.dataFile = data.get();
    // The old current data replaces whatever was parked, which is destroyed. The shown pointer has
    // to be compared before this move, since m_current is null after it.
    if (m_current) m_closed = std::move(m_current);
    m_current = std::move(data);
}

// The notice is stored for data files made later and handed to the two that may exist now.
// SetSystemErrorReport follows the same pattern.
void DataManager::SetWriteBackNotice(std::function<void()> notice) {
    m_writeBackNotice = std::move(notice);
    for (DataFile* data : {m_current.get(), m_closed.get()})
        if (data != nullptr) data->SetWriteBackNotice(m_writeBackNotice);
}

void DataManager::SetSystemErrorReport(DataFile::WriteFailureReport report) {
    m_systemErrorReport = std::move(report);
    for (DataFile* data : {m_current.get(), m_closed.get()})
        if (data != nullptr) data->SetSystemErrorReport(m_systemErrorReport);
}

void DataManager::FinishWriteBack() {
    // The parked data file is asked too, because closing a data merely moves it to m_closed and
    // does not wait for its write.
    for (DataFile* data : {m_current.get(), m_closed.get()})
        if (data != nullptr) data->FinishWriteBack();
}

void DataManager::CloseDataFile() {
    m_shown.dataFile = nullptr;
    // The DataFile object outlives the close, so a reference taken before it stays valid, though
    // no longer current. Without the test, closing twice would move a null pointer over the parked
    // data file and destroy it.
    if (m_current) m_closed = std::move(m_current);
}

void DataManager::DropCurrentData() {
    m_catalog.SetCurrentIndex(-1);
    CloseDataFile();
}

void DataManager::CloseProject() {
    DropCurrentData();
    m_catalog.Clear();
}

// Reads the header alone, not the planes. The result is 1 for listed and 0 for refused, not a
// catalog index; a version of 1099999 or lower is refused even when the header could be read.
std::int32_t DataManager::AddDataFile(const std::string& path, FileRefusal* why) {
    std::int16_t size = 0;
    std::int32_t version = 0;
    std::u16string name;
    std::tm time{};
    if (LoadDataFileHeader(path, size, version, name, time, why) != 1) return 0;
    if (version <= 1099999) return 0;
    std::string date, clock;
    FormatDateTime(time, date, clock);
    m_catalog.AddEntry(path, name, size, date, clock);
    return 1;
}

std::size_t DataManager::FillCatalogFromFolder(const std::string& folder) {
    std::vector<std::string> paths;
    ListDataFiles(folder, paths);
    // A stable sort keeps the order of equal names as the neighbour swaps of a bubble sort would.
    std::stable_sort(paths.begin(), paths.end(),
                     [](const std::string& a, const std::string& b) { return LogicalCompare(a, b) < 0; });
    m_catalog.Clear();
    // Files whose header is refused are left out, so the count returned can be lower than the
    // number of files found.
    for (const std::string& path : paths)
        AddDataFile(path);
    if (m_owner != nullptr) m_owner->ShowDataList(&m_catalog);
    return m_catalog.Count();
}

// Returns 0 when the index is already current, out of range, or no data file could be made. A file
// that fails to load still gives 1: its entry stays selected, with no current data behind it.
std::int32_t DataManager::SelectData(std::int32_t index) {
    // Data left open by a catalog emptied for a rescan still closes with -1.
    if (index == m_catalog.GetCurrentIndex() && !(index == -1 && m_current)) return 0;
    if (index != -1 && (index < 0 || std::size_t(index) >= m_catalog.Count())) return 0;
    if (index == -1) {
        DropCurrentData();
    } else {
        // The index is set before the load because GetCurrentPath below takes the path from it.
        m_catalog.SetCurrentIndex(index);
        DataFile* data = EnsureDataFile();
        if (data == nullptr) return 0;
        // Data that did not load is not shown, and so can never be saved over the file.
        if (data->Load(m_catalog.GetCurrentPath()) != 1) {
            CloseDataFile();
        }
    }
    if (m_owner != nullptr) m_owner->UpdateCurrentData();
    return 1;
}

// Returns -1 when the path is not in the catalog and 0 when there is no memory or the file does
// not load; otherwise it passes on the result of the conversion.
std::int32_t DataManager::OpenData(const std::string& path) {
    if (m_catalog.SelectEntry(path) == -1) return -1;
    DataFile* data = EnsureDataFile();
    if (data == nullptr) return 0;
    int result = 0;
    if (data->Load(path) == 1) {
        result = ApplyDataSettingsToXyz(data->working.data(), data, m_corrector);
        if (result == 1 && m_owner != nullptr) m_owner->UpdateCurrentData();
    } else {
        // The previous data stays in memory no longer: the entry is current, its file unreadable.
        CloseDataFile();
        if (m_owner != nullptr) m_owner->UpdateCurrentData();
    }
    if (m_owner != nullptr) m_owner->SetProgress(120);
    return result;
}

// For the current path the name is written into the file first and reaches the catalog after that
// has succeeded. For another path just the catalog entry changes. On a refusal the list is shown
// again from the catalog, which still holds the old name.
bool DataManager::SetDataName(const std::string& path, const std::u16string& name) {
    if (m_current && !path.empty() && path == m_catalog.GetCurrentPath()) {
        const std::u16string before = m_current->dataName;
        m_current->dataName = name;
        // A name the file could not take (told by the save) stays the old one, in the list too.
        if (m_current->Save(path) != 0) {
            m_current->dataName = before;
            if (m_owner != nullptr) m_owner->ShowDataList(&m_catalog);
            return false;
        }
        ApplyDataSettingsToXyz(m_current->working.data(), m_current.get(), m_corrector);
    }
    m_catalog.SetEntryName(path, name);
    return true;
}

// The result is 1 in every case, so it says nothing about success. A refused save is found through
// ReevaluationFailures.
std::int32_t DataManager::SaveCurrentData() {
    if (!m_current) return 1;
    const std::string path = m_catalog.GetCurrentPath();
    // After a refusal m_current may be null, and where it is not, it was already converted on
    // reverting. So the method leaves before the line below dereferences it.
    if (!path.empty() && !SaveCurrentOrRevert(path)) return 1;
    ApplyDataSettingsToXyz(m_current->working.data(), m_current.get(), m_corrector);
    return 1;
}

// Gives the paths in the order of refusal, without their reasons. The list lasts until the next
// re-evaluation clears it.
std::vector<std::string> DataManager::ReevaluationFailures() const {
    std::vector<std::string> paths;
    for (const RefusedFile& file : m_reevaluationFailures)
        paths.push_back(file.path);
    return paths;
}

void DataManager::NoteRefusal(const std::string& path, const FileRefusal& why) {
    m_reevaluationFailures.push_back({path, why});
}

// Outside a re-evaluation a system error goes straight to the installed report. During one it is
// caught in a local and noted with the path, so that several refusals end in one list instead of
// one message after another.
int DataManager::SaveTellingOnce(DataFile& data, const std::string& path) {
    if (!m_reevaluating) {
        data.SetSystemErrorReport(m_systemErrorReport);
        return data.Save(path);
    }
    // Only a write the system refused has a reason to give; a data the file format cannot hold
    // (result 3) is named alone.
    FileRefusal why;
    data.SetSystemErrorReport([&why](const std::string&, const std::error_code& error) {
        why = {FileRefusal::Reason::System, error};
    });
    const int result = data.Save(path);
    // The temporary report refers to the local above, so the lasting one must be back before this
    // method returns.
    data.SetSystemErrorReport(m_systemErrorReport);
    if (result != 0) NoteRefusal(path, why);
    return result;
}

// Returns true when the file was written. On false the data has been loaded again from its file,
// or closed if that failed too, so callers must test m_current before using it further.
bool DataManager::SaveCurrentOrRevert(const std::string& path) {
    DataFile& data = *m_current;
    const bool reevaluating = m_reevaluating;
    if (SaveTellingOnce(data, path) == 0) return true;
    // The file kept its content: so does the data in memory, or a later save of this data would
    // store what the user was told had not been applied, and the screen would show it meanwhile.
    if (!reevaluating) NoteRefusal(path, {});
    if (data.Load(path) == 1) {
        ApplyDataSettingsToXyz(data.working.data(), &data, m_corrector);
    } else {
        CloseDataFile();
    }
    if (m_owner != nullptr) m_owner->UpdateCurrentData();
    return false;
}

int DataManager::ApplyDataSettings() {
    if (!m_current) return 0;
    return ApplyDataSettingsToXyz(m_current->working.data(), m_current.get(), m_corrector);
}

// Replaces the ranges by those the extractor finds. It returns false and leaves them as they were
// unless the range mode is 1, an extractor is available and the conversion succeeds.
bool DataManager::ExtractRanges(DataFile& data) {
    EvaluationCondition& ec = data.evaluationCondition;
    if (ec.rangeDef.rangeMode != 1 || !m_extractors) return false;
    EvalRangeExtractorInterface* extractor = m_extractors();
    if (extractor == nullptr) return false;
    const int size = data.dataSettings.dataSize;
    // autoArea is kept in a 980-pixel frame and the extractor works at dataSize. At 490 the factor
    // is 0.5, so an edge at 100 becomes 50.
    const float f = float(size) / 980.0f;
    const EvalRangeDef::Area& a = ec.rangeDef.autoArea;
    // Doubles as the success mark: it stays empty when the conversion fails, which skips the
    // extraction and makes the method return false. The extractor is given the second plane, hence
    // the offset of kPlaneValues.
    std::vector<float> scratch;
    if (ApplyDataSettingsToXyz(data.working.data(), &data, m_corrector) == 1)
        scratch.assign(data.working.begin(), data.working.end());
    if (!scratch.empty()) {
        const PixelRect area{ScaleCoordinate(a.left, f), ScaleCoordinate(a.top, f),
                             ScaleCoordinate(a.right, f), ScaleCoordinate(a.bottom, f)};
        StartRangeExtraction(
            *extractor, 0,
            MakeRangeExtractionRequest(ec.rangeDef, size, area, scratch.data() + DataRecord::kPlaneValues),
            0);
        ec.rangeDef.ranges = RangesFromExtractorRects(extractor->GetRects());
        // Finding nothing yields one range over the whole image, with inclusive edges: 0 to 489 at
        // size 490. After a successful extraction the list is therefore not empty.
        if (ec.rangeDef.ranges.empty())
            ec.rangeDef.ranges.push_back(
                tagEvalRangeRect{0, 0, std::int16_t(size - 1), std::int16_t(size - 1)});
        // one settings list per range found
        MakeEvaluationConditionConsistent(ec);
    }
    // Reached whether or not the conversion succeeded, so an extractor once obtained is released
    // on both ways.
    extractor->Release();
    return !scratch.empty();
}

int DataManager::SaveNew(DataFile& data, const std::string& path) {
    // Must be asked before the save. A file that was not there before and is left behind by a
    // failed save is removed; one that existed is kept.
    const bool existed = PathExists(path);
    data.SetSystemErrorReport(m_systemErrorReport);
    const int result = data.Save(path);
    if (result != 0 && !existed && PathExists(path)) {
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
    return result;
}

std::int32_t DataManager::ListNewData(DataFile& data, const std::string& path) {
    // Starts zeroed: if GetDateTime leaves it unset, the day is 0 and FormatDateTime gives empty
    // texts.
    std::tm time{};
    data.GetDateTime(time);
    std::string date, clock;
    FormatDateTime(time, date, clock);
    const std::int32_t index = m_catalog.AddEntry(path, data.dataName, 980, date, clock);
    if (index != m_catalog.GetCurrentIndex()) m_catalog.SetCurrentIndex(index);
    return index;
}

std::int32_t DataManager::CreateMeasurementData(const float* xyz, const std::u16string& dataName,
                                                const std::string& path, const DataSettingsRecord* settings,
                                                const MeasureCondition* condition,
                                                const EvaluationCondition* evaluation) {
    // The new data is made in a data file of its own: the current data stays whole until the new
    // file is written, so that a failed write leaves nothing of it to be saved over another file.
    std::unique_ptr<DataFile> fresh = TakeFreshDataFile();
    if (!fresh) return -1;
    DataFile* data = fresh.get();
    // Defaults come first, because the DataFile may be a recycled one and the steps below replace
    // just part of its fields.
    data->SetDefaults();
    data->SetPlanes(xyz, dataName);
    CopyMeasureCondition(condition, &data->measureCondition);
    if (evaluation != nullptr) CopyEvaluationCondition(data->evaluationCondition, *evaluation);
    data->SetDateTime(LocalNow());
    if (m_owner != nullptr) {
        std::int32_t serial = 0, model = 0, version = 0;
        m_owner->GetInstrumentState(serial, model, version);
        data->instrumentSerial = serial;
        data->instrumentModel = model;
        data->instrumentVersion = version;
        data->recordOption = m_owner->GetRecordOption();
        data->userCalibrationType = m_owner->GetUserCalibrationType();
    }
    data->kind = static_cast<std::int16_t>(DataKind::Measured);
    // Without settings the defaults stay. With them the listed fields are taken over one by one,
    // so the rest of the record keeps its default values.
    if (settings != nullptr) {
        DataSettingsRecord& s = data->dataSettings;
        s.dataSize = settings->dataSize;
        s.invalidPixelExclusion = settings->invalidPixelExclusion;
        s.channel = settings->channel;
        s.invalidPixelThreshold = settings->invalidPixelThreshold;
        s.reflectance = settings->reflectance;
        s.imageCorrection = settings->imageCorrection;
        s.rows = settings->rows;
        s.columns = settings->columns;
        s.targetLengthVertical = settings->targetLengthVertical;
        s.targetLengthHorizontal = settings->targetLengthHorizontal;
        s.thresholdOfY = settings->thresholdOfY;
    }
    data->size = DataRecord::kPlaneEdge;
    // Belongs after the settings, since it works at dataSize, and before the save, so that the
    // ranges found go into the file. A false result is no failure here: the ranges simply stay as
    // given.
    ExtractRanges(*data);
    if (SaveNew(*data, path) != 0) {
        // Parked for reuse; the current data and the catalog have not been touched yet.
        m_closed = std::move(fresh);
        return -1;
    }
    // ExtractRanges converts in range mode 1 alone, so the working planes are filled here for the
    // other modes too.
    ApplyDataSettingsToXyz(data->working.data(), data, m_corrector);
    MakeCurrent(std::move(fresh));
    // The entry goes in first so that the project shows the new data as the current one.
    const std::int32_t index = ListNewData(*data, path);
    if (m_owner != nullptr) {
        m_owner->UpdateCurrentData();
        m_owner->ShowDataList(&m_catalog);
    }
    return index;
}

std::int32_t DataManager::CreateImportedData(const ImportedData& in) {
    const int n = in.size;
    // The sizes accepted divide 980 evenly, by 1, 2 and 5, which the enlargement below relies on.
    if (n != 980 && n != 490 && n != 196) return -1;
    std::unique_ptr<DataFile> fresh = TakeFreshDataFile();
    if (!fresh) return -1;
    DataFile* data = fresh.get();
    data->SetDefaults();
    data->kind = in.kind;
    EvaluationCondition scratchCondition;
    // A reference, not a copy: when the caller supplies a condition, the new autoArea and the
    // scaled range and spots are written into the caller's object.
    EvaluationCondition& evaluation = in.evaluation != nullptr ? *in.evaluation : scratchCondition;
    evaluation.rangeDef.autoArea = EvalRangeDef::Area{0, 0, 979, 979};
    if (n == 980) {
        data->SetPlanes(in.xyz, in.dataName);
    } else if (in.xyz != nullptr) {
        std::vector<float> enlarged(3 * DataRecord::kPlaneValues);
        // The source planes start kPlaneValues apart whatever the size, and just the first n * n
        // values of each are read: 240100 for 490, 38416 for 196.
        for (int p = 0; p < 3; ++p)
            EnlargePlane(
                std::span<const float>(in.xyz + p * DataRecord::kPlaneValues, std::size_t(n) * n),
                std::span<float>(enlarged.data() + p * DataRecord::kPlaneValues, DataRecord::kPlaneValues),
                n);
        if (in.kind != static_cast<std::int16_t>(DataKind::CsvImport)) {
            // The division is exact: 2 for 490 and 5 for 196. Positions given in the small image
            // thus follow the enlarged planes; a CSV import keeps its positions as they are.
            const float k = float(980 / n);
            if (!evaluation.rangeDef.ranges.empty())
                ScaleEvalRangeRect(-1, &evaluation.rangeDef.ranges.front(), k);
            for (tagSpotData_define& spot : evaluation.spotLayout.spots) {
                tagSpotData_define scaled;
                CopySpotDataScaled(&scaled, &spot, k);
                spot = std::move(scaled);
            }
        }
        data->SetPlanes(enlarged.data(), in.dataName);
    }
    CopyMeasureCondition(in.condition, &data->measureCondition);
    // Has to follow the scaling above, which changed the condition being copied.
    CopyEvaluationCondition(data->evaluationCondition, evaluation);
    data->size = DataRecord::kPlaneEdge;
    // The two sizes differ on purpose: size describes the stored planes, always enlarged to the
    // full edge, while dataSize keeps the imported 980, 490 or 196.
    data->dataSettings.dataSize = in.size;
    data->SetDateFromText(in.date);
    data->recordOption = in.recordOption;
    data->userCalibrationType = in.userCalibrationType;
    data->shutterText = in.shutter;
    DataSettingsRecord& s = data->dataSettings;
    s.invalidPixelExclusion = in.settings.invalidPixelExclusion;
    s.channel = in.settings.channel;
    s.invalidPixelThreshold = in.settings.invalidPixelThreshold;
    s.reflectance = in.settings.reflectance;
    s.imageCorrection = in.settings.imageCorrection;
    s.rows = in.settings.rows;
    s.columns = in.settings.columns;
    s.targetLengthVertical = in.settings.targetLengthVertical;
    s.targetLengthHorizontal = in.settings.targetLengthHorizontal;
    s.thresholdOfY = in.settings.thresholdOfY;
    // Stands after the field copies, which would otherwise overwrite these two values with those
    // of the import.
    if (in.kind == static_cast<std::int16_t>(DataKind::CsvImport)) {
        s.invalidPixelExclusion = 0;
        s.reflectance = 100.0f;
    }
    if (SaveNew(*data, in.path) != 0) {
        m_closed = std::move(fresh);
        return -1;
    }
    // Unlike CreateMeasurementData, this method neither converts the working planes nor tells the
    // owner about the new current data.
    MakeCurrent(std::move(fresh));
    return ListNewData(*data, in.path);
}

// Re-evaluation ------------------------------------------------------------------------------

namespace {

constexpr int kStatusReady = res::IDS_STATUS_READY;
constexpr int kStatusApplying = res::IDS_STATUS_APPLYING_SETTINGS;
constexpr int kIndicatorStatus = cmd::IndicatorStatus;
constexpr int kIndicatorProgress = cmd::IndicatorProgress;

// A range times 980 / size, each edge rounded half up: the 980-pixel frame of the spot layout.
PixelRect ToLayoutFrame(const tagEvalRangeRect& range, int size) {
    // At size 196 the factor is 5, so an edge at 20 becomes 100. A size of 0 or less is taken as
    // 980, which avoids the division by zero and leaves the edges unscaled.
    const float f = 980.0f / float(size > 0 ? size : 980);
    return PixelRect{ScaleCoordinate(range.left, f), ScaleCoordinate(range.top, f),
                     ScaleCoordinate(range.right, f), ScaleCoordinate(range.bottom, f)};
}

// One per-range settings list per range: lists past the last range go, new ranges get as many
// default per-spot settings as the first list holds.
void MatchSettingsToRanges(EvaluationCondition& ec, std::size_t ranges) {
    std::vector<tagSpotAdvanceSettingEval_define>& lists = ec.advancedSettings;
    if (lists.size() > ranges) lists.erase(lists.begin() + std::ptrdiff_t(ranges), lists.end());
    // Two lists of three spots and four ranges, for example, end as four lists of three, the last
    // two with reset calibration data. With no list to copy from, the new ones are empty.
    const std::size_t perRange = lists.empty() ? 0 : lists.front().spots.size();
    while (lists.size() < ranges) {
        tagSpotAdvanceSettingEval_define list;
        list.spots.resize(perRange);
        for (tagSpotAdvanceSettingSpot_define& spot : list.spots)
            ResetUserCalibData(&spot.userCalib);
        lists.push_back(std::move(list));
    }
}

} // namespace

// A stringId of 0 leaves the text, a negative progress leaves the bar, and a refreshCommand of 0
// sends nothing. The command goes last, so that a refresh meets the new values.
void DataManager::Status(int stringId, int progress, int refreshCommand) {
    if (m_owner != nullptr) {
        if (stringId != 0) m_owner->SetStatusText(m_texts ? m_texts(stringId) : std::string());
        if (progress >= 0) m_owner->SetProgress(progress);
    }
    if (m_commands != nullptr && refreshCommand != 0) m_commands->SendCommand(refreshCommand);
}

// The DataFile passed in is the current one, so after this call it holds another file's content
// until ReloadCurrentData runs. A refusal is noted with its reason and the caller goes on to the
// next file.
bool DataManager::LoadForReevaluation(DataFile& data, const std::string& path) {
    data.SetSystemErrorReport(m_systemErrorReport);
    if (data.Load(path) == 1) return true;
    NoteRefusal(path, data.LastRefusal());
    return false;
}

void DataManager::SaveForReevaluation(DataFile& data, const std::string& path) {
    // The result can be dropped: while m_reevaluating is set, a refusal has been noted inside the
    // call.
    SaveTellingOnce(data, path);
}

void DataManager::FindRangesAgain(DataFile& data, int oldDataSize, bool rescaleLayout) {
    EvaluationCondition& ec = data.evaluationCondition;
    // Kept now because ExtractRanges replaces the list. Its edges count in pixels of oldDataSize,
    // not of the size now in the settings.
    const tagEvalRangeRect firstBefore =
        ec.rangeDef.ranges.empty() ? tagEvalRangeRect{0, 0, 0, 0} : ec.rangeDef.ranges.front();
    if (!ExtractRanges(data)) return;
    MatchSettingsToRanges(ec, ec.rangeDef.ranges.size());
    // Both rectangles go to the 980-pixel frame first, so a mere change of size does not move the
    // spots: an edge at 50 of 490 and one at 20 of 196 both become 100.
    if (rescaleLayout && !ec.rangeDef.ranges.empty())
        RescaleSpotLayout(ec.spotLayout, ToLayoutFrame(firstBefore, oldDataSize),
                          ToLayoutFrame(ec.rangeDef.ranges.front(), data.dataSettings.dataSize));
}

void DataManager::WidenSmallRanges(DataFile& data) {
    const int s = data.dataSettings.dataSize, n = data.size;
    // At full size there is no reduction that could shrink a range, and a size of 0 or less would
    // spoil the factors below.
    if (s >= n || s <= 0) return;
    EvaluationCondition& ec = data.evaluationCondition;
    const float toData = float(s) / float(n);
    bool first = true;
    for (tagEvalRangeRect& range : ec.rangeDef.ranges) {
        tagEvalRangeRect atSize = range;
        ScaleEvalRangeRect(s, &atSize, toData);
        const int l = atSize.left, t = atSize.top, r = atSize.right, b = atSize.bottom;
        int w = r + 1 - l, h = b + 1 - t;
        // Ten pixels each way at the reduced size is enough. Such a range is left exactly as
        // stored, without the rounding of a trip to the smaller size and back.
        if (w >= 10 && h >= 10) {
            first = false;
            continue;
        }
        // Just the short side grows. A reduced range 20 to 23 wide and 40 high becomes 20 to 29
        // wide and stays 40 high.
        w = std::max(w, 10);
        h = std::max(h, 10);
        int left = l, top = t, right = l + w, bottom = t + h; // right and bottom exclusive
        // For a range inside the image this happens when the width was raised to 10, so starting
        // at s - 10 makes it fit. At size 196 a left edge of 190 would end at 200; it moves to 186
        // and the range ends at 196, exclusive.
        if (right > s) {
            left = s - 10;
            right = s - 10 + w;
        }
        if (bottom > s) {
            top = s - 10;
            bottom = s - 10 + h;
        }
        tagEvalRangeRect widened{std::int16_t(left), std::int16_t(top), std::int16_t(right - 1),
                                 std::int16_t(bottom - 1)};
        // Back to pixels of the stored planes, the unit in which ranges that are not automatic are
        // kept; FitLayoutAndWrite scales them down again.
        ScaleEvalRangeRect(n, &widened, 1.0f / toData);
        range = widened;
        // The spots follow the first range only, and only when it was the one widened. Both frames in
        // the layout's 980-pixel terms, as for automatic ranges: in data pixels the pull-in would
        // hold the spots to a fifth of their room at size 196.
        if (first) {
            // With n 980 and s 196 the factor is 5: the edges 186 and 196 become 930 and 980. The
            // old range passes r + 1 and b + 1 because its edges are inclusive, while the layout
            // rectangles here end exclusively.
            const auto toLayout = [n, s](int v) {
                return std::int32_t(ScaleCoordinate(float(v), float(n) / float(s)));
            };
            RescaleSpotLayout(ec.spotLayout,
                              PixelRect{toLayout(l), toLayout(t), toLayout(r + 1), toLayout(b + 1)},
                              PixelRect{toLayout(left), toLayout(top), toLayout(right), toLayout(bottom)});
        }
        first = false;
    }
}

void DataManager::FitLayoutAndWrite(DataFile& data, const std::string& path, Reevaluation kind) {
    EvaluationCondition& ec = data.evaluationCondition;
    if (ec.rangeDef.ranges.empty()) {
        // Nothing to fit the spots into: the condition is not applied, the settings still are.
        if (kind == Reevaluation::Settings) SaveForReevaluation(data, path);
        return;
    }
    const float scale = float(data.dataSettings.dataSize) / float(data.size);
    tagEvalRangeRect area = ec.rangeDef.ranges.front();
    // Automatic ranges already count in pixels of dataSize, as ExtractRanges made them; scaling
    // them again would shrink the area twice.
    if (ec.rangeDef.rangeMode != 1) ScaleEvalRangeRect(data.dataSettings.dataSize, &area, scale);
    // Works on the data's own layout through the pointer, so the fit has to come before the save,
    // and scale and area before the fit.
    SpotLayoutInstance instance(&ec.spotLayout);
    instance.SetScale(scale);
    instance.SetArea(area);
    instance.FitSpotsToArea();
    SaveForReevaluation(data, path);
    instance.ClearSpots();
}

// Needed after other files passed through the current DataFile. Success converts the planes
// without telling the owner; on failure the data is closed and the owner is told.
void DataManager::ReloadCurrentData(const std::string& path) {
    DataFile* data = m_current.get();
    if (data != nullptr && data->Load(path) == 1) {
        ApplyDataSettingsToXyz(data->working.data(), data, m_corrector);
        return;
    }
    // The data file holds another file's data now: it must not be shown or saved as this one.
    NoteRefusal(path, data != nullptr ? data->LastRefusal() : FileRefusal{});
    CloseDataFile();
    if (m_owner != nullptr) m_owner->UpdateCurrentData();
}

// Without paths just the current data is saved. With them the current condition is also applied to
// the other files, while their own data settings stay. The result is 0 when there is no current
// data, otherwise 1, even if files were refused.
std::int32_t DataManager::ApplyEvaluationCondition(const std::vector<std::string>* paths) {
    m_reevaluationFailures.clear();
    const ReevaluationScope reevaluating(m_reevaluating);
    if (paths == nullptr) return SaveCurrentData();
    if (!m_current) return 0;
    DataFile& data = *m_current;
    // The catalog's path: a renamed data keeps its old path in the data file until it is loaded again.
    const std::string currentPath = m_catalog.GetCurrentPath();
    // A copy is needed because loading the other files overwrites the condition in data. It is
    // taken before the save, so even if the current data is reverted, the others still get the
    // condition that was set.
    EvaluationCondition condition;
    CopyEvaluationCondition(condition, data.evaluationCondition);
    // A current data whose file is gone is closed: there is nothing to load the others into.
    if (!SaveCurrentOrRevert(currentPath) && !m_current) return 1;
    std::vector<std::string> others = *paths;
    // Taken out so that the current file, just saved, is not loaded and written a second time.
    if (auto it = std::find(others.begin(), others.end(), currentPath); it != others.end()) others.erase(it);
    for (const std::string& path : others) {
        if (!LoadForReevaluation(data, path)) continue;
        CopyEvaluationCondition(data.evaluationCondition, condition);
        if (data.evaluationCondition.rangeDef.rangeMode == 1)
            FindRangesAgain(data, data.dataSettings.dataSize, false);
        else
            WidenSmallRanges(data);
        FitLayoutAndWrite(data, path, Reevaluation::Condition);
    }
    ClearEvaluationCondition(condition);
    // Without other files, data still holds the current file and needs no reload.
    if (!others.empty()) ReloadCurrentData(currentPath);
    return 1;
}

// Applies the current data settings to the other files, which keep their own evaluation conditions
// with ranges and spots refitted. The caller has already put the new settings into the current
// data, so oldDataSize must tell the size its ranges were made for.
std::int32_t DataManager::ApplyDataSettings(const std::vector<std::string>* paths, std::vector<int>* sizes,
                                            int oldDataSize) {
    m_reevaluationFailures.clear();
    const ReevaluationScope reevaluating(m_reevaluating);
    Status(kStatusApplying, -1, kIndicatorStatus);
    if (paths == nullptr || sizes == nullptr) return SaveCurrentData();
    if (!m_current) {
        Status(kStatusReady, 120, 0);
        return 0;
    }
    Status(0, 40, kIndicatorProgress);
    DataFile& data = *m_current;
    const std::string currentPath = m_catalog.GetCurrentPath();
    // Copied by value, since the loads below overwrite the record in data.
    const DataSettingsRecord settings = data.dataSettings;
    std::vector<std::string> others = *paths;
    if (auto it = std::find(others.begin(), others.end(), currentPath); it != others.end()) others.erase(it);
    // The current size goes in first, then one for each other file that loads. A refused load adds
    // nothing, so positions need not match those in paths.
    sizes->push_back(data.dataSettings.dataSize);

    EvaluationCondition& ec = data.evaluationCondition;
    if (ec.rangeDef.rangeMode == 1)
        FindRangesAgain(data, oldDataSize, true);
    else
        WidenSmallRanges(data);
    // One write of the settings with their ranges: a refusal is told once, and the data in memory
    // goes back to what its file holds.
    const bool currentSaved = SaveCurrentOrRevert(currentPath);
    if (!currentSaved && !m_current) {
        Status(kStatusReady, 120, kIndicatorStatus);
        Status(0, -1, kIndicatorProgress);
        return 1;
    }
    Status(0, 80, kIndicatorProgress);

    for (const std::string& path : others) {
        if (!LoadForReevaluation(data, path)) continue;
        // Read before the settings are replaced: the ranges just loaded count in pixels of this
        // size.
        const int ownOldSize = data.dataSettings.dataSize;
        const DataSettingsRecord own = data.dataSettings;
        data.dataSettings = settings;
        // Image correction cannot apply to data measured at the last focus position or read from CSV.
        if (LensFocusTable::IsLastFocusIndex(data.measureCondition.lens, data.measureCondition.focusIndex) !=
                0 ||
            data.kind == static_cast<std::int16_t>(DataKind::CsvImport)) {
            // Puts back the file's own image correction with the fields that go with it; size,
            // channel, reflectance and the rest stay as taken from the current data.
            data.dataSettings.imageCorrection = own.imageCorrection;
            data.dataSettings.rows = own.rows;
            data.dataSettings.columns = own.columns;
            data.dataSettings.targetLengthVertical = own.targetLengthVertical;
            data.dataSettings.targetLengthHorizontal = own.targetLengthHorizontal;
            data.dataSettings.thresholdOfY = own.thresholdOfY;
        }
        sizes->push_back(data.dataSettings.dataSize);
        if (data.evaluationCondition.rangeDef.rangeMode == 1)
            FindRangesAgain(data, ownOldSize, true);
        else
            WidenSmallRanges(data);
        FitLayoutAndWrite(data, path, Reevaluation::Settings);
    }
    // After other files the current one must be loaded again. Without them a saved data just needs
    // converting, and a reverted one was already converted by SaveCurrentOrRevert.
    if (!others.empty())
        ReloadCurrentData(currentPath);
    else if (currentSaved)
        ApplyDataSettingsToXyz(data.working.data(), &data, m_corrector);
    // The bar stood at 80: it empties with the ready text.
    Status(kStatusReady, 120, kIndicatorStatus);
    Status(0, -1, kIndicatorProgress);
    return 1;
}

} // namespace zy
