/*
 * Stores a material's properties in small unsorted lists searched by name. Setters overwrite an
 * existing entry or append a new one, so a name occurs at most once per list, and getters fall
 * back to a default.
 */
#include "engine/rendering/Material.h"

#include <algorithm>

namespace Engine {

namespace {
// The pointer aims into the vector, so it holds only until the next insertion. A const list yields
// a const pointer.
template <class List>
auto* FindProperty(List& list, std::string_view name) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.name == name; });
    return it == list.end() ? nullptr : &*it;
}
}  // namespace

void Material::SetColor(std::string_view property, const Color& value) {
    if (auto* p = FindProperty(_colors, property)) {
        p->value = value;
    } else {
        _colors.push_back({std::string(property), value});
    }
}

Color Material::GetColor(std::string_view property) const {
    if (const auto* p = FindProperty(_colors, property)) return p->value;
    return property == kMainColor ? Color::white : Color::clear;
}

void Material::SetFloat(std::string_view property, float value) {
    if (auto* p = FindProperty(_floats, property)) {
        p->value = value;
    } else {
        _floats.push_back({std::string(property), value});
    }
}

float Material::GetFloat(std::string_view property) const {
    const auto* p = FindProperty(_floats, property);
    // An unset property and one set to 0 look alike here; HasProperty tells them apart.
    return p ? p->value : 0.0f;
}

bool Material::HasProperty(std::string_view property) const {
    // Colours and floats are separate lists, so one name may exist in both.
    return property == kMainColor || FindProperty(_colors, property) ||
           FindProperty(_floats, property);
}

void Material::EnableKeyword(std::string_view keyword) {
    // The check keeps keywords unique, so shaderKeywords() lists no duplicates.
    if (!IsKeywordEnabled(keyword)) _keywords.emplace_back(keyword);
}

void Material::DisableKeyword(std::string_view keyword) {
    std::erase_if(_keywords, [&](const std::string& k) { return k == keyword; });
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(_keywords.begin(), _keywords.end(), keyword) != _keywords.end();
}

}  // namespace Engine
