/*
 * Moves the program's settings between a wxConfigBase store and the public fields of
 * ApplicationSettings, and sets up the folders those settings name. Load reads everything first,
 * repairs the stored folders, and only then decides from an empty Location whether this is a first
 * run, in which case CreateDefaultFolders overwrites much of what was just read. Save writes the
 * fields back under the same keys, so a key changed on one side must be changed on the other.
 * Folder trouble is never fatal: the documents folder takes the place of one that cannot be made,
 * and the caller's callback, when set, is told.
 */
#include "app/core/ApplicationSettings.h"

#include <wx/confbase.h>

#include <array>
#include <system_error>

namespace zy {

namespace {

// The leading slash makes each key absolute, so the config object's current path does not matter.
// The trailing slash is needed because Key only joins the two parts.
constexpr const char* AppSection = "/AppSetting/";

// Entry i is the stored key of DataOutput.decimals[i] in both Load and Save, so the order must
// follow the indexes of that array. The texts are the keys in existing stores: a renamed one makes
// Load fall back to the default. Too few entries would still compile and leave null names at the
// end.
const std::array<const char*, QuantityTypeCount> DecimalNames{"DataOutputX",
                                                              "DataOutputY",
                                                              "DataOutputZ",
                                                              "DataOutputLv",
                                                              "DataOutputsmallX",
                                                              "DataOutputsmallY",
                                                              "DataOutputuprime",
                                                              "DataOutputvprime",
                                                              "DataOutputTcp",
                                                              "DataOutputdeltauv",
                                                              "DataOutputTcpJIS",
                                                              "DataOutputdeltauvJIS",
                                                              "DataOutputdomWavelength",
                                                              "DataOutputstimPurity",
                                                              "DataOutputEv"};

wxString Key(const char* section, const char* name) {
    return wxString(section) + name;
}
wxString AppKey(const char* name) {
    return Key(AppSection, name);
}

// int16 values are stored sign-extended and read back as the low 16 bits of what is stored.
std::int16_t ReadInt16(wxConfigBase& config, const wxString& key, long fallback) {
    // Nothing is clamped: a stored 65535 and a stored -1 both give -1, and 70000 gives 4464 (70000
    // - 65536).
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(config.ReadLong(key, fallback) & 0xFFFF));
}

void WriteInt16(wxConfigBase& config, const wxString& key, std::int16_t value) {
    config.Write(key, static_cast<long>(value));
}

std::string ReadString(wxConfigBase& config, const wxString& key, const char* fallback = "") {
    wxString value;
    config.Read(key, &value, wxString::FromUTF8(fallback));
    return value.utf8_string();
}

void WriteString(wxConfigBase& config, const wxString& key, const std::string& value) {
    // The value has to be valid UTF-8, because FromUTF8 turns malformed input into an empty
    // string.
    config.Write(key, wxString::FromUTF8(value));
}

wxString PaneSection(const char* pane) {
    return wxString("/Layout/") + pane + "/";
}

// An ID of -1, stored or missing, means no saved layout, and the pane then keeps all its present
// values. With an ID, a missing edge keeps its present value too, but a missing PaneInfo empties
// paneInfo.
void LoadPane(wxConfigBase& config, const char* pane, PaneLayout& layout) {
    const wxString section = PaneSection(pane);
    const long id = config.ReadLong(section + "ID", -1);
    if (id == -1) return;
    layout.id = static_cast<std::int32_t>(id);
    layout.left = static_cast<std::int32_t>(config.ReadLong(section + "Left", layout.left));
    layout.right = static_cast<std::int32_t>(config.ReadLong(section + "Right", layout.right));
    layout.top = static_cast<std::int32_t>(config.ReadLong(section + "Top", layout.top));
    layout.bottom = static_cast<std::int32_t>(config.ReadLong(section + "Bottom", layout.bottom));
    layout.paneInfo = ReadString(config, section + "PaneInfo");
}

// A pane with id -1 writes nothing, and an empty paneInfo is skipped; entries already in the store
// are left as they are in both cases.
void SavePane(wxConfigBase& config, const char* pane, const PaneLayout& layout) {
    if (layout.id == -1) return;
    const wxString section = PaneSection(pane);
    config.Write(section + "ID", static_cast<long>(layout.id));
    config.Write(section + "Left", static_cast<long>(layout.left));
    config.Write(section + "Right", static_cast<long>(layout.right));
    config.Write(section + "Top", static_cast<long>(layout.top));
    config.Write(section + "Bottom", static_cast<long>(layout.bottom));
    if (!layout.paneInfo.empty()) WriteString(config, section + "PaneInfo", layout.paneInfo);
}

// A stored folder that is missing is created; when that fails the documents folder takes its place.
void CheckFolder(std::string& folder, const SettingsEnvironment& env) {
    // Blank becomes empty and stays empty, with no folder made and no report. Load depends on this
    // to recognise a first run by its empty Location.
    ClearBlankFolder(folder);
    if (folder.empty()) return;
    if (EnsureFolder(folder)) return;
    // The report comes before the replacement so that it names the folder that failed.
    if (env.reportFolderFailure) env.reportFolderFailure(folder);
    folder = env.documents.string();
}

} // namespace

