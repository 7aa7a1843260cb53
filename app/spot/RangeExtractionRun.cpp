#include "app/spot/RangeExtractionRun.h"

#include "shared/EvalRangeExtractorInterface.h"

#include <chrono>
#include <thread>

namespace zy {

RangeExtractionRun::RangeExtractionRun(Factory factory, const RangeExtractionRequest& request)
    : m_factory(factory), m_request(request) {}

RangeExtractionRun::~RangeExtractionRun() {
    ReleaseExtractor();
}

RangeExtractionRun::Outcome RangeExtractionRun::Start(platform::WindowHandle notify) {
    if (m_extractor == nullptr && m_factory != nullptr) m_extractor = m_factory();
    if (m_extractor == nullptr) {
        // Nothing would ever answer: the run ends before it began.
        m_outcome = Outcome::Cancel;
        return m_outcome;
    }
    StartRangeExtraction(*m_extractor, notify, m_request, 1);
    return m_outcome;
}

RangeExtractionRun::Outcome RangeExtractionRun::OnMessage(std::uint32_t message) {
    if (Ended() || m_extractor == nullptr) return Outcome::Running;
    if (message == WM_EVALRANGE_CANCELLED) {
        m_outcome = Outcome::Cancel;
        return m_outcome;
    }
    if (message != WM_EVALRANGE_DONE) return Outcome::Running;
    // The worker completed the lists before it posted this.
    m_found = RangesFromExtractorRects(m_extractor->GetRects());
    if (m_found.empty()) {
        const int n = m_request.imageSize;
        m_found.push_back(tagEvalRangeRect{0, 0, std::int16_t(n - 1), std::int16_t(n - 1)});
        m_request.area = PixelRect{0, 0, n, n};
    }
    m_outcome = Outcome::Ok;
    return m_outcome;
}

void RangeExtractionRun::Cancel() {
    if (m_extractor == nullptr || Ended()) return;
    m_extractor->Cancel();
    ++m_cancelSignals;
}

void RangeExtractionRun::ReleaseExtractor() {
    if (m_extractor == nullptr) return;
    // The worker posts its last message just before it drops its running flag: the object stays
    // until the flag is down. A run still going is asked to stop first.
    if (m_extractor->IsRunning() != 0) m_extractor->Cancel();
    while (m_extractor->IsRunning() != 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    m_extractor->Release();
    m_extractor = nullptr;
}

} // namespace zy
