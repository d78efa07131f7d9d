#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/core/Time.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiParticleRenderer.h"
#include "tests/engine/ui/UiTestScene.h"

using namespace Engine;

namespace {

using I = CurveInterpolation;

class UiAnimationTest : public UiTest::UiTestScene {
protected:
    void SetUp() override {
        UiTestScene::SetUp();
        // Frames of an eighth of a second; the runtime registers the interface's properties.
        runtime = std::make_unique<Runtime>(std::make_unique<VirtualClock>(0.125));
    }
    void TearDown() override {
        runtime.reset();
        UiTestScene::TearDown();
    }
    std::unique_ptr<Runtime> runtime;
};

// A popover's "Show": fades its group in, slides up, fills its ring and colours its title; in
// unscaled time it plays while the game stands at time scale 0.
TEST_F(UiAnimationTest, ClipsMoveAndFadeTheInterfaceAtTimeScaleZeroInUnscaledMode) {
    RectTransform* popover = Box("Popover", &root(), {0, -200}, {600, 400});
    auto* group = popover->gameObject().AddComponent<CanvasGroup>();
    Image* ring = ImageBox("Ring", popover, {0, 0}, {200, 200});
    ring->type = Image::Type::Filled;
    Text* title = Box("Title", popover, {0, 150}, {400, 80})->gameObject().AddComponent<Text>();

    AnimationClip show{"Show", 1.0f};
    show.AddTrack("", "CanvasGroup.alpha").Key(0.0f, 0.0f, I::Linear).Key(1.0f, 1.0f);
    show.AddTrack("", "RectTransform.anchoredPosition")
        .Key(0.0f, Vector2(0, -200), I::Linear)
        .Key(1.0f, Vector2(0, 0));
    show.AddTrack("Ring", "Image.fillAmount").Key(0.0f, 0.0f, I::Linear).Key(1.0f, 1.0f);
    show.AddTrack("Title", "Text.color")
        .Key(0.0f, Color(1, 1, 1, 0), I::Linear)
        .Key(1.0f, Color(1, 0.5f, 0, 1));
    show.AddTrack("Ring", "Image.color")
        .Key(0.0f, Color::white, I::Linear)
        .Key(1.0f, Color(0, 0, 1, 1));
    auto controller = std::make_shared<AnimatorController>();
    controller->states = {{"Show", show}};
    auto* animator = popover->gameObject().AddComponent<Animator>();
    animator->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    animator->SetRuntimeAnimatorController(controller);

    Time::SetTimeScale(0.0f);
    runtime->RunFrames(4);  // half a second
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
    EXPECT_NEAR(popover->anchoredPosition().y, -100.0f, 1e-3f);
    EXPECT_NEAR(ring->fillAmount, 0.5f, 1e-4f);
    EXPECT_NEAR(title->color.g, 0.75f, 1e-4f);
    EXPECT_NEAR(ring->color.r, 0.5f, 1e-4f);
    // The draw list shows the group's alpha and the ring half filled.
    UiDrawList list;
    list.Build();
    EXPECT_GT(list.graphics, 0);
    runtime->RunFrames(8);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_NEAR(popover->anchoredPosition().y, 0.0f, 1e-3f);
    Time::SetTimeScale(1.0f);
}

// A burst of confetti, drawn in the canvas instead of the world: one quad per live particle,
// sized and placed by the particle, scaled to canvas units.
TEST_F(UiAnimationTest, TheInterfaceParticleRendererDrawsASystemsParticlesInTheCanvas) {
    GameObject* effect = GameObject::Create("Confetti");
    auto* system = effect->AddComponent<ParticleSystem>();
    system->playOnAwake = false;
    system->loop = false;
    system->rateOverTime = 0.0f;
    system->bursts = {ParticleBurst{0.0f, 12, 12, 1, 0.01f}};
    system->startSpeed = 0.0f;
    system->startSize = 0.2f;
    system->startLifetime = 2.0f;
    system->shapeRadius = 1.0f;
    system->useAutoRandomSeed = false;
    system->randomSeed = 7;

    RectTransform* area = Box("Particles", &root(), {100, 0}, {500, 500});
    auto* renderer = area->gameObject().AddComponent<UiParticleRenderer>();
    renderer->scale = 100.0f;
    renderer->SetParticleSystemInstance(*effect);
    EXPECT_FALSE(system->drawInWorld);
    EXPECT_FALSE(renderer->raycastTarget);

    system->Play();
    runtime->RunFrames(1);
    ASSERT_EQ(system->particleCount(), 12);
    UiMesh mesh;
    renderer->PopulateMesh(mesh);
    EXPECT_EQ(mesh.vertices.size(), 12u * 6u);
    EXPECT_NEAR(mesh.Area(), 12.0f * 20.0f * 20.0f, 1.0f);
    // Each quad sits on its particle, within the shape's radius (1 unit, 100 canvas units).
    for (std::size_t i = 0; i < mesh.vertices.size(); i += 6) {
        const UiVertex& a = mesh.vertices[i];
        const UiVertex& b = mesh.vertices[i + 2];
        const Vector2 centre{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
        EXPECT_LE(centre.magnitude(), 100.0f + 1e-3f);
    }
    // In the draw list they are in screen pixels around the element.
    UiDrawList list;
    list.Build();
    ASSERT_EQ(list.graphics, 1);
    for (const UiVertex& v : list.vertices) {
        EXPECT_NEAR(v.x, 540.0f + 100.0f, 100.0f + 15.0f);
        EXPECT_NEAR(v.y, 960.0f, 100.0f + 15.0f);
    }
    // A renderer copied for a burst draws the same system.
    GameObject* copy = Instantiate(area->gameObject(), &root());
    EXPECT_EQ(copy->GetComponent<UiParticleRenderer>()->particleSystem.Get(), system);
}

}  // namespace
