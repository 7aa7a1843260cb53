#pragma once

#include "app/core/RangeExtraction.h"
#include "platform/Messaging.h"
#include "shared/PixelRect.h"
#include "shared/tagEvalRangeRect.h"

#include <cstdint>
#include <vector>

class EvalRangeExtractorInterface;

namespace zy {

// The rules of the range-extraction progress dialog, apart from its window: one automatic extraction
// on the extractor's worker thread, cancelled only by signalling it, ended by the worker's last
// message. The object owns the extractor and releases it only after the worker has ended.
class RangeExtractionRun {
public:
    using Factory = EvalRangeExtractorInterface* (*)();
    enum class Outcome { Running, Ok, Cancel };

    RangeExtractionRun(Factory factory, const RangeExtractionRequest& request);
    ~RangeExtractionRun();
    RangeExtractionRun(const RangeExtractionRun&) = delete;
    RangeExtractionRun& operator=(const RangeExtractionRun&) = delete;

    // Makes the extractor and starts it for the window; Cancel at once without a factory or extractor.
    Outcome Start(platform::WindowHandle notify);
    // A message of the worker: Ok when the results are in, Cancel when the run stopped on a cancel
    // request, Running for progress and for anything after the end (the run ends once).
    Outcome OnMessage(std::uint32_t message);
    // The user's Cancel: signals the extractor every time; the run ends with the worker's answer.
    void Cancel();

    bool Ended() const { return m_outcome != Outcome::Running; }
    int CancelSignals() const { return m_cancelSignals; }
    // After Ok: the ranges found (inclusive), or one over the whole image when nothing was found.
    const std::vector<tagEvalRangeRect>& FoundRanges() const { return m_found; }
    std::vector<tagEvalRangeRect> TakeFoundRanges() { return std::move(m_found); }
    // The search area that applies (right and bottom exclusive): the request's, or the whole image
    // when nothing was found.
    const PixelRect& Area() const { return m_request.area; }

private:
    void ReleaseExtractor();

    Factory m_factory;
    RangeExtractionRequest m_request;
    EvalRangeExtractorInterface* m_extractor = nullptr;
    Outcome m_outcome = Outcome::Running;
    int m_cancelSignals = 0;
    std::vector<tagEvalRangeRect> m_found;
};

} // namespace zy
