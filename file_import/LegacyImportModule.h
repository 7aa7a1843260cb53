#pragma once

#include "file_import/LegacyConversion.h"
#include "file_import/LegacyProject.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace zy::fileimport {

// The library's state between calls: whether a project entry was ever found and the older
// measurement read last. One per process (see Instance), used from one thread.
class LegacyImportModule {
public:
    static LegacyImportModule& Instance();

    // Takes the next ".mcp" entry of the list, reads it and copies its planes into the three
    // 980 x 980 slots of `xyz`. `consumed` receives the bytes of the list the entry took.
    // `dataName` is set (and `nameSet` true) once the proposed name is known.
    std::int32_t ProcessProjectFile(std::string_view entryList, std::size_t& consumed,
                                    const std::filesystem::path& folder, float* xyz, std::u16string& dataName,
                                    bool& nameSet);

    std::int32_t CalibrationType() const;
    const std::u16string& ImportDate() const { return m_project.importDate; }
    const std::u16string& ShutterSpeed() const { return m_project.measurement.shutterSpeedText; }
    std::int32_t Resolution() const;
    void ChangeEvaluation(ImportEvaluation& out);
    void ChangeMeasurement(ImportMeasureFields& fields, float& value) const;

    const LegacyProject& Project() const { return m_project; }
    std::int32_t ExcludedSpotCount() const { return m_excludedSpotCount; }

    static constexpr std::size_t kSlotValues = 980 * 980;

private:
    bool m_projectFound = false;
    LegacyProject m_project;
    std::int32_t m_excludedSpotCount = 0;
    ConvertedEvaluation m_evaluation;
};

} // namespace zy::fileimport
