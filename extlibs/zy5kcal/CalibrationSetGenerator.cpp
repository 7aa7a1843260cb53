/*
 * Builds a set of calibration files for a simulated instrument: gain, temperature, linearity,
 * position, colour matrix, defect and flat-field data. Run checks the options, returns early when
 * the stamp file shows that the same set is in place, and otherwise removes the old files and
 * writes new ones lens by lens. Each file goes through a LinkedWriter under a content key, so
 * large maps that repeat are computed once and hard-linked afterwards. The first failing write
 * ends the run with a text in error. The lens type table and then the stamp are written last,
 * after the lens files have succeeded.
 */
#include "extlibs/zy5kcal/CalibrationSetGenerator.h"

#include "extlibs/zy5kusba/SensorModel.h"
#include "platform/AtomicFile.h"
#include "platform/UserFolders.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <span>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace zy5kcal {

namespace {

// The result area is the raw area less a border of 10 pixels on each side: 1000 - 2 * 10 = 980.
constexpr int kRawSide = 1000;
constexpr int kRawPixels = kRawSide * kRawSide;
constexpr int kResultSide = 980;
constexpr int kResultPixels = kResultSide * kResultSide;
// Highest focus index of each lens, inclusive: lens 0 gets files _D00 to _D08 for each ND step,
// lenses 3 and 4 only _D00.
constexpr int kFocusMaximum[5] = {8, 5, 11, 0, 0};
// Indexed by ND step and used for file names only; the matrix files take their attenuation from
// SensorModel::kNdTransmission instead.
constexpr int kNdPercent[7] = {100, 50, 25, 12, 6, 3, 1};

using Bytes = std::vector<std::byte>;

// Copies the memory image of the values, so files carry the byte order of the host, and T must be
// trivially copyable.
template <class T> Bytes ToBytes(const std::vector<T>& values) {
    Bytes bytes(values.size() * sizeof(T));
    std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

Bytes ConstantResultMap(float value) {
    return ToBytes(std::vector<float>(kResultPixels, value));
}

// Result pixel (r, c) lies over raw pixel (r + 10, c + 10); the channel maps carry +14 (H) and +2 (V).
Bytes ChannelMap(bool horizontal, double shift) {
    std::vector<float> values(kResultPixels);
    // One loop covers both axes in row-major order. Without a shift, pixel (0, 0) gets 24 in the H
    // map and 12 in the V map.
    for (int i = 0; i < kResultPixels; ++i) {
        const int r = i / kResultSide, c = i % kResultSide;
        values[i] = static_cast<float>(horizontal ? c + 24 + shift : r + 12 + shift);
    }
    return ToBytes(values);
}

// The format must hold exactly one int conversion; text beyond 31 characters is cut off.
std::string Format(const char* format, int value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Reads in binary so that the text can be compared byte for byte with a generated one. A file that
// cannot be opened gives false and leaves text as it was; an empty file gives true and an empty
// text.
bool ReadText(const fs::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream out;
    out << in.rdbuf();
    text = out.str();
    return true;
}

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Divides by the determinant without testing it, so the matrix must be invertible.
std::array<std::array<double, 3>, 3> Inverse(const double (&m)[3][3]) {
    std::array<std::array<double, 3>, 3> inv{};
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Cofactor of (j, i) over the determinant.
            const int r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
            // Taking the rows and columns cyclically gives the sign of the cofactor by itself, so
            // no factor of -1 is needed for odd i + j.
            inv[i][j] = (m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0]) / det;
        }
    return inv;
}

// Writes every distinct content once and hard-links the files that repeat it.
class LinkedWriter {
public:
    // The key stands for the content: two calls with the same key must mean the same bytes,
    // because produce is not called again once a file for the key exists. With ownCopy the file
    // neither links to another nor is linked to, so its times can be changed alone.
    bool Write(const fs::path& path, const std::string& key, const std::function<Bytes()>& produce,
               bool ownCopy, std::string& error) {
        if (!ownCopy) {
            auto found = m_firstPath.find(key);
            if (found != m_firstPath.end()) {
                std::error_code ec;
                fs::create_hard_link(found->second, path, ec);
                if (!ec) return true;
                // A file system without hard links gets a copy.
                fs::copy_file(found->second, path, fs::copy_options::overwrite_existing, ec);
                if (!ec) return true;
                error = path.string() + ": " + ec.message();
                return false;
            }
        }
        const Bytes bytes = produce();
        std::error_code ec;
        if (!zy::platform::WriteFileAtomically(path, bytes, ec)) {
            error = path.string() + ": " + ec.message();
            return false;
        }
        // Entered only after a successful write, so later links never point at a file that failed.
        if (!ownCopy) m_firstPath.emplace(key, path);
        return true;
    }

private:
    // Content key to the first file written with it.
    std::map<std::string, fs::path> m_firstPath;
};

} // namespace

