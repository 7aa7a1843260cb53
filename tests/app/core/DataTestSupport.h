/*
 * Helpers that let a test create a data record with predictable values, store it and look at the
 * raw bytes. A test takes a path from TempFolder, fills a record with FillPacked and writes it
 * with WriteRecord, which serializes in memory first. ReadAll and Gunzip then bring a file back as
 * bytes for comparison.
 */
#pragma once

#include "app/core/DataFile.h"
#include "shared/archive/Archive.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Temporary folders and data files for the data-model tests.
namespace datatest {

class TempFolder {
public:
    TempFolder() {
        // The process id separates test programs running at once, the atomic counter the folders
        // within one program.
        static std::atomic<int> counter{0};
        m_path = std::filesystem::temp_directory_path() /
                 ("zy_data_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        // Process ids get reused, so a folder left by an earlier run is emptied before use.
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string File(const std::string& name) const { return (m_path / name).string(); }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

inline std::vector<std::byte> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::byte> out(raw.size());
    std::memcpy(out.data(), raw.data(), raw.size());
    return out;
}

inline void WriteAll(const std::string& path, const std::vector<std::byte>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline std::vector<std::byte> Gunzip(const std::string& path) {
    std::vector<std::byte> out;
    gzFile in = gzopen(path.c_str(), "rb");
    EXPECT_NE(in, nullptr) << path;
    // EXPECT_NE records the failure but carries on, so the null handle has to be caught here
    // before gzread.
    if (in == nullptr) return out;
    std::byte buffer[1 << 16];
    int n = 0;
    while ((n = gzread(in, buffer, sizeof buffer)) > 0)
        out.insert(out.end(), buffer, buffer + n);
    gzclose(in);
    return out;
}

// The bytes SerializeDataFile writes for the record.
inline std::vector<std::byte> Serialized(zy::DataRecord& record) {
    zy::Archive ar = zy::Archive::ForStoring();
    EXPECT_EQ(zy::SerializeDataFile(ar, record), 1);
    return ar.Bytes();
}

// A record stored at size n whose value at (r, c) of plane p is p * 1e6 + r * 1000 + c.
inline void FillPacked(zy::DataRecord& record, int n) {
    record.size = static_cast<std::int16_t>(n);
    record.dataSettings.dataSize = static_cast<std::int16_t>(n);
    // Rows are packed n apart: with n = 4, plane 1, row 2, column 3 is element 11 and holds
    // 1002003. Up to n = 1000 the values are distinct and exact in a float.
    for (int p = 0; p < 3; ++p)
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c)
                record.Plane(p)[r * n + c] = float(p * 1000000 + r * 1000 + c);
}

inline void WriteRecord(const std::string& path, zy::DataRecord& record) {
    WriteAll(path, Serialized(record));
}

} // namespace datatest
