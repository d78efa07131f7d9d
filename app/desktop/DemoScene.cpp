/*
 * Fills a scene with models to look at: a grid of tiles with a model on each, an extra row of
 * platform shapes and placement marks, a looping particle effect and a camera. Register only hands
 * Build to the scene manager under the scene's name. Build makes its objects through MakeMaterial
 * and Model, and derives the extra row's place from the grid's row count, so it moves along when
 * the model list grows.
 */
#include "app/desktop/DemoScene.h"

#include <iterator>
#include <memory>
#include <vector>

#include "engine/animation/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/MeshRenderer.h"
#include "game/Content/MainScene.h"

namespace Desktop {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vector3;

std::shared_ptr<Engine::Material> MakeMaterial(const char* name, const Color& color) {
    auto material = std::make_shared<Engine::Material>(name);
    material->SetColor(color);
    return material;
}

Engine::MeshRenderer* Model(const char* mesh, const Vector3& at,
                            const std::shared_ptr<Engine::Material>& material,
                            Engine::Transform* parent = nullptr) {
    // The mesh name also names the object.
    GameObject* go = GameObject::Create(mesh, parent);
    go->transform().SetPosition(at);
    auto* renderer = go->AddComponent<Engine::MeshRenderer>(mesh);
    // A null material leaves the renderer with whatever it started with. The renderer is returned
    // so that Build can go on to set localBounds on it, as it does for the border, the outline and
    // the cross.
    if (material) renderer->SetMaterial(material);
    return renderer;
}

}  // namespace

void DemoScene::Build() {
    const std::vector<std::shared_ptr<Engine::Material>> owners = {
        MakeMaterial("Main", {0.20f, 0.45f, 0.95f}), MakeMaterial("Red", {0.90f, 0.20f, 0.18f}),
        MakeMaterial("Purple", {0.58f, 0.28f, 0.80f}),
        MakeMaterial("Yellow", {0.96f, 0.80f, 0.15f})};
    const auto unowned = MakeMaterial("Unowned", {0.82f, 0.80f, 0.72f});

    GameObject* ground = GameObject::Create("Ground");
    ground->transform().SetPosition(Vector3(0.0f, -0.6f, 0.0f));
    ground->AddComponent<Engine::MeshRenderer>("Ground")->localBounds =
        Engine::Bounds(Vector3::zero, Vector3(40.0f, 0.01f, 40.0f));

    const char* models[] = {
        "Castle1", "Castle2", "Castle3", "Farm", "Tower", "SpyShelter", "Tree",
        "Farmer",  "Spy",     "Warrior", "Wood", "Cube",  "Sphere",     "Nonexistent Model"};
    constexpr int kColumns = 4;
    const int count = static_cast<int>(std::size(models));
    // Rounds up so that a part-filled last row counts: 14 models in 4 columns give (14 + 3) / 4 =
    // 4 rows.
    const int rows = (count + kColumns - 1) / kColumns;
    for (int i = 0; i < count; ++i) {
        const int column = i % kColumns, row = i / kColumns;
        // Centres the grid on the origin: columns 0 to 3 land at x -1.8, -0.6, 0.6 and 1.8, and
        // the 4 rows run from z 1.8 down to -1.8.
        const Vector3 at(1.2f * (static_cast<float>(column) - 0.5f * (kColumns - 1)), 0.0f,
                         1.2f * (0.5f * static_cast<float>(rows - 1) - static_cast<float>(row)));
        const auto& owner = owners[static_cast<std::size_t>(i) % owners.size()];
        // Tiles 2, 5, 8 and 11 are unowned, while the model on them keeps an owner's colour.
        Model("TilePlatform", at, i % 3 == 2 ? unowned : owner);
        Model(models[i], at, owner);
    }
    // The three platform shapes with their borders and the placement marks.
    const float z = -1.2f * (0.5f * static_cast<float>(rows - 1) + 1.0f);
    // With 4 rows z is -1.2 * (1.5 + 1) = -3.0, one spacing past the last grid row.
    Model("TileCorner1", {-2.4f, 0.0f, z}, owners[0]);
    Model("TileCorner2", {-1.2f, 0.0f, z}, owners[1]);
    Model("TilePlatform", {0.0f, 0.0f, z}, owners[2]);
    Model("Border", {0.0f, -0.1f, z - 0.5f}, owners[2])->localBounds =
        Engine::Bounds(Vector3::zero, Vector3(1.0f, 0.2f, 0.06f));
    Model("TilePlatform", {1.2f, 0.0f, z}, unowned);
    Model("Outline", {1.2f, 0.01f, z}, MakeMaterial("Outline", {0.2f, 0.9f, 0.3f}))->localBounds =
        Engine::Bounds(Vector3::zero, Vector3(1.0f, 0.02f, 1.0f));
    Model("TilePlatform", {2.4f, 0.0f, z}, unowned);
    Model("RedCross", {2.4f, 0.01f, z}, MakeMaterial("RedCross", {0.95f, 0.1f, 0.1f}))
        ->localBounds = Engine::Bounds(Vector3::zero, Vector3(0.8f, 0.02f, 0.8f));

    GameObject* effect = GameObject::Create("Effect");
    effect->transform().SetPosition(Vector3(-2.4f, 0.5f, z));
    auto* particles = effect->AddComponent<Engine::ParticleSystem>();
    particles->loop = true;
    particles->rateOverTime = 14.0f;
    particles->startLifetime = {0.6f, 1.0f};
    particles->startSpeed = {0.5f, 0.9f};
    particles->startSize = {0.1f, 0.18f};
    particles->startColor = Engine::Color(1.0f, 0.72f, 0.28f);
    particles->gravityModifier = 0.05f;
    particles->shapeRadius = 0.1f;
    // Alpha falls from 1 to 0 over a particle's life, so it fades out instead of popping.
    particles->colorOverLifetime.Key(0.0f, Engine::Color::white)
        .Key(1.0f, Engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
    particles->Play();

    Content::CreateMainCamera(4.8f);
}

void DemoScene::Register() {
    Engine::SceneManager::RegisterScene(Name, &DemoScene::Build);
}

}  // namespace Desktop
