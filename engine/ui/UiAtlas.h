#pragma once

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/ui/Font.h"
#include "engine/ui/Sprite.h"

namespace Engine {

// The interface's one texture: the font's glyphs, the icons ("icon/coins") and the shapes
// ("panel", "button", "ring", ...) baked at build time, with their metrics. The engine reads
// the metrics, the renderer the picture beside them. Texture 0 of every interface draw list.
class UiAtlas {
public:
    static constexpr int kTexture = 0;

    // The baked atlas: $TILEKEEP_UI_ATLAS (a folder) or the build's own; loaded once. A missing
    // or broken file is logged with its name, and leaves an empty atlas (text measures zero).
    static const UiAtlas& Default();

    // From the metrics document; false with `error` naming the field when it is malformed.
    bool Load(const nlohmann::json& doc, std::string& error);

    const Font& font() const { return _font; }
    // Null, logged once per name, when the atlas has no such sprite.
    const Sprite* sprite(std::string_view name) const;
    // A plain colour: the middle of the white square, away from its filtered edges.
    const Sprite& whitePixel() const { return _white; }
    bool loaded() const { return _loaded; }
    int width() const { return _width; }
    int height() const { return _height; }

    // Where the atlas picture and its metrics are.
    static std::filesystem::path Folder();
    static std::filesystem::path PicturePath() { return Folder() / "UiAtlas.png"; }
    static std::filesystem::path MetricsPath() { return Folder() / "UiAtlas.json"; }

private:
    Font _font;
    std::unordered_map<std::string, Sprite> _sprites;
    Sprite _white;
    int _width = 0;
    int _height = 0;
    bool _loaded = false;
};

}  // namespace Engine
