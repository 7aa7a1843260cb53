#include "app/core/LegacyImport.h"

#include "app/core/CZy2DProject.h"
#include "app/core/DataCatalog.h"
#include "app/core/DataFile.h"
#include "app/core/DataManager.h"
#include "app/core/FileImportLibrary.h"
#include "app/core/FileNameHelpers.h"
#include "app/core/FileRefusal.h"
#include "app/core/FrameMediator.h"
#include "app/core/ProjectSettings.h"
#include "app/core/RecordHelpers.h"
#include "app/core/SystemError.h"
#include "app/core/UserCalibData.h"
#include "platform/BoundedFileRead.h"
#include "shared/archive/ArchiveTextCodec.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>

namespace zy {

namespace {

namespace fs = std::filesystem;

// The largest ".mcl" list read (far beyond any older project).
constexpr std::uintmax_t kMaxListBytes = 64u << 20;
constexpr std::size_t kXyzValues = 3 * DataRecord::kPlaneValues;

bool EndsWithNoCase(const std::string& name, const std::string& suffix) {
    if (name.size() < suffix.size()) return false;
    return std::equal(suffix.begin(), suffix.end(), name.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [](char a, char b) {
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      });
}

bool IsProjectFileName(const std::string& name) {
    return EndsWithNoCase(name, ".pzy") || EndsWithNoCase(name, ".dzy");
}

void CopyMeasureSnapshot(const MeasureCondition& from, MeasureCondition& to) {
    to.exposureMode = from.exposureMode;
    to.syncMode = from.syncMode;
    to.syncFrequency = from.syncFrequency;
    to.exposureRow = from.exposureRow;
    to.accumulation = from.accumulation;
    to.areaLeft = from.areaLeft;
    to.areaTop = from.areaTop;
    to.areaRight = from.areaRight;
    to.areaBottom = from.areaBottom;
    to.correctionMode = from.correctionMode;
    to.singleFilter = from.singleFilter;
    to.filterPair = from.filterPair;
    to.userCalibration = from.userCalibration;
}

// Data creation scales the first range and the spots from the older grid up to 980. Without
// evaluation records in the older project they are the project's own, already in 980 pixels:
// taken down to the older grid first, they come back in place instead of out of the image.
void ToOlderGrid(EvaluationCondition& condition, int size) {
    if (size <= 0 || size >= DataRecord::kPlaneEdge || condition.rangeDef.ranges.empty()) return;
    const int k = DataRecord::kPlaneEdge / size;
    tagEvalRangeRect& r = condition.rangeDef.ranges.front();
    auto down = [&](int v) { return static_cast<std::int16_t>(std::clamp(v / k, 0, size - 1)); };
    auto downEnd = [&](int v) { return static_cast<std::int16_t>(std::clamp((v + 1) / k - 1, 0, size - 1)); };
    r = {down(r.left), down(r.top), downEnd(r.right), downEnd(r.bottom)};
    for (tagSpotData_define& spot : condition.spotLayout.spots)
        for (tagPoint& p : spot.vertices)
            p = {p.x / static_cast<float>(k), p.y / static_cast<float>(k)};
}

// Per-spot calibration records that a data file could not be read back with (an older spot with
// calibration off keeps zeros there) become the default record, with the calibration off. The
// numbers (from 1) of the spots whose calibration was on come back: the user is told of them.
std::vector<int> SettleSpotCalibrations(EvaluationCondition& condition) {
    std::vector<int> switchedOff;
    for (tagSpotAdvanceSettingEval_define& list : condition.advancedSettings)
        for (std::size_t i = 0; i < list.spots.size(); ++i) {
            tagSpotAdvanceSettingSpot_define& spot = list.spots[i];
            if (IsReadableUserCalibData(spot.userCalib)) continue;
            if (spot.userCalibrationOn != 0 &&
                std::find(switchedOff.begin(), switchedOff.end(), int(i) + 1) == switchedOff.end())
                switchedOff.push_back(int(i) + 1);
            ResetUserCalibData(&spot.userCalib);
            spot.userCalibrationOn = 0;
        }
    std::sort(switchedOff.begin(), switchedOff.end());
    return switchedOff;
}

// The measurement an entry of the list names, as the user finds it in the older project's folder:
// the file name without the folder the older program stored, in its own code page.
std::string EntryName(const std::string& entry) {
    std::string_view text(entry);
    const std::size_t cut = text.find_last_of("\\/");
    if (cut != std::string_view::npos) text.remove_prefix(cut + 1);
    std::string name;
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) name += c;
    return ArchiveTextCodec::ToUtf8(ArchiveTextCodec::DecodeLegacy(
        std::span(reinterpret_cast<const std::uint8_t*>(name.data()), name.size())));
}

// A name far longer than a line of a box (one that no file system takes, say) shows its start and
// its end: the box stays on the screen.
std::string ShortForBox(const std::string& name, std::size_t head, std::size_t tail) {
    const std::u16string text = ArchiveTextCodec::FromUtf8(name);
    if (text.size() <= head + tail + 1) return name;
    return ArchiveTextCodec::ToUtf8(text.substr(0, head)) + "\u2026" +
           ArchiveTextCodec::ToUtf8(text.substr(text.size() - tail));
}

std::string ShortName(const std::string& name) {
    return ShortForBox(name, 40, 16);
}

// While it lives, a data file that cannot be created is noted here instead of being shown.
class SystemErrorCatch {
public:
    explicit SystemErrorCatch(DataManager& manager)
        : m_manager(manager), m_previous(manager.SystemErrorReport()) {
        m_manager.SetSystemErrorReport(
            [this](const std::string&, const std::error_code& error) { m_error = error; });
    }
    ~SystemErrorCatch() { m_manager.SetSystemErrorReport(std::move(m_previous)); }
    SystemErrorCatch(const SystemErrorCatch&) = delete;
    SystemErrorCatch& operator=(const SystemErrorCatch&) = delete;
    const std::error_code& Error() const { return m_error; }

private:
    DataManager& m_manager;
    DataFile::WriteFailureReport m_previous;
    std::error_code m_error;
};

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n") + line;
    return text;
}

} // namespace

