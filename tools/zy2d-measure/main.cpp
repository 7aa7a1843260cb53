// zy2d-measure: connects the first instrument (the simulated one on a machine without a real one)
// through the SDK library, measures once with the project's condition, and lands the data in the
// project folder as the program's measurement progress does. The project file is written when the
// folder has none. Exit code 0 when the data was written, 1 on a failure, 2 for a usage error.

#include "app/core/CZy2DProject.h"
#include "app/core/DataManager.h"
#include "app/core/FileNameHelpers.h"
#include "app/core/LensFocusTable.h"
#include "app/core/ProgramCalibrationFolder.h"
#include "app/core/ProjectFile.h"
#include "app/core/ProjectInstrument.h"
#include "app/core/ProjectSettings.h"
#include "app/core/RecordHelpers.h"
#include "eval_range/Zy2DEvalRange_Spot.h"
#include "platform/DynamicLibrary.h"
#include "sdk/Zy2DSDK.h"
#include "shared/ImageGeometry.h"
#include "shared/NotifyEvents.h"
#include "shared/ResultCodes.h"
#include "shared/archive/ArchiveTextCodec.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include <wx/init.h>

namespace fs = std::filesystem;
using zy::NOTIFY_MEASURE_DONE;
using zy::POLL_MEASURING;
using zy::RESULT_OK;

namespace {

// The project's view of the instrument, over the SDK library.
class SdkInstrument : public zy::ProjectInstrument {
public:
    // The count is taken after the list was refreshed; a negative result is turned into 0, which
    // callers read as no instrument.
    int UpdateInstrumentList() override {
        Zy2DSDK_UpdateInstrumentList();
        return std::max(0, Zy2DSDK_GetInstrumentCount());
    }
    std::int32_t GetConnectedSerial() override { return std::max(0, Zy2DSDK_IsConnectInstrument()); }
    std::int32_t GetModelType(std::int32_t serial) override { return Property(serial).modelVariant; }
    std::int32_t GetInstrumentVersion(std::int32_t serial) override {
        return Property(serial).firmwareVersion;
    }
    // The sync frequency is ignored and the parameter list stays empty; neither reaches the SDK.
    void SetSyncFrequency(int, double) override {}
    std::vector<std::pair<int, std::string>> GetParameterList(int) override { return {}; }
    InstrumentCondition GetCondition() override {
        InstrumentCondition condition{};
        Zy2DSDK_GetInstrumentCondition(&condition);
        return condition;
    }
    int SendCondition(const InstrumentCondition& condition) override {
        return Zy2DSDK_SetInstrumentCondition(&condition);
    }

private:
    // Looks the serial number up in the SDK's list. An unknown number gives a zeroed record, so
    // model and version then read as 0.
    static InstrumentProperty Property(std::int32_t serial) {
        const int count = std::max(0, Zy2DSDK_GetInstrumentCount());
        for (int i = 0; i < count; ++i) {
            InstrumentProperty p{};
            if (Zy2DSDK_GetInstrumentProperty(i, &p) == RESULT_OK && p.serialNumber == serial) return p;
        }
        return InstrumentProperty{};
    }
};

void Usage(std::ostream& out) {
    out << "usage: zy2d-measure [--calibration FOLDER] [--size 980|490|196] PROJECT_FOLDER\n"
           "       zy2d-measure --calibration-folder\n"
           "Measures once and writes the data into PROJECT_FOLDER (created when missing), named by the\n"
           "project's data-name pattern; PROJECT_FOLDER/<folder name>.pzy is written when missing.\n"
           "The calibration data is looked for where the program looks (its settings' calibration folder,\n"
           "else the one its first run makes) unless --calibration names a folder;\n"
           "--calibration-folder prints that folder and ends.\n";
}

// Returns 1, the exit code for a failure, so that main can return the call directly. A code of 0
// is left out of the message.
int Fail(const std::string& what, int code = 0) {
    std::cerr << "zy2d-measure: " << what;
    if (code != 0) std::cerr << " (" << code << ")";
    std::cerr << '\n';
    return 1;
}

// Starts one measurement and waits for it on the calling thread. Leaving the measuring state is
// not yet success: the event in the polling status decides. The contents of xyz count only when
// this returns true.
bool Measure(std::vector<float>& xyz) {
    if (const int r = Zy2DSDK_DoMeasurement(); r != RESULT_OK)
        return Fail("the measurement did not start", r), false;
    // The steady clock keeps the five minutes right even when the system time is changed
    // meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    int poll = 0;
    while ((poll = Zy2DSDK_PollingMeasurement()) == POLL_MEASURING) {
        if (std::chrono::steady_clock::now() > deadline) {
            // The measurement is stopped first, so that it does not run on after the program gave
            // up on it.
            Zy2DSDK_StopMeasurement();
            return Fail("the measurement did not end"), false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const PollingStatus* status = Zy2DSDK_GetPollingStatus();
    // Without a status record the last poll value is all there is to report.
    if (status == nullptr || status->event != NOTIFY_MEASURE_DONE)
        return Fail("the measurement failed", status != nullptr ? int(status->value) : poll), false;
    // The SDK writes into this buffer, so it needs its full size beforehand: three planes of
    // XyzPlaneValues floats, one each for X, Y and Z.
    xyz.assign(3 * zy::XyzPlaneValues, 0.0f);
    if (const int r = Zy2DSDK_GetAreaBaseData(xyz.data()); r != RESULT_OK)
        return Fail("no XYZ data", r), false;
    return true;
}

// The calibration data of the instrument that will be connected: a folder named by its serial number.
bool HasCalibrationData(const std::string& folder, std::int32_t serial) {
    // With the error code overload an unreadable folder counts as missing data instead of
    // throwing.
    std::error_code ec;
    return fs::is_directory(fs::path(folder) / std::to_string(serial), ec);
}

int NoCalibrationData(std::int32_t serial, const std::string& folder) {
    return Fail("no calibration data for instrument " + std::to_string(serial) + " in " + folder);
}

} // namespace

int main(int argc, char** argv) {
    // The program's documents folder comes from wx, which wants its application object.
    wxInitializer wx;
    std::string calibration, folderArg;
    int size = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            Usage(std::cout);
            return 0;
        }
        // Taken just as the sole argument; beside others it falls through to the usage error.
        if (a == "--calibration-folder" && argc == 2) {
            std::cout << zy::ProgramCalibrationFolder::OfThisUser().string() << '\n';
            return 0;
        }
        if ((a == "--calibration" || a == "--size") && i + 1 < argc) {
            (a == "--size" ? folderArg : calibration) = argv[++i];
            if (a == "--size") {
                size = std::atoi(folderArg.c_str());
                folderArg.clear();
            }
            continue;
        }
        // A second folder, an empty argument or an unknown option ends here.
        if (!folderArg.empty() || a.empty() || a[0] == '-') {
            Usage(std::cerr);
            return 2;
        }
        folderArg = a;
    }
    if (folderArg.empty() || (size != 0 && size != 980 && size != 490 && size != 196)) {
        Usage(std::cerr);
        return 2;
    }
    const fs::path folder = fs::absolute(folderArg).lexically_normal();
    // A path with a trailing slash has an empty last part, so the name then comes from its parent:
    // /data/run1/ gives run1.
    const std::string projectName =
        (folder.filename().empty() ? folder.parent_path() : folder).filename().string();
    if (zy::ValidateFileName(projectName) != 0)
        return Fail("the project folder's name cannot name a project: " + projectName);
    std::error_code ec;
    // A folder that is already there is not an error.
    fs::create_directories(folder, ec);
    if (ec) return Fail("cannot create " + folder.string() + ": " + ec.message());

