/*
 * Turns text or assets into JSON and reads single values out of it with checks on type and range.
 * Parsing problems come back as a failed Result, while a bad field throws an Error that carries
 * its path. Callers build that path with Join as they descend, pass it to each read, and use
 * Format to make the final message. The narrower reads rest on the basic ones, so a type error is
 * reported before a range error.
 */
#include "game/Content/JsonReader.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>

#include "engine/platform/JsonText.h"
#include "engine/platform/Resources.h"

namespace Content {

using nlohmann::json;

Result<json> JsonReader::ParseText(std::string_view text, std::string_view fileName) {
    auto parsed = Engine::JsonText::Parse(text);
    if (!parsed) return Result<json>::Fail(fmt::format("{}: {}", fileName, parsed.error));
    return Result<json>::Ok(std::move(*parsed.value));
}

Result<json> JsonReader::ParseAsset(std::string_view name, std::string_view fileName) {
    // The existence check comes first so that a missing file and an unreadable one give different
    // messages.
    if (!Engine::Resources::Path(name, "json"))
        return Result<json>::Fail(fmt::format("{}: no such file", fileName));
    auto text = Engine::Resources::LoadText(name, "json");
    if (!text) return Result<json>::Fail(fmt::format("{}: the file cannot be read", fileName));
    return ParseText(*text, fileName);
}

void JsonReader::Fail(std::string path, std::string message) {
    // Error does not derive from std::exception, so a handler for std::runtime_error lets it
    // through; loaders have to catch Error itself.
    throw Error{std::move(path), std::move(message)};
}

std::string JsonReader::Format(std::string_view fileName, const Error& error) {
    return error.path.empty() ? fmt::format("{}: {}", fileName, error.message)
                              : fmt::format("{}: {}: {}", fileName, error.path, error.message);
}

// The key may come from the file, so the joined path is cut to a maximum length and a huge key
// cannot flood the message.
std::string JsonReader::Join(const std::string& path, std::string_view key) {
    return Engine::JsonText::Shorten(fmt::format("{}/{}", path, Engine::JsonText::Key(key)),
                                     Engine::JsonText::MaxPathLength);
}

std::string JsonReader::Join(const std::string& path, std::size_t index) {
    return fmt::format("{}/{}", path, index);
}

// The value should already have passed Object: on an array, nlohmann's key() throws its own
// exception instead of an Error. An empty object passes.
void JsonReader::RefuseUnknownKeys(const json& object, const std::string& path,
                                   std::initializer_list<std::string_view> known) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool found = false;
        for (std::string_view k : known) found = found || it.key() == k;
        if (!found) Fail(Join(path, it.key()), "unknown field");
    }
}

// A key that is present with the value null counts as found; the type check that follows has to
// refuse it. The reference points into the given object and lives no longer than it does.
const json& JsonReader::Require(const json& object, const std::string& path, std::string_view key) {
    auto it = object.find(key);
    if (it == object.end()) Fail(Join(path, key), "missing field");
    return *it;
}

