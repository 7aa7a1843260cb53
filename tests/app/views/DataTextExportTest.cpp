/*
 * Checks the text that data exports produce and how it is delivered. A job names its source and
 * carries rectangles, marks or spots, while the context supplies decimals, captions and
 * statistics. From these the builder makes tab-separated text with plain line feeds, as a value
 * grid, range statistics, cross-sections or spot groups. The text then goes unchanged to a
 * clipboard callback, or to a file with a byte order mark, CR LF and, for CSV, the list separator.
 * Expected strings are compared whole, so a stray separator or a trailing line break fails a test.
 */
#include "app/views/DataTextExport.h"

#include "app/core/ColorImage.h"

#include "TestFolder.h"
#include "shared/PixelSentinels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

using zy::TextExportJob;

namespace {

// A w x w plane whose value at (x, y) is 1 + x + w * y, with region limits by number.
class FakeImage : public zy::ExportImage {
public:
    explicit FakeImage(int w) : m_w(w), m_plane(std::size_t(w * w)) {
        for (int i = 0; i < w * w; ++i)
            m_plane[std::size_t(i)] = float(1 + i);
    }
    int Width() const override { return m_w; }
    int Height() const override { return m_w; }
    const float* Plane() const override { return m_plane.data(); }
    // The stored pair is upper, then lower. An unknown region returns false and leaves both
    // outputs untouched.
    bool RegionLimits(int region, float& upper, float& lower) const override {
        const auto it = limits.find(region);
        if (it == limits.end()) return false;
        upper = it->second.first;
        lower = it->second.second;
        return true;
    }
    std::map<int, std::pair<float, float>> limits;
    int m_w;
    std::vector<float> m_plane;
};

// Captions are looked up by number, and an unknown number gives no text. Only Lv among the
// quantity names is listed, so the x heading in the spot test does not come from here.
std::optional<std::string> Texts(unsigned id) {
    static const std::map<unsigned, std::string> table{{677, "Upper"}, {678, "Lower"}, {583, "Max"},
                                                       {584, "Min"},   {63, "Ave"},    {64, "SD"},
                                                       {65, "Ratio"},  {283, "Lv"}};
    const auto it = table.find(id);
    if (it == table.end()) return std::nullopt;
    return it->second;
}

std::string Build(const TextExportJob& job, int decimals = 2, const zy::DisplayItemLists* lists = nullptr,
                  zy::SpotStatisticsCalculation statistics = nullptr) {
    // The context keeps the address of the settings, hence a static object. The result is checked
    // with EXPECT because ASSERT cannot be used in a function that returns a value.
    static const zy::DataOutputSettings settings;
    zy::TextExportContext context{lists, decimals, &settings, Texts, statistics};
    std::string text;
    EXPECT_EQ(0, zy::BuildExportText(job, context, text));
    return text;
}

// Maximum of each quantity = its first spot's value, the rest zero.
SpotStatistics* FirstSpotStatistics(int count, const SpotColorValues* spots, SpotStatistics* out) {
    // Without spots there are no statistics. The null result is what leaves an empty group with
    // its headings alone.
    if (count <= 0) return nullptr;
    for (int q = 0; q < 15; ++q)
        out->group[q].maximum = spots[0][q], out->group[q].ratio = 50.0;
    return out;
}

} // namespace

