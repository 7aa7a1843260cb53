#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace zy {

class Archive;
struct ProjectSettings;

// Holds the project's settings record: created with the project, reset to defaults, destroyed
// with it. Every part of the program reaches the project settings through GetSettings.
class SettingManager {
public:
    SettingManager();
    virtual ~SettingManager();
    SettingManager(const SettingManager&) = delete;
    SettingManager& operator=(const SettingManager&) = delete;

    // Writes or reads the project file body by the archive's direction.
    virtual void Serialize(Archive& ar);
    virtual ProjectSettings* GetSettings();

private:
    std::unique_ptr<ProjectSettings> m_settings;
};

// Sets the record's changed flag and hands it to the open document's modified flag through the
// hook the frame installs; without a hook only the flag is set.
void MarkSettingsModified(ProjectSettings* settings);
using SettingsModifiedHook = std::function<void(std::int32_t changed)>;
void SetSettingsModifiedHook(SettingsModifiedHook hook);

} // namespace zy
