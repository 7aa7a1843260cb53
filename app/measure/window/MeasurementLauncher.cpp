#include "app/measure/window/MeasurementLauncher.h"

#include "app/core/FrameMediator.h"

namespace zy {

bool MeasurementLauncher::ResendKeptCondition(const MeasurementProgress::Services& services,
                                              const InstrumentCondition& keptCondition) {
    const int r = services.sendCondition ? services.sendCondition(keptCondition) : 0;
    if (r == 1) return true;
    if (services.frame) services.frame->PostCommand(kDisconnectCommand);
    return false;
}

int MeasurementLauncher::RunMeasurementDialog(wxWindow* parent, MeasurementDialog::Services services,
                                              ProjectSettings& settings, const std::string& projectFolder,
                                              int mode) {
    // On the heap: its buttons may still have events queued when the modal loop ends.
    auto* dialog = new MeasurementDialog(parent, std::move(services), settings, projectFolder, mode);
    const int result = dialog->ShowModal() == ZyDialog::kIdOk ? 1 : 0;
    dialog->Destroy();
    return result;
}

int MeasurementLauncher::RunMeasurement(wxWindow* parent, const MeasurementProgress::Services& services,
                                        ProjectSettings& settings, DataManager& data,
                                        const std::string& projectFolder,
                                        InstrumentCondition& keptCondition) {
    int result = ZyDialog::kIdCancel;
    {
        MeasurementProgress dialog(parent, services, settings, data, projectFolder, &keptCondition);
        result = dialog.ShowModal();
    }
    if (result != ZyDialog::kIdOk) ResendKeptCondition(services, keptCondition);
    return result;
}

} // namespace zy
