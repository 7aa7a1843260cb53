/*
 * Turns image values, range statistics, cross sections and spot results into separated text and
 * hands it to a clipboard callback or a file. FillExportJob gathers the data into a TextExportJob,
 * ExportJobText adds settings, labels and the statistics function, and BuildExportText picks one
 * of four layouts by the job's kind. The job only borrows the value plane, the adapter and the
 * mark and line spans, so their owners must outlive it. Text is built with bare '\n'; the byte
 * order mark and CRLF are added only on the way into a file. Results travel as int codes, with 0
 * for success.
 */
#include "app/views/DataTextExport.h"

#include "app/core/ColorImage.h"
#include "app/core/Geometry.h"
#include "app/core/ValueFormat.h"

#include "extlibs/res/ResourceIds.h"
#include "platform/AtomicFile.h"
#include "shared/PixelSentinels.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <langinfo.h>
#include <locale.h>
#include <new>

namespace zy {

namespace {

// Null until BindSpotStatisticsCalculation stores a function. ExportJobText loads it once into the
// context, so a rebinding from another thread cannot change the function in the middle of an
// export.
std::atomic<SpotStatisticsCalculation> g_statistics{nullptr};

// A precision outside 0 to 6 becomes 2. The buffer fits the largest finite double: a sign, 309
// digits, the decimal sign and six decimals make 317 characters.
std::string Fixed(int decimals, double value) {
    if (decimals < 0 || decimals > 6) decimals = 2;
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text = buffer;
    // Small negative values would print as a negative zero: -0.001 with 2 decimals gives "-0.00",
    // which is returned as "0.00". Formatting the zero with the same call keeps the comparison
    // valid whatever decimal sign the C locale uses.
    char zero[16];
    std::snprintf(zero, sizeof zero, "%.*f", decimals, 0.0);
    if (text == std::string("-") + zero) return zero;
    return text;
}

std::string Number(int value) {
    return std::to_string(value);
}

// Fixed English names of the fifteen quantities, used when the language library has no text.
constexpr const char* kQuantityNames[15] = {"X",
                                            "Y",
                                            "Z",
                                            "Lv",
                                            "x",
                                            "y",
                                            "u'",
                                            "v'",
                                            "Tcp",
                                            "duv",
                                            "Tcp(JIS)",
                                            "duv(JIS)",
                                            "Dominant Wavelength",
                                            "Excitation Purity",
                                            "Ev"};
// Indexed by quantity number, in step with kQuantityNames and kHasRatio; an entry moved in one
// table must move in the others.
constexpr unsigned kQuantityTextIds[15] = {
    res::IDS_QUANTITY_X,        res::IDS_QUANTITY_Y,       res::IDS_QUANTITY_Z,     res::IDS_QUANTITY_LV,
    res::IDS_QUANTITY_SMALL_X,  res::IDS_QUANTITY_SMALL_Y, res::IDS_QUANTITY_U,     res::IDS_QUANTITY_V,
    res::IDS_QUANTITY_T,        res::IDS_QUANTITY_DUV,     res::IDS_QUANTITY_T_JIS, res::IDS_QUANTITY_DUV_JIS,
    res::IDS_QUANTITY_DOMINANT, res::IDS_QUANTITY_PURITY,  res::IDS_QUANTITY_EV};
// The index is the statistic number from chosenStatistics, so this order must match the chain of
// conditions in AppendSpots that picks the value.
constexpr unsigned kStatisticTextIds[5] = {res::IDS_STAT_MAXIMUM, res::IDS_STAT_MINIMUM,
                                           res::IDS_STAT_AVERAGE, res::IDS_STAT_DEVIATION,
                                           res::IDS_STAT_RATIO};
// Quantities whose minimum / maximum ratio means something: X, Y, Z, Lv, Tcp, Tcp (JIS).
constexpr bool kHasRatio[15] = {true, true,  true, true,  false, false, false, false,
                                true, false, true, false, false, false, false};

// An unset lookup and an id without text both give an empty string. QuantityHeading then falls
// back to the English name; limit and statistic labels have no fallback and stay empty.
std::string Text(const TextExportContext& context, unsigned id) {
    if (context.texts)
        if (auto text = context.texts(id)) return *text;
    return {};
}

// Gives -1 for a missing image, a missing plane or a position outside it, so callers need no range
// check of their own. Planes are stored row by row: with width 4, column 1 of row 2 is index 9.
float ImageValue(const ExportImage* image, int column, int row) {
    if (image == nullptr) return -1.0f;
    const float* plane = image->Plane();
    const int width = image->Width(), height = image->Height();
    if (plane == nullptr || column < 0 || row < 0 || column >= width || row >= height) return -1.0f;
    return plane[std::size_t(row) * std::size_t(width) + std::size_t(column)];
}

// Both corners are inclusive. For columns 2 to 4 and row 5 the heading is two separators and then
// 2, 3, 4, and the next line is one separator, 5 and three values, so the values stand under their
// column numbers. The last row gets no newline; BuildExportText separates the blocks.
void AppendGrid(const TextExportJob& job, const TextExportContext& context, const PixelRect& r,
                std::string& text) {
    const std::string& sep = job.separator;
    text += sep;
    for (int x = r.left; x <= r.right; ++x)
        text += sep + Number(x);
    for (int y = r.top; y <= r.bottom; ++y) {
        text += '\n';
        text += sep + Number(y);
        for (int x = r.left; x <= r.right; ++x) {
            float v = -1.0f;
            if (job.values != nullptr && x >= 0 && x < job.width && y >= 0 && y < job.height)
                v = job.values[std::size_t(y) * std::size_t(job.height) + std::size_t(x)];
            text += sep + FormatColorValue(*context.settings, context.decimals, v);
        }
    }
}

// The caller must make sure that i is below rangeStatistics.size(). One line with the four corners
// is followed by six label and value lines, the last without a newline.
void AppendRangeStatistics(const TextExportJob& job, const TextExportContext& context, std::size_t i,
                           std::string& text) {
    const std::string& sep = job.separator;
    const PixelRect& r = job.rectangles[i];
    text +=
        sep + Number(r.left) + sep + Number(r.top) + sep + Number(r.right) + sep + Number(r.bottom) + "\n";
    // A range the image does not know has no limits: its values print "----" like a flat range.
    float upper = NoValue, lower = NoValue;
    const int number = i < job.rangeNumbers.size() ? job.rangeNumbers[i] : 0;
    // Both limits are reset after a failed lookup, so nothing an implementation may have written
    // before failing is used.
    if (job.colorImage == nullptr || !job.colorImage->RegionLimits(number, upper, lower))
        upper = lower = NoValue;
    const RangeStatisticsValues& s = job.rangeStatistics[i];
    const struct {
        unsigned id;
        float value;
    } lines[6] = {{res::IDS_UPPER_LIMIT, upper},      {res::IDS_LOWER_LIMIT, lower},
                  {res::IDS_STAT_MAXIMUM, s.maximum}, {res::IDS_STAT_MINIMUM, s.minimum},
                  {res::IDS_STAT_AVERAGE, s.mean},    {res::IDS_STAT_DEVIATION, s.deviation}};
    for (int k = 0; k < 6; ++k) {
        const float v = lines[k].value;
        // Equal limits blank all six lines, not only the two limit lines: with upper and lower
        // both 5.0 the average prints "----" too. A failed lookup leaves both at NoValue and ends
        // up here as well. NoValue has to be caught at this point because FormatColorValue does
        // not test for it.
        const bool none = v == NoValue || upper == lower || std::isnan(v);
        text += Text(context, lines[k].id) + sep +
                (none ? "----" : FormatColorValue(*context.settings, context.decimals, v));
        if (k < 5) text += '\n';
    }
}

void AppendCrossSections(const TextExportJob& job, const TextExportContext& context, std::string& text) {
    const std::string& sep = job.separator;
    const ExportImage* image = job.colorImage;
    // The width serves as the length in both directions, so the image is taken to be square.
    // Without an image n is 0: the four heading lines are still written, but no value rows.
    const int n = image != nullptr ? image->Width() : 0;
    struct Column {
        int x1, y1, x2, y2;
    };
    // Every mark and every line fills two columns. With n = 980, a mark at (100, 200) gives the
    // vertical section 100, 0, 100, 979 and the horizontal section 0, 200, 979, 200. A two-point
    // line repeats its end points, once for the column that follows y and once for the one that
    // follows x.
    std::vector<Column> columns;
    for (const PointMark& p : job.crossPoints) {
        columns.push_back({p.imageX, 0, p.imageX, n - 1});
        columns.push_back({0, p.imageY, n - 1, p.imageY});
    }
    for (const TwoPointLine& l : job.twoPointLines) {
        columns.push_back({l.imageX1, l.imageY1, l.imageX2, l.imageY2});
        columns.push_back({l.imageX1, l.imageY1, l.imageX2, l.imageY2});
    }
    const char* labels[4] = {"x1", "y1", "x2", "y2"};
    for (int row = 0; row < 4; ++row) {
        text += labels[row];
        for (const Column& c : columns) {
            const int v = row == 0 ? c.x1 : row == 1 ? c.y1 : row == 2 ? c.x2 : c.y2;
            text += sep + Number(v);
        }
        text += '\n';
    }
    // The points of each line are computed once before the row loop; entry k belongs to
    // twoPointLines[k].
    std::vector<std::vector<LinePoint>> byRows, byColumns;
    for (const TwoPointLine& l : job.twoPointLines) {
        byRows.emplace_back();
        byColumns.emplace_back();
        AppendLinePointsByY(byRows.back(), l.imageX1, l.imageY1, l.imageX2, l.imageY2);
        AppendLinePointsByX(byColumns.back(), l.imageX1, l.imageY1, l.imageX2, l.imageY2);
    }
    const auto value = [&](int column, int row) {
        return FormatColorValue(*context.settings, context.decimals, ImageValue(image, column, row));
    };
    // The row number r is a y position in the first column of each pair and an x position in the
    // second. The order of the columns must be the one used for the heading lines above.
    for (int r = 0; r < n; ++r) {
        text += Number(r);
        for (const PointMark& p : job.crossPoints) {
            text += sep + value(p.imageX, r);
            text += sep + value(r, p.imageY);
        }
        for (std::size_t k = 0; k < job.twoPointLines.size(); ++k) {
            const TwoPointLine& l = job.twoPointLines[k];
            // Rows the line does not reach keep a plain "0" without decimals. A line from (10, 20)
            // to (30, 25) has values in rows 20 to 25 of its first column and 10 to 30 of its
            // second. Minimum and maximum are taken because the ends may come in either order, and
            // the first point found for a row wins.
            std::string cell = "0";
            if (r >= std::min(l.imageY1, l.imageY2) && r <= std::max(l.imageY1, l.imageY2))
                for (const LinePoint& p : byRows[k])
                    if (p.y == r) {
                        cell = value(p.x, p.y);
                        break;
                    }
            text += sep + cell;
            cell = "0";
            if (r >= std::min(l.imageX1, l.imageX2) && r <= std::max(l.imageX1, l.imageX2))
                for (const LinePoint& p : byColumns[k])
                    if (p.x == r) {
                        cell = value(p.x, p.y);
                        break;
                    }
            text += sep + cell;
        }
        if (r + 1 < n) text += '\n';
    }
}

std::string QuantityHeading(const TextExportContext& context, int q) {
    // Every text is UTF-8 here, so any text of the language library can be written.
    std::string text = Text(context, kQuantityTextIds[q]);
    return text.empty() ? kQuantityNames[q] : text;
}

// Writes for each ticked range a heading line, one line per spot and then the chosen statistics.
// Returns 1 if memory for the statistics runs out, otherwise 0.
int AppendSpots(const TextExportJob& job, const TextExportContext& context, std::string& text) {
    const std::string& sep = job.separator;
    static const DisplayItemLists defaults;
    const DisplayItemLists& lists = context.lists != nullptr ? *context.lists : defaults;
    // Numbers outside 0 to 14 are dropped here, which lets the tables and value arrays below be
    // indexed unchecked. Order and repeats stay as chosen.
    std::vector<int> quantities;
    for (std::int16_t q : lists.chosenValues)
        if (q >= 0 && q < 15) quantities.push_back(q);
    const DataOutputSettings& settings = *context.settings;
    const auto decimalsOf = [&](int q) { return int(settings.decimals[std::size_t(q)]); };
    for (std::size_t p = 0; p < job.spotGroups.size(); ++p) {
        const SpotResultGroup& group = job.spotGroups[p];
        // A group counts only if its range number is among those that also have a rectangle, hence
        // the smaller of the two sizes as the end of the search.
        const auto ticked =
            std::find(job.rangeNumbers.begin(),
                      job.rangeNumbers.begin() +
                          std::ptrdiff_t(std::min(job.rangeNumbers.size(), job.rectangles.size())),
                      group.rangeNumber);
        if (ticked == job.rangeNumbers.begin() +
                          std::ptrdiff_t(std::min(job.rangeNumbers.size(), job.rectangles.size())))
            continue;
        if (p > 0) text += '\n';
        // A group's last statistics line is left open, so with several groups one newline ends it
        // and a second makes the blank line before the "[number]" heading.
        if (job.spotGroups.size() > 1) {
            if (p > 0) text += '\n';
            text += "[" + Number(group.rangeNumber) + "]\n";
        }
        for (int q : quantities)
            text += sep + QuantityHeading(context, q);
        text += '\n';
        for (const SpotResultRecord& spot : group.spots) {
            text += Number(spot.spotNumber);
            for (int q : quantities)
                text += sep + FormatSpotValue(decimalsOf(q), spot.values[q]);
            text += '\n';
        }
        if (group.spots.empty()) continue;
        // Initialised because it is still printed when no statistics function is bound or the copy
        // below fails.
        SpotStatistics block{};
        std::vector<SpotColorValues> packed;
        bool failed = false;
        try {
            packed.reserve(group.spots.size());
            for (const SpotResultRecord& spot : group.spots)
                packed.push_back(spot.values);
            if (context.statistics != nullptr) context.statistics(int(packed.size()), packed.data(), &block);
        } catch (const std::bad_alloc&) {
            // The failure is only noted here: this group's statistics lines are still written,
            // then the function returns 1 and later groups are left out.
            failed = true;
        }
        bool first = true;
        for (std::int16_t s : lists.chosenStatistics) {
            if (s < 0 || s > 4) continue;
            if (!first) text += '\n';
            first = false;
            text += Text(context, kStatisticTextIds[s]);
            for (int q : quantities) {
                const SpotStatisticsGroup& g = block.group[q];
                const double v = s == 0   ? g.maximum
                                 : s == 1 ? g.minimum
                                 : s == 2 ? g.average
                                 : s == 3 ? g.deviation
                                          : g.ratio;
                // A ratio has no unit of its own quantity, so it takes two decimals instead of the
                // quantity's setting, and quantities without a meaningful ratio show "----".
                if (s == 4)
                    text += sep + (kHasRatio[q] ? FormatSpotValue(2, float(v)) : std::string("----"));
                else
                    text += sep + FormatSpotValue(decimalsOf(q), float(v));
            }
        }
        if (failed) return 1;
    }
    return 0;
}

} // namespace

void BindSpotStatisticsCalculation(SpotStatisticsCalculation calculation) {
    g_statistics.store(calculation);
}

SpotStatisticsCalculation BoundSpotStatisticsCalculation() {
    return g_statistics.load();
}

int ColorImageExport::Width() const {
    return m_image.Width();
}

int ColorImageExport::Height() const {
    return m_image.Height();
}

// Null unless the plane holds at least width times height values; the empty test covers a 0 by 0
// image, which would pass the size test. The pointer leads into the image's own vector and is good
// only while that is not resized.
const float* ColorImageExport::Plane() const {
    const std::vector<float>& plane = m_image.ValuePlane();
    return plane.size() >= std::size_t(Width()) * std::size_t(Height()) && !plane.empty() ? plane.data()
                                                                                          : nullptr;
}

// The two outputs are written only on success, so on false the caller's values stay as they were.
bool ColorImageExport::RegionLimits(int region, float& upper, float& lower) const {
    ColorImage::Limits limits;
    if (m_image.GetRegionLimits(region, limits) != 0) return false;
    upper = limits.upper;
    lower = limits.lower;
    return true;
}

// Selections 3, 4 and 5 become kinds 1, 2 and 3; whole image, ranges and visible area all become
// kind 0, the grid. The plane is kept as a pointer, not copied.
int TextExportJob::SetSource(int selectionType, const float* plane, int planeWidth, int planeHeight) {
    kind = selectionType == 3 ? 1 : selectionType == 4 ? 2 : selectionType == 5 ? 3 : 0;
    values = plane;
    width = planeWidth;
    height = planeHeight;
    return 0;
}

// The markers are compared exactly, so a value must arrive here without prior arithmetic. NaN is
// written as an error.
std::string FormatColorValue(const DataOutputSettings& settings, int decimals, float value) {
    if (value == OverRangeValue) return settings.overText;
    if (value == UnderRangeValue) return settings.underText;
    if (value == ErrorValue || std::isnan(value)) return settings.errorText;
    return Fixed(decimals, double(value));
}

// Unlike FormatColorValue, every marker and every non-finite value gives the same "----", without
// the texts from the settings.
std::string FormatSpotValue(int decimals, float value) {
    if (IsSentinel(value) || !std::isfinite(value) || value == NoValue) return "----";
    return Fixed(decimals, double(value));
}

// Replaces the content of text. Only the spot layout can return a nonzero code; an unknown kind
// gives empty text and 0.
int BuildExportText(const TextExportJob& job, const TextExportContext& context, std::string& text) {
    static const DataOutputSettings defaults;
    // The context is copied so that default settings can be filled in without touching the
    // caller's; the functions below dereference settings unchecked.
    TextExportContext c = context;
    if (c.settings == nullptr) c.settings = &defaults;
    text.clear();
    if (job.kind == 0 || job.kind == 1) {
        const std::size_t n = job.rectangles.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (n > 1) {
                // Blocks end without a newline, so the first one closes the last line and the
                // second leaves a blank line. A single rectangle gets no "[number]" heading at
                // all.
                if (i > 0) text += "\n\n";
                if (job.kind == 0) text += job.separator;
                const int number = i < job.rangeNumbers.size() ? job.rangeNumbers[i] : 0;
                text += "[" + Number(number) + "]\n";
            }
            if (job.kind == 0)
                AppendGrid(job, c, job.rectangles[i], text);
            else if (i < job.rangeStatistics.size())
                AppendRangeStatistics(job, c, i, text);
        }
        return 0;
    }
    if (job.kind == 2) {
        AppendCrossSections(job, c, text);
        return 0;
    }
    if (job.kind == 3) return AppendSpots(job, c, text);
    return 0;
}