const json* JsonReader::Find(const json& object, std::string_view key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// Hands its argument back, so the check can be wrapped around a value where it is used.
const json& JsonReader::Object(const json& value, const std::string& path) {
    if (!value.is_object())
        Fail(path, fmt::format("expected an object, not {}", value.type_name()));
    return value;
}

float JsonReader::Number(const json& value, const std::string& path) {
    if (!value.is_number())
        Fail(path, fmt::format("expected a number, not {}", Engine::JsonText::Quote(value)));
    const double d = value.get<double>();
    // Checked as the float it becomes: 1e39 is a finite double and an infinite float.
    const auto f = static_cast<float>(d);
    if (!std::isfinite(d) || !std::isfinite(f))
        Fail(path,
             fmt::format("{} is beyond the range of a float", Engine::JsonText::Quote(value)));
    return f;
}

float JsonReader::NumberIn(const json& value, const std::string& path, float min, float max) {
    // Number has already refused infinities, so the plain comparisons below are enough. Both
    // bounds are allowed values.
    const float v = Number(value, path);
    if (v < min || v > max) Fail(path, fmt::format("must lie in [{}, {}], is {}", min, max, v));
    return v;
}

// An absent key leaves the field at its current value, which serves as the default, and so does a
// throw, since the assignment comes after the check. The error path starts from an empty parent,
// so the object is taken to be the root of the document.
void JsonReader::ReadSeconds(const json& object, std::string_view key, float& field,
                             float maxSeconds) {
    if (const json* value = Find(object, key))
        field = NumberIn(*value, Join("", key), 0.0f, maxSeconds);
}

float JsonReader::PositiveNumber(const json& value, const std::string& path, float max) {
    const float v = Number(value, path);
    if (v <= 0.0f) Fail(path, fmt::format("must be positive, is {}", v));
    if (v > max) Fail(path, fmt::format("must be at most {}, is {}", max, v));
    return v;
}

int JsonReader::Int(const json& value, const std::string& path) {
    constexpr std::int64_t kLimit = 1000000;
    // The test goes by how the number is written: 3 passes, while 3.0 is stored as a
    // floating-point value and is refused.
    if (!value.is_number_integer())
        Fail(path, fmt::format("expected a whole number, not {}", Engine::JsonText::Quote(value)));
    // An unsigned value above the signed range would wrap when read as a signed one.
    if (value.is_number_unsigned() &&
        value.get<std::uint64_t>() > static_cast<std::uint64_t>(kLimit))
        Fail(path, fmt::format("{} is out of range", Engine::JsonText::Quote(value)));
    // Large unsigned values are gone by now; without that check 18446744073709551615 would read as
    // -1 here and pass. The limit also fits an int, so the final cast loses nothing.
    const auto v = value.get<std::int64_t>();
    if (v < -kLimit || v > kLimit) Fail(path, fmt::format("{} is out of range", v));
    return static_cast<int>(v);
}

int JsonReader::IntIn(const json& value, const std::string& path, int min, int max) {
    const int v = Int(value, path);
    if (v < min || v > max) {
        // A minimum of zero gets a plainer message: -3 in 0..10 gives "must not be negative, is
        // -3", while 12 gives the range.
        if (min == 0 && v < 0) Fail(path, fmt::format("must not be negative, is {}", v));
        Fail(path, fmt::format("must lie in {}..{}, is {}", min, max, v));
    }
    return v;
}

std::string JsonReader::String(const json& value, const std::string& path) {
    if (!value.is_string()) Fail(path, fmt::format("expected a string, not {}", value.type_name()));
    return value.get<std::string>();
}

Engine::Vector3 JsonReader::Vector3(const json& value, const std::string& path) {
    if (!value.is_array() || value.size() != 3)
        Fail(path, fmt::format("expected [x, y, z], not {}", Engine::JsonText::Quote(value)));
    // Braced initialisers run from left to right, so with several bad components the first one is
    // reported.
    return {Number(value[0], Join(path, std::size_t{0})),
            Number(value[1], Join(path, std::size_t{1})),
            Number(value[2], Join(path, std::size_t{2}))};
}

Engine::Vector3 JsonReader::Vector3In(const json& value, const std::string& path, float min,
                                      float max) {
    // The whole vector is read before the ranges are tested. With a minimum of 0, [-5, 0, "a"]
    // therefore fails at index 2 for its type and not at index 0 for its range.
    Engine::Vector3 v = Vector3(value, path);
    NumberIn(value[0], Join(path, std::size_t{0}), min, max);
    NumberIn(value[1], Join(path, std::size_t{1}), min, max);
    NumberIn(value[2], Join(path, std::size_t{2}), min, max);
    return v;
}

Engine::Vector3 JsonReader::PositiveVector3(const json& value, const std::string& path, float max) {
    // Works in two passes like Vector3In, so a wrong type in a later component is reported before
    // a zero or negative size in an earlier one.
    Engine::Vector3 v = Vector3(value, path);
    PositiveNumber(value[0], Join(path, std::size_t{0}), max);
    PositiveNumber(value[1], Join(path, std::size_t{1}), max);
    PositiveNumber(value[2], Join(path, std::size_t{2}), max);
    return v;
}

Engine::Color JsonReader::Color(const json& value, const std::string& path) {
    if (!value.is_array() || (value.size() != 3 && value.size() != 4))
        Fail(path, fmt::format("expected [r, g, b] or [r, g, b, a], not {}",
                               Engine::JsonText::Quote(value)));
    // Alpha starts at 1, so three components give an opaque colour. The size check above keeps the
    // loop within these four slots.
    float c[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t i = 0; i < value.size(); ++i) c[i] = NumberIn(value[i], Join(path, i), 0, 1);
    return {c[0], c[1], c[2], c[3]};
}

}  // namespace Content
