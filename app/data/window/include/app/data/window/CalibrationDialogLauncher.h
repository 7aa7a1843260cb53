#pragma once

#include "app/core/DialogLauncherRules.h"

#include <functional>
#include <string>

class wxWindow;

namespace zy {

class ColorGamutEngine;
class TextSource;
class UserMessages;
namespace views {
class DrawingLibrary;
}

// The user-calibration flow's dialogs as the program shows them: the type choice, the matrix
// editor, the colour-gamut list and its gamut editor, the file reads and writes with their
// messages, and the file dialogs.
class CalibrationDialogLauncher : public UserCalibrationDialogs {
public:
    struct Context {
        std::function<wxWindow*()> parent;
        const TextSource* texts = nullptr;
        ColorGamutEngine* engine = nullptr;
        const views::DrawingLibrary* drawing = nullptr;
        std::string calibrationFolder; // the user-calibration folder of the application settings
        // Hands an edited matrix calibration to the calibration library; false when it refuses it.
        std::function<bool(const UserCalibData& record)> applyUserCalibration;
    };

    // The dialogs' boxes go through messages.
    CalibrationDialogLauncher(Context context, UserMessages& messages);

    bool RunTypeSelection(int& type, std::string& path) override;
    int LoadGamutSetFile(const std::string& path, ColorGamutSet& set) override;
    int LoadUserCalibFile(const std::string& path, UserCalibData& data) override;
    bool RunUserCalibEdit(int type, UserCalibData& data, const std::string& fileText, int fromFile) override;
    bool RunColorGamutManage(ColorGamutSet& set, const std::string& fileText, int fromFile) override;

private:
    struct FileUi;
    std::string Text(int id) const;

    Context m_context;
    UserMessages& m_messages;
};

} // namespace zy
