#include "file_import/LegacyConversion.h"
#include "file_import/LegacyProjectReader.h"
#include "shared/archive/Archive.h"
#include "shared/archive/ArchiveException.h"

#include <cstddef>
#include <cstdint>
#include <span>

// Older project files come from disk: every prefix and mutation must be read or stopped without
// reading past the bytes, and the conversion must take whatever was read.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zy::Archive ar = zy::Archive::ForLoading(std::span(reinterpret_cast<const std::byte*>(data), size));
    zy::fileimport::LegacyProject project;
    try {
        zy::fileimport::LegacyProjectReader::ReadHeader(ar, project);
        zy::fileimport::LegacyProjectReader::ReadMeasurementBlock(ar, project.measurement, true);
        ar.ReadString();
        zy::fileimport::LegacyProjectReader::ReadEvaluationBlock(ar, project);
    } catch (const zy::ArchiveException&) {
    }
    zy::fileimport::ConvertedEvaluation evaluation;
    zy::fileimport::LegacyConversion::ToEvaluation(project, evaluation);
    ImportMeasureFields fields{};
    float value = 0.0f;
    zy::fileimport::LegacyConversion::ToMeasurement(project.measurement, fields, value);
    return 0;
}
