/*
 * Maps typed reads and writes onto the engine's preference store, using just its integer and text
 * entries. Booleans pass through GetInt and SetInt, dates through SetString as storage text.
 */
#include "game/Data/PreferenceStorage.h"

#include "engine/platform/Prefs.h"

namespace Data {

using Engine::Prefs;

std::int32_t PreferenceStorage::GetInt(const std::string& key, std::int32_t defaultValue) {
    // After this write HasKey is true, and a later call with another default still gets the first
    // one.
    if (!Prefs::HasKey(key)) Prefs::SetInt(key, defaultValue);
    return Prefs::GetInt(key, defaultValue);
}

bool PreferenceStorage::GetBool(const std::string& key, bool defaultValue) {
    return GetInt(key, defaultValue ? 1 : 0) != 0;
}

std::string PreferenceStorage::GetString(const std::string& key) {
    return Prefs::GetString(key);
}

DateTime PreferenceStorage::GetDateTime(const std::string& key, DateTime defaultValue) {
    if (!Prefs::HasKey(key)) SetDateTime(key, defaultValue);
    // A default written above is parsed back from its text too, so both cases return what the text
    // form keeps.
    return DateTime::FromStorageText(Prefs::GetString(key));
}

void PreferenceStorage::SetInt(const std::string& key, std::int32_t value) {
    // The engine's store flushes every write itself.
    Prefs::SetInt(key, value);
}

void PreferenceStorage::SetString(const std::string& key, const std::string& value) {
    Prefs::SetString(key, value);
}

void PreferenceStorage::SetDateTime(const std::string& key, DateTime value) {
    SetString(key, value.ToStorageText());
}

void PreferenceStorage::SetBool(const std::string& key, bool value) {
    SetInt(key, value ? 1 : 0);
}

bool PreferenceStorage::HasKey(const std::string& key) {
    return Prefs::HasKey(key);
}

void PreferenceStorage::AddInt(const std::string& key, std::int32_t addValue,
                               std::int32_t defaultInitValue) {
    // With default 20 and addValue 5, a missing key is written as 20, then 25; a stored 7 becomes
    // 12.
    SetInt(key, GetInt(key, defaultInitValue) + addValue);
}

}  // namespace Data
