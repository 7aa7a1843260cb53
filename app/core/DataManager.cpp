#include "app/core/DataManager.h"

#include "app/core/DataFileListing.h"
#include "app/core/EvaluationConditionScaling.h"
#include "app/core/FileNameHelpers.h"
#include "app/core/ProjectMediator.h"
#include "app/core/RecordHelpers.h"
#include "app/core/WorkingPlanes.h"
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
    return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found && !ec;
}

std::tm LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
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
    std::string key;
    for (const char* name : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = std::getenv(name);
        key += value != nullptr ? value : "";
        key += '\n';
    }
    std::lock_guard guard(lock);
    if (user == locale_t(0) || key != loadedFor) {
        if (user != locale_t(0)) freelocale(user);
        user = newlocale(LC_ALL_MASK, "", locale_t(0));
        if (user == locale_t(0)) user = newlocale(LC_ALL_MASK, "C", locale_t(0));
        loadedFor = key;
    }
    char buffer[256];
    date.assign(buffer, strftime_l(buffer, sizeof buffer, "%x", &time, user));
    clock.assign(buffer, strftime_l(buffer, sizeof buffer, "%X", &time, user));
}

DataFile* DataManager::EnsureDataFile() {
    if (!m_current) {
        try {
            m_current = std::make_unique<DataFile>();
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }
    return m_current.get();
}

void DataManager::DropCurrentData() {
    m_catalog.SetCurrentIndex(-1);
    m_shown.dataFile = nullptr;
    m_current.reset();
}

std::int32_t DataManager::AddDataFile(const std::string& path) {
    std::int16_t size = 0;
    std::int32_t version = 0;
    std::u16string name;
    std::tm time{};
    if (LoadDataFileHeader(path, size, version, name, time) != 1) return 0;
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
    for (const std::string& path : paths)
        AddDataFile(path);
    if (m_owner != nullptr) m_owner->ShowDataList(&m_catalog);
    return m_catalog.Count();
}

std::int32_t DataManager::SelectData(std::int32_t index) {
    // Data left open by a catalog emptied for a rescan still closes with -1.
    if (index == m_catalog.GetCurrentIndex() && !(index == -1 && m_current)) return 0;
    if (index != -1 && (index < 0 || std::size_t(index) >= m_catalog.Count())) return 0;
    if (index == -1) {
        DropCurrentData();
    } else {
        m_catalog.SetCurrentIndex(index);
        DataFile* data = EnsureDataFile();
        if (data == nullptr) return 0;
        // Data that did not load is not shown, and so can never be saved over the file.
        if (data->Load(m_catalog.GetCurrentPath()) != 1) {
            m_shown.dataFile = nullptr;
            m_current.reset();
        }
    }
    if (m_owner != nullptr) m_owner->UpdateCurrentData();
    return 1;
}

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
        m_shown.dataFile = nullptr;
        m_current.reset();
        if (m_owner != nullptr) m_owner->UpdateCurrentData();
    }
    if (m_owner != nullptr) m_owner->SetProgress(120);
    return result;
}

void DataManager::SetDataName(const std::string& path, const std::u16string& name) {
    m_catalog.SetEntryName(path, name);
    if (m_current && !path.empty() && path == m_catalog.GetCurrentPath()) {
        m_current->dataName = name;
        SaveCurrentData();
    }
}

std::int32_t DataManager::SaveCurrentData() {
    if (!m_current) return 1;
    const std::string path = m_catalog.GetCurrentPath();
    if (!path.empty()) m_current->Save(path);
    ApplyDataSettingsToXyz(m_current->working.data(), m_current.get(), m_corrector);
    return 1;
}

int DataManager::ApplyDataSettings() {
    if (!m_current) return 0;
    return ApplyDataSettingsToXyz(m_current->working.data(), m_current.get(), m_corrector);
}

