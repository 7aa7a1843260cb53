#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zy {

class Archive;

namespace control {

// The head of a saved measurement file (".dzy") as this library reads it: version, data kind, data
// name, date and time, the plane size N and the X, Y and Z planes of N x N values. Nothing after the
// Z plane is read. A file that is damaged, short or holds an impossible N is refused whole.
class DataFile {
public:
    static constexpr int kMaxSide = 980;
    static constexpr std::size_t kPlaneValues = std::size_t(kMaxSide) * kMaxSide;
    // The largest data file: three planes, then an evaluation condition of up to 2500 spots of up to
    // 32767 vertices (656 MB) and the other records. A larger input is refused before it is read.
    static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t(800) * 1024 * 1024;

    // Reads the fields from a loading archive: 1, 0 without an archive (a storing archive: 1, nothing
    // read), -1 when the stream ends early or N lies outside 1..980; then the planes are unchanged.
    int ReadPlanes(Archive* archive);

    // Copies the first N x N values of each plane of the file to destination's X plane (values 0..),
    // Y plane (from 960,400) and Z plane (from 1,920,800); the rest is not touched. 1, or 0 for an
    // empty path, a file that cannot be opened or a refused file, with destination untouched.
    static int ReadDataFile(const std::string& path, float* destination);

    const std::vector<float>& Plane(int channel) const { return m_planes[channel]; }
    std::int32_t ValueCount() const { return m_valueCount; }

private:
    std::vector<float> m_planes[3];
    std::int32_t m_valueCount = 0;
};

} // namespace control
} // namespace zy