LegacyImport::LegacyImport(CZy2DProject& project, const FileImportLibrary& library, Services services)
    : m_project(project), m_library(library), m_services(std::move(services)) {}

std::string LegacyImport::Text(int id) const {
    return m_services.loadString ? m_services.loadString(id) : "";
}

std::string LegacyImport::NotSavedLine(const std::string& entry, const std::string& target,
                                       const std::error_code& error) const {
    std::string line = ShortName(entry) + " - " + Text(kEntryNotSaved) + " " +
                       ShortName(fs::path(target).filename().string());
    if (error) line += " (" + SystemErrorText(error) + ")";
    return line;
}

void LegacyImport::Error(int stringId, const std::string& details) {
    m_services.error(stringId, details);
}

void LegacyImport::ReportCalibrationLosses() {
    if (m_calibrationLosses.empty()) return;
    Error(kBoxCalibrationOff, JoinLines(m_calibrationLosses));
    m_calibrationLosses.clear();
}

void LegacyImport::Status(int textId, int progress) {
    Status(Text(textId), progress);
}

void LegacyImport::Status(const std::string& text, int progress) {
    m_statusText = text;
    m_project.SetStatusText(text);
    m_project.SetProgress(progress);
    if (FrameMediator* frame = m_project.GetFrameMediator()) frame->SetStatus(text, progress);
}

std::set<std::string> LegacyImport::ProjectFiles(const std::string& folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (IsProjectFileName(name)) names.insert(name);
    }
    return names;
}

void LegacyImport::DeleteProjectFiles(const std::string& folder, const std::set<std::string>& keep) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return;
    for (const std::string& name : ProjectFiles(folder)) {
        if (keep.count(name) != 0) continue;
        const fs::path path = fs::path(folder) / name;
        // A folder named like a project file goes with its contents; links are removed, not followed.
        if (fs::is_directory(fs::symlink_status(path, ec)))
            RemoveFolderTree(path.string());
        else
            fs::remove(path, ec);
    }
}

