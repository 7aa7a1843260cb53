#pragma once

#include "app/core/DataOutputSettings.h"
#include "app/core/DisplayItemLists.h"
#include "app/views/TextExportJob.h"

#include "shared/SpotStatistics.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>

namespace zy {

// The evaluation-range library's spot statistics; bound when the library loads.
using SpotStatisticsCalculation = SpotStatistics* (*)(int count, const SpotColorValues* spots,
                                                      SpotStatistics* out);
void BindSpotStatisticsCalculation(SpotStatisticsCalculation calculation);
SpotStatisticsCalculation BoundSpotStatisticsCalculation();

// Language texts by id; nullopt when the library has none.
using ExportTexts = std::function<std::optional<std::string>(unsigned id)>;
// Puts UTF-8 text on the clipboard: 0, or a failure code.
using ClipboardWriter = std::function<int(const std::string& text)>;

struct TextExportContext {
    const DisplayItemLists* lists = nullptr; // chosen quantities and statistics (kind 3)
    int decimals = 2;                        // kinds 0 to 2
    const DataOutputSettings* settings = nullptr;
    ExportTexts texts;
    SpotStatisticsCalculation statistics = nullptr;
};

// Sentinels print the settings' Over, Under and Error texts, anything else with 0 to 6 decimals
// (another count prints 2); a negative value that prints as zero prints as zero.
std::string FormatColorValue(const DataOutputSettings& settings, int decimals, float value);
// The same with "----" for every sentinel and for a value that is not a number.
std::string FormatSpotValue(int decimals, float value);

// The job's text with bare line feeds: 0, or 1 when a spot group's statistics could not be made.
int BuildExportText(const TextExportJob& job, const TextExportContext& context, std::string& text);
// Builds the text and delivers it to the clipboard (when given) and then to the file (when given);
// the last delivery's code, else the build's.
// A failed file write's system error goes to writeError when given.
int BuildDataText(const TextExportJob& job, const ClipboardWriter& clipboard,
                  const std::filesystem::path* file, const TextExportContext& context,
                  std::error_code* writeError = nullptr);
// A file export: the list separator for csv, else tabs; the job's separator is a tab afterwards.
int WriteDataTextFile(TextExportJob& job, const std::filesystem::path& file, bool csv,
                      const TextExportContext& context, std::error_code* writeError = nullptr);
// UTF-8 with a byte-order mark and CR LF line ends, through a temporary file renamed over the target,
// so a failed write leaves any earlier file whole. 0, or 45 with the system's error in error.
int SaveTextFile(const std::filesystem::path& file, const std::string& text,
                 std::error_code* error = nullptr);
// The cell separator of ".csv" files: ";" where the user's decimal sign is ",", else ",".
std::string CsvListSeparator();
// Fills an empty job for the observation panel's selection type (0 whole image, 1 ticked ranges,
// 2 visible area, 3 ticked ranges with statistics, 4 cross sections, 5 spots; others select
// nothing) from the view's settings and the colour image, which adapter wraps. 0, or the visible
// area's error (visibleArea: right and bottom exclusive).
int FillExportJob(TextExportJob& job, int selection, const ViewDisplaySettings& settings,
                  const ColorImage& image, const ColorImageExport& adapter,
                  const std::function<int(PixelRect&)>& visibleArea);
// Whether a chosen file name asks for ".csv" (any letter case).
bool IsCsvFileName(const std::filesystem::path& file);
// A filled job's text in the image's displayed quantity, delivered to the clipboard when a writer
// is given, else written to the file (csv: see WriteDataTextFile); 7 with neither. A file that
// could not be written is 45, its system error in writeError.
int ExportJobText(TextExportJob& job, const ColorImage& image, const DataOutputSettings& output,
                  const DisplayItemLists& lists, const ExportTexts& texts, const ClipboardWriter& clipboard,
                  const std::filesystem::path* file, bool csv, std::error_code* writeError = nullptr);

} // namespace zy
