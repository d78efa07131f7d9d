#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Checked reads of a settings asset's optional fields: an absent field keeps the value it has,
// a field of the wrong type or range throws JsonSettings::Error "<file>: <path>: <reason>".
class JsonSettings {
public:
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // Throws unless `value` is an object.
    JsonSettings(std::string fileName, const nlohmann::json& value, std::string path = {});

    void Read(std::string_view key, bool& out) const;
    void Read(std::string_view key, int& out, int min = INT32_MIN, int max = INT32_MAX) const;
    void Read(std::string_view key, unsigned& out) const;
    void Read(std::string_view key, float& out, float min = -3.4e38f, float max = 3.4e38f) const;
    void Read(std::string_view key, std::string& out) const;
    void Read(std::string_view key, std::vector<std::string>& out) const;
    void Read(std::string_view key, std::vector<int>& out) const;

    // The nested object at `key`, or null when it is absent.
    const nlohmann::json* Find(std::string_view key) const;
    JsonSettings Child(std::string_view key, const nlohmann::json& value) const;
    // "<path>/<key>".
    std::string PathOf(std::string_view key) const;
    [[noreturn]] void Fail(const std::string& path, std::string_view reason) const;

private:
    std::string _fileName;
    const nlohmann::json& _value;
    std::string _path;
};

}  // namespace Engine
