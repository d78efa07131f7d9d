#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace Render {

// One corner of a triangle. Meshes are flat shaded: the fragment shader takes the face normal
// from the triangle itself, so vertices carry no normal. `tint` says how much of the material
// colour the surface takes: 0 keeps the vertex colour (stone, wood, skin), 1 multiplies it by the
// material colour (roofs, flags, clothes: the owner's colour).
struct Vertex {
    float x, y, z;
    float r, g, b;
    float tint;
};

struct MeshData {
    std::vector<Vertex> vertices;  // a triangle list
    Engine::Bounds bounds;

    int triangleCount() const { return static_cast<int>(vertices.size() / 3); }
};

// Builds low-poly meshes from faces and simple solids. Each solid orients its faces away from
// its own centre, so every triangle winds the same way seen from outside.
class MeshBuilder {
public:
    struct Paint {
        Engine::Color color = Engine::Color::white;
        float tint = 0.0f;
    };
    // An owner-coloured surface: white, fully tinted.
    static Paint Owner(float shade = 1.0f) { return {{shade, shade, shade, 1.0f}, 1.0f}; }
    static Paint Fixed(const Engine::Color& color) { return {color, 0.0f}; }

    // A convex planar polygon, turned to face away from `inside`.
    void Face(std::span<const Engine::Vector3> points, const Engine::Vector3& inside,
              const Paint& paint);
    void Triangle(const Engine::Vector3& a, const Engine::Vector3& b, const Engine::Vector3& c,
                  const Engine::Vector3& inside, const Paint& paint);

    // An axis-aligned box.
    void Box(const Engine::Vector3& center, const Engine::Vector3& size, const Paint& paint);
    // A box turned by `yawDegrees` about the y axis through its centre.
    void Box(const Engine::Vector3& center, const Engine::Vector3& size, float yawDegrees,
             const Paint& paint);
    // A frustum of a regular prism standing on `base`: radius r0 at the bottom, r1 at the top
    // (r1 = 0 makes a cone or pyramid, r0 = r1 a prism). `startDegrees` turns the first corner.
    void Frustum(const Engine::Vector3& base, float r0, float r1, float height, int sides,
                 const Paint& paint, float startDegrees = 0.0f, bool capBottom = false);
    // A low-poly ball: an octahedron split `subdivisions` times, pushed onto the sphere.
    void Ball(const Engine::Vector3& center, const Engine::Vector3& radii, int subdivisions,
              const Paint& paint);
    // A prism along x whose cross-section is a regular polygon in the y-z plane (logs).
    void Log(const Engine::Vector3& center, float length, float radius, int sides,
             const Paint& paint);
    // A gable roof: ridge along x, eaves at `base.y`, apex `height` above.
    void GableRoof(const Engine::Vector3& base, const Engine::Vector3& size, float height,
                   const Paint& paint);
    // A convex outline in x-z (either winding; y ignored) as a solid from y0 to y1: straight
    // sides up to y1 - chamfer, then a sloped band in to `top` (the outline drawn smaller,
    // with as many points) and a flat top face at y1.
    void Extrude(std::span<const Engine::Vector3> outline, std::span<const Engine::Vector3> top,
                 float y0, float y1, float chamfer, const Paint& paint);

    // The same solid with a paint per part: straight sides, the chamfer band, the top face, and
    // a bottom face (a solid that turns over shows its underside).
    struct ExtrudePaints {
        Paint side, band, top, bottom;
    };
    void Extrude(std::span<const Engine::Vector3> outline, std::span<const Engine::Vector3> top,
                 float y0, float y1, float chamfer, const ExtrudePaints& paints);
    // A triangle whose corners carry paints of their own; winding as given (soft shadows, which
    // are drawn from both sides).
    void Blend(const Engine::Vector3& a, const Paint& pa, const Engine::Vector3& b, const Paint& pb,
               const Engine::Vector3& c, const Paint& pc);

    MeshData Finish();

private:
    void Emit(const Engine::Vector3& p, const Paint& paint);
    void ExtrudeSolid(std::span<const Engine::Vector3> outline,
                      std::span<const Engine::Vector3> top, float y0, float y1, float chamfer,
                      const ExtrudePaints& paints, bool bottom);

    std::vector<Vertex> _vertices;
};

}  // namespace Render
