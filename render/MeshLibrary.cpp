#include "render/MeshLibrary.h"

#include <array>
#include <cmath>
#include <functional>

#include "engine/math/Mathf.h"

namespace Render {

namespace {

using Engine::Color;
using Engine::Vector3;
using Paint = MeshBuilder::Paint;

const Paint kStone = MeshBuilder::Fixed({0.94f, 0.91f, 0.85f});
const Paint kStoneDark = MeshBuilder::Fixed({0.80f, 0.77f, 0.72f});
const Paint kOpening = MeshBuilder::Fixed({0.30f, 0.22f, 0.17f});
const Paint kTimber = MeshBuilder::Fixed({0.88f, 0.74f, 0.54f});
const Paint kBark = MeshBuilder::Fixed({0.55f, 0.36f, 0.21f});
const Paint kLeaves = MeshBuilder::Fixed({0.33f, 0.66f, 0.32f});
const Paint kLeavesLight = MeshBuilder::Fixed({0.45f, 0.76f, 0.36f});
const Paint kSkin = MeshBuilder::Fixed({0.97f, 0.80f, 0.66f});
const Paint kStraw = MeshBuilder::Fixed({0.95f, 0.82f, 0.45f});
const Paint kWheat = MeshBuilder::Fixed({0.90f, 0.78f, 0.38f});
const Paint kSteel = MeshBuilder::Fixed({0.72f, 0.76f, 0.80f});
const Paint kCloak = MeshBuilder::Fixed({0.26f, 0.26f, 0.31f});
const Paint kGround = MeshBuilder::Fixed({0.80f, 0.89f, 0.78f});
const Paint kOwner = MeshBuilder::Owner();
// Buildings stand on their owner's tiles: their roofs and the units' clothes take a deeper
// shade of the owner's colour so that they do not melt into the tile.
const Paint kRoof = MeshBuilder::Owner(0.72f);

// The outline of a tile with some corners rounded, clockwise seen from above, starting at the
// forward-left corner. Corners: 0 forward-left (-x, +z), 1 forward-right, 2 back-right,
// 3 back-left. A square corner is one point, a rounded one an arc; both rings of one platform
// round the same corners, so their points pair up.
std::vector<Vector3> TileOutline(const std::array<float, 4>& radii, float inset) {
    constexpr int kArcSegments = 5;
    constexpr float kHalf = 0.5f;
    static constexpr float kSigns[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
    std::vector<Vector3> out;
    for (int c = 0; c < 4; ++c) {
        const float sx = kSigns[c][0], sz = kSigns[c][1];
        const float r = radii[c];
        const float start = 180.0f - 90.0f * static_cast<float>(c);
        if (r <= 0.0f) {
            out.emplace_back(sx * (kHalf - inset), 0.0f, sz * (kHalf - inset));
            continue;
        }
        for (int i = 0; i <= kArcSegments; ++i) {
            const float a =
                (start - 90.0f * static_cast<float>(i) / kArcSegments) * Engine::Mathf::Deg2Rad;
            const float cx = sx * (kHalf - r), cz = sz * (kHalf - r);
            out.emplace_back(cx + (r - inset) * std::cos(a), 0.0f, cz + (r - inset) * std::sin(a));
        }
    }
    return out;
}

// A platform stops short of the tile's edge, so that neighbours show a seam between them; its
// sides and its darker chamfer give the tile a visible thickness, its underside shows in a flip.
MeshData Platform(const std::array<float, 4>& radii) {
    constexpr float kSeam = 0.014f;
    constexpr float kChamfer = 0.05f;
    MeshBuilder b;
    const auto outline = TileOutline(radii, kSeam);
    const auto top = TileOutline(radii, kSeam + kChamfer);
    b.Extrude(
        outline, top, -0.25f, 0.0f, kChamfer,
        {MeshBuilder::Owner(0.7f), MeshBuilder::Owner(0.86f), kOwner, MeshBuilder::Owner(0.55f)});
    return b.Finish();
}

// A soft shadow: each corner's tint is how much it darkens, the colour is the shadow's.
const Color kShadowColor{0.16f, 0.2f, 0.22f};
Paint ShadowCover(float cover) {
    return {kShadowColor, cover};
}

// A disc of radius 0.5 in x, z, dark at the centre and clear at the rim.
MeshData ShadowDisc() {
    constexpr int kSegments = 20;
    MeshBuilder b;
    for (int i = 0; i < kSegments; ++i) {
        const float a0 = 2.0f * Engine::Mathf::PI * static_cast<float>(i) / kSegments;
        const float a1 = 2.0f * Engine::Mathf::PI * static_cast<float>(i + 1) / kSegments;
        b.Blend(Vector3::zero, ShadowCover(1.0f),
                Vector3(0.5f * std::cos(a0), 0.0f, 0.5f * std::sin(a0)), ShadowCover(0.0f),
                Vector3(0.5f * std::cos(a1), 0.0f, 0.5f * std::sin(a1)), ShadowCover(0.0f));
    }
    return b.Finish();
}

// A strip on the ground along the board's edge at -z, fading out towards +z.
MeshData ShadowStrip() {
    MeshBuilder b;
    const Vector3 a(-0.5f, 0.0f, -0.5f), c(0.5f, 0.0f, -0.5f), d(0.5f, 0.0f, 0.5f),
        e(-0.5f, 0.0f, 0.5f);
    b.Blend(a, ShadowCover(1.0f), c, ShadowCover(1.0f), d, ShadowCover(0.0f));
    b.Blend(a, ShadowCover(1.0f), d, ShadowCover(0.0f), e, ShadowCover(0.0f));
    return b.Finish();
}

// Grass tufts: three thin blades leaning apart.
void Tuft(MeshBuilder& b, const Vector3& at, float height, const Paint& paint) {
    for (int i = 0; i < 3; ++i) {
        const float a = (30.0f + 120.0f * static_cast<float>(i)) * Engine::Mathf::Deg2Rad;
        const Vector3 lean(0.03f * std::cos(a), 0.0f, 0.03f * std::sin(a));
        b.Frustum(at + lean, 0.028f, 0.0f, height * (0.8f + 0.15f * static_cast<float>(i)), 3,
                  paint, 40.0f * static_cast<float>(i));
    }
}

void Pebble(MeshBuilder& b, const Vector3& at, float size) {
    b.Ball(at, {size, 0.55f * size, 0.8f * size}, 0, kStoneDark);
}

// The stages' decorations; the open side is +z, the platform's top is y = 0.
MeshData StageEdge() {
    MeshBuilder b;
    Tuft(b, {-0.3f, 0.0f, 0.33f}, 0.12f, kLeaves);
    Tuft(b, {0.24f, 0.0f, 0.35f}, 0.1f, kLeavesLight);
    Pebble(b, {-0.08f, 0.0f, 0.37f}, 0.06f);
    return b.Finish();
}

// The rounded corner is forward-left (-x, +z).
MeshData StageCorner() {
    MeshBuilder b;
    b.Ball({-0.19f, 0.06f, 0.19f}, {0.12f, 0.1f, 0.12f}, 1, kLeaves);
    b.Ball({-0.05f, 0.045f, 0.28f}, {0.08f, 0.07f, 0.08f}, 1, kLeavesLight);
    Pebble(b, {-0.3f, 0.0f, 0.02f}, 0.05f);
    Tuft(b, {0.18f, 0.0f, 0.34f}, 0.1f, kLeavesLight);
    return b.Finish();
}

// The rounded corners are the forward ones: the tile sticks out towards +z.
MeshData StagePeninsula() {
    MeshBuilder b;
    Pebble(b, {0.14f, 0.0f, 0.28f}, 0.065f);
    Pebble(b, {0.25f, 0.0f, 0.17f}, 0.04f);
    Tuft(b, {-0.22f, 0.0f, 0.28f}, 0.12f, kLeaves);
    return b.Finish();
}

// The ground is only ever seen from above: its top face alone, so no edge shows.
MeshData GroundTop() {
    MeshBuilder b;
    const std::array<Vector3, 4> top{Vector3(-0.5f, 0.5f, -0.5f), Vector3(0.5f, 0.5f, -0.5f),
                                     Vector3(0.5f, 0.5f, 0.5f), Vector3(-0.5f, 0.5f, 0.5f)};
    b.Face(top, Vector3::zero, kGround);
    return b.Finish();
}

MeshData UnitBox(const Paint& paint) {
    MeshBuilder b;
    b.Box(Vector3::zero, Vector3::one, paint);
    return b.Finish();
}

// A flag on a pole standing at `foot`.
void Flag(MeshBuilder& b, const Vector3& foot, float height) {
    b.Box(foot + Vector3(0.0f, 0.5f * height, 0.0f), {0.016f, height, 0.016f}, kStoneDark);
    b.Box(foot + Vector3(0.055f, height - 0.04f, 0.0f), {0.1f, 0.065f, 0.012f}, kOwner);
}

// Merlons along the top edge of a square block.
void Crenellations(MeshBuilder& b, const Vector3& center, float width, float y, int perSide) {
    const float h = 0.5f * width;
    const float m = width / static_cast<float>(2 * perSide - 1);
    for (int i = 0; i < perSide; ++i) {
        const float t = -h + 0.5f * m + 2.0f * m * static_cast<float>(i);
        for (const Vector3& at : {Vector3(t, 0, -h + 0.5f * m), Vector3(t, 0, h - 0.5f * m),
                                  Vector3(-h + 0.5f * m, 0, t), Vector3(h - 0.5f * m, 0, t)})
            b.Box(center + at + Vector3(0.0f, y + 0.5f * m, 0.0f), {m, m, m}, kStone);
    }
}

void RoundTower(MeshBuilder& b, const Vector3& foot, float radius, float height, float roof) {
    b.Frustum(foot, radius, radius * 0.92f, height, 8, kStone, 22.5f);
    b.Frustum(foot + Vector3(0.0f, height, 0.0f), radius * 1.25f, radius * 1.25f, 0.04f, 8,
              kStoneDark, 22.5f, true);
    b.Frustum(foot + Vector3(0.0f, height + 0.04f, 0.0f), radius * 1.3f, 0.0f, roof, 8, kRoof,
              22.5f, true);
}

void Door(MeshBuilder& b, const Vector3& at, float width, float height) {
    b.Box(at + Vector3(0.0f, 0.5f * height, 0.0f), {width, height, 0.02f}, kOpening);
}

MeshData Castle1() {
    MeshBuilder b;
    b.Box({0.0f, 0.16f, 0.0f}, {0.32f, 0.32f, 0.32f}, kStone);
    Crenellations(b, Vector3::zero, 0.32f, 0.32f, 3);
    b.Frustum({0.0f, 0.32f, 0.0f}, 0.17f, 0.0f, 0.16f, 4, kRoof, 45.0f, true);
    Door(b, {0.0f, 0.0f, -0.165f}, 0.1f, 0.14f);
    Flag(b, {0.0f, 0.44f, 0.0f}, 0.14f);
    return b.Finish();
}

MeshData Castle2() {
    MeshBuilder b;
    b.Box({0.0f, 0.22f, 0.0f}, {0.3f, 0.44f, 0.3f}, kStone);
    Crenellations(b, Vector3::zero, 0.3f, 0.44f, 3);
    b.Frustum({0.0f, 0.44f, 0.0f}, 0.16f, 0.0f, 0.17f, 4, kRoof, 45.0f, true);
    for (float x : {-0.2f, 0.2f}) RoundTower(b, {x, 0.0f, -0.06f}, 0.075f, 0.34f, 0.16f);
    b.Box({0.0f, 0.1f, -0.1f}, {0.44f, 0.2f, 0.08f}, kStoneDark);
    Door(b, {0.0f, 0.0f, -0.145f}, 0.1f, 0.15f);
    Flag(b, {0.0f, 0.58f, 0.0f}, 0.16f);
    return b.Finish();
}

MeshData Castle3() {
    MeshBuilder b;
    constexpr float kCorner = 0.235f;
    // Curtain walls between four corner towers around a tall keep.
    for (float s : {-1.0f, 1.0f}) {
        b.Box({0.0f, 0.13f, s * kCorner}, {2.0f * kCorner, 0.26f, 0.07f}, kStoneDark);
        b.Box({s * kCorner, 0.13f, 0.0f}, {0.07f, 0.26f, 2.0f * kCorner}, kStoneDark);
    }
    for (float x : {-kCorner, kCorner})
        for (float z : {-kCorner, kCorner}) RoundTower(b, {x, 0.0f, z}, 0.07f, 0.4f, 0.17f);
    b.Box({0.0f, 0.28f, 0.03f}, {0.24f, 0.56f, 0.24f}, kStone);
    Crenellations(b, {0.0f, 0.0f, 0.03f}, 0.24f, 0.56f, 3);
    b.Frustum({0.0f, 0.56f, 0.03f}, 0.13f, 0.0f, 0.17f, 4, kRoof, 45.0f, true);
    Door(b, {0.0f, 0.0f, -0.27f}, 0.11f, 0.17f);
    Flag(b, {0.0f, 0.7f, 0.03f}, 0.18f);
    return b.Finish();
}

MeshData Farm() {
    MeshBuilder b;
    // A barn with a gable roof beside a small field and a silo.
    b.Box({-0.06f, 0.1f, 0.04f}, {0.3f, 0.2f, 0.24f}, kTimber);
    b.GableRoof({-0.06f, 0.2f, 0.04f}, {0.36f, 0.0f, 0.3f}, 0.13f, kRoof);
    Door(b, {-0.06f, 0.0f, -0.085f}, 0.09f, 0.13f);
    b.Frustum({0.18f, 0.0f, 0.12f}, 0.065f, 0.065f, 0.3f, 8, kStone, 22.5f);
    b.Frustum({0.18f, 0.3f, 0.12f}, 0.075f, 0.0f, 0.08f, 8, kRoof, 22.5f, true);
    for (int row = 0; row < 3; ++row)
        b.Box({0.04f + 0.085f * static_cast<float>(row), 0.025f, -0.19f}, {0.055f, 0.05f, 0.16f},
              kWheat);
    return b.Finish();
}

MeshData Tower() {
    MeshBuilder b;
    b.Frustum(Vector3::zero, 0.13f, 0.11f, 0.5f, 8, kStone, 22.5f);
    b.Frustum({0.0f, 0.5f, 0.0f}, 0.15f, 0.15f, 0.05f, 8, kStoneDark, 22.5f, true);
    for (int i = 0; i < 8; ++i) {
        const float a = (22.5f + 45.0f * static_cast<float>(i)) * Engine::Mathf::Deg2Rad;
        b.Box({0.13f * std::cos(a), 0.58f, 0.13f * std::sin(a)}, {0.05f, 0.06f, 0.05f}, kStone);
    }
    b.Frustum({0.0f, 0.61f, 0.0f}, 0.09f, 0.0f, 0.17f, 6, kRoof, 0.0f, true);
    // Arrow slits and a door facing forward and back.
    for (float y : {0.22f, 0.38f}) b.Box({0.0f, y, -0.118f}, {0.025f, 0.07f, 0.02f}, kOpening);
    Door(b, {0.0f, 0.0f, -0.125f}, 0.08f, 0.12f);
    return b.Finish();
}

MeshData SpyShelter() {
    MeshBuilder b;
    // A tent with its flap open and a lookout pole.
    b.Frustum(Vector3::zero, 0.24f, 0.0f, 0.34f, 6, MeshBuilder::Owner(0.78f), 30.0f, true);
    b.Triangle({-0.07f, 0.0f, -0.215f}, {0.07f, 0.0f, -0.215f}, {0.0f, 0.17f, -0.17f},
               {0.0f, 0.1f, 0.0f}, kOpening);
    b.Box({0.0f, 0.4f, 0.0f}, {0.016f, 0.16f, 0.016f}, kBark);
    b.Box({0.0f, 0.015f, 0.0f}, {0.54f, 0.03f, 0.54f}, 45.0f, kCloak);
    return b.Finish();
}

MeshData Tree() {
    MeshBuilder b;
    b.Frustum(Vector3::zero, 0.05f, 0.04f, 0.2f, 6, kBark);
    b.Frustum({0.0f, 0.14f, 0.0f}, 0.23f, 0.06f, 0.3f, 7, kLeaves, 10.0f, true);
    b.Frustum({0.0f, 0.36f, 0.0f}, 0.17f, 0.0f, 0.36f, 7, kLeavesLight, 35.0f, true);
    return b.Finish();
}

// A unit: an owner-coloured body and a head, with `extra` for what tells the kinds apart.
MeshData Person(float bodyShade, const std::function<void(MeshBuilder&)>& extra) {
    MeshBuilder b;
    b.Frustum(Vector3::zero, 0.085f, 0.065f, 0.21f, 6, MeshBuilder::Owner(bodyShade), 0.0f, true);
    b.Ball({0.0f, 0.27f, 0.0f}, {0.07f, 0.07f, 0.07f}, 1, kSkin);
    extra(b);
    return b.Finish();
}

MeshData Farmer() {
    return Person(0.8f, [](MeshBuilder& b) {
        b.Frustum({0.0f, 0.3f, 0.0f}, 0.12f, 0.11f, 0.015f, 8, kStraw, 0.0f, true);
        b.Frustum({0.0f, 0.315f, 0.0f}, 0.065f, 0.03f, 0.05f, 8, kStraw, 0.0f);
        // A hoe over the shoulder.
        b.Box({0.1f, 0.17f, 0.02f}, {0.018f, 0.3f, 0.018f}, kBark);
    });
}

MeshData Spy() {
    return Person(0.62f, [](MeshBuilder& b) {
        b.Frustum({0.0f, 0.26f, 0.01f}, 0.085f, 0.0f, 0.17f, 6, kCloak, 0.0f, true);
        b.Frustum({0.0f, 0.12f, 0.01f}, 0.1f, 0.075f, 0.1f, 6, kCloak, 0.0f, true);
    });
}

MeshData Warrior() {
    return Person(0.8f, [](MeshBuilder& b) {
        b.Ball({0.0f, 0.295f, 0.0f}, {0.078f, 0.06f, 0.078f}, 1, kSteel);
        b.Box({0.0f, 0.36f, 0.0f}, {0.014f, 0.05f, 0.05f}, kOwner);
        b.Box({0.11f, 0.2f, 0.03f}, {0.02f, 0.26f, 0.035f}, kSteel);
        b.Box({0.11f, 0.1f, 0.03f}, {0.07f, 0.018f, 0.02f}, kBark);
        b.Box({-0.1f, 0.14f, 0.02f}, {0.03f, 0.15f, 0.13f}, MeshBuilder::Owner(0.8f));
        b.Box({-0.118f, 0.14f, 0.02f}, {0.01f, 0.05f, 0.05f}, kSteel);
    });
}

MeshData Wood() {
    MeshBuilder b;
    b.Log({0.0f, 0.05f, 0.0f}, 0.28f, 0.05f, 6, kBark);
    return b.Finish();
}

MeshData Outline() {
    MeshBuilder b;
    constexpr float kWidth = 0.1f;
    for (float s : {-1.0f, 1.0f}) {
        b.Box({0.0f, 0.0f, s * (0.5f - 0.5f * kWidth)}, {1.0f, 1.0f, kWidth}, kOwner);
        b.Box({s * (0.5f - 0.5f * kWidth), 0.0f, 0.0f}, {kWidth, 1.0f, 1.0f - 2.0f * kWidth},
              kOwner);
    }
    return b.Finish();
}

MeshData RedCross() {
    MeshBuilder b;
    for (float yaw : {45.0f, -45.0f}) b.Box(Vector3::zero, {1.1f, 1.0f, 0.2f}, yaw, kOwner);
    return b.Finish();
}

MeshData Sphere() {
    MeshBuilder b;
    b.Ball(Vector3::zero, {0.5f, 0.5f, 0.5f}, 2, kOwner);
    return b.Finish();
}

MeshData Plane() {
    MeshBuilder b;
    const std::array<Vector3, 4> quad{Vector3(-5, 0, -5), Vector3(5, 0, -5), Vector3(5, 0, 5),
                                      Vector3(-5, 0, 5)};
    b.Face(quad, {0.0f, -1.0f, 0.0f}, kOwner);
    return b.Finish();
}

MeshData SmallCube() {
    MeshBuilder b;
    b.Box({0.0f, 0.1f, 0.0f}, {0.2f, 0.2f, 0.2f}, kOwner);
    return b.Finish();
}

}  // namespace

const std::vector<std::string>& MeshLibrary::Names() {
    static const std::vector<std::string> names = {
        "TilePlatform",   "TileCorner1", "TileCorner2", "Border",   "StageEdge", "StageCorner",
        "StagePeninsula", "Shadow",      "Castle1",     "Castle2",  "Castle3",   "Farm",
        "Tower",          "SpyShelter",  "Tree",        "Farmer",   "Spy",       "Warrior",
        "Wood",           "Ground",      "Outline",     "RedCross", "Cube",      "Sphere",
        "Plane"};
    return names;
}

int MeshLibrary::Add(std::string name, MeshData mesh, bool fitToBounds, bool shadow) {
    const int id = size();
    _byName.emplace(name, id);
    _models.push_back({std::move(name), std::move(mesh), fitToBounds, shadow});
    return id;
}

MeshLibrary MeshLibrary::Build() {
    constexpr float kRound = 0.32f;
    MeshLibrary lib;
    lib.Add("TilePlatform", Platform({0, 0, 0, 0}), false);
    lib.Add("TileCorner1", Platform({kRound, 0, 0, 0}), false);
    lib.Add("TileCorner2", Platform({kRound, kRound, 0, 0}), false);
    lib.Add("Border", ShadowStrip(), true, true);
    lib.Add("StageEdge", StageEdge(), false);
    lib.Add("StageCorner", StageCorner(), false);
    lib.Add("StagePeninsula", StagePeninsula(), false);
    lib.Add("Shadow", ShadowDisc(), true, true);
    lib.Add("Castle1", Castle1(), false);
    lib.Add("Castle2", Castle2(), false);
    lib.Add("Castle3", Castle3(), false);
    lib.Add("Farm", Farm(), false);
    lib.Add("Tower", Tower(), false);
    lib.Add("SpyShelter", SpyShelter(), false);
    lib.Add("Tree", Tree(), false);
    lib.Add("Farmer", Farmer(), false);
    lib.Add("Spy", Spy(), false);
    lib.Add("Warrior", Warrior(), false);
    lib.Add("Wood", Wood(), false);
    lib._models[static_cast<std::size_t>(lib.Add("Ground", GroundTop(), true))].backdrop = true;
    lib.Add("Outline", Outline(), true);
    lib.Add("RedCross", RedCross(), true);
    lib.Add("Cube", UnitBox(kOwner), false);
    lib.Add("Sphere", Sphere(), false);
    lib.Add("Plane", Plane(), false);
    // Not reachable by name: "" names nothing.
    lib._fallback = static_cast<int>(lib._models.size());
    lib._models.push_back({"", SmallCube(), false, false});
    return lib;
}

int MeshLibrary::Find(const std::string& name) const {
    auto it = _byName.find(name);
    return it == _byName.end() ? kNone : it->second;
}

}  // namespace Render
