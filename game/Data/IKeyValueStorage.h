/*
 * Declares a store of integers, text, booleans and dates under string keys, so that code can read
 * and write them without knowing the backend.
 */
#pragma once

#include <cstdint>
#include <string>

#include "game/Data/DateTime.h"

namespace Data {

class IKeyValueStorage {
public:
    virtual ~IKeyValueStorage() = default;

    // The one getter without a default: a caller that must tell a missing key from stored text
    // asks HasKey.
    virtual std::string GetString(const std::string& key) = 0;
    virtual std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) = 0;
    virtual DateTime GetDateTime(const std::string& key, DateTime defaultValue) = 0;
    virtual bool GetBool(const std::string& key, bool defaultValue) = 0;
    virtual void SetInt(const std::string& key, std::int32_t value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual void SetDateTime(const std::string& key, DateTime value) = 0;
    virtual void SetBool(const std::string& key, bool value) = 0;
    virtual bool HasKey(const std::string& key) = 0;
};

}  // namespace Data