// Each target that is given receives the text, and its code replaces the one before it, so with
// both targets the file's code is returned.
int BuildDataText(const TextExportJob& job, const ClipboardWriter& clipboard,
                  const std::filesystem::path* file, const TextExportContext& context,
                  std::error_code* writeError) {
    std::string text;
    int code = BuildExportText(job, context, text);
    if (clipboard) code = clipboard(text);
    if (file != nullptr) code = SaveTextFile(*file, text, writeError);
    return code;
}

// The separator is switched for this one file and set back to a tab afterwards, whatever it was
// before, so the job can next be used for the clipboard.
int WriteDataTextFile(TextExportJob& job, const std::filesystem::path& file, bool csv,
                      const TextExportContext& context, std::error_code* writeError) {
    job.separator = csv ? CsvListSeparator() : "\t";
    const int code = BuildDataText(job, ClipboardWriter(), &file, context, writeError);
    job.separator = "\t";
    return code;
}

// Returns 7 for an empty path and 45 when opening, writing or committing fails. The three leading
// bytes are the UTF-8 byte order mark.
int SaveTextFile(const std::filesystem::path& file, const std::string& text, std::error_code* error) {
    if (file.empty()) return 7;
    std::string bytes = "\xEF\xBB\xBF";
    bytes.reserve(text.size() + text.size() / 8 + 3);
    for (char c : text) {
        if (c == '\n') bytes += '\r';
        bytes += c;
    }
    platform::AtomicFile out(file);
    std::error_code ec;
    // The chain stops at the first step that fails, so ec holds that step's error.
    if (out.Open(ec) && out.Write(bytes.data(), bytes.size(), ec) && out.Commit(ec)) return 0;
    if (error != nullptr) *error = ec;
    return 45;
}

