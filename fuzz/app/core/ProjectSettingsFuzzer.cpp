/*
 * Reads project settings from arbitrary bytes, then requires that what was accepted can be stored,
 * reread and stored again to the same bytes. Input the reader rejects with either exception type
 * ends the run quietly.
 */
#include "app/core/ProjectSettings.h"

#include "app/core/FileException.h"
#include "shared/archive/Archive.h"
#include "shared/archive/ArchiveException.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace {

std::vector<std::byte> Store(const zy::ProjectSettings& s) {
    zy::Archive out = zy::Archive::ForStoring();
    zy::WriteProjectSettings(out, s);
    return out.Bytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zy::ProjectSettings record;
    try {
        zy::Archive in = zy::Archive::ForLoading(std::span(reinterpret_cast<const std::byte*>(data), size));
        zy::ReadProjectSettings(in, &record);
    } catch (const zy::ArchiveException&) {
        return 0;
    } catch (const zy::FileException&) {
        return 0;
    }
    std::vector<std::byte> first;
    try {
        first = Store(record);
    } catch (const zy::FileException&) {
        // The evaluation condition inside the settings is the only accepted reason for the writer
        // to refuse.
        if (zy::IsEvaluationConditionStorable(record.evaluationCondition)) __builtin_trap();
        return 0;
    }
    zy::ProjectSettings again;
    zy::Archive reread = zy::Archive::ForLoading(first);
    // Stands outside any try, so an exception on bytes written here escapes and fails the run.
    zy::ReadProjectSettings(reread, &again);
    if (reread.Remaining() != 0 || Store(again) != first) __builtin_trap();
    return 0;
}
