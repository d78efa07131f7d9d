/*
 * Finds the interface atlas on disk and turns its metrics document into glyphs and sprites with
 * texture coordinates. The shared atlas is read on first use: the folder gives the file, the
 * parsed JSON goes through Load, and a failure at any step is logged and leaves an empty atlas.
 * Callers then look sprites up by name.
 */
#include "engine/ui/UiAtlas.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/base/Debug.h"

#ifndef TILEKEEP_UI_ATLAS_DIR
#define TILEKEEP_UI_ATLAS_DIR ""
#endif

namespace Engine {

namespace {

// The box's corners in texture coordinates: rows are stored top first, so the bottom of a
// box (its larger row) is its smaller v when the picture is uploaded top row first.
void Uvs(const nlohmann::json& j, float width, float height, Vector2& uvMin, Vector2& uvMax) {
    const float x = j.at("x").get<float>(), y = j.at("y").get<float>();
    const float w = j.at("w").get<float>(), h = j.at("h").get<float>();
    // In an atlas 100 pixels high, a box at y 20 with h 10 gets uvMin.y = 0.3 and uvMax.y = 0.2,
    // so v runs downwards while the quad's y runs up.
    uvMin = {x / width, (y + h) / height};
    uvMax = {(x + w) / width, y / height};
}

}  // namespace

std::filesystem::path UiAtlas::Folder() {
    // A variable that is set but empty counts as unset, so the build's folder is used.
    if (const char* env = std::getenv("TILEKEEP_UI_ATLAS"); env && *env) return env;
    return TILEKEEP_UI_ATLAS_DIR;
}

const UiAtlas& UiAtlas::Default() {
    static UiAtlas atlas;
    static std::once_flag once;
    // Concurrent first callers wait here until one of them has finished loading, so none sees a
    // half-filled atlas.
    std::call_once(once, [] {
        const std::filesystem::path file = MetricsPath();
        std::ifstream in(file);
        if (!in) {
            Debug::LogError(fmt::format("UiAtlas: {} cannot be read; text and sprites are empty",
                                        file.string()));
            return;
        }
        std::string error;
        try {
            if (atlas.Load(nlohmann::json::parse(in), error)) return;
        } catch (const nlohmann::json::exception& e) {
            // A syntax error in the file ends up in the same log line as a field error from Load.
            error = e.what();
        }
        Debug::LogError(fmt::format("UiAtlas: {}: {}", file.string(), error));
        // Load writes into the members as it reads, so a failure midway leaves some glyphs or
        // sprites behind; this drops them.
        atlas = UiAtlas();
    });
    return atlas;
}

// `field` follows the reading position as a JSON path, so the catch below can say where a value
// was missing or of the wrong type. Members read before the failure keep their new values.
bool UiAtlas::Load(const nlohmann::json& doc, std::string& error) {
    std::string field = "/width";
    try {
        _width = doc.at("width").get<int>();
        field = "/height";
        _height = doc.at("height").get<int>();
        // Checked before the size is used as a divisor for every texture coordinate.
        if (_width <= 0 || _height <= 0) throw std::out_of_range("the atlas has no pixels");
        const float w = static_cast<float>(_width), h = static_cast<float>(_height);
        field = "/font";
        const nlohmann::json& font = doc.at("font");
        _font.name = font.value("name", "font");
        _font.size = font.at("size").get<float>();
        _font.ascender = font.at("ascender").get<float>();
        _font.descender = font.at("descender").get<float>();
        _font.lineHeight = font.at("lineHeight").get<float>();
        _font.texture = kTexture;
        for (const auto& [key, g] : font.at("glyphs").items()) {
            field = "/font/glyphs/" + key;
            Font::Glyph glyph;
            glyph.advance = g.at("adv").get<float>();
            glyph.bearingX = g.at("bx").get<float>();
            glyph.bearingY = g.at("by").get<float>();
            glyph.width = g.at("w").get<float>();
            glyph.height = g.at("h").get<float>();
            glyph.empty = g.value("empty", false);
            Uvs(g, w, h, glyph.uvMin, glyph.uvMax);
            // Glyph keys are decimal code points: "65" is the letter A. A key that does not start
            // with a number makes stoul throw, which the catch reports like any other bad field.
            _font.Add(static_cast<char32_t>(std::stoul(key)), glyph);
        }
        for (const auto& [name, s] : doc.at("sprites").items()) {
            field = "/sprites/" + name;
            Sprite sprite;
            sprite.name = name;
            sprite.texture = kTexture;
            sprite.size = {s.at("w").get<float>(), s.at("h").get<float>()};
            Uvs(s, w, h, sprite.uvMin, sprite.uvMax);
            if (s.contains("border")) {
                const auto& b = s.at("border");
                sprite.border = {b.at(0).get<float>(), b.at(1).get<float>(), b.at(2).get<float>(),
                                 b.at(3).get<float>()};
            }
            _sprites[name] = sprite;
        }
    } catch (const std::exception& e) {
        error = fmt::format("{}: {}", field, e.what());
        return false;
    }
    if (auto it = _sprites.find("white"); it != _sprites.end()) {
        _white = it->second;
        // Both corners collapse to one point, so a quad of any size samples the same spot. The
        // right side is worked out first, while the sprite still has its full box.
        _white.uvMin = _white.uvMax = _white.UvAt({0.5f, 0.5f});
    }
    _loaded = true;
    return true;
}

// The pointer leads into this atlas's own map, so it must not outlive the atlas. The set of names
// already warned about is shared by all atlases.
const Sprite* UiAtlas::sprite(std::string_view name) const {
    if (auto it = _sprites.find(std::string(name)); it != _sprites.end()) return &it->second;
    static std::set<std::string, std::less<>> warned;
    if (warned.insert(std::string(name)).second)
        Debug::LogWarning(fmt::format("UiAtlas: no sprite named \"{}\"", name));
    return nullptr;
}

}  // namespace Engine