// A value that rounds to zero loses its minus sign: -0.004 with two decimals prints 0.00. Decimals
// from 0 to 6 are accepted, and the tested values beyond them, -1 and 7, fall back to 2. Colour
// values name the sentinel in words; spot values print dashes.
TEST(DataTextExport, FormattersPrintSentinelsZerosAndDecimals) {
    const zy::DataOutputSettings settings;
    struct Case {
        int decimals;
        float value;
        const char* color;
        const char* spot;
    } cases[] = {
        {2, -0.004f, "0.00", "0.00"},
        {0, -0.4f, "0", "0"},
        {6, 1.5f, "1.500000", "1.500000"},
        {7, 1.5f, "1.50", "1.50"},
        {-1, 1.5f, "1.50", "1.50"},
        {2, zy::OverRangeValue, "Over", "----"},
        {2, zy::UnderRangeValue, "Under", "----"},
        {2, zy::ErrorValue, "Error", "----"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(c.color, zy::FormatColorValue(settings, c.decimals, c.value));
        EXPECT_EQ(c.spot, zy::FormatSpotValue(c.decimals, c.value));
    }
    EXPECT_EQ("----", zy::FormatSpotValue(2, std::numeric_limits<float>::quiet_NaN()));
}

// Both ends of a rectangle are inclusive, so 0 to 1 gives two columns. The first line holds the
// column numbers after two separators, and each later line starts with a separator and its row
// number.
TEST(DataTextExport, ValueGridOfOneAndOfTwoRectangles) {
    FakeImage image(4);
    TextExportJob job;
    job.SetSource(0, image.Plane(), 4, 4);
    job.rectangles = {{0, 0, 1, 1}};
    EXPECT_EQ("\t\t0\t1\n\t0\t1.00\t2.00\n\t1\t5.00\t6.00", Build(job));

    // Two ranges get numbered headings with a leading separator; outside the plane prints -1.
    job.rectangles = {{3, 3, 4, 3}, {0, 0, 0, 0}};
    // The headings carry these range numbers, not the positions in the list. Pixel (3, 3) is 1 + 3
    // + 4 * 3 = 16, and column 4 is one past the plane.
    job.rangeNumbers = {2, 5};
    EXPECT_EQ("\t[2]\n\t\t3\t4\n\t3\t16.00\t-1.00\n\n\t[5]\n\t\t0\n\t0\t1.00", Build(job));
}

TEST(DataTextExport, WholeImageOf980Pixels) {
    std::vector<float> plane(980u * 980u, -0.004f);
    TextExportJob job;
    job.SetSource(0, plane.data(), 980, 980);
    job.rectangles = {{0, 0, 979, 979}};
    const std::string text = Build(job);
    EXPECT_EQ("\t\t", text.substr(0, 2));
    // One heading line and 980 rows make 981 lines but only 980 line feeds, because the last line
    // is not ended.
    EXPECT_EQ(980, std::count(text.begin(), text.end(), '\n'));
    std::istringstream lines(text);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        // The heading has two leading tabs and 979 between its numbers. A row has one tab before
        // its number and one before each of its 980 values. Both come to 981. ASSERT stops at the
        // first bad line instead of reporting hundreds.
        ASSERT_EQ(981, std::count(line.begin(), line.end(), '\t')) << "line " << count;
    }
    EXPECT_EQ(981, count);
    EXPECT_EQ(std::string::npos, text.find("-0.00"));
}

TEST(DataTextExport, RangeStatisticsWithLimitsAndFlatRanges) {
    FakeImage image(4);
    // Region 1 has the limits 9 and 2; region 2 has equal limits, which count as no usable range.
    image.limits = {{1, {9.0f, 2.0f}}, {2, {3.0f, 3.0f}}};
    TextExportJob job;
    job.SetSource(3, image.Plane(), 4, 4);
    EXPECT_EQ(1, job.kind);
    job.colorImage = &image;
    job.rectangles = {{0, 0, 1, 1}};
    // A single range prints no heading even though it has a number; the number still selects the
    // region's limits.
    job.rangeNumbers = {1};
    // The order is maximum, minimum, average, standard deviation. The missing deviation prints as
    // dashes without affecting the other three.
    job.rangeStatistics = {{6.0f, 1.0f, 3.5f, zy::NoValue}};
    EXPECT_EQ("\t0\t0\t1\t1\nUpper\t9.00\nLower\t2.00\nMax\t6.00\nMin\t1.00\nAve\t3.50\nSD\t----",
              Build(job));

    // Equal limits print "----" for all six; an unknown range too; headings without separator.
    job.rectangles = {{0, 0, 1, 1}, {1, 1, 2, 2}};
    // Number 7 has no limits, so it is treated like the flat region 2. The statistics below are
    // valid numbers, yet they are suppressed too.
    job.rangeNumbers = {2, 7};
    job.rangeStatistics = {{6.0f, 1.0f, 3.5f, 1.0f}, {6.0f, 1.0f, 3.5f, 1.0f}};
    const std::string text = Build(job);
    EXPECT_EQ(0u, text.find("[2]\n\t0\t0\t1\t1\nUpper\t----\nLower\t----\nMax\t----"));
    EXPECT_NE(std::string::npos, text.find("\n\n[7]\n\t1\t1\t2\t2\nUpper\t----"));
}

