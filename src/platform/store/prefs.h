#pragma once
// The settings the game code reads and writes everywhere: Prefs::GetInt("Coins", 0).
// Forwards to the store the app opened; until then (and in tests) to a built-in memory-only
// store, so nothing a test sets reaches the player's file.
#include <string>
#include <string_view>

#include "platform/store/settings_store.h"

namespace tw {

class Prefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static bool Save();
    static bool Checkpoint();  // see SettingsStore::Checkpoint

    // Installs the store the app opened; the app keeps it alive. nullptr goes back to the
    // built-in memory-only store. A store that is destroyed while installed uninstalls itself.
    static void Use(SettingsStore* store);
    static SettingsStore& Current();

private:
    friend class SettingsStore;
    static void Forget(const SettingsStore* store);
};

}  // namespace tw
