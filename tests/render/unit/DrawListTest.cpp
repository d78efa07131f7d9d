/*
 * Builds small scenes and checks the draw list made from them: model instances grouped by mesh,
 * particle vertices, interface graphics, the view-projection matrix and the rectangle that the
 * scene covers on screen. Each test creates objects, calls Build and compares the list with values
 * worked out from the transforms or the camera. Objects live in a global registry that the fixture
 * empties after each test. The same builder and list serve several builds within a test, which
 * also shows that a build replaces the previous contents.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/animation/ParticleSystem.h"
#include "engine/base/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/platform/Screen.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiParticleRenderer.h"
#include "render/DrawList.h"

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vector3;
using Render::DrawList;
using Render::DrawListBuilder;
using Render::MeshLibrary;

// Multiplies a point by a column-major 4x4 matrix, with the translation in elements 12 to 14. The
// bottom row is left out, so this suits model matrices but not a perspective projection.
Vector3 Apply(const float* m, const Vector3& p) {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

class DrawListTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Screen::SetResolution(540, 960); }
    // Both the registry and the screen size are global: without this, the objects of one test
    // would be drawn in the next.
    void TearDown() override {
        Engine::ObjectRegistry::Instance().DestroyAll();
        Engine::Screen::Reset();
    }

    // Built on first use and shared by all tests, which is possible because it is only read.
    static const MeshLibrary& Library() {
        static const MeshLibrary library = MeshLibrary::Build();
        return library;
    }

    static Engine::Camera* MakeCamera() {
        // The camera stands as far above the origin as behind it and is pitched by 45 degrees, so
        // it looks at the origin. It has no sideways turn, so world x maps directly to left and
        // right on screen.
        GameObject* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->transform().SetPosition(Vector3(0, 10, -10));
        go->transform().SetEulerAngles(Vector3(45, 0, 0));
        auto* camera = go->AddComponent<Engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 6.0f;
        return camera;
    }

    static Engine::MeshRenderer* Make(const char* mesh, const Vector3& at = Vector3::zero,
                                      std::shared_ptr<Engine::Material> material = nullptr) {
        GameObject* go = GameObject::Create(mesh);
        go->transform().SetPosition(at);
        auto* renderer = go->AddComponent<Engine::MeshRenderer>(mesh);
        // Without a material the renderer stays as it was created, which is how the tests get a
        // model with its own colours.
        if (material) renderer->SetMaterial(std::move(material));
        return renderer;
    }

    int Count(const DrawList& list, const char* mesh) const {
        // Find turns the name into the mesh's key, and For gives the instances stored under that
        // key.
        return static_cast<int>(list.For(Library().Find(mesh)).size());
    }

    DrawListBuilder builder{Library()};
    DrawList list;
};

TEST_F(DrawListTest, DrawsExactlyTheActiveEnabledMeshRenderers) {
    MakeCamera();
    Make("Castle1");
    Make("Castle1");
    Make("Farm")->SetEnabled(false);
    Make("Tower")->gameObject().SetActive(false);
    Make("");        // names nothing
    Make("Ground");  // the clear colour shows it
    GameObject* parent = GameObject::Create("Hidden Parent");
    // Spy itself stays active and enabled; only its parent is switched off, so the builder has to
    // respect the state of the ancestors too.
    Make("Spy")->transform().SetParent(&parent->transform(), false);
    parent->SetActive(false);

    builder.Build(list);
    ASSERT_TRUE(list.hasCamera);
    EXPECT_EQ(Count(list, "Castle1"), 2);
    EXPECT_EQ(Count(list, "Farm"), 0);
    EXPECT_EQ(Count(list, "Tower"), 0);
    EXPECT_EQ(Count(list, "Spy"), 0);
    EXPECT_EQ(Count(list, "Ground"), 0);
    EXPECT_EQ(list.clearColor, DrawListBuilder::kBackground);
    // Of the seven renderers only the two castles count: the others are disabled, inactive,
    // unnamed, the ground, or under an inactive parent.
    EXPECT_EQ(list.instanceCount, 2);

    // What the scene holds now, not what it held.
    parent->SetActive(true);
    builder.Build(list);
    EXPECT_EQ(Count(list, "Spy"), 1);
    EXPECT_EQ(Count(list, "Castle1"), 2);
    EXPECT_EQ(list.instanceCount, 3);
}

TEST_F(DrawListTest, WithoutACameraNothingIsDrawn) {
    Make("Castle1");
    builder.Build(list);
    EXPECT_FALSE(list.hasCamera);
    // The castle is active and enabled, so the zero comes from the missing camera alone.
    EXPECT_EQ(list.instanceCount, 0);
}

TEST_F(DrawListTest, UnknownModelDrawsTheSmallCubeAndIsLoggedOnce) {
    MakeCamera();
    Engine::LogCapture log;
    Make("Dragon");
    Make("Dragon");
    builder.Build(list);
    builder.Build(list);
    // Two builds meet the unknown name four times, yet the list holds two instances, since each
    // build starts afresh, and the log holds one warning, since the builder remembers the name
    // between builds.
    EXPECT_EQ(static_cast<int>(list.For(Library().fallback()).size()), 2);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "\"Dragon\""));
}

TEST_F(DrawListTest, InstancesCarryTheTransformAndTheMaterialColours) {
    Engine::Camera* camera = MakeCamera();
    auto red = std::make_shared<Engine::Material>("Red");
    red->SetColor(Color(0.9f, 0.2f, 0.1f, 1.0f));
    auto glowing = std::make_shared<Engine::Material>("Glow");
    glowing->SetColor("_EmissionColor", Color(0.5f, 0.4f, 0.3f, 1.0f));
    Engine::MeshRenderer* castle = Make("Castle2", Vector3(2, 0, -1), red);
    // The quarter turn matters: without the rotation the test point would land at (2, 0, 0), while
    // with it the point moves to x 3, z -1.
    castle->transform().SetEulerAngles(Vector3(0, 90, 0));
    Make("Tower", Vector3(-1, 0, 0), glowing);
    Make("Tree", Vector3(1, 0, 1));

    builder.Build(list);
    const auto& c = list.For(Library().Find("Castle2")).at(0);
    const Vector3 tip = Apply(c.model, Vector3(0, 0, 1));
    // The expected point comes from the transform itself, so the instance matrix must agree with
    // the engine's own placement.
    const Vector3 expected = castle->transform().TransformPoint(Vector3(0, 0, 1));
    EXPECT_NEAR(tip.x, expected.x, 1e-5f);
    EXPECT_NEAR(tip.z, expected.z, 1e-5f);
    EXPECT_FLOAT_EQ(c.color[0], 0.9f);
    EXPECT_FLOAT_EQ(c.color[1], 0.2f);
    EXPECT_FLOAT_EQ(c.emission[3], 0.0f);  // no emission set

    const auto& t = list.For(Library().Find("Tower")).at(0);
    EXPECT_FLOAT_EQ(t.emission[0], 0.5f);
    EXPECT_FLOAT_EQ(t.color[0], 1.0f);  // the main colour defaults to white
    const auto& tree = list.For(Library().Find("Tree")).at(0);
    EXPECT_FLOAT_EQ(tree.color[2], 1.0f);  // no material: the model's own colours

    // The view matrix applies first and the projection second. The loop compares all sixteen
    // elements, so a transposed matrix would fail as well.
    const Engine::Matrix4x4 vp = camera->projectionMatrix() * camera->worldToCameraMatrix();
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(list.viewProjection[i], vp[i]);
}

TEST_F(DrawListTest, StretchedModelsCoverTheirRendererBounds) {
    MakeCamera();
    Engine::MeshRenderer* border = Make("Border", Vector3(1, 0, 0));
    // The second vector is the full size. In x the box spans 1 + 2 * (±0.5), so 0 to 2; in y -0.1
    // ± 0.1, so -0.2 to 0; in z 0.5 ± 0.03, so 0.47 to 0.53.
    border->localBounds = Engine::Bounds(Vector3(0, -0.1f, 0.5f), Vector3(1.0f, 0.2f, 0.06f));
    border->transform().SetLocalScale(Vector3(2, 1, 1));
    // These bounds are far from the castle's real shape on purpose: if they were used, the scale
    // would not be 1 nor the height 0 below.
    Make("Castle1")->localBounds = Engine::Bounds(Vector3(0, 5, 0), Vector3(9, 9, 9));

    builder.Build(list);
    const float* m = list.For(Library().Find("Border")).at(0).model;
    // A stretched model is a unit cube around its origin, so these two opposite corners land on
    // the ends of the bounds.
    const Vector3 lo = Apply(m, Vector3(-0.5f, -0.5f, -0.5f)),
                  hi = Apply(m, Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_NEAR(lo.x, 0.0f, 1e-5f);
    EXPECT_NEAR(hi.x, 2.0f, 1e-5f);
    EXPECT_NEAR(lo.y, -0.2f, 1e-5f);
    EXPECT_NEAR(hi.y, 0.0f, 1e-5f);
    EXPECT_NEAR(lo.z, 0.47f, 1e-5f);
    EXPECT_NEAR(hi.z, 0.53f, 1e-5f);
    // A model with a shape of its own ignores the bounds.
    const float* castle = list.For(Library().Find("Castle1")).at(0).model;
    EXPECT_FLOAT_EQ(castle[0], 1.0f);
    EXPECT_FLOAT_EQ(castle[13], 0.0f);
}

TEST_F(DrawListTest, TheSceneRectangleHoldsEveryDrawnModelAndParticle) {
    Engine::Camera* camera = MakeCamera();
    builder.Build(list);
    // An empty rectangle is stored with its minimum above its maximum, so code using it must test
    // for that before taking a width.
    EXPECT_GT(list.sceneMin[0], list.sceneMax[0]) << "nothing drawn: empty";

    Make("Castle3", Vector3(2, 0, 0));
    // A ground of 100 by 100 units would cover the whole view if it counted, and the limits
    // checked below would fail.
    Make("Ground")->localBounds = Engine::Bounds(Vector3::zero, Vector3(100, 0.01f, 100));
    builder.Build(list);
    // Every vertex of the castle lies inside; the ground is left to the clear colour.
    const Engine::Matrix4x4 vp = camera->projectionMatrix() * camera->worldToCameraMatrix();
    for (const auto& v : Library().model(Library().Find("Castle3")).mesh.vertices) {
        // The castle is only moved, neither turned nor scaled, so adding 2 to x gives the vertex
        // in the world.
        const Vector3 ndc = vp.MultiplyPoint(Vector3(v.x + 2.0f, v.y, v.z));
        EXPECT_GE(ndc.x, list.sceneMin[0] - 1e-5f);
        EXPECT_LE(ndc.x, list.sceneMax[0] + 1e-5f);
        EXPECT_GE(ndc.y, list.sceneMin[1] - 1e-5f);
        EXPECT_LE(ndc.y, list.sceneMax[1] + 1e-5f);
    }
    EXPECT_GT(list.sceneMin[0], -0.5f) << "a castle does not fill the screen";
    EXPECT_LT(list.sceneMax[0], 0.7f);

    // Kept to show afterwards that the puff, which lies to the left, leaves the right edge where
    // it was.
    const float right = list.sceneMax[0];
    GameObject* go = GameObject::Create("Puff");
    go->transform().SetPosition(Vector3(-4, 0, 0));
    auto* puff = go->AddComponent<Engine::ParticleSystem>();
    // Stopped, with no emission rate and no speed, the system holds just the three particles
    // emitted by hand, and they do not drift.
    puff->Stop();
    puff->rateOverTime = 0.0f;
    puff->startSpeed = 0.0f;
    puff->Emit(3);
    builder.Build(list);
    // Without this check an empty list would let the loop below pass without testing anything.
    ASSERT_FALSE(list.particles.empty());
    for (const auto& p : list.particles)
        EXPECT_GE(vp.MultiplyPoint(Vector3(p.x, p.y, p.z)).x, list.sceneMin[0] - 1e-5f);
    EXPECT_LT(list.sceneMin[0], -0.5f) << "the particles far left widen it";
    EXPECT_FLOAT_EQ(list.sceneMax[0], right);
}

TEST_F(DrawListTest, LiveParticlesBecomeCameraFacingQuadsInTheWorld) {
    Engine::Camera* camera = MakeCamera();
    GameObject* go = GameObject::Create("Effect");
    go->transform().SetPosition(Vector3(3, 1, 2));
    auto* effect = go->AddComponent<Engine::ParticleSystem>();
    // With no speed and no shape radius as well, every particle sits exactly at the system's
    // position, so the quad corners can be predicted.
    effect->Stop();  // it played on awake
    effect->rateOverTime = 0.0f;
    effect->startSpeed = 0.0f;
    effect->startSize = 0.5f;
    effect->shapeRadius = 0.0f;
    effect->startColor = Color(0.1f, 0.8f, 0.2f, 0.5f);

    builder.Build(list);
    EXPECT_TRUE(list.particles.empty());

    effect->Emit(2);
    builder.Build(list);
    ASSERT_EQ(list.particles.size(), 12u);  // two quads of two triangles
    const Vector3 right = camera->transform().right(), up = camera->transform().up();
    Vector3 sum = Vector3::zero;
    for (const auto& v : list.particles) {
        // Measured from the system's position (3, 1, 2), each vertex should lie half of the 0.5
        // size, 0.25, along both camera axes and have no depth.
        const Vector3 offset = Vector3(v.x, v.y, v.z) - Vector3(3, 1, 2);
        // Local particles at the system's origin, spread across the view plane by half a size.
        EXPECT_NEAR(std::fabs(Vector3::Dot(offset, right)), 0.25f, 1e-4f);
        EXPECT_NEAR(std::fabs(Vector3::Dot(offset, up)), 0.25f, 1e-4f);
        EXPECT_NEAR(Vector3::Dot(offset, camera->transform().forward()), 0.0f, 1e-4f);
        EXPECT_FLOAT_EQ(v.g, 0.8f);
        EXPECT_FLOAT_EQ(v.a, 0.5f);
        EXPECT_EQ(std::fabs(v.u), 1.0f);
        sum += offset;
    }
    // The corners cancel out, so the quads are centred on the particles. The two corners on the
    // shared diagonal occur twice, but they lie opposite each other and cancel too.
    EXPECT_NEAR(sum.magnitude(), 0.0f, 1e-4f);

    // An interface component draws its system itself; the world pass leaves it out.
    effect->drawInWorld = false;
    builder.Build(list);
    EXPECT_TRUE(list.particles.empty());
    effect->drawInWorld = true;
    // Drawing in the world is on again here, so the empty list now comes from having no live
    // particles.
    effect->Clear();
    builder.Build(list);
    EXPECT_TRUE(list.particles.empty());
}

}  // namespace

namespace {

// The interface draws over whatever the 3D pass has, also with no camera at all (a loading
// screen); a particle system shown in the canvas is not drawn in the world too.
TEST_F(DrawListTest, TheInterfaceIsInTheListWithOrWithoutACamera) {
    Engine::Canvas* canvas = Engine::CreateCanvas("Canvas");
    Engine::RectTransform* box = Engine::RectTransform::Create("Box", canvas->rectTransform());
    box->gameObject().AddComponent<Engine::Image>();
    GameObject* effect = GameObject::Create("Effect");
    auto* system = effect->AddComponent<Engine::ParticleSystem>();
    // One default burst and a tenth of a second of simulated time give live particles without
    // running frames. The assertion below makes sure of it, as an empty system would prove nothing
    // about drawing.
    system->bursts = {Engine::ParticleBurst{}};
    system->Play();
    system->Advance(0.1f);
    ASSERT_GT(system->particleCount(), 0);
    box->gameObject().AddComponent<Engine::UiParticleRenderer>()->SetParticleSystemInstance(
        *effect);

    // These locals hide the fixture's members of the same names.
    DrawListBuilder builder(Library());
    DrawList list;
    builder.Build(list);
    EXPECT_FALSE(list.hasCamera);
    // The two graphics are the image and the particle renderer, both on the box; the count must be
    // the same once a camera exists.
    EXPECT_EQ(list.ui.graphics, 2);
    MakeCamera();
    builder.Build(list);
    EXPECT_TRUE(list.hasCamera);
    EXPECT_EQ(list.ui.graphics, 2);
    // This says something only now that a camera is present: the system has live particles, but
    // the canvas shows them, so the world pass must not.
    EXPECT_TRUE(list.particles.empty());
}

}  // namespace
