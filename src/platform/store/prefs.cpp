/*
 * Sends each settings call to the store that is current at that moment: the installed one, or a
 * memory-only fallback. The pointer is borrowed, so a store's destructor calls Forget before the
 * store goes away.
 */
#include "platform/store/prefs.h"

namespace tw {
namespace {

SettingsStore* g_current = nullptr;

SettingsStore& BuiltIn() {
    // The empty path makes the store skip opening a file.
    static SettingsStore store{std::filesystem::path{}};
    return store;
}

}  // namespace

void Prefs::Use(SettingsStore* store) { g_current = store; }
SettingsStore& Prefs::Current() { return g_current ? *g_current : BuiltIn(); }
void Prefs::Forget(const SettingsStore* store) {
    // Destroying a store that is not the installed one must leave the installed one in place.
    if (g_current == store) g_current = nullptr;
}

int Prefs::GetInt(std::string_view key, int defaultValue) { return Current().GetInt(key, defaultValue); }
float Prefs::GetFloat(std::string_view key, float defaultValue) { return Current().GetFloat(key, defaultValue); }
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Current().GetString(key, defaultValue);
}
void Prefs::SetInt(std::string_view key, int value) { Current().SetInt(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { Current().SetFloat(key, value); }
void Prefs::SetString(std::string_view key, std::string_view value) { Current().SetString(key, value); }
bool Prefs::HasKey(std::string_view key) { return Current().HasKey(key); }
void Prefs::DeleteKey(std::string_view key) { Current().DeleteKey(key); }
void Prefs::DeleteAll() { Current().DeleteAll(); }
bool Prefs::Save() { return Current().Save(); }
bool Prefs::Checkpoint() { return Current().Checkpoint(); }

}  // namespace tw