// A mark gives two columns: the image column through it, then the image row. For (1, 2) in a 3 x 3
// image these are 2, 5, 8 and 7, 8, 9. The four heading lines give the end points of each section.
TEST(DataTextExport, CrossSectionsOfPointsAndLines) {
    FakeImage image(3);
    zy::PointMark point{};
    point.imageX = 1;
    point.imageY = 2;
    zy::TwoPointLine line{};
    // A line also gives two columns, sampled by rows and by columns. This one stays in row 1, so
    // the first has no points and prints a bare 0, while the second reads 4, 5, 6.
    line.imageX1 = 0, line.imageY1 = 1, line.imageX2 = 2, line.imageY2 = 1; // horizontal: no points by rows
    TextExportJob job;
    // No plane is passed here; the values come from the colour image set below.
    job.SetSource(4, nullptr, 0, 0);
    EXPECT_EQ(2, job.kind);
    job.colorImage = &image;
    // The spans refer to the local mark and line without owning them, so both must live until the
    // text is built.
    job.crossPoints = std::span<const zy::PointMark>(&point, 1);
    job.twoPointLines = std::span<const zy::TwoPointLine>(&line, 1);
    EXPECT_EQ("x1\t1\t0\t0\t0\n"
              "y1\t0\t2\t1\t1\n"
              "x2\t1\t2\t2\t2\n"
              "y2\t2\t2\t1\t1\n"
              "0\t2.00\t7.00\t0\t4.00\n"
              "1\t5.00\t8.00\t0\t5.00\n"
              "2\t8.00\t9.00\t0\t6.00",
              Build(job));
}

TEST(DataTextExport, SpotGroupsOnlyOfTickedRangesWithStatistics) {
    zy::DisplayItemLists lists;
    // Quantity 99 and statistic 9 do not exist and are skipped without an empty column or row.
    // Statistics 0 and 4 are the maximum and the ratio.
    lists.chosenValues = {3, 4, 99};
    lists.chosenStatistics = {0, 4, 9};
    TextExportJob job;
    job.SetSource(5, nullptr, 0, 0);
    job.rectangles = {{0, 0, 1, 1}, {0, 0, 1, 1}};
    // Group 2 below has a spot, but its range is not in this list, so it is left out.
    job.rangeNumbers = {1, 3};
    zy::SpotResultRecord spot{};
    spot.spotNumber = 1;
    for (int q = 0; q < 15; ++q)
        spot.values[q] = 0.123456f;
    // The sentinel also becomes the maximum through the statistics function, so dashes appear both
    // in the spot's row and in the Max row.
    spot.values[3] = zy::OverRangeValue;
    job.spotGroups = {{1, {spot}}, {2, {spot}}, {3, {}}};
    const std::string text = Build(job, 2, &lists, FirstSpotStatistics);
    // Lv and x take their own decimals (2 and 4); the ratio row prints x as "----".
    EXPECT_EQ("[1]\n\tLv\tx\n1\t----\t0.1235\nMax\t----\t0.1235\nRatio\t50.00\t----"
              "\n\n[3]\n\tLv\tx\n",
              text);
}

TEST(DataTextExport, FileHasBomAndCrLfAndCsvSeparatorIsReset) {
    const TestFolder scratch("zy_text_export");
    const std::filesystem::path& folder = scratch.Path();
    const std::filesystem::path file = folder / "values.CSV";
    FakeImage image(2);
    TextExportJob job;
    job.SetSource(0, image.Plane(), 2, 2);
    job.rectangles = {{0, 0, 1, 1}};
    const zy::DataOutputSettings settings;
    const zy::TextExportContext context{nullptr, 1, &settings, Texts, nullptr};
    // The extension is compared without regard to case.
    ASSERT_TRUE(zy::IsCsvFileName(file));
    EXPECT_FALSE(zy::IsCsvFileName(folder / "values.txt"));
    ASSERT_EQ(0, zy::WriteDataTextFile(job, file, true, context));
    // Writing as CSV changes the separator only for the duration of the call. The clipboard text
    // built from the same job at the end relies on the tab being back.
    EXPECT_EQ("\t", job.separator);
    // Binary mode keeps the CR LF pairs and the byte order mark visible to the comparison.
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The separator is asked for rather than written out, so the expected bytes follow whatever
    // the program uses.
    const std::string s = zy::CsvListSeparator();
    EXPECT_EQ("\xEF\xBB\xBF" + s + s + "0" + s + "1\r\n" + s + "0" + s + "1.0" + s + "2.0\r\n" + s + "1" + s +
                  "3.0" + s + "4.0",
              bytes);

    std::string clipboard;
    EXPECT_EQ(0, zy::BuildDataText(
                     job, [&](const std::string& t) { return clipboard = t, 0; }, nullptr, context));
    EXPECT_EQ("\t\t0\t1\n\t0\t1.0\t2.0\n\t1\t3.0\t4.0", clipboard);
}