void LegacyImport::EnforceMinimumRange(EvaluationCondition& condition, int size) const {
    auto& ranges = condition.rangeDef.ranges;
    if (ranges.empty()) return;
    tagEvalRangeRect& first = ranges.front();
    const int l = first.left, t = first.top, r = first.right, b = first.bottom;
    int w = r + 1 - l;
    int h = b + 1 - t;
    if (w >= 10 && h >= 10) return;
    w = std::max(w, 10);
    h = std::max(h, 10);
    int newLeft = l, newTop = t, rx = l + w, bx = t + h;
    if (rx > size) {
        rx = rx + (size - 10 - l);
        newLeft = size - 10;
    }
    if (bx > size) {
        bx = bx + (size - 10 - t);
        newTop = size - 10;
    }
    first = {static_cast<std::int16_t>(newLeft), static_cast<std::int16_t>(newTop),
             static_cast<std::int16_t>(rx - 1), static_cast<std::int16_t>(bx - 1)};
    if (m_services.rescaleSpotLayout)
        m_services.rescaleSpotLayout(condition.spotLayout, {l, t, r + 1, b + 1}, {newLeft, newTop, rx, bx});
}

std::int32_t LegacyImport::CreateCheckedData(const DataManager::ImportedData& data) {
    DataManager* manager = m_project.GetDataManager();
    DataCatalog* catalog = m_project.GetDataCatalog();
    const std::string previous = catalog != nullptr ? catalog->GetCurrentPath() : std::string();
    const std::int32_t index = manager->CreateImportedData(data);
    if (index < 0) return index;
    // What the import wrote must open: a file the program refuses is no imported data.
    DataFile check;
    if (check.Load(data.path) == 1) return index;
    if (catalog != nullptr) catalog->RemoveEntry(data.path);
    std::error_code ec;
    fs::remove(data.path, ec);
    // The refused record is the one in memory: the data current before it comes back, or none.
    if (!previous.empty())
        manager->OpenData(previous);
    else
        manager->DropCurrentData();
    return kNotReadBack;
}

void LegacyImport::Run() {
    Status(kImporting, 0);
    const LegacySelection selection = m_services.selectFiles ? m_services.selectFiles() : LegacySelection{};
    m_calibrationLosses.clear();
    if (selection.kind == LegacySelection::Unusable) Error(kBoxFailed);
    if (selection.kind != LegacySelection::OlderProject && selection.kind != LegacySelection::CsvGroups) {
        Finish();
        return;
    }
    std::error_code ec;
    const bool dialogIsFolder = fs::is_directory(selection.dialogPath, ec);
    const std::string folder =
        dialogIsFolder ? selection.dialogPath : fs::path(selection.dialogPath).parent_path().string();
    if (selection.kind == LegacySelection::CsvGroups) {
        // reading three matrices of text per group takes a while
        if (m_services.busy) m_services.busy(true);
        struct EndBusy {
            const std::function<void(bool)>& busy;
            ~EndBusy() {
                if (busy) busy(false);
            }
        } endBusy{m_services.busy};
        ImportCsvGroups(selection, folder);
        return;
    }
    std::string mclPath = selection.dialogPath;
    if (dialogIsFolder && !selection.names.empty()) AppendPathPart(mclPath, selection.names.front());
    ImportOlderProject(selection, folder, mclPath);
}