CalibrationSetGenerator::CalibrationSetGenerator(GeneratorOptions options) : m_options(std::move(options)) {
    if (m_options.countsPerUnit <= 0.0)
        m_options.countsPerUnit = zy5k::SensorModel::Parameters{}.countsPerUnit;
    // Sorted lists make the stamp independent of the order of the options: lenses 2,0 and 0,2
    // describe the same set.
    std::sort(m_options.lenses.begin(), m_options.lenses.end());
    std::sort(m_options.ndSteps.begin(), m_options.ndSteps.end());
    std::sort(m_options.missingLenses.begin(), m_options.missingLenses.end());
    std::sort(m_options.staleLenses.begin(), m_options.staleLenses.end());
}

// Two lenses give "LENS0,00,1" and "LENS1,01,1", each ended by a line feed; a count of 0 gives an
// empty text.
std::string CalibrationSetGenerator::LensTableText(int lensCount) {
    std::string text;
    for (int k = 0; k < lensCount; ++k)
        text += "LENS" + std::to_string(k) + "," + Format("%02d", k) + ",1\n";
    return text;
}

std::string CalibrationSetGenerator::GainTableText() {
    return "G1,1.0\nG2,0.5\nG4,0.25\n";
}

std::string CalibrationSetGenerator::DefaultCalibrationFolder() {
    return zy::platform::DefaultCalibrationFolder().string();
}

std::string CalibrationSetGenerator::InstrumentFolder() const {
    return (fs::path(m_options.folder) / std::to_string(m_options.serial)).string();
}

// Describes the options that shape the set; Run compares it byte for byte with the stamp on disk.
// A new option that changes the content of a file must be added here, or Run would take an older
// set for the current one. The folder, the lens table path and force are left out because they do
// not change the calibration data.
std::string CalibrationSetGenerator::StampText() const {
    const auto list = [](const std::vector<int>& values) {
        std::string text;
        for (int v : values)
            text += (text.empty() ? "" : ",") + std::to_string(v);
        return text;
    };
    std::ostringstream out;
    out << "zy5kcal calibration set 1\n"
        << "serial=" << m_options.serial << "\nlens-count=" << m_options.lensCount
        << "\nlenses=" << list(m_options.lenses) << "\nnd-steps=" << list(m_options.ndSteps)
        << "\nmissing-lenses=" << list(m_options.missingLenses)
        << "\nstale-lenses=" << list(m_options.staleLenses) << "\nstale-time=" << m_options.staleTime
        << "\ncounts-per-unit=" << m_options.countsPerUnit << "\nnon-trivial=" << m_options.nonTrivial
        << "\nuser-defect-map=" << m_options.userDefectMap << "\n";
    return out.str();
}