void DataManager::ExtractRanges(DataFile& data) {
    EvaluationCondition& ec = data.evaluationCondition;
    if (ec.rangeDef.rangeMode != 1 || !m_extractors) return;
    EvalRangeExtractorInterface* extractor = m_extractors();
    if (extractor == nullptr) return;
    const int size = data.dataSettings.dataSize;
    const float f = float(size) / 980.0f;
    const EvalRangeDef::Area& a = ec.rangeDef.autoArea;
    std::vector<float> scratch;
    if (ApplyDataSettingsToXyz(data.working.data(), &data, m_corrector) == 1)
        scratch.assign(data.working.begin(), data.working.end());
    if (!scratch.empty()) {
        extractor->Start(0, ec.rangeDef.countX, ec.rangeDef.countY, size, ScaleCoordinate(a.left, f),
                         ScaleCoordinate(a.top, f), ScaleCoordinate(a.right, f), ScaleCoordinate(a.bottom, f),
                         ec.rangeDef.extractPercent, scratch.data() + DataRecord::kPlaneValues, 0);
        FreeEvalRangeRectList(&ec.rangeDef.ranges);
        for (const PixelRect& r : extractor->GetRects())
            ec.rangeDef.ranges.push_back(tagEvalRangeRect{std::int16_t(r.left), std::int16_t(r.top),
                                                          std::int16_t(r.right - 1),
                                                          std::int16_t(r.bottom - 1)});
        if (ec.rangeDef.ranges.empty())
            ec.rangeDef.ranges.push_back(
                tagEvalRangeRect{0, 0, std::int16_t(size - 1), std::int16_t(size - 1)});
        ec.rangeDef.rangeCount = static_cast<std::int16_t>(ec.rangeDef.ranges.size());
    }
    extractor->Release();
}

int DataManager::SaveNew(DataFile& data, const std::string& path) {
    const bool existed = PathExists(path);
    const int result = data.Save(path);
    if (result != 0 && !existed && PathExists(path)) {
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
    return result;
}

std::int32_t DataManager::ListNewData(DataFile& data, const std::string& path) {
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
    DataFile* data = EnsureDataFile();
    if (data == nullptr) return -1;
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
    ExtractRanges(*data);
    if (SaveNew(*data, path) != 0) return -1;
    ApplyDataSettingsToXyz(data->working.data(), data, m_corrector);
    // The entry goes in first so that the project shows the new data as the current one.
    const std::int32_t index = ListNewData(*data, path);
    if (m_owner != nullptr) {
        m_owner->UpdateCurrentData();
        m_owner->ShowDataList(&m_catalog);
    }
    return index;
}

std::int32_t DataManager::CreateImportedData(const ImportedData& in) {
    DataFile* data = EnsureDataFile();
    if (data == nullptr) return -1;
    const int n = in.size;
    if (n != 980 && n != 490 && n != 196) return -1;
    data->SetDefaults();
    data->kind = in.kind;
    EvaluationCondition scratchCondition;
    EvaluationCondition& evaluation = in.evaluation != nullptr ? *in.evaluation : scratchCondition;
    evaluation.rangeDef.autoArea = EvalRangeDef::Area{0, 0, 979, 979};
    if (n == 980) {
        data->SetPlanes(in.xyz, in.dataName);
    } else if (in.xyz != nullptr) {
        std::vector<float> enlarged(3 * DataRecord::kPlaneValues);
        for (int p = 0; p < 3; ++p)
            EnlargePlane(
                std::span<const float>(in.xyz + p * DataRecord::kPlaneValues, std::size_t(n) * n),
                std::span<float>(enlarged.data() + p * DataRecord::kPlaneValues, DataRecord::kPlaneValues),
                n);
        if (in.kind != static_cast<std::int16_t>(DataKind::CsvImport)) {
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
    CopyEvaluationCondition(data->evaluationCondition, evaluation);
    data->size = DataRecord::kPlaneEdge;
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
    if (in.kind == static_cast<std::int16_t>(DataKind::CsvImport)) {
        s.invalidPixelExclusion = 0;
        s.reflectance = 100.0f;
    }
    if (SaveNew(*data, in.path) != 0) return -1;
    return ListNewData(*data, in.path);
}

} // namespace zy
