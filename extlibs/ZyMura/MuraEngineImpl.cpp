/*
 * Runs the evaluation on the stored planes, writes its four pictures and then publishes the
 * numbers. Only the plane pointers are kept, so the caller's buffers must stay alive until Run
 * returns. A failed Run returns a negative code and leaves the previous results in place.
 */
#include "extlibs/ZyMura/MuraEngineImpl.h"

#include "extlibs/ZyMura/BmpFile.h"
#include "platform/AtomicFile.h"

#include <filesystem>
#include <system_error>

namespace zy::mura {
namespace {

struct Progress {
    MuraProgressCallback callback;
    void* context;
};

// Turns the evaluation's step report into the caller's callback, which may be null.
void Report(void* context, int step) {
    const auto* p = static_cast<const Progress*>(context);
    if (p->callback) p->callback(p->context, step);
}

} // namespace

void MuraEngineImpl::SetImages(int size, const float* X, const float* Y, const float* Z) {
    m_planes = {size, X, Y, Z};
}

int MuraEngineImpl::Run(MuraProgressCallback callback, void* context) {
    Progress progress{callback, context};
    MuraResults results;
    MuraPictures pictures;
    const MuraStatus status = EvaluateMura(m_planes, m_settings, results, pictures, &Report, &progress);
    // Evaluation failures become -1 (NoImages) to -5 (NoValidPixel); the folder and file failures
    // below start at -10, so the two ranges stay apart.
    if (status != MuraStatus::Done) return -static_cast<int>(status);
    if (m_workFolder.empty()) return -10;
    // The char8_t cast makes the path constructor read the folder as UTF-8.
    const std::filesystem::path output =
        std::filesystem::path(reinterpret_cast<const char8_t*>(m_workFolder.c_str())) / "output";
    std::error_code ec;
    std::filesystem::create_directories(output, ec);
    if (ec) return -11;
    const std::pair<const char*, const RgbPicture*> files[] = {{"L_Edge.bmp", &pictures.lEdge},
                                                               {"UnevenL.bmp", &pictures.unevenL},
                                                               {"C_Edge.bmp", &pictures.cEdge},
                                                               {"UnevenC.bmp", &pictures.unevenC}};
    for (const auto& [name, picture] : files) {
        if (!platform::WriteFileAtomically(output / name, EncodeBmp(*picture), ec)) return -12;
    }
    // Results become visible only with their pictures.
    m_results = results;
    Report(&progress, 15);
    return 0;
}

} // namespace zy::mura
