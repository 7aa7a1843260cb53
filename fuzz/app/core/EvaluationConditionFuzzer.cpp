/*
 * Feeds arbitrary bytes to the evaluation condition's reader and checks that what it accepts can
 * be stored, reread and stored again unchanged. Unlike FuzzRoundTrip, it lets the writer refuse a
 * condition.
 */
#include "app/core/EvaluationCondition.h"

#include "app/core/FileException.h"
#include "shared/archive/Archive.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace {

std::vector<std::byte> Store(zy::EvaluationCondition& c) {
    zy::Archive out = zy::Archive::ForStoring();
    zy::SerializeEvaluationCondition(out, c);
    return out.Bytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zy::EvaluationCondition record;
    try {
        zy::Archive in = zy::Archive::ForLoading(std::span(reinterpret_cast<const std::byte*>(data), size));
        zy::SerializeEvaluationCondition(in, record);
    } catch (const zy::FileException&) {
        return 0;
    }
    std::vector<std::byte> first;
    try {
        first = Store(record);
    } catch (const zy::FileException&) {
        // The writer may refuse only what the predicate also calls not storable; a disagreement
        // stops the run.
        if (zy::IsEvaluationConditionStorable(record)) __builtin_trap();
        return 0;
    }
    // What was written here must read back whole and write the same bytes again.
    zy::EvaluationCondition again;
    zy::Archive reread = zy::Archive::ForLoading(first);
    zy::SerializeEvaluationCondition(reread, again);
    // Compares the two stored forms, not the fuzzer's input, which need not be in the form written
    // here.
    if (reread.Remaining() != 0 || Store(again) != first) __builtin_trap();
    return 0;
}
