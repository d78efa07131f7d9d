/*
 * Builds triangle lists for simple solids, with a colour and tint in each vertex and no index
 * buffer. Most shapes work out their corners and hand each polygon to Face together with a point
 * inside the solid; Face turns the polygon outwards and cuts it into triangles, so shapes may list
 * corners in either direction. The vertices pile up in _vertices over any number of calls, until
 * Finish moves them out with their bounds and leaves the builder empty.
 */
#include "render/Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"

namespace Render {

namespace {

using Engine::Vector3;

// Newell's normal: sound for any planar polygon, whatever its first corners.
Vector3 PolygonNormal(std::span<const Vector3> p) {
    // The length is twice the polygon's area: the unit square (0,0), (1,0), (1,1), (0,1) in the xy
    // plane gives (0, 0, 2). Face relies on this to spot polygons without area.
    Vector3 n;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vector3& a = p[i];
        const Vector3& b = p[(i + 1) % p.size()];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return n;
}

// The plain average of the corners. It divides by their number, so callers first make sure that
// there are at least three.
Vector3 Centroid(std::span<const Vector3> p) {
    Vector3 c;
    for (const Vector3& v : p) c += v;
    return c / static_cast<float>(p.size());
}

// Angle 0 points along +x and 90 along +z; y is measured from the base.
Vector3 Ring(const Vector3& base, float radius, float y, float angleDegrees) {
    const float a = angleDegrees * Engine::Mathf::Deg2Rad;
    return {base.x + radius * std::cos(a), base.y + y, base.z + radius * std::sin(a)};
}

}  // namespace

void MeshBuilder::Emit(const Vector3& p, const Paint& paint) {
    // The tint follows the colour directly because the renderer reads the two as one attribute of
    // four floats.
    _vertices.push_back({p.x, p.y, p.z, paint.color.r, paint.color.g, paint.color.b, paint.tint});
}

// The polygon must be flat and is cut as a fan from its first corner, which suits convex shapes.
// `inside` has to lie off its plane, on the solid's side, or the direction cannot be told.
void MeshBuilder::Face(std::span<const Vector3> points, const Vector3& inside, const Paint& paint) {
    if (points.size() < 3) return;
    const Vector3 n = PolygonNormal(points);
    // Drops polygons with an area below about 5e-7, such as a wall of no height, whose normal
    // would have no usable direction.
    if (n.sqrMagnitude() < 1e-12f) return;
    const bool flip = Vector3::Dot(n, Centroid(points) - inside) < 0.0f;
    const std::size_t count = points.size();
    auto at = [&](std::size_t i) -> const Vector3& {
        // Reverses the order but keeps the first corner: with four points, 0, 1, 2, 3 become 0, 3,
        // 2, 1.
        return flip ? points[(count - i) % count] : points[i];
    };
    // A polygon of n corners gives n - 2 triangles, so a quad adds 6 vertices.
    for (std::size_t i = 1; i + 1 < count; ++i) {
        Emit(at(0), paint);
        Emit(at(i), paint);
        Emit(at(i + 1), paint);
    }
}

void MeshBuilder::Triangle(const Vector3& a, const Vector3& b, const Vector3& c,
                           const Vector3& inside, const Paint& paint) {
    const std::array<Vector3, 3> p{a, b, c};
    Face(p, inside, paint);
}

void MeshBuilder::Box(const Vector3& center, const Vector3& size, const Paint& paint) {
    Box(center, size, 0.0f, paint);
}

void MeshBuilder::Box(const Vector3& center, const Vector3& size, float yawDegrees,
                      const Paint& paint) {
    const float c = std::cos(yawDegrees * Engine::Mathf::Deg2Rad);
    const float s = std::sin(yawDegrees * Engine::Mathf::Deg2Rad);
    // Turns the corner about the vertical axis through the center. At a yaw of 90 degrees the
    // box's own +x side faces -z and its +z side faces +x.
    auto corner = [&](float sx, float sy, float sz) {
        const float x = sx * 0.5f * size.x, z = sz * 0.5f * size.z;
        return Vector3(center.x + x * c + z * s, center.y + sy * 0.5f * size.y,
                       center.z - x * s + z * c);
    };
    // Faces as corner signs: -x, +x, -y, +y, -z, +z.
    static constexpr int kFaces[6][4][3] = {
        {{-1, -1, -1}, {-1, 1, -1}, {-1, 1, 1}, {-1, -1, 1}},
        {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}},
        {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}},
        {{-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1}},
        {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}},
        {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},
    };
    for (const auto& face : kFaces) {
        std::array<Vector3, 4> p;
        for (int i = 0; i < 4; ++i)
            p[i] = corner(static_cast<float>(face[i][0]), static_cast<float>(face[i][1]),
                          static_cast<float>(face[i][2]));
        Face(p, center, paint);
    }
}

