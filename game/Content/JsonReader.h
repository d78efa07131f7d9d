#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/base/Debug.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/platform/Resources.h"
#include "game/Content/Result.h"

namespace Content {

// Checked reads of JSON fields for the content loaders. A bad field throws JsonReader::Error
// with its JSON path; each loader catches it and hands back "<file>: <path>: <message>".
class JsonReader {
public:
    struct Error {
        std::string path;
        std::string message;
    };

    // The JSON of a text or of the asset "<name>.json" (through Engine::Resources); the error
    // starts with `fileName`.
    static Result<nlohmann::json> ParseText(std::string_view text, std::string_view fileName);
    static Result<nlohmann::json> ParseAsset(std::string_view name, std::string_view fileName);

    [[noreturn]] static void Fail(std::string path, std::string message);
    // "<file>: <path>: <message>", or "<file>: <message>" at the root.
    static std::string Format(std::string_view fileName, const Error& error);

    static std::string Join(const std::string& path, std::string_view key);
    static std::string Join(const std::string& path, std::size_t index);

    static void RefuseUnknownKeys(const nlohmann::json& object, const std::string& path,
                                  std::initializer_list<std::string_view> known);
    static const nlohmann::json& Require(const nlohmann::json& object, const std::string& path,
                                         std::string_view key);
    // The field, or null when it is absent.
    static const nlohmann::json* Find(const nlohmann::json& object, std::string_view key);

    static const nlohmann::json& Object(const nlohmann::json& value, const std::string& path);
    // A number that is finite as a float.
    static float Number(const nlohmann::json& value, const std::string& path);
    // In [min, max].
    static float NumberIn(const nlohmann::json& value, const std::string& path, float min,
                          float max);
    // Sets `field` to object[key], seconds in [0, maxSeconds], when the key is there.
    static void ReadSeconds(const nlohmann::json& object, std::string_view key, float& field,
                            float maxSeconds);
    // In (0, max].
    static float PositiveNumber(const nlohmann::json& value, const std::string& path, float max);
    // A whole number within +-1 000 000.
    static int Int(const nlohmann::json& value, const std::string& path);
    static int IntIn(const nlohmann::json& value, const std::string& path, int min, int max);
    static std::string String(const nlohmann::json& value, const std::string& path);
    static Engine::Vector3 Vector3(const nlohmann::json& value, const std::string& path);
    // Each component in [min, max].
    static Engine::Vector3 Vector3In(const nlohmann::json& value, const std::string& path,
                                     float min, float max);
    // Each component in (0, max]: a size.
    static Engine::Vector3 PositiveVector3(const nlohmann::json& value, const std::string& path,
                                           float max);
    // [r, g, b] or [r, g, b, a], each in [0, 1].
    static Engine::Color Color(const nlohmann::json& value, const std::string& path);

    // An asset "<name>.json" read by `T::FromJson(json, fileName)`, which throws
    // std::runtime_error on a bad field; logs why and gives null when it cannot be loaded.
    template <class T>
    static std::shared_ptr<const T> LoadShared(std::string_view name) {
        const std::string fileName = std::string(name) + ".json";
        auto parsed = Engine::Resources::LoadJson(name);
        if (!parsed) {
            Engine::Debug::LogError(fileName + ": could not be loaded");
            return nullptr;
        }
        try {
            return std::make_shared<const T>(T::FromJson(*parsed, fileName));
        } catch (const std::runtime_error& error) {
            Engine::Debug::LogError(error.what());
            return nullptr;
        }
    }
};

}  // namespace Content