    zy::CZy2DProject::Services services;
    services.projectName = [&] { return projectName; };
    zy::CZy2DProject project(services);
    SdkInstrument instrument;
    project.SetInstrument(&instrument);
    zy::ProjectSettings& settings = *project.GetSettings();
    const fs::path projectFile = folder / (projectName + ".pzy");
    const bool haveProject = fs::exists(projectFile);
    if (haveProject) {
        std::string why;
        if (zy::ProjectFile::Load(projectFile, settings, &why) != zy::ProjectFile::LoadResult::Loaded)
            return Fail("the project file does not read: " + why);
    }
    // Set after the project file was read, so it overrides the size stored there; saving the
    // project below makes it permanent.
    if (size != 0) settings.display.dataSettings.dataSize = static_cast<std::int16_t>(size);
    project.SetProjectFolder(folder.string());

    // Range extraction for conditions that ask for it, from the library beside this program.
    zy::platform::DynamicLibrary evalRange;
    Zy2DEvalRange_Spot_GetEvalRangeExtractorInterface_Fn makeExtractor = nullptr;
    // A library that does not load is no error: makeExtractor stays null and the measurement goes
    // on without an extractor source.
    if (evalRange.Load("Zy2DEvalRange_Spot", reinterpret_cast<const void*>(&Usage)))
        makeExtractor = reinterpret_cast<Zy2DEvalRange_Spot_GetEvalRangeExtractorInterface_Fn>(
            evalRange.Symbol("Zy2DEvalRange_Spot_GetEvalRangeExtractorInterface"));
    if (makeExtractor != nullptr) project.GetDataManager()->SetExtractorSource(makeExtractor);

