/*
 * Finds the next project entry in a list, loads the project and copies its three float planes into
 * the caller's buffer. The loaded project stays in the module, where the getters and the two
 * Change calls take their values, so they describe the entry processed last. Names from the list
 * and from the project are cut to a base name before they are joined to the folder. The project
 * also stays when a later plane check fails, so those calls can describe an entry that returned
 * -1.
 */
#include "file_import/LegacyImportModule.h"

#include "file_import/ImportNames.h"
#include "file_import/LegacyProjectReader.h"
#include "shared/archive/ArchiveTextCodec.h"

#include <array>
#include <bit>
#include <cerrno>
#include <fcntl.h>
#include <span>
#include <sys/stat.h>
#include <unistd.h>

namespace zy::fileimport {

namespace {

// PlaneFile::Read puts file bytes straight into floats, so the machine's byte order must match the
// file's.
static_assert(std::endian::native == std::endian::little, "plane files are little-endian float32");

// An open plane file: a regular file of the folder itself (no link), opened without blocking on a
// FIFO.
class PlaneFile {
public:
    // Does not report failure by itself: the descriptor is then -1 and the size 0, so callers must
    // test IsOpen.
    explicit PlaneFile(const std::filesystem::path& path) {
        m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
        struct stat info {};
        // Checking the open descriptor, not the path, ensures that the file tested is the one read
        // later.
        if (m_fd >= 0 && (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode))) Close();
        if (m_fd >= 0) m_size = static_cast<std::uint64_t>(info.st_size);
    }
    ~PlaneFile() { Close(); }
    // A copy would close the same descriptor a second time.
    PlaneFile(const PlaneFile&) = delete;
    PlaneFile& operator=(const PlaneFile&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    std::uint64_t Size() const { return m_size; }
    // Fills the whole span from the start of the file or returns false. One pread may deliver less
    // than asked, so the loop moves on by what arrived.
    bool Read(std::span<float> values) const {
        auto* out = reinterpret_cast<char*>(values.data());
        std::size_t left = values.size_bytes();
        off_t offset = 0;
        while (left > 0) {
            const ssize_t got = ::pread(m_fd, out, left, offset);
            if (got < 0 && errno == EINTR) continue;
            // A result of 0 means that the file ended before the span was full.
            if (got <= 0) return false;
            out += got;
            left -= static_cast<std::size_t>(got);
            offset += got;
        }
        return true;
    }

private:
    // The reset to -1 lets the destructor run after an earlier close without closing again.
    void Close() {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }
    int m_fd = -1;
    std::uint64_t m_size = 0;
};

// Drops the four bytes of ".mcp" before decoding, so `entry` must end with them. An empty stem, or
// one of dots alone, becomes "Import".
std::u16string Stem(std::string_view entry) {
    std::u16string name = ArchiveTextCodec::DecodeLegacy(
        std::span(reinterpret_cast<const std::uint8_t*>(entry.data()), entry.size() - 4));
    return name.find_first_not_of(u'.') == std::u16string::npos ? u"Import" : name;
}

} // namespace

LegacyImportModule& LegacyImportModule::Instance() {
    static LegacyImportModule module;
    return module;
}

std::int32_t LegacyImportModule::ProcessProjectFile(std::string_view entryList, std::size_t& consumed,
                                                    const std::filesystem::path& folder, float* xyz,
                                                    std::u16string& dataName, bool& nameSet) {
    consumed = 0;
    nameSet = false;
    const std::size_t p = entryList.find(".mcp");
    // The flag is never cleared: once an entry has been found, a list without another one gives 0,
    // not -1.
    if (p == std::string_view::npos || p == 0) return m_projectFound ? 0 : -1;
    // For "a.mcpb.mcp" `p` is 1 and 5 bytes are consumed, so the rest starts at "b.mcp".
    consumed = p + 4;
    m_projectFound = true;
    m_excludedSpotCount = 0;

    const auto entry = ImportNames::BaseName(entryList.substr(0, p + 4));
    if (!entry) return -1;
    // A link could lead out of the folder: only a file of the folder itself is read.
    std::error_code ec;
    const std::filesystem::path projectPath = folder / *entry;
    const bool ownHeader = !std::filesystem::is_symlink(std::filesystem::symlink_status(projectPath, ec)) &&
                           LegacyProjectReader::Load(projectPath, m_project);
    // Without its own header the entry would come in as the previous measurement (its planes, its
    // name): it fails instead, named after itself.
    if (!ownHeader) {
        // The empty data name forces the substitute: "run1.mcp" gives "run1.dzy".
        dataName = ImportNames::DataFileName(u"", Stem(*entry));
        nameSet = true;
        return -1;
    }

    // Set before the planes are opened, so a failure there still reports the name.
    dataName = ImportNames::DataFileName(m_project.dataName, Stem(*entry));
    nameSet = true;

    // PlaneFile has no default constructor and cannot be copied, so each one is built in place.
    // All three stay open until the return.
    std::array<std::optional<PlaneFile>, 3> planes;
    const std::array<const std::u16string*, 3> names{&m_project.planeFileX, &m_project.planeFileY,
                                                     &m_project.planeFileZ};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto name = ImportNames::BaseName(ArchiveTextCodec::ToUtf8(*names[i]));
        if (!name) return -1;
        planes[i].emplace(folder / *name);
        if (!planes[i]->IsOpen()) return -1;
    }
    if (planes[0]->Size() != planes[1]->Size() || planes[0]->Size() != planes[2]->Size()) return -1;
    // The plane size is the file's: it must fit both the file and the slot.
    const std::int64_t a = m_project.planeDimensionA;
    const std::int64_t b = m_project.planeDimensionB;
    // Both factors come from 32-bit values, so the 64-bit product cannot overflow. The limit is
    // 960400 values.
    if (a < 0 || b < 0 || a * b > static_cast<std::int64_t>(kSlotValues)) return -1;
    const std::size_t count = static_cast<std::size_t>(a * b);
    // A plane file may be longer than needed; the excess is ignored.
    if (count * sizeof(float) > planes[0]->Size() || xyz == nullptr) return -1;
    // Slots start 960400 values apart whatever the plane size, and a smaller plane is packed at
    // the start of its slot.
    for (std::size_t i = 0; i < 3; ++i)
        if (!planes[i]->Read(std::span(xyz + i * kSlotValues, count))) return -1;
    // Tested last, so an unsupported resolution returns -1 with the planes already in `xyz`.
    return Resolution() < 0 ? -1 : 1;
}

// Types 1 and 3 pass through; any other, including the 0 held before a read, is reported as 2.
std::int32_t LegacyImportModule::CalibrationType() const {
    const std::int32_t type = m_project.measurement.calibrationType;
    return type == 3 || type == 1 ? type : 2;
}

std::int32_t LegacyImportModule::Resolution() const {
    const std::int32_t r = m_project.resolution;
    return r == 196 || r == 490 || r == 980 ? r : -1;
}

// The result is kept in `m_evaluation` because `out` receives pointers into it. Without an area,
// `out` is cleared and the stored evaluation is left alone.
void LegacyImportModule::ChangeEvaluation(ImportEvaluation& out) {
    if (!LegacyConversion::ToEvaluation(m_project, m_evaluation)) {
        out = ImportEvaluation{};
        return;
    }
    m_excludedSpotCount = m_evaluation.record.excludedSpotCount;
    out = m_evaluation.record;
}

void LegacyImportModule::ChangeMeasurement(ImportMeasureFields& fields, float& value) const {
    LegacyConversion::ToMeasurement(m_project.measurement, fields, value);
}

} // namespace zy::fileimport
