#pragma once

#include "game/Data/IKeyValueStorage.h"

namespace Data {

// IKeyValueStorage over the engine's preference store; keeps nothing of its own.
class PreferenceStorage final : public IKeyValueStorage {
public:
    // A missing key first gets its default written.
    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) override;
    // Stored as 1 or 0; any non-zero integer reads as true.
    bool GetBool(const std::string& key, bool defaultValue) override;
    // The store's empty text when missing; no default is written.
    std::string GetString(const std::string& key) override;
    // A missing key first gets its default written. Throws FormatException when the
    // stored text is not a signed 64-bit decimal number (the entry is left as it is).
    DateTime GetDateTime(const std::string& key, DateTime defaultValue) override;

    // Every write reaches the disk at once (the engine's store flushes each one).
    void SetInt(const std::string& key, std::int32_t value) override;
    void SetString(const std::string& key, const std::string& value) override;
    void SetDateTime(const std::string& key, DateTime value) override;
    void SetBool(const std::string& key, bool value) override;
    bool HasKey(const std::string& key) override;

    void AddInt(const std::string& key, std::int32_t addValue, std::int32_t defaultInitValue);
};

}  // namespace Data