// Only a text made entirely of white space is cleared; a path with spaces around or inside it is
// kept unchanged.
void ClearBlankFolder(std::string& folder) {
    if (folder.find_first_not_of(" \t\r\n\f\v") == std::string::npos) folder.clear();
}

// The error_code overloads report file system errors without throwing. Success is judged by
// looking again, since create_directories also returns false when it had nothing to create. A
// plain file at the path gives false.
bool EnsureFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) return true;
    std::filesystem::create_directories(folder, ec);
    return std::filesystem::is_directory(folder, ec);
}

std::filesystem::path ApplicationSettings::DefaultRoot(const std::filesystem::path& documents) {
    return documents / "TOLVIRA NEMSKO" / "ZY-Q41w";
}

void ApplicationSettings::Load(wxConfigBase& config, const SettingsEnvironment& env) {
    DockStateId = ReadInt16(config, "/Layout/DockState/ID", -1);
    DockState = ReadString(config, "/Layout/DockState/Perspective");
    DockStateDpi = ReadInt16(config, "/Layout/DockState/Dpi", 0);
    LoadPane(config, "DataList", DataListLayout);
    LoadPane(config, "DataPreview", DataPreviewLayout);
    LoadPane(config, "DataProperty", DataPropertyLayout);

    CreateFolder = ReadInt16(config, AppKey("CreateFolder"), 1);
    Location = ReadString(config, AppKey("Location"));
    CalibDataPath = ReadString(config, AppKey("CalibDataPath"));
    EvalCondPath = ReadString(config, AppKey("EvalCondPath"));
    MeasureCondPath = ReadString(config, AppKey("MeasureCondPath"));
    UserCalibPath = ReadString(config, AppKey("UserCalibPath"));
    MuraPath = ReadString(config, AppKey("MuraPath"));

    // Must run before the Location test further down, which relies on a blank path having been
    // emptied. MuraPath is not among these folders and is not created here.
    for (std::string* folder : {&Location, &CalibDataPath, &EvalCondPath, &MeasureCondPath, &UserCalibPath})
        CheckFolder(*folder, env);

    // These fallbacks last only when a Location is stored. On a first run CreateDefaultFolders
    // replaces several of them: ShowOnStartup, for one, goes from 0 to 1.
    ShowOnStartup = ReadInt16(config, AppKey("ShowOnStartup"), 0);
    Brightness = ReadInt16(config, AppKey("Brightness"), 0);
    Scale = ReadInt16(config, AppKey("Scale"), 0);
    ScaleUnit = ReadInt16(config, AppKey("ScaleUnit"), 0);
    SelectedLens = ReadInt16(config, AppKey("SelectedLens"), 0);
    MaintenanceInterval = ReadInt16(config, AppKey("MaintenanceInterval"), 30);
    DeviceCount = ReadInt16(config, AppKey("DeviceCount"), 0);
    NoticeInterval = ReadInt16(config, AppKey("NoticeInterval"), 0);
    NotifyYear = ReadInt16(config, AppKey("NotifyYear"), 0);
    NotifyMonth = ReadInt16(config, AppKey("NotifyMonth"), 0);
    NotifyDay = ReadInt16(config, AppKey("NotifyDay"), 0);

    // Missing entries fall back to a fresh DataOutputSettings, not to the values this object holds
    // now.
    const DataOutputSettings defaults;
    for (int i = 0; i < QuantityTypeCount; ++i)
        DataOutput.decimals[i] = ReadInt16(config, AppKey(DecimalNames[i]), defaults.decimals[i]);
    DataOutput.imageCopy = ReadInt16(config, AppKey("DataOutputImageCopy"), defaults.imageCopy);
    DataOutput.overText = ReadString(config, AppKey("DataOutputOver"), "Over");
    DataOutput.underText = ReadString(config, AppKey("DataOutputUnder"), "Under");
    DataOutput.errorText = ReadString(config, AppKey("DataOutputError"), "Error");

    HardwareManual = ReadString(config, "/Manual/Hardware");
    SoftwareManual = ReadString(config, "/Manual/Software");

    // Has to follow all the reads, which would otherwise overwrite the first-run values. With an
    // empty store, Location goes from "" to the Project folder; once that is saved, the next Load
    // skips this branch.
    if (Location.empty()) {
        FirstRun = 1;
        CreateDefaultFolders(env);
    }
    // an empty work folder would put the mura results into whatever folder the program runs in
    if (MuraPath.empty()) MuraPath = DefaultMuraPath(env.documents).string();
}

// A neighbour of DefaultRoot under the same parent, not a folder inside it. Only the path is
// built; nothing is created.
std::filesystem::path ApplicationSettings::DefaultMuraPath(const std::filesystem::path& documents) {
    return documents / "TOLVIRA NEMSKO" / "ZY-Mura";
}

