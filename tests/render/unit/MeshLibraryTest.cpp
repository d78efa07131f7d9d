/*
 * Checks the built meshes by their geometry, shade and tint. The builder tests make each solid
 * afresh and look at its winding, while the model tests share one MeshLibrary and reach a mesh by
 * name: Find turns the name into an id, and model(id) leads to the mesh. They then read its
 * vertices or bounds in model space, where a tile is centred on the origin, buildings and units
 * stand on y = 0 and +z is forward.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "engine/math/Vector3.h"
#include "render/Mesh.h"
#include "render/MeshLibrary.h"

namespace {

using Engine::Vector3;
using Render::MeshBuilder;
using Render::MeshData;
using Render::MeshLibrary;

Vector3 P(const Render::Vertex& v) {
    return {v.x, v.y, v.z};
}

// Every triangle's normal (by its winding) points away from `inside`.
void ExpectOutward(const MeshData& mesh, const Vector3& inside) {
    // An empty mesh would pass the loop without a single check, so it fails here. ASSERT leaves
    // only this helper; the calling test goes on.
    ASSERT_GT(mesh.triangleCount(), 0);
    for (int t = 0; t < mesh.triangleCount(); ++t) {
        const Vector3 a = P(mesh.vertices[3 * t]), b = P(mesh.vertices[3 * t + 1]),
                      c = P(mesh.vertices[3 * t + 2]);
        // Only the sign of the dot product matters, so the normal keeps its length. A triangle
        // without area gives 0 and fails too. `inside` must lie strictly within a convex shape: a
        // point on a face's own plane would give 0 for that face.
        const Vector3 n = Vector3::Cross(b - a, c - a);
        EXPECT_GT(Vector3::Dot(n, (a + b + c) / 3.0f - inside), 0.0f) << "triangle " << t;
    }
}

int CountTinted(const MeshData& mesh) {
    int n = 0;
    for (const auto& v : mesh.vertices) n += v.tint > 0.5f ? 1 : 0;
    return n;
}

class MeshLibraryTest : public ::testing::Test {
protected:
    // Built on the first call, then shared by the fixture's tests; being const, it cannot carry
    // changes from one test to the next.
    static const MeshLibrary& Library() {
        static const MeshLibrary library = MeshLibrary::Build();
        return library;
    }
    static const MeshData& Mesh(const std::string& name) {
        const int id = Library().Find(name);
        EXPECT_NE(id, MeshLibrary::kNone) << name;
        return Library().model(id).mesh;
    }
};

TEST(MeshBuilderTest, SolidsFaceOutwardWhateverTheCornerOrder) {
    {
        MeshBuilder b;
        b.Box({1, 2, 3}, {0.5f, 2, 1}, 30.0f, MeshBuilder::Fixed(Engine::Color::white));
        const MeshData box = b.Finish();
        EXPECT_EQ(box.triangleCount(), 12);
        ExpectOutward(box, {1, 2, 3});
    }
    {
        MeshBuilder b;
        b.Frustum(Vector3::zero, 1.0f, 0.5f, 1.0f, 6, MeshBuilder::Owner(), 0.0f, true);
        ExpectOutward(b.Finish(), {0, 0.5f, 0});
    }
    {
        MeshBuilder b;
        b.Ball(Vector3::zero, {1, 1, 1}, 1, MeshBuilder::Owner());
        const MeshData ball = b.Finish();
        EXPECT_EQ(ball.triangleCount(), 32);
        ExpectOutward(ball, Vector3::zero);
    }
    {
        // The same square given clockwise and counter-clockwise.
        MeshBuilder b;
        const std::array<Vector3, 4> cw{Vector3(0, 1, 0), Vector3(0, 1, 1), Vector3(1, 1, 1),
                                        Vector3(1, 1, 0)};
        // For cw the first three corners give (0, 0, 1) x (1, 0, 1) = (0, 1, 0), away from the
        // inside point below; for ccw they give (0, 0, 1) x (-1, 0, 1) = (0, -1, 0). Face
        // therefore has to turn one of the two round, using the inside point it is given.
        const std::array<Vector3, 4> ccw{cw[3], cw[2], cw[1], cw[0]};
        b.Face(cw, {0.5f, 0, 0.5f}, MeshBuilder::Owner());
        b.Face(ccw, {0.5f, 0, 0.5f}, MeshBuilder::Owner());
        ExpectOutward(b.Finish(), {0.5f, 0, 0.5f});
    }
}

TEST_F(MeshLibraryTest, EveryNameTheTemplatesUseHasAModel) {
    for (const std::string& name : MeshLibrary::Names()) {
        const int id = Library().Find(name);
        ASSERT_NE(id, MeshLibrary::kNone) << name;
        EXPECT_EQ(Library().model(id).name, name);
        EXPECT_GT(Library().model(id).mesh.triangleCount(), 0) << name;
    }
    // Find answers an unknown name with kNone and does not substitute the fallback; the fallback
    // has an id of its own and must have something to draw.
    EXPECT_EQ(Library().Find("Castle4"), MeshLibrary::kNone);
    EXPECT_EQ(Library().Find(""), MeshLibrary::kNone);
    EXPECT_GT(Library().model(Library().fallback()).mesh.triangleCount(), 0);
}

TEST_F(MeshLibraryTest, PlatformsFillTheTileBarASeamWithTheirTopAtZero) {
    for (const char* name : {"TilePlatform", "TileCorner1", "TileCorner2"}) {
        const auto& b = Mesh(name).bounds;
        // The minimums are negated so that all four sides compare as positive distances from the
        // centre.
        for (float extent : {-b.min().x, b.max().x, -b.min().z, b.max().z}) {
            EXPECT_LT(extent, 0.495f) << name << ": neighbours keep a seam between them";
            EXPECT_GT(extent, 0.475f) << name;
        }
        EXPECT_NEAR(b.max().y, 0.0f, 1e-4f) << name;
        EXPECT_LT(b.min().y, -0.1f) << name;
        EXPECT_EQ(CountTinted(Mesh(name)), static_cast<int>(Mesh(name).vertices.size())) << name;
        // Sides darker than the top, and an underside that a flip shows.
        bool underside = false, darkerSide = false, fullTop = false;
        // One matching vertex is enough for each flag. The shade in r tells the surfaces apart
        // where height cannot: a side's lower vertices may lie as deep as the underside, but only
        // r between 0.6 and 0.8 counts as a side.
        for (const auto& v : Mesh(name).vertices) {
            underside |= v.y < -0.249f && v.r < 0.6f;
            darkerSide |= v.y < -0.01f && v.r > 0.6f && v.r < 0.8f;
            fullTop |= v.y > -1e-4f && v.r > 0.999f;
        }
        EXPECT_TRUE(fullTop) << name << ": the top takes the owner's colour";
        EXPECT_TRUE(underside) << name;
        EXPECT_TRUE(darkerSide) << name;
    }
}

TEST_F(MeshLibraryTest, ShadowsAreSoftAndDrawnAfterTheSolids) {
    for (const auto& model : Library().models())
        EXPECT_EQ(model.shadow, model.name == "Shadow" || model.name == "Border") << model.name;
    // The blob: dark at the centre, clear on the rim.
    for (const auto& v : Mesh("Shadow").vertices) {
        // Each vertex must be either the centre, with tint 1, or clear: a ring in between with
        // tint 0.5 would fail.
        const float r = std::hypot(v.x, v.z);
        EXPECT_NEAR(v.tint, r < 1e-4f ? 1.0f : 0.0f, 1e-4f);
        EXPECT_NEAR(v.y, 0.0f, 1e-6f);
    }
    // The edge's strip: dark along the board (-z), clear away from it.
    for (const auto& v : Mesh("Border").vertices) EXPECT_NEAR(v.tint, 0.5f - v.z, 1e-4f);
}

TEST_F(MeshLibraryTest, RoundedCornersAreTheForwardOnes) {
    // Corners of the tile in x, z: forward-left, forward-right, back-right, back-left.
    const std::array<std::array<float, 2>, 4> corners{{{-1, 1}, {1, 1}, {1, -1}, {-1, -1}}};
    struct Case {
        const char* mesh;
        std::array<bool, 4> square;
    };
    const Case cases[] = {{"TilePlatform", {true, true, true, true}},
                          {"TileCorner1", {false, true, true, true}},
                          {"TileCorner2", {false, false, true, true}}};
    for (const Case& c : cases) {
        for (int k = 0; k < 4; ++k) {
            bool reaches = false;
            // Multiplying by the corner's signs folds its quadrant onto the positive one. For
            // forward-left (-1, 1), a vertex at x = -0.48, z = 0.48 becomes (0.48, 0.48) and
            // reaches the corner. A rounded corner has no vertex with both values above 0.47.
            for (const auto& v : Mesh(c.mesh).vertices)
                reaches |= v.x * corners[k][0] > 0.47f && v.z * corners[k][1] > 0.47f;
            EXPECT_EQ(reaches, c.square[k]) << c.mesh << " corner " << k;
        }
    }
}

TEST_F(MeshLibraryTest, BuildingsAndUnitsStandOnTheTileAtTheirSizes) {
    struct Case {
        const char* mesh;
        float minHeight, maxHeight;
    };
    const Case cases[] = {{"Castle1", 0.3f, 0.8f}, {"Castle2", 0.3f, 0.8f},
                          {"Castle3", 0.3f, 0.9f}, {"Farm", 0.3f, 0.8f},
                          {"Tower", 0.3f, 0.8f},   {"SpyShelter", 0.3f, 0.8f},
                          {"Tree", 0.3f, 0.8f},    {"Farmer", 0.3f, 0.45f},
                          {"Spy", 0.3f, 0.45f},    {"Warrior", 0.3f, 0.45f}};
    for (const Case& c : cases) {
        const auto& b = Mesh(c.mesh).bounds;
        EXPECT_NEAR(b.min().y, 0.0f, 1e-4f) << c.mesh;
        EXPECT_GE(b.max().y, c.minHeight) << c.mesh;
        EXPECT_LE(b.max().y, c.maxHeight) << c.mesh;
        for (float extent : {b.min().x, b.max().x, b.min().z, b.max().z})
            EXPECT_LE(std::abs(extent), 0.5f) << c.mesh;
    }
    // The three castles must grow strictly in height, but width is compared only between the first
    // and the last.
    EXPECT_LT(Mesh("Castle1").bounds.max().y, Mesh("Castle2").bounds.max().y);
    EXPECT_LT(Mesh("Castle2").bounds.max().y, Mesh("Castle3").bounds.max().y);
    EXPECT_LT(Mesh("Castle1").bounds.size().x, Mesh("Castle3").bounds.size().x);
}

TEST_F(MeshLibraryTest, OwnedModelsShowTheOwnerOnlyInPartsAndNatureNever) {
    // Buildings and units take the owner's colour on roofs, flags and clothes but keep stone,
    // skin and wood, so that they stand out on a tile of the same colour.
    for (const char* name : {"Castle1", "Castle2", "Castle3", "Farm", "Tower", "SpyShelter",
                             "Farmer", "Spy", "Warrior"}) {
        const int tinted = CountTinted(Mesh(name));
        EXPECT_GT(tinted, 0) << name;
        EXPECT_LT(tinted, static_cast<int>(Mesh(name).vertices.size())) << name;
    }
    for (const char* name : {"Tree", "Wood", "Ground"}) EXPECT_EQ(CountTinted(Mesh(name)), 0);
}

TEST_F(MeshLibraryTest, StretchedModelsSpanTheUnitBox) {
    for (const auto& model : Library().models()) {
        if (!model.fitToBounds) continue;
        const auto& b = model.mesh.bounds;
        // The tolerance lets a side lie between 0.39 and 0.61 from the centre. Height is only
        // capped at half a unit each way, so a flat model passes.
        for (float v : {b.max().x, b.max().z}) EXPECT_NEAR(v, 0.5f, 0.11f) << model.name;
        for (float v : {b.min().x, b.min().z}) EXPECT_NEAR(v, -0.5f, 0.11f) << model.name;
        EXPECT_LE(b.max().y, 0.5f) << model.name;
        EXPECT_GE(b.min().y, -0.5f) << model.name;
    }
    // The loop above would also pass if no model had the flag, so these names pin down models that
    // must have it.
    for (const char* name : {"Border", "Ground", "Outline", "RedCross"})
        EXPECT_TRUE(Library().model(Library().Find(name)).fitToBounds) << name;
    EXPECT_FALSE(Library().model(Library().Find("Castle1")).fitToBounds);
}

}  // namespace
