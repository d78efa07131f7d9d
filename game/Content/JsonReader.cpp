#include "game/Content/JsonReader.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>

namespace Content {

using nlohmann::json;

void JsonReader::Fail(std::string path, std::string message) {
    throw Error{std::move(path), std::move(message)};
}

std::string JsonReader::Format(std::string_view fileName, const Error& error) {
    return error.path.empty() ? fmt::format("{}: {}", fileName, error.message)
                              : fmt::format("{}: {}: {}", fileName, error.path, error.message);
}

std::string JsonReader::Join(const std::string& path, std::string_view key) {
    return fmt::format("{}/{}", path, key);
}

std::string JsonReader::Join(const std::string& path, std::size_t index) {
    return fmt::format("{}/{}", path, index);
}

void JsonReader::RefuseUnknownKeys(const json& object, const std::string& path,
                                   std::initializer_list<std::string_view> known) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool found = false;
        for (std::string_view k : known) found = found || it.key() == k;
        if (!found) Fail(Join(path, it.key()), "unknown field");
    }
}

const json& JsonReader::Require(const json& object, const std::string& path, std::string_view key) {
    auto it = object.find(key);
    if (it == object.end()) Fail(Join(path, key), "missing field");
    return *it;
}

const json* JsonReader::Find(const json& object, std::string_view key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

const json& JsonReader::Object(const json& value, const std::string& path) {
    if (!value.is_object())
        Fail(path, fmt::format("expected an object, not {}", value.type_name()));
    return value;
}

float JsonReader::Number(const json& value, const std::string& path) {
    if (!value.is_number()) Fail(path, fmt::format("expected a number, not {}", value.dump()));
    double d = value.get<double>();
    if (!std::isfinite(d)) Fail(path, "expected a finite number");
    return static_cast<float>(d);
}

float JsonReader::PositiveNumber(const json& value, const std::string& path) {
    float v = Number(value, path);
    if (v <= 0.0f) Fail(path, fmt::format("must be positive, is {}", v));
    return v;
}

float JsonReader::NonNegativeNumber(const json& value, const std::string& path) {
    float v = Number(value, path);
    if (v < 0.0f) Fail(path, fmt::format("must not be negative, is {}", v));
    return v;
}

int JsonReader::Int(const json& value, const std::string& path) {
    if (!value.is_number_integer())
        Fail(path, fmt::format("expected a whole number, not {}", value.dump()));
    auto v = value.get<std::int64_t>();
    if (v < -1000000 || v > 1000000) Fail(path, fmt::format("{} is out of range", v));
    return static_cast<int>(v);
}

int JsonReader::NonNegativeInt(const json& value, const std::string& path) {
    int v = Int(value, path);
    if (v < 0) Fail(path, fmt::format("must not be negative, is {}", v));
    return v;
}

std::string JsonReader::String(const json& value, const std::string& path) {
    if (!value.is_string()) Fail(path, fmt::format("expected a string, not {}", value.type_name()));
    return value.get<std::string>();
}

Engine::Vector3 JsonReader::Vector3(const json& value, const std::string& path) {
    if (!value.is_array() || value.size() != 3)
        Fail(path, fmt::format("expected [x, y, z], not {}", value.dump()));
    return {Number(value[0], Join(path, std::size_t{0})),
            Number(value[1], Join(path, std::size_t{1})),
            Number(value[2], Join(path, std::size_t{2}))};
}

Engine::Color JsonReader::Color(const json& value, const std::string& path) {
    if (!value.is_array() || (value.size() != 3 && value.size() != 4))
        Fail(path, fmt::format("expected [r, g, b] or [r, g, b, a], not {}", value.dump()));
    float c[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t i = 0; i < value.size(); ++i) {
        c[i] = Number(value[i], Join(path, i));
        if (c[i] < 0.0f || c[i] > 1.0f)
            Fail(Join(path, i), fmt::format("must lie in [0, 1], is {}", c[i]));
    }
    return {c[0], c[1], c[2], c[3]};
}

}  // namespace Content
