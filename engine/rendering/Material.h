#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Color.h"

namespace Engine {

// Surface data for the renderer: a shader name, named colour and float properties and shader
// keywords. Shared between renderers through std::shared_ptr<Material>; copy it to change one
// renderer alone.
class Material {
public:
    static constexpr std::string_view kMainColor = "_Color";

    Material() = default;
    explicit Material(std::string name, std::string shaderName = "Standard")
        : name(std::move(name)), shaderName(std::move(shaderName)) {}

    std::string name;
    std::string shaderName = "Standard";

    // The main colour is the "_Color" property.
    Color color() const { return GetColor(kMainColor); }
    void SetColor(const Color& value) { SetColor(kMainColor, value); }

    void SetColor(std::string_view property, const Color& value);
    // Clear (0, 0, 0, 0) for a property never set, except the main colour (white).
    Color GetColor(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property) const;
    // True for the main colour and for every property set on this material.
    bool HasProperty(std::string_view property) const;

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::vector<std::string>& shaderKeywords() const { return _keywords; }

private:
    template <class T>
    struct Property {
        std::string name;
        T value;
    };

    std::vector<Property<Color>> _colors;
    std::vector<Property<float>> _floats;
    std::vector<std::string> _keywords;
};

}  // namespace Engine
