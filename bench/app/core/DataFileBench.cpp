// A 980 data file saved and loaded beside one plain write and read of the same bytes; the working
// planes' reduction and exclusion beside a copy of the planes (the bandwidth floor); a catalog
// filled from 2,000 data files.
#include "app/core/DataFile.h"
#include "app/core/DataManager.h"
#include "app/core/WorkingPlanes.h"
#include "shared/PixelSentinels.h"
#include "shared/archive/Archive.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The name keeps the benchmarks apart and the process id keeps runs at the same time apart. An
// existing folder is accepted; the caller removes it when done.
fs::path Folder(const std::string& name) {
    const fs::path folder =
        fs::temp_directory_path() / ("zy_bench_" + name + "_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    return folder;
}

// A measured-looking data: smooth planes with a few sentinels.
std::unique_ptr<zy::DataFile> SampleData() {
    auto data = std::make_unique<zy::DataFile>();
    // A fixed seed gives the same values in each run, so the results stay comparable.
    std::mt19937 random(3);
    // A ramp along each row of 980 plus a little noise: values run from 100 to about 345.74, with
    // the noise between 0 and 0.99.
    for (std::size_t i = 0; i < data->xyz.size(); ++i)
        data->xyz[i] = 100.0f + float(i % 980) * 0.25f + float(random() % 100) * 0.01f;
    // The sentinels go into the second plane alone. A step of 997 is one row and 17 columns, so
    // they spread over the columns instead of lining up in one.
    for (std::size_t i = 0; i < zy::DataRecord::kPlaneValues; i += 997)
        data->xyz[zy::DataRecord::kPlaneValues + i] = zy::UnderRangeValue;
    return data;
}

// The file's content made in memory by the same serialisation, so the plain benchmarks move a data
// file's bytes and the load benchmark gets a file without going through Save.
std::vector<std::byte> SampleBytes() {
    auto data = SampleData();
    zy::Archive ar = zy::Archive::ForStoring();
    zy::SerializeDataFile(ar, *data);
    return ar.Bytes();
}

void PlainWrite(const fs::path& path, const std::vector<std::byte>& bytes, bool sync) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // A short write counts as a failure. So does a failed open: write then returns -1, which is
    // not the size, and the program stops.
    if (::write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size())) std::abort();
    if (sync) ::fsync(fd);
    ::close(fd);
}

// The argument turns the fsync on. The run with 1 is the closer one to compare with
// BM_DataFileSave, which syncs as well.
void BM_PlainWrite(benchmark::State& state) {
    const fs::path folder = Folder("plainwrite");
    const auto bytes = SampleBytes();
    for (auto _ : state)
        PlainWrite(folder / "plain.dzy", bytes, state.range(0) != 0);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
    fs::remove_all(folder);
}
BENCHMARK(BM_PlainWrite)->Arg(0)->Arg(1)->ArgName("fsync")->Unit(benchmark::kMillisecond);

// Saving is atomic: a temporary file, fsync, rename, fsync of the folder.
void BM_DataFileSave(benchmark::State& state) {
    const fs::path folder = Folder("save");
    auto data = SampleData();
    // Save reports success as 0, while Load further down reports it as 1.
    for (auto _ : state)
        if (data->Save((folder / "data.dzy").string()) != 0) state.SkipWithError("save failed");
    // The rate rests on a fixed number of bytes per save, where the plain benchmarks use
    // bytes.size(). If the size of the file changes, this number has to follow.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * 11525006);
    fs::remove_all(folder);
}
BENCHMARK(BM_DataFileSave)->Unit(benchmark::kMillisecond);

