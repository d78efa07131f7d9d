/*
 * Builds the triangles of a sprite in its element's local rectangle. SetSprite and SetPicture
 * choose the sprite; PopulateMesh reads it, falls back to a white pixel when it has no name, fits
 * the rectangle to the sprite's aspect if asked, and passes both to the builder for the image
 * type. The builders work in fractions of the sprite from 0 to 1, which UvAt turns into texture
 * coordinates, so cutting a shape cuts the picture with it.
 */
#include "engine/ui/Image.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/base/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiPictures.h"

namespace Engine {

Image::~Image() = default;

// A name the atlas does not have clears the sprite, so the image becomes a plain colour instead of
// keeping its former picture.
void Image::SetSprite(std::string_view atlasName) {
    if (const Sprite* s = UiAtlas::Default().sprite(atlasName))
        sprite = *s;
    else
        sprite = Sprite();
}

bool Image::SetPicture(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
    std::string error;
    if (auto picture = UiPictures::SpriteFor(file, bytes, error)) {
        sprite = std::move(*picture);
        return true;
    }
    // The former sprite is dropped on failure too, so the image does not go on showing an outdated
    // picture.
    sprite = Sprite();
    Debug::LogError(fmt::format("Image \"{}\": {}; a plain panel is shown instead",
                                gameObject().name(), error));
    return false;
}

void Image::PopulateMesh(UiMesh& mesh) const {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    const Color c = drawColor();
    // No sprite: a plain colour from the atlas's white pixel.
    const Sprite& s = sprite.name.empty() ? UiAtlas::Default().whitePixel() : sprite;
    // Shrinks the rectangle along one side and shares the spare room by the pivot. A square sprite
    // in a 200 by 100 rectangle gets a width of 100; with pivot x 0.5 it moves in by 50, with 0 it
    // stays at the left. Sliced images are left out, since their middle is meant to stretch.
    if (preserveAspect && type != Type::Sliced && s.size.x > 0.0f && s.size.y > 0.0f) {
        const float aspect = s.size.x / s.size.y;
        if (r.width() / std::max(r.height(), 1e-6f) > aspect) {
            const float w = r.height() * aspect;
            r = Rect(r.x() + (r.width() - w) * rt->pivot().x, r.y(), w, r.height());
        } else {
            const float h = r.width() / aspect;
            r = Rect(r.x(), r.y() + (r.height() - h) * rt->pivot().y, r.width(), h);
        }
    }
    switch (type) {
        case Type::Simple:
            Simple(mesh, s, r, c);
            break;
        case Type::Sliced:
            Sliced(mesh, s, r, c);
            break;
        case Type::Filled:
            Filled(mesh, s, r, c);
            break;
    }
}

void Image::Simple(UiMesh& mesh, const Sprite& sprite, const Rect& r, const Color& c) const {
    mesh.AddRect(r.min(), r.max(), sprite.uvMin, sprite.uvMax, c);
}

void Image::Sliced(UiMesh& mesh, const Sprite& sprite, const Rect& r, const Color& c) const {
    // Without borders there is nothing to slice, and a size of zero would be divided by below.
    if (!sprite.hasBorder() || sprite.size.x <= 0.0f || sprite.size.y <= 0.0f) {
        Simple(mesh, sprite, r, c);
        return;
    }
    // A larger multiplier makes thinner borders: 2 draws a border of 30 as 15.
    const float k = 1.0f / std::max(pixelsPerUnitMultiplier, 1e-4f);
    float left = sprite.border.x * k, bottom = sprite.border.y * k;
    float right = sprite.border.z * k, top = sprite.border.w * k;
    // Borders wider than the rectangle shrink together.
    if (left + right > r.width()) {
        // One factor for both sides keeps their proportion: borders of 30 and 10 in a width of 20
        // become 15 and 5, and the middle column vanishes.
        const float s = r.width() / (left + right);
        left *= s;
        right *= s;
    }
    if (bottom + top > r.height()) {
        const float s = r.height() / (bottom + top);
        bottom *= s;
        top *= s;
    }
    const float xs[4] = {r.xMin(), r.xMin() + left, r.xMax() - right, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + bottom, r.yMax() - top, r.yMax()};
    // Taken from the unscaled borders: however thin a border is drawn, it shows its whole strip of
    // the sprite.
    const float us[4] = {0.0f, sprite.border.x / sprite.size.x,
                         1.0f - sprite.border.z / sprite.size.x, 1.0f};
    const float vs[4] = {0.0f, sprite.border.y / sprite.size.y,
                         1.0f - sprite.border.w / sprite.size.y, 1.0f};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            // Columns or rows without extent, such as a missing border or a squeezed-out middle,
            // add no triangles.
            if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) continue;
            mesh.AddRect({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, sprite.UvAt({us[x], vs[y]}),
                         sprite.UvAt({us[x + 1], vs[y + 1]}), c);
        }
}

