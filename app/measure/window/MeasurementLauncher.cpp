#include "app/measure/window/MeasurementLauncher.h"

namespace zy {

int MeasurementLauncher::RunMeasurementDialog(wxWindow* parent, MeasurementDialog::Services services,
                                              UserMessages& messages, ProjectSettings& settings,
                                              const std::string& projectFolder, int mode) {
    // Gone before this returns, and with it what is still queued for its windows (a box's change
    // posted by a key pressed together with Return): its pages borrow the caller's texts, which end
    // with the caller.
    MeasurementDialog dialog(parent, std::move(services), messages, settings, projectFolder, mode);
    const int result = dialog.ShowModal() == ZyDialog::kIdOk ? 1 : 0;
    dialog.StopFinder();
    return result;
}

} // namespace zy
