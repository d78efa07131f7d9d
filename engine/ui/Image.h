#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "engine/math/Rect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace Engine {

// A sprite drawn over the element's rectangle: stretched (Simple), nine-sliced at the sprite's
// borders (Sliced), or cut to a share of it (Filled: horizontally, vertically or radially
// around the centre from an origin edge). Without a sprite it is a plain colour.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal fills start Left or Right, vertical ones Bottom or Top, radial ones from the
    // middle of an edge: Bottom, Right, Top or Left.
    enum class OriginHorizontal { Left, Right };
    enum class OriginVertical { Bottom, Top };
    enum class Origin360 { Bottom, Right, Top, Left };

    Image() = default;
    Image(const Image& other) = default;
    ~Image() override;

    // Copied from the atlas (or elsewhere); one without a name draws the atlas's white pixel.
    Sprite sprite;
    Type type = Type::Simple;
    bool preserveAspect = false;
    FillMethod fillMethod = FillMethod::Radial360;
    // An OriginHorizontal, OriginVertical or Origin360 as an int, as the fill method reads it.
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1.0f;
    // Sliced borders are drawn at the sprite's border pixels divided by this.
    float pixelsPerUnitMultiplier = 1.0f;

    // The atlas sprite of that name (none for an unknown name, logged).
    void SetSprite(std::string_view atlasName);
    // The whole PNG picture `file`, a texture of its own (UiPictures); `bytes` hold at least its
    // header, or are read from the file when empty. A file that cannot be read or is no PNG is
    // logged with its name, and the image shows a plain panel of its colour instead (false).
    bool SetPicture(const std::filesystem::path& file, std::span<const std::uint8_t> bytes = {});

    void PopulateMesh(UiMesh& mesh) const override;
    int texture() const override { return sprite.texture; }

private:
    void Simple(UiMesh& mesh, const Sprite& s, const Rect& r, const Color& c) const;
    void Sliced(UiMesh& mesh, const Sprite& s, const Rect& r, const Color& c) const;
    void Filled(UiMesh& mesh, const Sprite& s, const Rect& r, const Color& c) const;
    void Radial(UiMesh& mesh, const Sprite& s, const Rect& r, const Color& c, float amount) const;
};

}  // namespace Engine