void LegacyImport::ImportOlderProject(const LegacySelection& selection, const std::string& folder,
                                      const std::string& mclPath) {
    std::string name = selection.names.empty() ? std::string() : selection.names.front();
    for (std::size_t p; (p = name.find(".mcl")) != std::string::npos;)
        name.erase(p, 4);
    std::string candidate = m_services.location ? m_services.location() : std::string();
    AppendPathPart(candidate, name);
    // What the candidate folder held before: an import that lands nothing removes only its own files.
    const std::set<std::string> before = ProjectFiles(candidate);
    std::error_code ec;
    const bool candidateExisted = fs::exists(candidate, ec);

    // An import that lands nothing leaves no folder of its own behind, so that a new project of
    // that name can be made later.
    const auto dropCandidate = [&] {
        DeleteProjectFiles(candidate, before);
        std::error_code error;
        if (!candidateExisted && fs::is_directory(candidate, error) && fs::is_empty(candidate, error))
            fs::remove(candidate, error);
        m_project.SetProjectFolder(std::string());
    };

    // The list is read before the open project is closed: a list that cannot be read is refused
    // with the project left as it was.
    std::vector<std::byte> bytes;
    if (!zy::platform::ReadWholeFile(mclPath, kMaxListBytes, bytes, ec)) {
        const TextLookup lookup = [this](int id) { return std::optional<std::string>(Text(id)); };
        Error(kBoxFailed,
              ShortForBox(mclPath, 24, 56) + " - " + FileRefusalText(FileRefusal::FromOpenError(ec), lookup));
        Finish();
        return;
    }

    int cancelled = 0;
    if (m_services.prepareImportProject(name, cancelled) == 0) {
        if (cancelled != 0 || m_services.question(kBoxExists, Buttons::OkCancel) == Answer::Cancel) {
            Finish();
            std::string projectFolder;
            m_project.GetProjectFolder(projectFolder);
            if (cancelled == 0) m_project.SetProjectFolder(projectFolder);
            return;
        }
    }

    std::string entries;
    if (bytes.size() > 12)
        entries.assign(reinterpret_cast<const char*>(bytes.data()) + 12, bytes.size() - 12);
    Status(m_statusText, 10);
    int progress = 10;
    if (entries.empty()) {
        Status(std::string(), 100);
        Error(kBoxEmpty);
        Finish();
        dropCandidate();
        return;
    }
    std::size_t estimate = (bytes.size() - 12) / 44;
    if (estimate == 0) estimate = 1;
    const int step = static_cast<int>(90 / estimate);

    ProjectSettings* settings = m_project.GetSettings();
    const MeasureCondition snapshot = settings->measureCondition;
    LegacyMctValues mct{0, 0, 0.0f};
    if (m_library.ReadLegacyMctValues(folder, mct) == 46) mct = {0, 0, 5.0f};
    // The conversion works in the project's settings: they go back to the defaults afterwards,
    // with the measurement condition as it was.
    const auto restoreSettings = [&] {
        ResetProjectSettings(settings);
        std::int16_t lens = 0, focus = 0;
        m_project.GetLensSelection(lens, focus);
        settings->measureCondition.lens = lens;
        settings->measureCondition.focusIndex = focus;
        CopyMeasureSnapshot(snapshot, settings->measureCondition);
    };

    bool created = false;
    bool imported = false;
    std::int32_t lastIndex = -1;
    // "entry - why" for each measurement not imported: one that fails does not stop the others.
    std::vector<std::string> notImported;
    DataManager* manager = m_project.GetDataManager();
    for (;;) {
        auto xyz = std::make_unique<float[]>(kXyzValues);
        std::u16string dataName;
        std::string entry;
        const std::int32_t r =
            m_library.ProcessLegacyProjectFile(entries, folder, xyz.get(), dataName, &entry);
        if (r == 0) break;
        if (r != 1) {
            // A list the library takes nothing more from ends here.
            if (entry.empty()) break;
            notImported.push_back(ShortName(EntryName(entry)) + " - " + Text(kEntryUnreadable));
            continue;
        }
        if (!created) {
            int reasonId = 0;
            std::string reasonPath;
            if (m_services.createImportProject(name, reasonId, reasonPath) != 1) {
                // The open project is closed already: never end without a word, nor without why.
                Status(std::string(), 100);
                Error(kBoxFailed, reasonId == 0 ? std::string()
                                                : ShortForBox(reasonPath, 24, 56) + " - " + Text(reasonId));
                Finish();
                dropCandidate();
                return;
            }
            created = true;
        }
        std::string projectFolder;
        m_project.GetProjectFolder(projectFolder);
        std::string target = projectFolder;
        AppendPathPart(target, ArchiveTextCodec::ToUtf8(dataName));
        target = MakeUniqueFileName(target);

        DataManager::ImportedData data;
        data.dataName = settings->display.measurementPage.newDataName;
        data.condition = &settings->measureCondition;
        data.path = target;
        data.xyz = xyz.get();
        data.kind = static_cast<std::int16_t>(DataKind::LegacyImport);
        data.recordOption = m_project.GetRecordOption();
        data.userCalibrationType = static_cast<std::int16_t>(m_library.GetCalibrationType());
        data.date = ArchiveTextCodec::ToUtf8(m_library.GetLegacyImportDate());
        data.shutter = m_library.GetLegacyShutterSpeed();
        const std::int32_t size = m_library.CheckResolution();
        data.size = static_cast<std::int16_t>(size);
        if (!m_library.ChangeEvaluationCondition(settings->evaluationCondition))
            ToOlderGrid(settings->evaluationCondition, size);
        EnforceMinimumRange(settings->evaluationCondition, size);
        const std::vector<int> calibrationsOff = SettleSpotCalibrations(settings->evaluationCondition);
        float reflectance = 0.0f;
        m_library.ChangeMeasurementCondition(settings->measureCondition, reflectance);
        data.evaluation = &settings->evaluationCondition;
        data.settings.invalidPixelExclusion = static_cast<std::int16_t>(mct.settingOn);
        data.settings.channel = static_cast<std::int16_t>(mct.settingPlane);
        data.settings.invalidPixelThreshold = mct.settingValue;
        data.settings.reflectance = reflectance;
        std::int32_t index = -1;
        std::error_code saveError;
        {
            // The system's reason goes into the import's own list rather than a box of its own.
            SystemErrorCatch caught(*manager);
            index = CreateCheckedData(data);
            saveError = caught.Error();
        }
        if (index < 0) {
            notImported.push_back(NotSavedLine(EntryName(entry), target,
                                               index != kNotReadBack ? saveError : std::error_code()));
            continue;
        }
        if (!calibrationsOff.empty()) {
            std::string line = fs::path(target).filename().string() + ":";
            for (std::size_t k = 0; k < calibrationsOff.size(); ++k)
                line += (k == 0 ? " " : ", ") + std::to_string(calibrationsOff[k]);
            m_calibrationLosses.push_back(line);
        }
        progress += step;
        Status(m_statusText, progress);
        imported = true;
        lastIndex = index;
    }

    if (!imported) {
        Status(std::string(), 100);
        Error(kBoxFailed, JoinLines(notImported));
        Finish();
        if (!created) {
            // Nothing landed: the files this import created go, what was there before stays.
            dropCandidate();
            return;
        }
        // The new project stays open, empty, with the settings it had before the conversion.
        restoreSettings();
        std::string projectFolder;
        m_project.GetProjectFolder(projectFolder);
        m_project.SetProjectFolder(projectFolder);
        return;
    }

    // Completion: the list and panes shown once, at the end of the hold.
    {
        DataRefreshHold hold(m_project.GetFrameMediator());
        m_project.ShowDataList(m_project.GetDataCatalog());
        Status(m_statusText, 100);
        restoreSettings();
        manager->ApplyDataSettings();
        m_project.UpdateCurrentData();
        if (FrameMediator* frame = m_project.GetFrameMediator()) frame->RefreshDataPanes(lastIndex);
    }
    // What was imported stays and is listed; the box names what was not.
    if (!notImported.empty()) Error(kBoxPartial, JoinLines(notImported));
    std::string projectFolder;
    m_project.GetProjectFolder(projectFolder);
    m_project.SetProjectFolder(projectFolder);
    ReportCalibrationLosses();
}