void MeshBuilder::Frustum(const Vector3& base, float r0, float r1, float height, int sides,
                          const Paint& paint, float startDegrees, bool capBottom) {
    sides = std::max(sides, 3);
    const Vector3 inside = base + Vector3(0.0f, 0.5f * height, 0.0f);
    const float step = 360.0f / static_cast<float>(sides);
    std::vector<Vector3> top, bottom;
    for (int i = 0; i < sides; ++i) {
        const float a = startDegrees + step * static_cast<float>(i);
        bottom.push_back(Ring(base, r0, 0.0f, a));
        top.push_back(Ring(base, r1, height, a));
    }
    for (int i = 0; i < sides; ++i) {
        const int j = (i + 1) % sides;
        // With no top radius the top ring shrinks to one point, so each side is a triangle to the
        // apex and there is no top face.
        if (r1 <= 0.0f) {
            Triangle(bottom[i], bottom[j], base + Vector3(0.0f, height, 0.0f), inside, paint);
        } else {
            const std::array<Vector3, 4> quad{bottom[i], bottom[j], top[j], top[i]};
            Face(quad, inside, paint);
        }
    }
    if (r1 > 0.0f) Face(top, inside, paint);
    if (capBottom) Face(bottom, inside, paint);
}

void MeshBuilder::Ball(const Vector3& center, const Vector3& radii, int subdivisions,
                       const Paint& paint) {
    struct Tri {
        Vector3 a, b, c;
    };
    const Vector3 px(1, 0, 0), nx(-1, 0, 0), py(0, 1, 0), ny(0, -1, 0), pz(0, 0, 1), nz(0, 0, -1);
    std::vector<Tri> tris = {{px, py, pz}, {pz, py, nx}, {nx, py, nz}, {nz, py, px},
                             {px, pz, ny}, {pz, nx, ny}, {nx, nz, ny}, {nz, px, ny}};
    // Each round cuts a triangle into four and pushes the new corners out to the unit sphere. The
    // 8 starting faces become 8 * 4^subdivisions: 2 rounds give 128 triangles.
    for (int s = 0; s < subdivisions; ++s) {
        std::vector<Tri> next;
        next.reserve(tris.size() * 4);
        for (const Tri& t : tris) {
            const Vector3 ab = (t.a + t.b).normalized(), bc = (t.b + t.c).normalized(),
                          ca = (t.c + t.a).normalized();
            next.push_back({t.a, ab, ca});
            next.push_back({ab, t.b, bc});
            next.push_back({ca, bc, t.c});
            next.push_back({ab, bc, ca});
        }
        tris = std::move(next);
    }
    // The radii are applied after the last round, since the midpoints have to be normalized on a
    // true sphere; unequal radii then give an ellipsoid.
    auto place = [&](const Vector3& v) {
        return center + Vector3(v.x * radii.x, v.y * radii.y, v.z * radii.z);
    };
    for (const Tri& t : tris) Triangle(place(t.a), place(t.b), place(t.c), center, paint);
}

void MeshBuilder::Log(const Vector3& center, float length, float radius, int sides,
                      const Paint& paint) {
    sides = std::max(sides, 3);
    std::vector<Vector3> left, right;
    for (int i = 0; i < sides; ++i) {
        // The log lies along x, and its first corner points to +z. Six sides therefore give a flat
        // top and bottom, at 0.866 of the radius from the axis.
        const float a = (360.0f / static_cast<float>(sides) * static_cast<float>(i) + 90.0f) *
                        Engine::Mathf::Deg2Rad;
        const float y = radius * std::cos(a), z = radius * std::sin(a);
        left.push_back(center + Vector3(-0.5f * length, y, z));
        right.push_back(center + Vector3(0.5f * length, y, z));
    }
    for (int i = 0; i < sides; ++i) {
        const int j = (i + 1) % sides;
        const std::array<Vector3, 4> quad{left[i], left[j], right[j], right[i]};
        Face(quad, center, paint);
    }
    Face(left, center, paint);
    Face(right, center, paint);
}