void Image::Filled(UiMesh& mesh, const Sprite& sprite, const Rect& r, const Color& c) const {
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    if (fillMethod == FillMethod::Radial360) {
        Radial(mesh, sprite, r, c, amount);
        return;
    }
    // The quad and its part of the sprite are cut by the same amount, so the picture is uncovered,
    // not squeezed. At 0.25 from the left, a width of 200 draws 50 with u from 0 to 0.25.
    Vector2 min = r.min(), max = r.max();
    Vector2 fmin{0.0f, 0.0f}, fmax{1.0f, 1.0f};
    if (fillMethod == FillMethod::Horizontal) {
        if (fillOrigin == static_cast<int>(OriginHorizontal::Left)) {
            max.x = r.xMin() + r.width() * amount;
            fmax.x = amount;
        } else {
            min.x = r.xMax() - r.width() * amount;
            fmin.x = 1.0f - amount;
        }
    } else {
        if (fillOrigin == static_cast<int>(OriginVertical::Bottom)) {
            max.y = r.yMin() + r.height() * amount;
            fmax.y = amount;
        } else {
            min.y = r.yMax() - r.height() * amount;
            fmin.y = 1.0f - amount;
        }
    }
    mesh.AddRect(min, max, sprite.UvAt(fmin), sprite.UvAt(fmax), c);
}

// A fan from the centre over the rectangle's edge, from the origin edge's middle through the
// filled share of a full turn; the rectangle's corners are fan points, so the edge stays
// straight.
void Image::Radial(UiMesh& mesh, const Sprite& sprite, const Rect& r, const Color& c,
                   float amount) const {
    // Indexed by fillOrigin: the middles of the bottom, right, top and left edges, as angles
    // counter-clockwise from the right.
    static constexpr float kOriginAngle[] = {-90.0f, 0.0f, 90.0f, 180.0f};
    const int origin = std::clamp(fillOrigin, 0, 3);
    const float start = kOriginAngle[origin];
    const float sweep = 360.0f * amount * (fillClockwise ? -1.0f : 1.0f);
    const Vector2 centre = r.center();
    const float hw = r.width() * 0.5f, hh = r.height() * 0.5f;
    // Leaves before uvOf would divide by a width or height of zero.
    if (hw <= 0.0f || hh <= 0.0f) return;

    auto edgePoint = [&](float degrees) {
        const float rad = degrees * Mathf::Deg2Rad;
        const float dx = std::cos(rad), dy = std::sin(rad);
        // Distance along the ray to the vertical sides; the huge value stands for a ray that runs
        // parallel to them. The nearer of the two distances is where the ray leaves the rectangle.
        const float tx = std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e30f;
        const float ty = std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e30f;
        const float t = std::min(tx, ty);
        return Vector2{centre.x + dx * t, centre.y + dy * t};
    };
    auto uvOf = [&](const Vector2& p) {
        return sprite.UvAt({(p.x - r.xMin()) / r.width(), (p.y - r.yMin()) / r.height()});
    };

    // The corners' angles, in the direction of the sweep from the start.
    const float cornerAngle = std::atan2(hh, hw) * Mathf::Rad2Deg;
    const float corners[4] = {cornerAngle, 180.0f - cornerAngle, 180.0f + cornerAngle,
                              360.0f - cornerAngle};
    std::vector<float> angles;
    angles.push_back(0.0f);
    for (float corner : corners) {
        // How far along the sweep the corner lies, in [0, 360).
        float along = fillClockwise ? start - corner : corner - start;
        // fmod keeps the sign of its argument, so a turn is added and the remainder taken again:
        // -135 becomes 225.
        along = std::fmod(std::fmod(along, 360.0f) + 360.0f, 360.0f);
        if (along > 0.0f && along < std::abs(sweep)) angles.push_back(along);
    }
    // Angles are kept as distances from the start, so sorting puts them in sweep order in either
    // direction. A square filled clockwise from the bottom by 0.25 gets 0, 45 and 90: two
    // triangles that meet at the bottom-left corner.
    angles.push_back(std::abs(sweep));
    std::sort(angles.begin(), angles.end());
    const float direction = fillClockwise ? -1.0f : 1.0f;
    const Vector2 uvCentre = uvOf(centre);
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        const Vector2 a = edgePoint(start + direction * angles[i]);
        const Vector2 b = edgePoint(start + direction * angles[i + 1]);
        mesh.AddTriangle(centre, a, b, uvCentre, uvOf(a), uvOf(b), c);
    }
}

}  // namespace Engine