namespace {

// The member file of a group: the data name as chosen, the suffix and extension in any letter
// case, as the name is found in the folder.
std::string FindMember(const std::string& folder, const std::string& dataName, const std::string& suffix,
                       const std::string& extension) {
    const std::string wanted = suffix + extension;
    std::error_code ec;
    std::vector<std::string> found;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() == dataName.size() + wanted.size() &&
            name.compare(0, dataName.size(), dataName) == 0 && EndsWithNoCase(name, wanted) &&
            it->is_regular_file(ec))
            found.push_back(name);
    }
    if (found.empty()) return {};
    // The exact spelling first, else the first name in order, so that the choice is repeatable.
    std::sort(found.begin(), found.end());
    const auto exact = std::find(found.begin(), found.end(), dataName + wanted);
    return (fs::path(folder) / (exact != found.end() ? *exact : found.front())).string();
}

int RoundHalfUp(float value) {
    return static_cast<int>(std::floor(value + 0.5f));
}

} // namespace

void LegacyImport::ImportCsvGroups(const LegacySelection& selection, const std::string& folder) {
    const std::size_t n = std::min(selection.names.size(), kMaxCsvGroups);
    const float step = n == 0 ? 0.0f : 100.0f / static_cast<float>(n);
    const int tenth = RoundHalfUp(0.1f * step);
    const int fifth = RoundHalfUp(0.2f * step);
    int progress = 0;
    bool projectOpen = false;
    bool asked = false;
    bool overwrite = false;
    bool incomplete = selection.brokenGroup;
    // the listed files of the groups that were not imported, for the box at the end
    std::vector<std::string> failed = selection.leftOut;
    const auto fail = [&](const std::string& listed) {
        incomplete = true;
        failed.push_back(listed);
    };
    std::int32_t lastIndex = -1;
    const auto markers = m_services.markers ? m_services.markers() : std::array<std::u16string, 3>{};
    DataManager* manager = m_project.GetDataManager();
    ProjectSettings* settings = m_project.GetSettings();

    // Asks once whether existing data files may be replaced; false when the user said No.
    auto mayReplace = [&](const std::string& target) {
        std::error_code ec;
        if (overwrite || !fs::exists(target, ec)) return true;
        if (asked) return false;
        asked = true;
        if (m_services.question(kBoxExists, Buttons::YesNo) == Answer::Cancel) return false;
        overwrite = true;
        return true;
    };
    auto targetOf = [&](const std::string& dataName) {
        std::string target;
        m_project.GetProjectFolder(target);
        AppendPathPart(target, dataName);
        AppendExtension(".dzy", target);
        return target;
    };

    // The folders prepared for a new project, with the project files each held before: an import
    // that lands nothing takes away what it made there, so that the names stay free.
    struct Prepared {
        std::string folder;
        bool existed = false;
        std::set<std::string> before;
    };
    std::vector<Prepared> preparedFolders;
    const auto dropPrepared = [&] {
        for (const Prepared& p : preparedFolders) {
            DeleteProjectFiles(p.folder, p.before);
            std::error_code error;
            if (!p.existed && fs::is_directory(p.folder, error) && fs::is_empty(p.folder, error))
                fs::remove(p.folder, error);
        }
    };

    bool createdProject = false;
    bool stopped = false;
    // A file written and lost again (not read back) changes the folder even though nothing landed.
    bool folderChanged = false;
    for (std::size_t g = 0; g < n && !stopped; ++g) {
        const std::string& listed = selection.names[g];
        const std::size_t dot = listed.rfind('.');
        const std::string base = dot == std::string::npos ? listed : listed.substr(0, dot);
        const std::string extension = dot == std::string::npos ? std::string() : listed.substr(dot);
        const std::string suffix = base.size() >= 2 ? base.substr(base.size() - 2) : std::string();
        if (base.size() <= 2 ||
            !(EndsWithNoCase(suffix, "_X") || EndsWithNoCase(suffix, "_Y") || EndsWithNoCase(suffix, "_Z"))) {
            fail(listed);
            continue;
        }
        const std::string dataName = base.substr(0, base.size() - 2);
        const bool openBefore =
            projectOpen || (m_services.hasActiveDocument && m_services.hasActiveDocument());
        projectOpen = openBefore;
        if (projectOpen) {
            if (!mayReplace(targetOf(dataName))) {
                Finish();
                break;
            }
        } else {
            std::string candidate = m_services.location ? m_services.location() : std::string();
            AppendPathPart(candidate, dataName);
            std::error_code ec;
            preparedFolders.push_back({candidate, fs::exists(candidate, ec), ProjectFiles(candidate)});
            int cancelled = 0;
            if (m_services.prepareImportProject(dataName, cancelled) == 0) {
                if (cancelled != 0 || m_services.question(kBoxExists, Buttons::YesNo) == Answer::Cancel) {
                    Finish();
                    dropPrepared();
                    return;
                }
            }
        }
        progress += tenth;
        Status(m_statusText, progress);
        std::array<std::string, 3> members;
        int count = 0;
        const char* suffixes[] = {"_X", "_Y", "_Z"};
        for (int p = 0; p < 3; ++p) {
            members[p] = FindMember(folder, dataName, suffixes[p], extension);
            count += members[p].empty() ? 0 : 1;
        }
        progress += tenth;
        Status(m_statusText, progress);
        if (count != 1 && count != 3) {
            fail(listed);
            continue;
        }
        std::array<std::vector<float>, 3> planes;
        std::int32_t size = 0;
        bool unreadable = false;
        for (int p = 0; p < 3 && !unreadable; ++p) {
            if (!members[p].empty()) {
                planes[p].assign(DataRecord::kPlaneValues, 0.0f);
                std::int32_t side = 0;
                const std::int32_t r = m_library.ImportCsvPlane(members[p], planes[p].data(), markers[0],
                                                                markers[1], markers[2], side);
                unreadable = r != 1 || (size != 0 && side != size);
                size = side;
            }
            progress += fifth;
            Status(m_statusText, progress);
        }
        if (unreadable) {
            fail(listed);
            continue;
        }
        if (!openBefore) {
            int reasonId = 0;
            std::string reasonPath;
            if (m_services.createImportProject(dataName, reasonId, reasonPath) == 0) {
                fail(reasonId == 0
                         ? listed
                         : listed + " - " + ShortForBox(reasonPath, 24, 56) + " - " + Text(reasonId));
                continue;
            }
            projectOpen = true;
            createdProject = true;
        }
        auto xyz = std::make_unique<float[]>(kXyzValues);
        for (int p = 0; p < 3; ++p) {
            const std::vector<float>& source =
                count == 1
                    ? *std::find_if(planes.begin(), planes.end(), [](const auto& v) { return !v.empty(); })
                    : planes[p];
            std::copy(source.begin(), source.end(), xyz.get() + p * DataRecord::kPlaneValues);
        }
        planes = {};
        progress += tenth;
        Status(m_statusText, progress);
        const std::string target = targetOf(dataName);
        std::error_code ec;
        // The list as it was, for a replacement that cannot be written.
        std::optional<DataCatalog> listBefore;
        if (fs::exists(target, ec)) {
            // Data files that existed are replaced only with the user's consent, in both branches.
            if (!mayReplace(target)) {
                Finish();
                stopped = true;
                continue;
            }
            // The file stays until the new one has taken its place whole: the save replaces it only
            // then, so a write that fails (a full disk, a read-only file) loses nothing.
            if (DataCatalog* catalog = m_project.GetDataCatalog()) {
                listBefore = *catalog;
                catalog->RemoveEntry(target);
            }
        }
        const std::tm now = m_services.now ? m_services.now() : std::tm{};
        char date[64];
        std::snprintf(date, sizeof date, "%d,%d,%d,%d,%d,%d", now.tm_year + 1900 - 2000, now.tm_mon + 1,
                      now.tm_mday, now.tm_hour, now.tm_min, now.tm_sec);
        DataManager::ImportedData data;
        data.condition = &settings->measureCondition;
        data.path = target;
        data.xyz = xyz.get();
        data.kind = static_cast<std::int16_t>(DataKind::CsvImport);
        data.evaluation = &settings->evaluationCondition;
        data.size = static_cast<std::int16_t>(size);
        data.recordOption = 0;
        data.userCalibrationType = m_project.GetUserCalibrationType();
        data.date = date;
        data.shutter = u"Shutter";
        std::int32_t index = -1;
        std::error_code saveError;
        {
            SystemErrorCatch caught(*manager);
            index = CreateCheckedData(data);
            saveError = caught.Error();
        }
        if (index >= 0) lastIndex = index;
        if (index < 0) {
            folderChanged = folderChanged || index == kNotReadBack;
            if (listBefore && index != kNotReadBack) *m_project.GetDataCatalog() = *listBefore;
            fail(NotSavedLine(listed, target, index != kNotReadBack ? saveError : std::error_code()));
        }
        Status(kImporting, progress += tenth);
    }
    if (lastIndex != -1) {
        DataRefreshHold hold(m_project.GetFrameMediator());
        m_project.ShowDataList(m_project.GetDataCatalog());
        manager->ApplyDataSettings();
        m_project.UpdateCurrentData();
        if (FrameMediator* frame = m_project.GetFrameMediator()) frame->RefreshDataPanes(lastIndex);
    }
    // Nothing landed in a project of its own: no folder made for it stays behind.
    if (lastIndex == -1 && !createdProject) dropPrepared();
    if (incomplete) {
        Status(std::string(), 100);
        // Four of five groups imported is no failure of the whole: the box names what was not.
        Error(lastIndex != -1 ? kBoxPartial : kBoxFailed, JoinLines(failed));
        Finish();
    }
    // Shown again only when the folder changed: a refill would drop the user's selection, and with
    // no project open there is no folder to show.
    if (lastIndex == -1 && !folderChanged) return;
    std::string projectFolder;
    m_project.GetProjectFolder(projectFolder);
    m_project.SetProjectFolder(projectFolder);
}

} // namespace zy
