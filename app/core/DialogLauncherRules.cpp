/*
 * Turns dialog outcomes into result codes, picks usable files from a legacy selection, formats the
 * text for one pixel and runs the user calibration dialogs. The calibration flow works on local
 * copies and reaches the project settings only after an editing dialog was accepted. The dialogs
 * come in through an interface, so the flow itself only decides which one is run next.
 */
#include "app/core/DialogLauncherRules.h"

#include "app/core/ColorGamutSet.h"
#include "app/core/ProjectSettings.h"
#include "app/core/SettingManager.h"
#include "app/core/UserCalibData.h"
#include "app/core/ValueFormat.h"
#include "shared/PixelSentinels.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace zy {

namespace {

std::string FileNamePart(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The extension with its dot, "" when the name has none.
std::string Extension(const std::string& name) {
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

int EvaluationConditionResult(bool ok, bool firstFlag, bool secondFlag) {
    if (!ok) return 0;
    // Each flag picks one bit of its own pair, so an accepted dialog gives 5, 6, 9 or 10 and never
    // the 0 of a cancelled one. Example: first true and second false give 1 | 8 = 9.
    return (firstFlag ? 1 : 2) | (secondFlag ? 4 : 8);
}

int DataSettingResult(bool ok, bool sizeChanged) {
    if (!ok) return 0;
    return sizeChanged ? 2 : 1;
}

int SelectLegacyFileNames(const std::vector<std::string>& chosen, std::vector<std::string>& files,
                          int& incomplete, std::vector<std::string>* leftOut) {
    files.clear();
    incomplete = 0;
    if (leftOut != nullptr) leftOut->clear();
    // The result is -1 when nothing usable was chosen, 0 for a single .mcl file and 1 as soon as
    // one .csv is seen, even if every .csv is left out below.
    int result = -1;
    std::vector<std::string> csvNames;
    for (const std::string& path : chosen) {
        const std::string name = FileNamePart(path);
        const std::string extension = Lower(Extension(name));
        // An .mcl file wins only if no .csv came before it in the selection; after a .csv it is
        // skipped.
        if (extension == ".mcl" && csvNames.empty()) {
            files.push_back(name);
            return 0;
        }
        if (extension == ".csv") {
            csvNames.push_back(name);
            result = 1;
        }
    }
    std::set<std::string> stems;
    for (const std::string& name : csvNames) {
        // The extension is known to be ".csv" in some letter case, so cutting four characters
        // cannot underflow.
        const std::string base = name.substr(0, name.size() - 4);
        const std::string suffix = base.size() > 2 ? Lower(base.substr(base.size() - 2)) : std::string();
        if (suffix != "_x" && suffix != "_y" && suffix != "_z") {
            incomplete = 1;
            if (leftOut != nullptr) leftOut->push_back(name);
            continue;
        }
        // Only the first file of a stem is kept: a_x.csv and a_Y.csv share the stem "a", so files
        // receives just a_x.csv. Stems are compared with their letter case.
        if (stems.insert(base.substr(0, base.size() - 2)).second) files.push_back(name);
    }
    return result;
}

int FormatPixelValueText(int x, int y, float value, std::string& text, int quantity,
                         const DataOutputSettings& settings) {
    text.clear();
    // A negative coordinate leaves the text empty. Otherwise a sentinel at 3, 7 reads " [3.7]
    // ----".
    if (x < 0 || y < 0) return 0;
    text = " [" + std::to_string(x) + "." + std::to_string(y) + "] ";
    if (IsSentinel(value))
        text += "----";
    else
        text += FormatQuantityValue(static_cast<unsigned>(quantity), value, settings);
    return 0;
}

int RunUserCalibrationFlow(ProjectSettings& settings, UserCalibrationDialogs& dialogs) {
    UserCalibData record = settings.userCalibration;
    ColorGamutSet gamuts;
    int type = 0;
    std::string path;
    if (!dialogs.RunTypeSelection(type, path)) return 0;
    std::string fileText;
    int fromFile = 0;
    if (type == 5) {
        // Only ".ccl" in small letters is a colour-gamut list; every other name is read as ".ucl".
        if (Extension(FileNamePart(path)) == ".ccl") {
            if (dialogs.LoadGamutSetFile(path, gamuts) != 0) return 0;
            type = 4;
        } else {
            if (dialogs.LoadUserCalibFile(path, record) != 0) return 0;
            type = record.type;
        }
        // The path and the flag tell the editing dialog that its data came from a file; for the
        // other types they stay empty and 0.
        fileText = path;
        fromFile = 1;
    }
    if (type >= 1 && type <= 3) {
        if (dialogs.RunUserCalibEdit(type, record, fileText, fromFile)) {
            settings.userCalibration = record;
            MarkSettingsModified(&settings);
        }
    } else if (type == 4) {
        if (dialogs.RunColorGamutManage(gamuts, fileText, fromFile)) {
            settings.colorGamuts = gamuts;
            MarkSettingsModified(&settings);
        }
    }
    return 0;
}

} // namespace zy