void MeshBuilder::GableRoof(const Vector3& base, const Vector3& size, float height,
                            const Paint& paint) {
    const float hx = 0.5f * size.x, hz = 0.5f * size.z;
    // Any point between the base and the ridge serves to turn the faces outwards. The ridge runs
    // along x, and size.x and size.z set the footprint.
    const Vector3 inside = base + Vector3(0.0f, 0.3f * height, 0.0f);
    const Vector3 a(base.x - hx, base.y, base.z - hz), b(base.x + hx, base.y, base.z - hz),
        c(base.x + hx, base.y, base.z + hz), d(base.x - hx, base.y, base.z + hz);
    const Vector3 r0(base.x - hx, base.y + height, base.z),
        r1(base.x + hx, base.y + height, base.z);
    const std::array<Vector3, 4> front{a, b, r1, r0}, back{d, c, r1, r0}, under{a, b, c, d};
    Face(front, inside, paint);
    Face(back, inside, paint);
    Triangle(a, d, r0, inside, paint);
    Triangle(b, c, r1, inside, paint);
    Face(under, inside, paint);
}

void MeshBuilder::Extrude(std::span<const Vector3> outline, std::span<const Vector3> top, float y0,
                          float y1, float chamfer, const Paint& paint) {
    // The one-paint solid stands on something: no bottom face.
    ExtrudeSolid(outline, top, y0, y1, chamfer, ExtrudePaints{paint, paint, paint, paint}, false);
}

// Goes round Face, so the corners keep the order given and a triangle without area is not dropped.
// Three paints let the colour and tint run smoothly across it.
void MeshBuilder::Blend(const Vector3& a, const Paint& pa, const Vector3& b, const Paint& pb,
                        const Vector3& c, const Paint& pc) {
    Emit(a, pa);
    Emit(b, pb);
    Emit(c, pc);
}

// This form closes the solid from below, in paints.bottom.
void MeshBuilder::Extrude(std::span<const Vector3> outline, std::span<const Vector3> top, float y0,
                          float y1, float chamfer, const ExtrudePaints& paints) {
    ExtrudeSolid(outline, top, y0, y1, chamfer, paints, true);
}

void MeshBuilder::ExtrudeSolid(std::span<const Vector3> outline, std::span<const Vector3> top,
                               float y0, float y1, float chamfer, const ExtrudePaints& paints,
                               bool bottom) {
    const std::size_t n = outline.size();
    // Corner i of `top` belongs to corner i of `outline`, so the counts must match even when there
    // is no chamfer. Only x and z of the points are used.
    if (n < 3 || top.size() != n) return;
    Vector3 inside = Centroid(outline);
    inside.y = 0.5f * (y0 + y1);
    // From y0 = 0 to y1 = 1 with a chamfer of 0.2, the walls stop at 0.8 and a sloping band leads
    // from there to `top` at 1.
    const float shoulder = y1 - chamfer;
    auto at = [](const Vector3& p, float y) { return Vector3(p.x, y, p.z); };
    std::vector<Vector3> cap;
    cap.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        const std::array<Vector3, 4> side{at(outline[i], y0), at(outline[j], y0),
                                          at(outline[j], shoulder), at(outline[i], shoulder)};
        Face(side, inside, paints.side);
        if (chamfer > 0.0f) {
            const std::array<Vector3, 4> band{at(outline[i], shoulder), at(outline[j], shoulder),
                                              at(top[j], y1), at(top[i], y1)};
            Face(band, inside, paints.band);
        }
        cap.push_back(at(chamfer > 0.0f ? top[i] : outline[i], y1));
    }
    Face(cap, inside, paints.top);
    if (!bottom) return;
    std::vector<Vector3> base;
    base.reserve(n);
    for (const Vector3& p : outline) base.push_back(at(p, y0));
    Face(base, inside, paints.bottom);
}

MeshData MeshBuilder::Finish() {
    MeshData mesh;
    mesh.vertices = std::move(_vertices);
    // A moved-from vector has no promised contents, so it is cleared to let the builder start the
    // next mesh.
    _vertices.clear();
    if (mesh.vertices.empty()) return mesh;
    // Starting from the opposite extremes, the first vertex sets both corners. An empty mesh has
    // returned already and keeps its default bounds.
    Vector3 lo(std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
               std::numeric_limits<float>::max());
    Vector3 hi = -lo;
    for (const Vertex& v : mesh.vertices) {
        lo = Vector3::Min(lo, Vector3(v.x, v.y, v.z));
        hi = Vector3::Max(hi, Vector3(v.x, v.y, v.z));
    }
    mesh.bounds.SetMinMax(lo, hi);
    return mesh;
}

}  // namespace Render
