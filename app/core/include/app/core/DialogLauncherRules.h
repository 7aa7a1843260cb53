#pragma once

#include "app/core/DataOutputSettings.h"

#include <string>
#include <vector>

namespace zy {

struct ColorGamutSet;
struct ProjectSettings;
struct UserCalibData;

// What the launchers make of their dialogs' outcomes, without the dialogs.

// 0 unless OK; else (1 with the first flag, 2 without) + (4 with the second flag, 8 without).
int EvaluationConditionResult(bool ok, bool firstFlag, bool secondFlag);
// 0 unless OK; 2 when the data size changed, else 1.
int DataSettingResult(bool ok, bool sizeChanged);

// The walk over the names chosen in the import dialog, in the dialog's order (folders are cut
// off): the first older project file alone (result 0) unless a CSV file came first; otherwise
// one CSV file of each X/Y/Z set (result 1), incomplete set to 1 for a CSV name without such a
// suffix (named in leftOut, when given); -1 when nothing usable was chosen.
int SelectLegacyFileNames(const std::vector<std::string>& chosen, std::vector<std::string>& files,
                          int& incomplete, std::vector<std::string>* leftOut = nullptr);

// " [x.y] " and the value with the quantity's decimals, " [x.y] ----" for the sentinels, "" when x
// or y is negative; always 0.
int FormatPixelValueText(int x, int y, float value, std::string& text, int quantity,
                         const DataOutputSettings& settings);

// The dialogs of the user-calibration command, so that its flow runs without windows.
class UserCalibrationDialogs {
public:
    virtual ~UserCalibrationDialogs() = default;
    // The type choice: false unless OK; type 0 none, 1 to 3 calibration kinds, 4 colour gamut,
    // 5 from the file in path.
    virtual bool RunTypeSelection(int& type, std::string& path) = 0;
    // 0 when read; they report their own failures.
    virtual int LoadGamutSetFile(const std::string& path, ColorGamutSet& set) = 0;
    virtual int LoadUserCalibFile(const std::string& path, UserCalibData& data) = 0;
    // True on OK (the record or list edited in place).
    virtual bool RunUserCalibEdit(int type, UserCalibData& data, const std::string& fileText,
                                  int fromFile) = 0;
    virtual bool RunColorGamutManage(ColorGamutSet& set, const std::string& fileText, int fromFile) = 0;
};

// Edits working copies and writes back only what an editor confirmed; always 0.
int RunUserCalibrationFlow(ProjectSettings& settings, UserCalibrationDialogs& dialogs);

} // namespace zy