void BM_PlainRead(benchmark::State& state) {
    const fs::path folder = Folder("plainread");
    const auto bytes = SampleBytes();
    // Written just before it is read and without a sync, so the reads normally come from the
    // system's file cache. The time is then that of the copying, not of the disk.
    PlainWrite(folder / "plain.dzy", bytes, false);
    std::vector<std::byte> in(bytes.size());
    for (auto _ : state) {
        const int fd = ::open((folder / "plain.dzy").c_str(), O_RDONLY);
        if (::read(fd, in.data(), in.size()) != ssize_t(in.size())) state.SkipWithError("short read");
        ::close(fd);
        benchmark::DoNotOptimize(in.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
    fs::remove_all(folder);
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

void BM_DataFileLoad(benchmark::State& state) {
    const fs::path folder = Folder("load");
    const auto bytes = SampleBytes();
    PlainWrite(folder / "data.dzy", bytes, false);
    zy::DataFile data;
    // The same object is loaded again and again from a file made like that of BM_PlainRead; the
    // difference between the two times is the cost of the parsing and whatever else Load does.
    for (auto _ : state)
        if (data.Load((folder / "data.dzy").string()) != 1) state.SkipWithError("load failed");
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
    fs::remove_all(folder);
}
BENCHMARK(BM_DataFileLoad)->Unit(benchmark::kMillisecond);

// The floor of every pass over the planes: reading the three stored planes and writing three.
void BM_CopyPlanes(benchmark::State& state) {
    auto data = SampleData();
    for (auto _ : state) {
        std::memcpy(data->working.data(), data->xyz.data(), data->xyz.size() * sizeof(float));
        // Makes the compiler treat the copied planes as read, so that it can't drop the copy as
        // unused.
        benchmark::ClobberMemory();
    }
    // Twice the size of the planes, because the bytes read and the bytes written both count.
    state.SetBytesProcessed(std::int64_t(state.iterations()) *
                            std::int64_t(2 * data->xyz.size() * sizeof(float)));
}
BENCHMARK(BM_CopyPlanes)->Unit(benchmark::kMillisecond);

void BM_ReduceXyzPlanes(benchmark::State& state) {
    auto data = SampleData();
    for (auto _ : state) {
        // The sizes 490 and 196 are 980 divided by 2 and by 5.
        zy::ReduceXyzPlanes(data->working.data(), *data, int(state.range(0)));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ReduceXyzPlanes)->Arg(490)->Arg(196)->ArgName("size")->Unit(benchmark::kMillisecond);

void BM_ExcludeInvalidPixels(benchmark::State& state) {
    auto data = SampleData();
    for (auto _ : state) {
        state.PauseTiming();
        // Exclusion works on the planes in place, so a second pass over its own result would be
        // different work. Fresh values are copied in while the clock is stopped.
        std::memcpy(data->working.data(), data->xyz.data(), data->xyz.size() * sizeof(float));
        state.ResumeTiming();
        zy::ExcludeInvalidPixels(data->working.data(), 980, 0, 980, 5.0f);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ExcludeInvalidPixels)->Unit(benchmark::kMillisecond);

// Listing a project folder reads the heads only.
void BM_CatalogFill(benchmark::State& state) {
    const fs::path folder = Folder("catalog");
    zy::DataRecord head;
    head.size = 196;
    head.dataSettings.dataSize = 196;
    zy::Archive ar = zy::Archive::ForStoring();
    zy::SerializeDataFile(ar, head);
    // Each file gets the first 4,096 bytes of the archive, which must be at least that long.
    // Cutting the planes off keeps 2,000 files at about 8 MB, and works as long as listing a
    // folder needs no more than the head.
    for (int i = 0; i < state.range(0); ++i)
        std::ofstream(folder / ("DATA" + std::to_string(i) + ".dzy"), std::ios::binary)
            .write(reinterpret_cast<const char*>(ar.Bytes().data()), 4096);
    zy::DataManager manager;
    for (auto _ : state)
        benchmark::DoNotOptimize(manager.FillCatalogFromFolder(folder.string()));
    state.counters["files"] = double(state.range(0));
    fs::remove_all(folder);
}
BENCHMARK(BM_CatalogFill)->Arg(2000)->ArgName("files")->Unit(benchmark::kMillisecond);

} // namespace
