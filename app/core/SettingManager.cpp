/*
 * Owns the project settings, which start out reset, and reports changes to them through one hook
 * shared by the whole process.
 */
#include "app/core/SettingManager.h"

#include "app/core/ProjectSettings.h"

#include <mutex>
#include <utility>

namespace zy {
namespace {

std::mutex g_hookMutex;
SettingsModifiedHook g_hook;

} // namespace

SettingManager::SettingManager() : m_settings(std::make_unique<ProjectSettings>()) {
    ResetProjectSettings(m_settings.get());
}

SettingManager::~SettingManager() = default;

void SettingManager::Serialize(Archive& ar) {
    SerializeProjectSettings(ar, m_settings.get());
}

ProjectSettings* SettingManager::GetSettings() {
    return m_settings.get();
}

// The flag is set even when no hook is installed.
void MarkSettingsModified(ProjectSettings* settings) {
    if (!settings) {
        return;
    }
    settings->changed = 1;
    // The hook is copied under the lock but called outside it, so it may itself call
    // SetSettingsModifiedHook without deadlocking.
    SettingsModifiedHook hook;
    {
        std::lock_guard<std::mutex> lock(g_hookMutex);
        hook = g_hook;
    }
    if (hook) {
        hook(settings->changed);
    }
}

void SetSettingsModifiedHook(SettingsModifiedHook hook) {
    std::lock_guard<std::mutex> lock(g_hookMutex);
    g_hook = std::move(hook);
}

} // namespace zy
