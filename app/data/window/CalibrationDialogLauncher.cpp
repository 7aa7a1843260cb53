/*
 * Opens the calibration dialogs modally and gives each one the services it needs as callbacks, so
 * that the dialogs themselves never call the file chooser or the file reading and writing
 * directly. Each run method asks the context for the parent window, fills a Services struct,
 * builds the dialog on the stack and returns true only when it ends with OK. The callbacks capture
 * this launcher, so it has to outlive the modal loop. File errors, overwrite questions and write
 * failures go through the one shared message object.
 */
#include "app/data/window/CalibrationDialogLauncher.h"

#include "app/controls/FileChooser.h"
#include "app/controls/TextSource.h"
#include "app/core/ColorGamutSet.h"
#include "app/core/SystemError.h"
#include "app/core/UserCalibData.h"
#include "app/core/UserMessages.h"
#include "app/data/UserCalibFiles.h"
#include "app/data/window/ColorGamutEdit.h"
#include "app/data/window/ColorGamutManage.h"
#include "app/data/window/UserCalibEdit.h"
#include "app/data/window/UserCalibTypeSelection.h"
#include "extlibs/res/ResourceIds.h"

#include <filesystem>
#include <optional>

namespace zy {

namespace {

// Only the resource ids are fixed here; the filter text is looked up through Text() each time a
// chooser opens.
constexpr int kCalibrationFilter = res::IDS_USERCAL_FILE_FILTER;
constexpr int kGamutFilter = res::IDS_GAMUT_FILE_FILTER;

// All strings come in as UTF-8 and are converted here. The extension is passed on only when
// saving; for opening it has no effect.
std::optional<std::string> ChooseFile(wxWindow* parent, const std::string& filter, const std::string& folder,
                                      const std::string& name, const std::string& extension, bool save) {
    FileChooser::Request request;
    request.mode = save ? FileChooser::Mode::Save : FileChooser::Mode::Open;
    request.owner = parent;
    request.folder = wxString::FromUTF8(folder);
    request.name = wxString::FromUTF8(name);
    request.filter = wxString::FromUTF8(filter);
    if (save) request.extension = wxString::FromUTF8(extension);
    return FileChooser::ChooseOne(request);
}

} // namespace

CalibrationDialogLauncher::CalibrationDialogLauncher(Context context, UserMessages& messages)
    : m_context(std::move(context)), m_messages(messages) {}

// Without a text source, or for an id it has no string for, the result is an empty string, so
// callers can use it unchecked.
std::string CalibrationDialogLauncher::Text(int id) const {
    return m_context.texts ? m_context.texts->String(unsigned(id)).value_or(std::string()) : std::string();
}

// Turns the message object into the set of callbacks that the file functions report through. The
// lambdas hold a reference to it, so a Ui must not be kept longer than the messages; here one is
// built afresh for each load or save.
struct CalibrationDialogLauncher::FileUi {
    static UserCalibFiles::Ui Make(UserMessages& shown) {
        UserCalibFiles::Ui ui;
        // The path is appended to the message text, as in "text - path"; an id without text still
        // shows the path.
        ui.fileError = [&shown](int id, const std::string& path) {
            shown.Show(id, shown.Text(id).value_or("") + " - " + path, MessageIcon::Error);
        };
        // Only an explicit OK allows overwriting; every other answer counts as a refusal.
        ui.confirmOverwrite = [&shown] {
            return shown.Show(UserCalibFiles::kOverwriteQuestion,
                              shown.Text(UserCalibFiles::kOverwriteQuestion).value_or(""),
                              MessageIcon::Warning, MessageButtons::OkCancel) == MessageAnswer::Ok;
        };
        ui.systemError = [&shown](const std::string& path, const std::error_code& error) {
            ShowFileWriteFailure(shown, path, error);
        };
        // The text arrives ready made, so there is no message id to pass and 0 is given instead.
        ui.writeError = [&shown](const std::string& text) { shown.Show(0, text, MessageIcon::Error); };
        return ui;
    }
};

int CalibrationDialogLauncher::LoadGamutSetFile(const std::string& path, ColorGamutSet& set) {
    return UserCalibFiles::LoadGamutSet(path, set, FileUi::Make(m_messages));
}

int CalibrationDialogLauncher::LoadUserCalibFile(const std::string& path, UserCalibData& data) {
    return UserCalibFiles::LoadUserCalib(path, data, FileUi::Make(m_messages));
}

// type and path are outputs and keep their old values when the dialog is cancelled.
bool CalibrationDialogLauncher::RunTypeSelection(int& type, std::string& path) {
    wxWindow* parent = m_context.parent ? m_context.parent() : nullptr;
    UserCalibTypeSelection::Services services;
    services.messages = &m_messages;
    services.chooseFile = [this, parent] {
        return ChooseFile(parent, Text(kCalibrationFilter), m_context.calibrationFolder, "UserCalib", "ucl",
                          false);
    };
    // a scratch record or set: the choice only has to read
    services.testRead = [this](const std::string& chosen) {
        // The extension picks the reader: exactly ".ccl" is read as a gamut set, anything else as
        // a user calibration record. Problems met while reading are shown by the load call itself.
        const std::string extension = std::filesystem::path(chosen).extension().string();
        if (extension == ".ccl") {
            ColorGamutSet scratch;
            return LoadGamutSetFile(chosen, scratch) == UserCalibFiles::kOk;
        }
        UserCalibData scratch;
        return LoadUserCalibFile(chosen, scratch) == UserCalibFiles::kOk;
    };
    // Each dialog is gone when its function returns, with whatever is still queued for its windows:
    // they borrow this launcher and the caller's records.
    UserCalibTypeSelection dialog(parent, m_context.texts, std::move(services));
    if (dialog.ShowModal() != ZyDialog::kIdOk) return false;
    type = dialog.Kind();
    path = dialog.Path();
    return true;
}

// The dialog works with the caller's data, which therefore has to live until this returns.
// fromFile is a flag: 0 means no, any other value yes.
bool CalibrationDialogLauncher::RunUserCalibEdit(int type, UserCalibData& data, const std::string& fileText,
                                                 int fromFile) {
    wxWindow* parent = m_context.parent ? m_context.parent() : nullptr;
    UserCalibEdit::Services services;
    services.messages = &m_messages;
    services.calibrationFolder = m_context.calibrationFolder;
    services.chooseSavePath = [this, parent](const std::string& name) {
        return ChooseFile(parent, Text(kCalibrationFilter), m_context.calibrationFolder, name, "ucl", true);
    };
    services.save = [this](const std::string& path, const UserCalibData& record, bool file) {
        return UserCalibFiles::SaveUserCalib(path, record, file, FileUi::Make(m_messages));
    };
    services.accept = m_context.applyUserCalibration;
    UserCalibEdit dialog(parent, m_context.texts, type, data, fileText, fromFile != 0, std::move(services));
    return dialog.ShowModal() == ZyDialog::kIdOk;
}

bool CalibrationDialogLauncher::RunColorGamutManage(ColorGamutSet& set, const std::string& fileText,
                                                    int fromFile) {
    wxWindow* parent = m_context.parent ? m_context.parent() : nullptr;
    ColorGamutManage::Services services;
    services.engine = m_context.engine;
    services.messages = &m_messages;
    services.drawing = m_context.drawing;
    services.calibrationFolder = m_context.calibrationFolder;
    services.chooseSavePath = [this, parent](const std::string& initial) {
        return ChooseFile(parent, Text(kGamutFilter), m_context.calibrationFolder, initial, "ccl", true);
    };
    services.save = [this](const std::string& path, const ColorGamutSet& working, bool file) {
        return UserCalibFiles::SaveGamutSet(path, working, file, FileUi::Make(m_messages));
    };
    // The manage dialog passes itself as owner, which places the edit dialog above it. An index of
    // -1 stands for a new gamut. OK in the edit dialog changes only the working set handed in
    // here, not the set given to RunColorGamutManage.
    services.editGamut = [this](wxWindow* owner, ColorGamutSet& working, int index,
                                const tagColorGamut& target) {
        ColorGamutEdit::Services edit;
        edit.engine = m_context.engine;
        edit.messages = &m_messages;
        edit.drawing = m_context.drawing;
        ColorGamutEdit dialog(owner, m_context.texts, working, index, target, edit);
        return dialog.ShowModal() == ZyDialog::kIdOk;
    };
    ColorGamutManage dialog(parent, m_context.texts, set, fileText, fromFile != 0, std::move(services));
    return dialog.ShowModal() == ZyDialog::kIdOk;
}

} // namespace zy