std::string CsvListSeparator() {
    // glibc has no list separator; a decimal comma would make "," ambiguous.
    locale_t user = newlocale(LC_NUMERIC_MASK, "", locale_t(0));
    std::string separator = ",";
    if (user != locale_t(0)) {
        // The returned string belongs to the locale object and must be compared before freelocale.
        // A decimal comma, as in German, gives ";"; a point or a locale that cannot be created
        // gives ",".
        const char* radix = nl_langinfo_l(RADIXCHAR, user);
        if (radix != nullptr && std::string(radix) == ",") separator = ";";
        freelocale(user);
    }
    return separator;
}

// Appends to the job without clearing it, so it needs a fresh one. Selection 0 is the whole image,
// 2 the visible area, and 1, 3 and 5 use the checked ranges; 4 needs no rectangles. A failed
// visible area returns before the source, marks and spots are set.
int FillExportJob(TextExportJob& job, int selection, const ViewDisplaySettings& settings,
                  const ColorImage& image, const ColorImageExport& adapter,
                  const std::function<int(PixelRect&)>& visibleArea) {
    const int width = image.Width();
    const bool ranges = selection == 1 || selection == 3 || selection == 5;
    if (selection == 0) {
        job.rectangles.push_back({0, 0, width - 1, width - 1});
    } else if (selection == 2) {
        PixelRect visible{};
        if (!visibleArea) return 4;
        if (const int code = visibleArea(visible); code != 0) return code;
        // The visible area excludes its right and bottom edge while job rectangles include them: 0
        // to 100 becomes 0 to 99.
        job.rectangles.push_back({visible.left, visible.top, visible.right - 1, visible.bottom - 1});
    } else if (ranges) {
        for (const SpotEntry& entry : settings.spots) {
            if (entry.checked == 0) continue;
            const PixelRect rect{entry.left, entry.top, entry.right, entry.bottom};
            job.rectangles.push_back(rect);
            job.rangeNumbers.push_back(entry.number);
            if (selection == 3) {
                ColorImage::RectStatistics s{};
                // An entry is added even when there are no statistics, because rectangles,
                // rangeNumbers and rangeStatistics are matched by index. NoValue later prints as
                // "----".
                if (image.GetRectStatistics(rect, s) == 0) s = {NoValue, NoValue, NoValue, NoValue};
                job.rangeStatistics.push_back({s.maximum, s.minimum, s.mean, s.deviation});
            }
        }
    }
    if (adapter.Plane() != nullptr)
        job.SetSource(selection, adapter.Plane(), width, image.Height());
    else
        job.kind = selection == 3 ? 1 : selection == 4 ? 2 : selection == 5 ? 3 : 0;
    // The counts are limited before the spans are made; a negative count gives an empty span.
    const int marks = std::clamp<int>(settings.markCount, 0, kMaxPointMarks);
    const int lines = std::clamp<int>(settings.lineCount, 0, kMaxTwoPointLines);
    job.crossPoints = std::span<const PointMark>(settings.marks.data(), std::size_t(marks));
    job.twoPointLines = std::span<const TwoPointLine>(settings.lines.data(), std::size_t(lines));
    // All groups are copied whatever is checked; AppendSpots leaves out those without a matching
    // range number.
    for (const RangeSpotResults& range : image.GetSpotResults()) {
        SpotResultGroup group;
        group.rangeNumber = range.rangeNumber;
        for (const SpotResult& spot : range.spots)
            group.spots.push_back({spot.spotNumber, spot.values});
        job.spotGroups.push_back(std::move(group));
    }
    job.colorImage = &adapter;
    return 0;
}

// Case does not matter, so "Data.CSV" is accepted, while a file named just ".csv" has no extension
// and is not. The cast is needed because tolower is undefined for negative char values.
bool IsCsvFileName(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    for (char& c : extension)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".csv";
}

int ExportJobText(TextExportJob& job, const ColorImage& image, const DataOutputSettings& output,
                  const DisplayItemLists& lists, const ExportTexts& texts, const ClipboardWriter& clipboard,
                  const std::filesystem::path* file, bool csv, std::error_code* writeError) {
    TextExportContext context;
    context.lists = &lists;
    context.settings = &output;
    context.decimals = QuantityDecimals(static_cast<unsigned>(image.DisplayedQuantity()), output);
    context.texts = texts;
    context.statistics = BoundSpotStatisticsCalculation();
    // The clipboard comes first: if it is set, file, csv and writeError are ignored and the job's
    // current separator is used. With neither target the result is 7.
    if (clipboard) return BuildDataText(job, clipboard, nullptr, context);
    if (file == nullptr) return 7;
    return WriteDataTextFile(job, *file, csv, context, writeError);
}

} // namespace zy