    if (calibration.empty()) calibration = zy::ProgramCalibrationFolder::OfThisUser().string();
    if (Zy2DSDK_Enable() != RESULT_OK) return Fail("the SDK library is not available");
    int result = 1;
    // The loop runs once; it is there so that each failure after Zy2DSDK_Enable can break out to
    // the disconnect and disable calls below. A return in here would skip them.
    do {
        if (const int r = Zy2DSDK_SetCalibrationFolderPath(calibration.c_str()); r != RESULT_OK) {
            // The path error alone does not tell whose data is wanted, so the instruments are
            // listed to name the first one's serial number. With none found, the general message
            // below is used.
            if (r == zy::ERR_PATH) {
                InstrumentProperty first{};
                instrument.UpdateInstrumentList();
                if (Zy2DSDK_GetInstrumentProperty(0, &first) == RESULT_OK) {
                    NoCalibrationData(first.serialNumber, calibration);
                    break;
                }
            }
            Fail("the calibration folder " + calibration + " was refused", r);
            break;
        }
        if (instrument.UpdateInstrumentList() < 1) {
            Fail("no instrument attached");
            break;
        }
        InstrumentProperty first{};
        Zy2DSDK_GetInstrumentProperty(0, &first);
        // Checked before connecting, so that missing data is reported with its serial number and
        // folder.
        if (!HasCalibrationData(calibration, first.serialNumber)) {
            NoCalibrationData(first.serialNumber, calibration);
            break;
        }
        if (const int r = Zy2DSDK_ConnectInstrument(0); r != RESULT_OK) {
            if (r == zy::ERR_NO_CALIBRATION_DATA)
                NoCalibrationData(first.serialNumber, calibration);
            else
                Fail("the instrument did not connect", r);
            break;
        }
        InstrumentCondition condition{};
        zy::FillInstrumentCondition(settings.measureCondition, condition);
        if (const int r = Zy2DSDK_SetInstrumentCondition(&condition); r != RESULT_OK) {
            // The lens's files are read when the condition is sent.
            if (r == zy::ERR_CALIBRATION_FILE)
                Fail("the calibration data of lens " + std::to_string(settings.measureCondition.lens) +
                         " of instrument " + std::to_string(first.serialNumber) + " in " + calibration +
                         " is missing or damaged",
                     r);
            else
                Fail("the instrument refused the project's measurement condition", r);
            break;
        }
        std::vector<float> xyz;
        if (!Measure(xyz)) break;

        // The name: the project's pattern with its counter; a name whose file exists is passed over.
        auto& page = settings.display.measurementPage;
        // A pattern with $N can yield a new name for each counter value; one without it gets a
        // single try.
        const std::string pattern = zy::ArchiveTextCodec::ToUtf8(page.dataNamePattern);
        const bool counted = pattern.find("$N") != std::string::npos;
        std::string path;
        // 10000 tries cover each counter value from 0 to 9999 once, whatever the start. With the
        // counter at 7 and the files for 7 and 8 present, the loop stops at 9.
        for (int tries = 0; tries < 10000; ++tries) {
            // The call below replaces the pattern in path by the expanded name, so each round
            // starts again from the pattern.
            path = (folder / pattern).string();
            const int exists = zy::ExpandFileNamePattern(path, std::time(nullptr), page.dataNameCounter);
            path += ".dzy";
            if (exists == 0 && !fs::exists(path)) break;
            if (!counted) {
                path.clear();
                break;
            }
            page.dataNameCounter =
                static_cast<std::int16_t>(page.dataNameCounter >= 9999 ? 0 : page.dataNameCounter + 1);
        }
        // Also catches the case that all tries were used up and the last name is taken.
        if (path.empty() || fs::exists(path)) {
            Fail("the data file exists already: " + path);
            break;
        }
        // A copy, so that the values put in for the last focus index go into this data file and
        // not into the saved project.
        zy::DataSettingsRecord dataSettings = settings.display.dataSettings;
        if (zy::LensFocusTable::IsLastFocusIndex(settings.measureCondition.lens,
                                                 settings.measureCondition.focusIndex)) {
            dataSettings.imageCorrection = 0;
            dataSettings.rows = 1;
            dataSettings.columns = 1;
            dataSettings.targetLengthVertical = 620.0f;
            dataSettings.targetLengthHorizontal = 1100.0f;
            dataSettings.thresholdOfY = 30.0f;
        }
        const std::u16string name = zy::ArchiveTextCodec::FromUtf8(zy::GetFileTitleNoExt(path));
        const int index = project.GetDataManager()->CreateMeasurementData(
            xyz.data(), name, path, &dataSettings, &settings.measureCondition, &settings.evaluationCondition);
        if (index < 0) {
            Fail("the data file could not be written: " + path);
            break;
        }
        // The number just used is passed over for the next run, with 9999 going back to 0. This
        // waits until the data file has been written.
        if (counted)
            page.dataNameCounter =
                static_cast<std::int16_t>(page.dataNameCounter >= 9999 ? 0 : page.dataNameCounter + 1);
        // The project is saved after each successful measurement, also when it existed before,
        // because the counter and the size given by --size live in its settings.
        if (!zy::ProjectFile::Save(projectFile, settings, ec)) {
            Fail("the project file could not be written: " + ec.message());
            break;
        }
        // The path goes to standard output and failures to standard error, so a calling script can
        // read the file's name cleanly.
        std::cout << path << '\n';
        result = 0;
    } while (false);
    // Reached on success and after each break alike; result is still 1 unless the last step above
    // was passed.
    Zy2DSDK_DisconnectInstrument();
    Zy2DSDK_Disable();
    return result;
}
