#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// A fresh folder under the system's temporary folder, removed with its contents afterwards. Its name is
// made unique on creation: two test programs (the normal and the sanitizer build's) run at once.
class TestFolder {
public:
    explicit TestFolder(const std::string& stem = "zycal") {
        std::string pattern = (std::filesystem::temp_directory_path() / (stem + "XXXXXX")).string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        m_path = ::mkdtemp(buffer.data());
    }
    ~TestFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::string Str() const { return m_path.string(); }

    static void WriteText(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    static void WriteBytes(const std::filesystem::path& path, const void* data, std::size_t size) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    template <class T>
    static void WriteValues(const std::filesystem::path& path, const std::vector<T>& values) {
        WriteBytes(path, values.data(), values.size() * sizeof(T));
    }

private:
    std::filesystem::path m_path;
};
