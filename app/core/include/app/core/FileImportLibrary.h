#pragma once

#include "file_import/Zy2DFileImport.h"
#include "platform/DynamicLibrary.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace zy {

struct EvaluationCondition;
struct MeasureCondition;

// The program's binding of the import library: loaded once from the program's own folder, each
// entry point looked up at the moment it is called. Without the library or an entry point every
// call gives its neutral value and nothing is reported.
class FileImportLibrary {
public:
    enum : int { Loaded = 0, NotLoaded = 8 };
    static constexpr const char* kFileName = "libZy2DFileImport.so";

    // LoadFileImportLibrary: from the program's own folder (never a search path).
    int Load();
    int LoadFrom(const std::filesystem::path& folder);
    void Unload() { m_library.Unload(); }
    bool IsLoaded() const { return m_library.IsLoaded(); }

    // Takes the next ".mcp" entry from the front of `entryList` (the ".mcl" bytes after the first
    // 12) and fills the three 980 x 980 slots of `xyz`; `dataName` receives the proposed data-file
    // name; `entry`, when given, the text taken from the list. 1 read, 0 no further entry (or no
    // library), -1 failure.
    std::int32_t ProcessLegacyProjectFile(std::string& entryList, const std::filesystem::path& folder,
                                          float* xyz, std::u16string& dataName,
                                          std::string* entry = nullptr) const;
    std::int32_t GetCalibrationType() const;      // 0 without the library
    std::u16string GetLegacyImportDate() const;   // empty without the library
    std::u16string GetLegacyShutterSpeed() const; // empty without the library
    std::int32_t CheckResolution() const;         // 0 without the library
    // The older project's first measurement area as the condition's one range, its spots and
    // their settings; without an area (or the library) the condition stays as it was (false).
    bool ChangeEvaluationCondition(EvaluationCondition& condition) const;
    // The older measurement's settings; `value` stays 0.0 without the library.
    void ChangeMeasurementCondition(MeasureCondition& condition, float& value) const;
    // 1 read, 0 failed, -1 no library or the file cannot be opened.
    std::int32_t ImportCsvPlane(const std::filesystem::path& path, float* plane,
                                const std::u16string& underText, const std::u16string& overText,
                                const std::u16string& errorText, std::int32_t& size) const;
    // 0 read (or no library: values untouched), 46 failed.
    std::int32_t ReadLegacyMctValues(const std::filesystem::path& folder, LegacyMctValues& values) const;

private:
    template <typename Fn> Fn Entry(const char* name) const {
        return m_library.IsLoaded() ? reinterpret_cast<Fn>(m_library.Symbol(name)) : nullptr;
    }
    std::u16string TakeText(char* text) const;

    zy::platform::DynamicLibrary m_library;
};

} // namespace zy
