/*
 * Takes one evaluation from the folders to the fetched results and reports its stages on the way.
 * The settings and images must reach the engine before it runs, and results are read only after a
 * run that did not fail. The caller keeps ownership of the engine and learns the ending from the
 * outcome's kind.
 */
#include "app/mura/MuraRun.h"

#include "app/mura/MuraProgressPosition.h"
#include "app/mura/MuraProtocol.h"
#include "extlibs/ZyMura/MuraEngine.h"

#include <string>

namespace zy {
namespace {

// Lives on ExecuteMuraRun's stack, so the pointer handed to the engine is valid only until that
// function returns.
struct ProgressContext {
    MuraProgressPosition position;
    const MuraRunReport* report;
};

int OnStep(void* context, int step) {
    auto* c = static_cast<ProgressContext*>(context);
    // Repeated or lower steps are swallowed here, so the reported progress never goes back.
    if (c->position.Advance(step) && c->report->progress) c->report->progress(c->position.Position());
    // non-zero: the evaluation goes on (it cannot be interrupted)
    return 1;
}

} // namespace

MuraRunOutcome ExecuteMuraRun(MuraEngine& engine, const MuraSettingsRecord& settings,
                              const std::filesystem::path& workFolder, const float* X, const float* Y,
                              const float* Z, std::int64_t secondsSince1970, const MuraRunReport& report) {
    MuraRunOutcome outcome;
    if (report.status) report.status(kMuraPreparingText);
    if (!PrepareMuraFolders(workFolder, outcome.failedFolder)) {
        outcome.kind = MuraRunOutcome::Kind::FolderFailed;
        if (report.folderFailed) report.folderFailed(outcome.failedFolder);
        return outcome;
    }
    // u8string yields char8_t characters, which are copied into the plain string the settings call
    // takes.
    const std::u8string utf8 = workFolder.u8string();
    PushMuraSettings(engine, settings, std::string(utf8.begin(), utf8.end()), secondsSince1970);
    engine.SetImages(980, X, Y, Z);
    if (report.status) report.status(kMuraEvaluatingText);
    ProgressContext context{{}, &report};
    outcome.runResult = engine.Run(&OnStep, &context);
    // Zero and above count as success; on failure the outcome keeps the engine's code but no
    // fetched results.
    if (outcome.runResult < 0) {
        outcome.kind = MuraRunOutcome::Kind::RunFailed;
        return outcome;
    }
    outcome.results = FetchMuraResults(engine);
    outcome.kind = MuraRunOutcome::Kind::Done;
    return outcome;
}

} // namespace zy
