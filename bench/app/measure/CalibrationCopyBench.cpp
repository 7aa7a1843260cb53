// Installing a generated calibration set against a plain recursive copy of the same tree: the
// installation's temporary folder, rename and flush should cost at most half again as much.

#include "app/measure/CalibrationCopy.h"
#include "extlibs/zy5kcal/CalibrationSetGenerator.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kSerial = 21000001;

// The initialiser runs on the first call, and both benchmarks call this ahead of their loops, so
// generating the set is never timed. The process id in the folder name keeps two concurrent runs
// apart.
const fs::path& Root() {
    static const fs::path root = [] {
        fs::path path = fs::temp_directory_path() / ("zy_copy_bench_" + std::to_string(::getpid()));
        fs::remove_all(path);
        zy5kcal::GeneratorOptions options;
        options.folder = (path / "medium").string();
        options.serial = kSerial;
        options.force = true;
        std::string error;
        zy5kcal::CalibrationSetGenerator(options).Run(error);
        std::atexit([] { fs::remove_all(Root()); });
        return path;
    }();
    return root;
}

void PlainRecursiveCopy(benchmark::State& state) {
    const fs::path source = Root() / "medium" / std::to_string(kSerial);
    const fs::path target = Root() / "plain";
    for (auto _ : state) {
        // Deleting the previous pass's copy is inside the timed loop here and in the installation
        // benchmark, so both figures carry that cost.
        fs::remove_all(target);
        // A recursive copy creates only the last folder of its destination, so the parent must
        // exist first.
        fs::create_directories(target);
        // The copy takes the contents of the source folder, not the folder itself, so the serial
        // number is appended again to get the same tree.
        fs::copy(source, target / std::to_string(kSerial), fs::copy_options::recursive);
    }
}
BENCHMARK(PlainRecursiveCopy)->Unit(benchmark::kMillisecond)->Iterations(5);

void InstallCalibrationSet(benchmark::State& state) {
    const fs::path source = Root() / "medium" / std::to_string(kSerial);
    const fs::path target = Root() / "installed";
    for (auto _ : state) {
        fs::remove_all(target);
        zy::CalibrationCopy copy(source, target);
        if (copy.Run() != zy::CalibrationCopy::Outcome::Copied) state.SkipWithError("installation failed");
    }
}
BENCHMARK(InstallCalibrationSet)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