// Nothing on disk is touched until the option checks and the stamp comparison are done. On Failed,
// error says why; files already written stay, but without a stamp.
CalibrationSetGenerator::Result CalibrationSetGenerator::Run(std::string& error) {
    const GeneratorOptions& o = m_options;
    if (o.folder.empty()) {
        error = "no calibration folder";
        return Failed;
    }
    if (o.lensCount < 0 || o.lensCount > 99) {
        error = "the lens count must lie in 0..99";
        return Failed;
    }
    // The lens number indexes kFocusMaximum, which has five entries. The missing and stale lists
    // are only searched, so other numbers in them have no effect.
    for (int lens : o.lenses)
        if (lens < 0 || lens > 4) {
            error = "lens " + std::to_string(lens) + " is not one of 0..4";
            return Failed;
        }
    // The step indexes kNdPercent, which has seven entries.
    for (int step : o.ndSteps)
        if (step < 0 || step > 6) {
            error = "ND step " + std::to_string(step) + " is not one of 0..6";
            return Failed;
        }

    const fs::path instrument = InstrumentFolder();
    const fs::path stampPath = instrument / "zy5kcal.txt";
    const std::string serial = std::to_string(o.serial);
    const std::string lensTable = LensTableText(o.lensCount);
    std::string existing;
    const bool stamped = ReadText(stampPath, existing);
    std::string table;
    // The stamp speaks for the calibration files, which are not opened here. The lens table lies
    // outside the set and is compared by its text; if it differs or is gone, the whole set is
    // written again.
    if (!o.force && stamped && existing == StampText() &&
        (o.lensTablePath.empty() || (ReadText(o.lensTablePath, table) && table == lensTable)))
        return AlreadyThere;

    std::error_code ec;
    fs::create_directories(instrument, ec);
    if (ec) {
        error = instrument.string() + ": " + ec.message();
        return Failed;
    }
    // The set owns the files named after the serial; a set this tool did not make is kept.
    std::vector<fs::path> old;
    // The paths are collected first, so nothing is deleted while the folder is being iterated. The
    // underscore keeps serials apart: serial 21 takes "21_LS00_GAIN.CAL" but not
    // "210_LS00_GAIN.CAL".
    for (const auto& entry : fs::directory_iterator(instrument, ec))
        if (entry.path().filename().string().rfind(serial + "_", 0) == 0) old.push_back(entry.path());
    if (!old.empty() && !stamped && !o.force) {
        error = instrument.string() +
                " holds calibration files that zy5kcal did not write; --force replaces them";
        return Failed;
    }
    // The stamp goes before the files, so that a set that is only partly removed does not look
    // complete.
    fs::remove(stampPath, ec);
    for (const auto& path : old)
        fs::remove(path, ec);

    const double k = o.countsPerUnit;
    // Starts as the identity, which leaves the colour channels unmixed; the non-trivial mode
    // replaces it by the inverse of the crosstalk.
    std::array<std::array<double, 3>, 3> mixing{};
    for (int i = 0; i < 3; ++i)
        mixing[i][i] = 1.0;
    if (o.nonTrivial) mixing = Inverse(NonTrivialModel::kCrosstalk);
    // Index 0 shifts columns and goes to the H maps, index 1 shifts rows and goes to the V maps.
    const double shiftX[2] = {o.nonTrivial ? NonTrivialModel::kShiftX[0] : 0.0,
                              o.nonTrivial ? NonTrivialModel::kShiftX[1] : 0.0};
    const double shiftZ[2] = {o.nonTrivial ? NonTrivialModel::kShiftZ[0] : 0.0,
                              o.nonTrivial ? NonTrivialModel::kShiftZ[1] : 0.0};

    // Lives for one run, so links join only files of the same run.
    LinkedWriter writer;
    const auto constant = [](float value) {
        char key[48];
        // The %a form shows the float exactly, so two different values cannot fall on one key.
        // Files of different kinds may share a map: a matrix term of 0 links to the same data as
        // the zero _H and _V maps.
        std::snprintf(key, sizeof key, "result:%a", static_cast<double>(value));
        return std::pair<std::string, std::function<Bytes()>>(key,
                                                              [value] { return ConstantResultMap(value); });
    };
    const auto write = [&](const std::string& name, const std::string& key,
                           const std::function<Bytes()>& produce, bool ownCopy = false) {
        return writer.Write(instrument / name, key, produce, ownCopy, error);
    };

    for (int lens : o.lenses) {
        // A missing lens is skipped before its first write, so not even its gain table exists.
        if (Contains(o.missingLenses, lens)) continue;
        const std::string stem = serial + "_LS" + Format("%02d", lens);
        bool ok = write(stem + "_GAIN.CAL", "gain", [] {
            const std::string text = GainTableText();
            Bytes bytes(text.size());
            std::memcpy(bytes.data(), text.data(), text.size());
            return bytes;
        });
        // Temperature factor 1 for every step; the status check reads step 6's file time.
        const auto temperature = [] { return ToBytes(std::vector<float>(3 * 1024, 1.0f)); };
        for (int n = 0; n <= 6 && ok; ++n) {
            // A stale file needs its own copy: hard links share one inode, and its old time would
            // show on the temperature files of the other steps and lenses too.
            const bool stale = n == 6 && Contains(o.staleLenses, lens);
            ok = write(stem + "_ND" + std::to_string(n) + "_Temp.CAL", "temperature", temperature, stale);
            if (ok && stale) {
                // Access time first, then modification time, in whole seconds.
                const timespec times[2] = {{o.staleTime, 0}, {o.staleTime, 0}};
                const std::string path = (instrument / (stem + "_ND6_Temp.CAL")).string();
                if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) {
                    error = path + ": " + std::strerror(errno);
                    ok = false;
                }
            }
        }
        // file[k] = k: the library's scaling by 16666.666 / t and the gain factor undo the sensor.
        for (int g = 0; g < 3 && ok; ++g)
            ok = write(stem + "_LG" + std::to_string(g) + ".CAL", "linearity", [] {
                std::vector<float> values(16384);
                for (int i = 0; i < 16384; ++i)
                    values[i] = static_cast<float>(i);
                return ToBytes(values);
            });
        for (int n : o.ndSteps) {
            // Step 0 has no such pair. The test of ok matters because the assignment below would
            // otherwise replace an earlier failure by a later success.
            if (n == 0 || !ok) continue;
            const auto [key, produce] = constant(0.0f);
            // The name carries the percentage, not the step: step 3 writes _ND012_H.CAL and
            // _ND012_V.CAL.
            ok = write(stem + "_ND" + Format("%03d", kNdPercent[n]) + "_H.CAL", key, produce) &&
                 write(stem + "_ND" + Format("%03d", kNdPercent[n]) + "_V.CAL", key, produce);
        }
        const auto channel = [&](char name, bool horizontal, double shift) {
            char key[48];
            // The channel name is left out of the key, so X and Z maps with the same direction and
            // shift share one file.
            std::snprintf(key, sizeof key, "channel:%c:%a", horizontal ? 'H' : 'V', shift);
            return write(stem + "_" + name + "_" + (horizontal ? "H" : "V") + ".CAL", key,
                         [horizontal, shift] { return ChannelMap(horizontal, shift); });
        };
        ok = ok && channel('X', true, shiftX[0]) && channel('X', false, shiftX[1]) &&
             channel('Z', true, shiftZ[0]) && channel('Z', false, shiftZ[1]);
        for (int n : o.ndSteps) {
            const auto [onesKey, ones] = constant(1.0f);
            // The bound is inclusive: lens 1 gets six files for each step, _D00 to _D05.
            for (int dd = 0; dd <= kFocusMaximum[lens] && ok; ++dd)
                ok = write(stem + "_D" + Format("%02d", dd) + "_ND" + std::to_string(n) + ".CAL", onesKey,
                           ones);
            // Undo the crosstalk and the ND filter's attenuation.
            const double transmission = zy5k::SensorModel::kNdTransmission[n];
            for (int i = 0; i < 3 && ok; ++i)
                for (int j = 0; j < 3 && ok; ++j) {
                    // A transmission of 0.25 turns a diagonal term of 1 into 4. In the file name,
                    // row and column count from 1, so i = 0 and j = 2 give ".M13".
                    const auto [key, produce] = constant(static_cast<float>(mixing[i][j] / transmission));
                    ok = write(stem + "_ND" + std::to_string(n) + ".M" + std::to_string(i + 1) +
                                   std::to_string(j + 1),
                               key, produce);
                }
        }
        ok = ok && write(stem + "_SDMap.cal", "smear-defects",
                         [] { return ToBytes(std::vector<std::int32_t>(2 * 1000, 0)); });
        ok = ok && write(stem + "_DMAP.CAL", "defects",
                         [] { return ToBytes(std::vector<std::int32_t>(kRawPixels, 0)); });
        const bool vignetting = o.nonTrivial;
        // One key serves all lenses because K and the vignetting stay the same throughout a run.
        ok = ok && write(stem + "_CCD.CAL", "flat-field", [k, vignetting] {
                 std::vector<float> values(kRawPixels);
                 for (int i = 0; i < kRawPixels; ++i) {
                     const double v =
                         vignetting ? NonTrivialModel::Vignetting(i / kRawSide, i % kRawSide) : 1.0;
                     // The reciprocal of the sensor's response turns counts back into scene units:
                     // K = 100 and a vignetting of 0.5 give 0.02.
                     values[i] = static_cast<float>(1.0 / (k * v));
                 }
                 return ToBytes(values);
             });
        if (!ok) return Failed;
    }
    // One map for the instrument, not one for each lens, with one zero byte for each raw pixel.
    if (o.userDefectMap &&
        !write(
            serial + "_UDMap.Cal", "user-defects", [] { return Bytes(kRawPixels, std::byte{0}); }, true))
        return Failed;

    // A table that already has the right text is not rewritten.
    if (!o.lensTablePath.empty() && !(ReadText(o.lensTablePath, table) && table == lensTable)) {
        if (!zy::platform::WriteFileAtomically(
                o.lensTablePath, std::as_bytes(std::span(lensTable.data(), lensTable.size())), ec)) {
            error = o.lensTablePath + ": " + ec.message();
            return Failed;
        }
    }
    // Written last, since its presence tells the next run that the set is complete.
    const std::string stamp = StampText();
    if (!zy::platform::WriteFileAtomically(stampPath, std::as_bytes(std::span(stamp.data(), stamp.size())),
                                           ec)) {
        error = stampPath.string() + ": " + ec.message();
        return Failed;
    }
    return Generated;
}

} // namespace zy5kcal
