/*
 * Reads typed fields out of one JSON object into variables that already hold their defaults. Each
 * Read looks its key up, returns at once when it is absent, checks type and range, and assigns
 * last, so a rejected field leaves its variable untouched. Errors carry the file name and a
 * slash-separated path, which grows by one step for each nested Child.
 */
#include "engine/platform/JsonSettings.h"

#include <fmt/format.h>

#include <cmath>

namespace Engine {

// `_value` is a reference, so the JSON document must outlive this object and its children.
JsonSettings::JsonSettings(std::string fileName, const nlohmann::json& value, std::string path)
    : _fileName(std::move(fileName)), _value(value), _path(std::move(path)) {
    if (!_value.is_object()) Fail(_path.empty() ? "/" : _path, "expected an object");
}

std::string JsonSettings::PathOf(std::string_view key) const {
    // The root path is empty, so key "a" gives "/a", and "b" inside that child gives "/a/b".
    return fmt::format("{}/{}", _path, key);
}

void JsonSettings::Fail(const std::string& path, std::string_view reason) const {
    throw Error(fmt::format("{}: {}: {}", _fileName, path, reason));
}

// Points into the caller's document. A key holding JSON null is still found, so Read rejects it by
// type instead of treating it as absent.
const nlohmann::json* JsonSettings::Find(std::string_view key) const {
    const auto it = _value.find(key);
    return it == _value.end() ? nullptr : &*it;
}

JsonSettings JsonSettings::Child(std::string_view key, const nlohmann::json& value) const {
    return JsonSettings(_fileName, value, PathOf(key));
}

void JsonSettings::Read(std::string_view key, bool& out) const {
    const nlohmann::json* v = Find(key);
    if (!v) return;
    if (!v->is_boolean()) Fail(PathOf(key), "expected true or false");
    out = v->get<bool>();
}

void JsonSettings::Read(std::string_view key, int& out, int min, int max) const {
    const nlohmann::json* v = Find(key);
    if (!v) return;
    // 5.0 is stored as a float and refused, even though its value is whole.
    if (!v->is_number_integer()) Fail(PathOf(key), "expected a whole number");
    const auto n = v->get<long long>();
    // Compared before narrowing: 3000000000 is reported as out of range, not wrapped into an int.
    if (n < min || n > max)
        Fail(PathOf(key), fmt::format("{} is outside [{}, {}]", v->dump(), min, max));
    out = static_cast<int>(n);
}

void JsonSettings::Read(std::string_view key, unsigned& out) const {
    // Starts from the current value so that an absent key hands it back; the int overload limits
    // what is accepted to 0 through INT32_MAX.
    int value = static_cast<int>(out > INT32_MAX ? INT32_MAX : out);
    Read(key, value, 0, INT32_MAX);
    out = static_cast<unsigned>(value);
}

void JsonSettings::Read(std::string_view key, float& out, float min, float max) const {
    const nlohmann::json* v = Find(key);
    if (!v) return;
    // Whole numbers pass too, so 1 is as good as 1.0.
    if (!v->is_number()) Fail(PathOf(key), "expected a number");
    const double n = v->get<double>();
    if (!std::isfinite(n) || n < min || n > max)
        Fail(PathOf(key), fmt::format("{} is outside [{}, {}]", v->dump(), min, max));
    out = static_cast<float>(n);
}

void JsonSettings::Read(std::string_view key, std::string& out) const {
    const nlohmann::json* v = Find(key);
    if (!v) return;
    if (!v->is_string()) Fail(PathOf(key), "expected a text");
    out = v->get<std::string>();
}

void JsonSettings::Read(std::string_view key, std::vector<std::string>& out) const {
    const nlohmann::json* v = Find(key);
    if (!v) return;
    if (!v->is_array()) Fail(PathOf(key), "expected a list of texts");
    // Collected apart from `out`, so a bad item leaves the old list whole and a good list replaces
    // it rather than adding to it.
    std::vector<std::string> items;
    for (std::size_t i = 0; i < v->size(); ++i) {
        if (!(*v)[i].is_string()) Fail(fmt::format("{}/{}", PathOf(key), i), "expected a text");
        items.push_back((*v)[i].get<std::string>());
    }
    out = std::move(items);
}

void JsonSettings::Read(std::string_view key, std::vector<int>& out) const {
    const nlohmann::json* v = Find(key);
    if (!v) return;
    if (!v->is_array()) Fail(PathOf(key), "expected a list of whole numbers");
    std::vector<int> items;
    for (std::size_t i = 0; i < v->size(); ++i) {
        const nlohmann::json& item = (*v)[i];
        // The type test comes first because get would throw the library's own error, without file
        // or path, on a text item.
        if (!item.is_number_integer() || item.get<long long>() < INT32_MIN ||
            item.get<long long>() > INT32_MAX)
            Fail(fmt::format("{}/{}", PathOf(key), i), "expected a whole number");
        items.push_back(item.get<int>());
    }
    out = std::move(items);
}

}  // namespace Engine