void ApplicationSettings::CreateDefaultFolders(const SettingsEnvironment& env) {
    std::filesystem::path root = DefaultRoot(env.documents);
    if (!EnsureFolder(root)) {
        if (env.reportFolderFailure) env.reportFolderFailure(root.string());
        // The subfolders are then tried directly under documents, for example documents/Project.
        // MuraPath does not follow this change of root.
        root = env.documents;
    }
    MuraPath = DefaultMuraPath(env.documents).string();
    MaintenanceInterval = 30;
    CreateFolder = 1;

    const std::pair<const char*, std::string*> folders[] = {{"Project", &Location},
                                                            {"CalibrationData", &CalibDataPath},
                                                            {"MeasurementCond", &MeasureCondPath},
                                                            {"EvaluationCond", &EvalCondPath},
                                                            {"UserCalibration", &UserCalibPath}};
    // Each folder falls back by itself, so one failure sends just that field to documents while
    // the others keep their own subfolders.
    for (const auto& [part, field] : folders) {
        std::filesystem::path folder = root / part;
        if (!EnsureFolder(folder)) {
            if (env.reportFolderFailure) env.reportFolderFailure(folder.string());
            folder = env.documents;
        }
        *field = folder.string();
    }

    ShowOnStartup = 1;
    Brightness = 1;
    Scale = 0;
    ScaleUnit = 1;
    SelectedLens = 0;
    HardwareManual = (env.programFolder / "Manual(ZY-7700).pdf").string();
    SoftwareManual = (env.programFolder / "Manual(ZY-Q41w).pdf").string();
    DataOutput = DataOutputSettings{};
    // Only the edges are reset. The ids stay as loaded, so SavePane still skips a pane whose id is
    // -1.
    for (PaneLayout* layout : {&DataPreviewLayout, &DataListLayout, &DataPropertyLayout}) {
        layout->left = 0;
        layout->right = 200;
        layout->top = 0;
        layout->bottom = 200;
    }
}

// FirstRun is not stored, as Load derives it from Location. Nothing is flushed here; when the
// values reach the disk is up to the config object and its owner.
void ApplicationSettings::Save(wxConfigBase& config) const {
    config.Write("/Layout/DockState/ID", static_cast<long>(DockStateId));
    // The perspective and its Dpi are written or skipped together, so a stored Dpi keeps belonging
    // to the stored perspective.
    if (!DockState.empty()) {
        WriteString(config, "/Layout/DockState/Perspective", DockState);
        WriteInt16(config, "/Layout/DockState/Dpi", DockStateDpi);
    }
    SavePane(config, "DataList", DataListLayout);
    SavePane(config, "DataPreview", DataPreviewLayout);
    SavePane(config, "DataProperty", DataPropertyLayout);

    WriteInt16(config, AppKey("CreateFolder"), CreateFolder);
    WriteString(config, AppKey("Location"), Location);
    WriteString(config, AppKey("CalibDataPath"), CalibDataPath);
    WriteString(config, AppKey("EvalCondPath"), EvalCondPath);
    WriteString(config, AppKey("MeasureCondPath"), MeasureCondPath);
    WriteString(config, AppKey("UserCalibPath"), UserCalibPath);
    WriteString(config, AppKey("MuraPath"), MuraPath);
    WriteInt16(config, AppKey("ShowOnStartup"), ShowOnStartup);
    WriteInt16(config, AppKey("Brightness"), Brightness);
    WriteInt16(config, AppKey("Scale"), Scale);
    WriteInt16(config, AppKey("ScaleUnit"), ScaleUnit);
    WriteInt16(config, AppKey("SelectedLens"), SelectedLens);
    WriteInt16(config, AppKey("MaintenanceInterval"), MaintenanceInterval);
    WriteInt16(config, AppKey("DeviceCount"), DeviceCount);
    WriteInt16(config, AppKey("NoticeInterval"), NoticeInterval);
    WriteInt16(config, AppKey("NotifyYear"), NotifyYear);
    WriteInt16(config, AppKey("NotifyMonth"), NotifyMonth);
    WriteInt16(config, AppKey("NotifyDay"), NotifyDay);
    for (int i = 0; i < QuantityTypeCount; ++i)
        WriteInt16(config, AppKey(DecimalNames[i]), DataOutput.decimals[i]);
    WriteInt16(config, AppKey("DataOutputImageCopy"), DataOutput.imageCopy);
    WriteString(config, AppKey("DataOutputOver"), DataOutput.overText);
    WriteString(config, AppKey("DataOutputUnder"), DataOutput.underText);
    WriteString(config, AppKey("DataOutputError"), DataOutput.errorText);
    WriteString(config, "/Manual/Hardware", HardwareManual);
    WriteString(config, "/Manual/Software", SoftwareManual);
}

} // namespace zy
