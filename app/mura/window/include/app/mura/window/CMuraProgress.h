#pragma once

#include "app/controls/ZyDialog.h"
#include "app/core/MuraSettingsRecord.h"
#include "app/mura/MuraRun.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

class wxStaticText;

namespace zy {

class CZyProgress;
class MuraEngine;
class UserMessages;

// The progress of one mura evaluation: a worker runs the whole evaluation while the window shows its
// stage and a bar of 0 to 15. It cannot be stopped; it ends by itself, with OK when the results are
// in, Cancel after a failure (which it has reported).
class CMuraProgress : public ZyDialog {
public:
    static constexpr int kTextId = 1106;
    static constexpr int kBarId = 449;

    struct Job {
        MuraEngine* engine = nullptr;
        MuraSettingsRecord settings;
        std::filesystem::path workFolder;
        // The X, Y and Z planes one after another, owned by the run: the window may load other data
        // while the worker still reads these.
        std::shared_ptr<const std::vector<float>> planes;
    };

    // messages: where a failed run or a work folder that cannot be made is reported.
    CMuraProgress(wxWindow* parent, Job job, const TextSource* texts, UserMessages& messages);
    ~CMuraProgress() override;

    // Runs the evaluation modally; kIdOk with Outcome().results filled, else kIdCancel.
    int Run();
    // While the worker runs nothing ends the window, whoever asks (the mura window's own end passes a
    // Cancel up to it): the run's end does, with the run's result.
    void EndModal(int result) override;
    const MuraRunOutcome& Outcome() const { return m_outcome; }
    int BarPosition() const;

private:
    void Finished(MuraRunOutcome outcome);
    void ReportFolderFailed(const std::filesystem::path& folder);
    void SetStage(int stringId);

    Job m_job;
    // A box of the run is up: the run's end waits for it, so that the box never outlives its owner's loop.
    bool m_reporting = false;
    std::optional<MuraRunOutcome> m_heldOutcome;
    UserMessages& m_messages;
    MuraRunOutcome m_outcome;
    wxStaticText* m_text = nullptr;
    CZyProgress* m_bar = nullptr;
    std::thread m_worker;
};

} // namespace zy