TEST(DataTextExport, FailedFileWriteKeepsTheOldFileAndReports45) {
    const TestFolder scratch("zy_text_export_fail");
    const std::filesystem::path& folder = scratch.Path();
    // Saving does not create missing parent folders: it reports 45 and leaves the disk as it was.
    // An empty path is told apart from a failed write by the code 7.
    EXPECT_EQ(45, zy::SaveTextFile(folder / "missing" / "x.txt", "a"));
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
    EXPECT_EQ(7, zy::SaveTextFile({}, "a"));
    // A folder in the target's place is not replaced.
    std::filesystem::create_directories(folder / "taken");
    // The temporary stream closes at the end of the statement, so the file exists on disk before
    // the save is tried.
    std::ofstream(folder / "taken" / "keep") << "x";
    EXPECT_EQ(45, zy::SaveTextFile(folder / "taken", "a"));
    EXPECT_TRUE(std::filesystem::exists(folder / "taken" / "keep"));
}

// The one export path of the panel and the data list: decimals of the image's displayed quantity, the
// clipboard before the file, the file's separator by the csv flag, and nothing to deliver to.
TEST(DataTextExport, ExportJobTextDeliversInTheDisplayedQuantitysDecimals) {
    std::vector<float> x(4, 1.0f), y{1.0f, 2.0f, 3.0f, 4.0f}, z(4, 1.0f);
    zy::ColorImage image;
    ASSERT_EQ(0, image.SetXyzPlanes(2, 2, x.data(), y.data(), z.data()));
    ASSERT_EQ(0, image.SetDisplayQuantity(zy::ColorImage::Y));
    zy::DataOutputSettings output;
    output.decimals.fill(2);
    // Only the displayed quantity gets three decimals, so 1.000 in the output proves that its
    // entry was used and not the general 2.
    output.decimals[std::size_t(zy::ColorImage::Y)] = 3;
    const zy::DisplayItemLists lists;
    // Each export gets a fresh job, so nothing that one delivery sets in it can reach the next.
    const auto job = [&] {
        TextExportJob j;
        j.SetSource(0, image.ValuePlane().data(), 2, 2);
        j.rectangles = {{0, 0, 1, 1}};
        return j;
    };
    const TestFolder scratch("zy_job_text");
    const std::filesystem::path& folder = scratch.Path();
    const std::filesystem::path file = folder / "values.csv";

    std::string clipboard;
    TextExportJob first = job();
    // With both targets given, the clipboard wins: no file is written, and the CSV flag has no
    // effect on the tabs.
    EXPECT_EQ(0, zy::ExportJobText(
                     first, image, output, lists, Texts,
                     [&](const std::string& t) { return clipboard = t, 0; }, &file, true));
    EXPECT_EQ("\t\t0\t1\n\t0\t1.000\t2.000\n\t1\t3.000\t4.000", clipboard);
    EXPECT_FALSE(std::filesystem::exists(file));

    TextExportJob second = job();
    // An empty callback means no clipboard, so the same arguments now write the file with the CSV
    // separator.
    ASSERT_EQ(0, zy::ExportJobText(second, image, output, lists, Texts, {}, &file, true));
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string s = zy::CsvListSeparator();
    EXPECT_EQ("\xEF\xBB\xBF" + s + s + "0" + s + "1\r\n" + s + "0" + s + "1.000" + s + "2.000\r\n" + s + "1" +
                  s + "3.000" + s + "4.000",
              bytes);

    TextExportJob third = job();
    // With neither a callback nor a path the call returns 7, the code that saving to an empty path
    // gives.
    EXPECT_EQ(7, zy::ExportJobText(third, image, output, lists, Texts, {}, nullptr, false));
}
