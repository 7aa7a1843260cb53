#include "app/measure/window/MeasurementLauncher.h"

namespace zy {

int MeasurementLauncher::RunMeasurementDialog(wxWindow* parent, MeasurementDialog::Services services,
                                              UserMessages& messages, ProjectSettings& settings,
                                              const std::string& projectFolder, int mode) {
    // On the heap: its buttons may still have events queued when the modal loop ends.
    auto* dialog =
        new MeasurementDialog(parent, std::move(services), messages, settings, projectFolder, mode);
    const int result = dialog->ShowModal() == ZyDialog::kIdOk ? 1 : 0;
    dialog->StopFinder();
    dialog->Destroy();
    return result;
}

} // namespace zy
