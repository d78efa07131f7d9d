#include "game/Content/GameTemplates.h"

#include <fmt/format.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rendering/MeshRenderer.h"
#include "game/Content/Layers.h"
#include "game/Gameplay/Bots/BotController.h"
#include "game/Gameplay/Buildings/Building.h"
#include "game/Gameplay/Buildings/BuildingAnimator.h"
#include "game/Gameplay/Buildings/CastleAnimator.h"
#include "game/Gameplay/Buildings/CastleLevelSetter.h"
#include "game/Gameplay/Buildings/UnitRestorer.h"
#include "game/Gameplay/ResourceItem.h"
#include "game/Gameplay/Tiles/Tile.h"
#include "game/Gameplay/Tiles/TileAnimator.h"
#include "game/Gameplay/Tiles/TileBuildingsMarks.h"
#include "game/Gameplay/Tiles/TileCollider.h"
#include "game/Gameplay/Tiles/TileComponentsSetter.h"
#include "game/Gameplay/Units/ResourceCollector.h"
#include "game/Gameplay/Units/Unit.h"
#include "game/Gameplay/Units/UnitAnimator.h"
#include "game/Utils/SceneObjectRef.h"

namespace Content {

namespace {

using Engine::AnimatorController;
using Engine::GameObject;
using Engine::Transform;
using Engine::Vector3;
using Gameplay::Buildings::Building;
using Gameplay::Buildings::BuildingType;
using Gameplay::Tiles::RelatedTileDirection;
using Gameplay::Tiles::TileComponentsData;
using Gameplay::Units::Unit;
using Gameplay::Units::UnitType;

// Vertical layout of a tile, in world units from the tile's origin: units walk with their
// centres at 0, the platform's top (where contents stand) is at -0.25.
constexpr float kPlatformTop = -0.25f;
// Height of the thin trigger that catches placement taps. At 0.1 high it spans -0.45 to -0.35,
// inside the platform, which reaches from -0.25 down to -0.5.
constexpr float kTapableY = -0.4f;
// Where the scene's ground plane lies, below the platforms' undersides.
constexpr float kGroundY = -0.6f;
// Units are drawn larger than their spheres so that a person tells them apart on a phone.
constexpr float kUnitModelScale = 1.45f;

// What a template needs at build time; shared by the builders so templates outlive their owner.
struct Kit {
    // Held by value, because the template functions read it long after the constructor's argument
    // may be gone.
    TemplateSettings settings;
    OwnerMaterials materials;
    // The controllers are shared by the objects built from this kit; being const, they cannot be
    // changed by one object for the others.
    std::shared_ptr<const AnimatorController> buildingController;
    std::shared_ptr<const AnimatorController> hammerController;
    std::shared_ptr<const AnimatorController> treeController;
    std::shared_ptr<const AnimatorController> unitController;
    std::shared_ptr<const Animation_Profiles::TileAnimatorProfile> tileAnimatorProfile;
};

// An idle loop and one clip per trigger that returns to it; `lasting` clips stay.
std::shared_ptr<const AnimatorController> MakeController(
    std::string name, const std::vector<std::pair<std::string, float>>& clips,
    const std::vector<std::string>& lasting = {}) {
    // Trigger, state and clip share one name. {"Build", t} adds a state Build with a clip Build of
    // length t, a transition from any state on the trigger Build, and one back to Idle that needs
    // no trigger.
    auto controller = std::make_shared<AnimatorController>();
    controller->name = std::move(name);
    controller->states.push_back({"Idle", {"Idle", 1.0f, true, {}}});
    controller->defaultState = "Idle";
    for (const auto& [trigger, length] : clips) {
        bool stays = false;
        // Names are compared as exact text, and a name in `lasting` that matches no clip has no
        // effect.
        for (const auto& l : lasting) stays = stays || l == trigger;
        controller->states.push_back({trigger, {trigger, length, stays, {}}});
        controller->transitions.push_back(
            {std::string(AnimatorController::AnyState), trigger, trigger, false});
        // Without this way back a lasting clip holds its state until another trigger, which works
        // from any state, takes over.
        if (!stays) controller->transitions.push_back({trigger, "", "Idle", true});
    }
    return controller;
}

// A layer of -1 means the parent's layer, read at this moment. A root therefore gets its layer
// before the children that should share it: a tree's model lands on Layers::Building without
// naming it.
GameObject* Child(const char* name, Transform& parent, const Vector3& localPosition = Vector3::zero,
                  int layer = -1) {
    GameObject* go = GameObject::Create(name, &parent);
    go->transform().SetLocalPosition(localPosition);
    go->SetLayer(layer >= 0 ? layer : parent.gameObject().layer());
    return go;
}

// A null material leaves the renderer as it was created. The bounds are written by hand in the
// object's own space, not measured from the mesh, so a mesh of another size needs its caller's
// numbers changed too.
Engine::MeshRenderer* Mesh(GameObject& go, const char* mesh,
                           const std::shared_ptr<Engine::Material>& material,
                           const Engine::Bounds& bounds) {
    auto* renderer = go.AddComponent<Engine::MeshRenderer>(mesh);
    if (material) renderer->SetMaterial(material);
    renderer->localBounds = bounds;
    return renderer;
}

// Each effect sits on a child of its own and waits until something plays it. Puff or Fire then
// fills in the look; on its own this sets only duration, looping and start.
Engine::ParticleSystem* Effect(const char* name, Transform& parent, const Kit& kit,
                               bool loop = false, const Vector3& at = Vector3::zero) {
    auto* effect = Child(name, parent, at)->AddComponent<Engine::ParticleSystem>();
    effect->duration = kit.settings.effectDuration;
    effect->loop = loop;
    effect->playOnAwake = false;
    return effect;
}

// Dust, chips and sparks: one short burst that spreads, falls a little and fades where it was
// shown, sized for tiles of about one unit.
Engine::ParticleSystem* Puff(Engine::ParticleSystem* effect, const Engine::Color& color) {
    // Particles stop following their parent once emitted, so a burst from a walking unit does not
    // slide along with it.
    effect->simulationSpace = Engine::ParticleSimulationSpace::World;
    // With no steady emission, the burst below is the only source of particles.
    effect->rateOverTime = 0.0f;
    effect->bursts = {{0.0f, 10, 14, 1, 0.01f}};
    effect->startLifetime = {0.45f, 0.8f};
    effect->startSpeed = {0.8f, 1.6f};
    effect->startSize = {0.1f, 0.2f};
    effect->startColor = color;
    effect->gravityModifier = 0.25f;
    effect->shapeAngle = 70.0f;
    effect->shapeRadius = 0.15f;
    effect->sizeOverLifetime.Key(0.0f, 1.0f, Engine::CurveInterpolation::Linear).Key(1.0f, 0.3f);
    // The two keys differ in alpha alone, so a puff fades without a shift in hue, while the
    // flame's keys also turn it red.
    effect->colorOverLifetime.Key(0.0f, Engine::Color::white)
        .Key(1.0f, Engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
    return effect;
}

// A flame: a steady stream that rises, reddens, shrinks and fades.
Engine::ParticleSystem* Fire(Engine::ParticleSystem* effect) {
    // With 24 particles born per second and lives of 0.4 to 0.7, about 10 to 17 are alive at once,
    // enough to read as one flame.
    effect->rateOverTime = 24.0f;
    effect->startLifetime = {0.4f, 0.7f};
    effect->startSpeed = {0.4f, 0.8f};
    effect->startSize = {0.14f, 0.24f};
    effect->startColor = Engine::Color(1.0f, 0.78f, 0.22f);
    effect->startColorMax = Engine::Color(1.0f, 0.45f, 0.12f);
    // A narrow angle, 12 against a puff's 70, keeps the stream upright instead of letting it
    // spread.
    effect->shapeAngle = 12.0f;
    effect->shapeRadius = 0.05f;
    effect->sizeOverLifetime.Key(0.0f, 1.0f).Key(1.0f, 0.2f);
    effect->colorOverLifetime.Key(0.0f, Engine::Color::white)
        .Key(1.0f, Engine::Color(0.9f, 0.3f, 0.2f, 0.0f));
    return effect;
}

// The callers here pass a child, not the root, which keeps the animator apart from the transform
// that places the whole object.
Engine::Animator* AddAnimator(GameObject& go,
                              std::shared_ptr<const AnimatorController> controller) {
    auto* animator = go.AddComponent<Engine::Animator>();
    animator->SetRuntimeAnimatorController(std::move(controller));
    return animator;
}

// A soft round shadow on the surface the object stands on, `diameter` across.
void BlobShadow(Transform& parent, float diameter, const Vector3& at = Vector3::zero) {
    // The lift of 0.008 keeps the flat shadow out of the surface's own plane, where the two would
    // flicker against each other.
    GameObject* go = Child("Shadow", parent, at + Vector3(0.0f, 0.008f, 0.0f));
    // The diameter travels in the bounds alone; neither the transform nor the mesh name carries
    // it.
    Mesh(*go, "Shadow", nullptr, Engine::Bounds(Vector3::zero, Vector3(diameter, 0.01f, diameter)));
}

// A solid box on its own object, centred on it (contact normals read the box from its
// transform), naming the object it stands for.
Engine::BoxCollider* StandInBox(const char* name, GameObject& standsFor, const Vector3& size,
                                const Vector3& localPosition, int layer) {
    // A child of its own lets the box have a layer different from the root's, as the tile's solid
    // box does.
    GameObject* go = Child(name, standsFor.transform(), localPosition, layer);
    auto* box = go->AddComponent<Engine::BoxCollider>();
    box->SetSize(size);
    // A ray or contact meets the child, not the object it belongs to; this reference leads from
    // the one to the other.
    go->AddComponent<Utils::SceneObjectRef>()->RefObject = &standsFor;
    return box;
}

// Placement entries for the stages: one per combination of missing sides that a board shows,
// each turning the stage towards the open side.
std::vector<TileComponentsData> Placements(
    const std::vector<std::pair<std::vector<RelatedTileDirection>, float>>& entries) {
    // The result has one entry for each input and a fallback after them, so four inputs give five
    // entries. {{Right}, 90} becomes the missing side Right with the rotation (0, 90, 0) at height
    // -0.25.
    std::vector<TileComponentsData> out;
    for (const auto& [sides, yaw] : entries) {
        TileComponentsData data;
        data.missedDirections = sides;
        data.stageLocalRotation = Vector3(0.0f, yaw, 0.0f);
        data.stageLocalPosition = Vector3(0.0f, kPlatformTop, 0.0f);
        out.push_back(data);
    }
    // Anything else: unturned.
    out.push_back({{}, Vector3::zero, Vector3::zero, Vector3(0.0f, kPlatformTop, 0.0f)});
    return out;
}

// Builds all nine platform shapes, four stages and four borders up front and hands them to the
// setter. Nothing here picks or hides one, so a new shape needs both a child here and a field in
// the setter.
GameObject* BuildTile(const Kit& kit, Transform* parent) {
    using D = RelatedTileDirection;
    const TemplateSettings& s = kit.settings;
    GameObject* root = GameObject::Create("Tile", parent);
    // The setter and the animator are added before the tile so that their pointers exist when the
    // tile stores them.
    auto* setter = root->AddComponent<Gameplay::Tiles::TileComponentsSetter>();
    auto* animator = root->AddComponent<Gameplay::Tiles::TileAnimator>();
    animator->profile = kit.tileAnimatorProfile;
    auto* tile = root->AddComponent<Gameplay::Tiles::Tile>();
    tile->componentsSetter = setter;
    tile->tileAnimator = animator;

    // The solid box that foreign units run into.
    tile->boxCollider = StandInBox("Box", *root, s.tileBoxSize, Vector3::zero, Layers::Tile);

    GameObject* volume = Child("Volume", root->transform(), Vector3::zero, Layers::Tile);
    auto* volumeBox = volume->AddComponent<Engine::BoxCollider>();
    volumeBox->SetSize(s.tileVolumeSize);
    // As a trigger it registers what enters without pushing it back, which is the solid box's
    // work.
    volumeBox->SetIsTrigger(true);
    tile->tileCollider = volume->AddComponent<Gameplay::Tiles::TileCollider>();

    // The input system's placement ray looks for the Tile on this collider's parent.
    GameObject* tapable =
        Child("Tapable", root->transform(), Vector3(0.0f, kTapableY, 0.0f), Layers::Tapable);
    auto* tapBox = tapable->AddComponent<Engine::BoxCollider>();
    // Width and depth follow the solid box, so changing the tile's size in the settings moves both
    // together.
    tapBox->SetSize(Vector3(s.tileBoxSize.x, 0.1f, s.tileBoxSize.z));
    tapBox->SetIsTrigger(true);

    tile->objectContainer =
        &Child("Objects", root->transform(), Vector3(0.0f, kPlatformTop, 0.0f))->transform();

    // The platform hangs below its origin: centred at -0.125 and 0.25 high, it runs from 0 down to
    // -0.25, which puts its top exactly at kPlatformTop. The square footprint lets one set of
    // bounds serve all the quarter turns.
    const Engine::Bounds platformBounds(Vector3(0.0f, -0.125f, 0.0f), Vector3(1.0f, 0.25f, 1.0f));
    auto platform = [&](const char* name, const char* mesh, float yaw) {
        GameObject* go = Child(name, root->transform(), Vector3(0.0f, kPlatformTop, 0.0f));
        go->transform().SetLocalEulerAngles(Vector3(0.0f, yaw, 0.0f));
        return Mesh(*go, mesh, kit.materials.unowned, platformBounds);
    };
    // The rounded models have their round corners forward (left first); a yaw of 90 turns
    // forward to the right.
    setter->mainPlaftformRenderer = platform("Platform", "TilePlatform", 0.0f);
    // Unturned, the round corner is forward left; 90 carries it to forward right, 180 to backward
    // right and 270 to backward left, so one mesh covers four shapes.
    setter->oneCornerTopLeftPlaftformRenderer =
        platform("Platform Corner Top Left", "TileCorner1", 0.0f);
    setter->oneCornerTopRightPlaftformRenderer =
        platform("Platform Corner Top Right", "TileCorner1", 90.0f);
    setter->oneCornerBottomRightPlaftformRenderer =
        platform("Platform Corner Bottom Right", "TileCorner1", 180.0f);
    setter->oneCornerBottomLeftPlaftformRenderer =
        platform("Platform Corner Bottom Left", "TileCorner1", 270.0f);
    // Here both forward corners are round when unturned, and the quarter turns move the pair to
    // the right, backward and left sides.
    setter->twoCornersTopPlaftformRenderer = platform("Platform Corners Top", "TileCorner2", 0.0f);
    setter->twoCornersRightPlaftformRenderer =
        platform("Platform Corners Right", "TileCorner2", 90.0f);
    setter->twoCornersBottomPlaftformRenderer =
        platform("Platform Corners Bottom", "TileCorner2", 180.0f);
    setter->twoCornersLeftPlaftformRenderer =
        platform("Platform Corners Left", "TileCorner2", 270.0f);

    // Each stage is its decoration, on the platform's top where the placement entries put it,
    // turned so that the decoration's open side (+z) faces the missing neighbours.
    auto stage = [&](const char* name, const char* decoration) {
        GameObject* go = Child(name, root->transform(), Vector3(0.0f, kPlatformTop, 0.0f));
        // The centre stage passes null and stays an empty object, so the setter has a stage to
        // hold for that case as well.
        if (decoration)
            Mesh(*go, decoration, nullptr,
                 Engine::Bounds(Vector3(0.0f, 0.04f, 0.0f), Vector3(0.9f, 0.08f, 0.9f)));
        return go;
    };
    setter->mainPlaftformStage = stage("Stage", "StageEdge");
    setter->oneCornerPlaftformStage = stage("Stage One Corner", "StageCorner");
    setter->twoCornersPlaftformStage = stage("Stage Two Corners", "StagePeninsula");
    setter->centerPlatformStage = stage("Stage Center", nullptr);

    // Along an open side the board's soft shadow falls on the ground below, fading outwards.
    constexpr float kShadowWidth = 0.32f;
    auto border = [&](const char* name, float yaw) {
        // Turns the forward offset to the border's side. With a box depth of 1 the distance is 0.5
        // + 0.16 = 0.66, so the strip runs from the tile's edge at 0.5 out to 0.82; at yaw 90 this
        // lies along +x. The depth serves all four sides, which presumes a square tile.
        const Vector3 out = Engine::Quaternion::Euler(0.0f, yaw, 0.0f) *
                            Vector3(0.0f, 0.0f, 0.5f * s.tileBoxSize.z + 0.5f * kShadowWidth);
        // At -0.58 the strip lies just above the ground plane, clear of flicker with it.
        GameObject* go =
            Child(name, root->transform(), out + Vector3(0.0f, kGroundY + 0.02f, 0.0f));
        // The offset above only moves the strip; it must be turned by the same yaw for its fade to
        // run outwards.
        go->transform().SetLocalEulerAngles(Vector3(0.0f, yaw, 0.0f));
        Mesh(*go, "Border", nullptr,
             Engine::Bounds(Vector3::zero, Vector3(s.tileBoxSize.x, 0.01f, kShadowWidth)));
        return go;
    };
    setter->forwardBorder = border("Border Forward", 0.0f);
    setter->rightBorder = border("Border Right", 90.0f);
    setter->backwardBorder = border("Border Backward", 180.0f);
    setter->leftBorder = border("Border Left", 270.0f);

    // The platforms start with the unowned material; the setter receives it along with the owners'
    // four.
    setter->unownedMaterial = kit.materials.unowned;
    setter->mainMaterial = kit.materials.main;
    setter->redMaterial = kit.materials.red;
    setter->purpleMaterial = kit.materials.purple;
    setter->yellowMaterial = kit.materials.yellow;
    // The same entries for every tile: built once, copied into each.
    static const std::vector<TileComponentsData> oneMissed = Placements(
        {{{D::Forward}, 0.0f}, {{D::Right}, 90.0f}, {{D::Backward}, 180.0f}, {{D::Left}, 270.0f}});
    // Adjoining sides go round in quarter turns from {Forward, Left} at 0: {Forward, Right} is 90,
    // {Right, Backward} 180 and {Backward, Left} 270. Opposite sides share no corner, hence the
    // two corridor entries.
    static const std::vector<TileComponentsData> twoMissed =
        Placements({{{D::Forward, D::Left}, 0.0f},
                    {{D::Forward, D::Right}, 90.0f},
                    {{D::Right, D::Backward}, 180.0f},
                    {{D::Backward, D::Left}, 270.0f},
                    // A corridor: towards one of its open sides.
                    {{D::Left, D::Right}, 90.0f},
                    {{D::Forward, D::Backward}, 0.0f}});
    // The yaw points to the middle one of the three open sides, opposite the neighbour that is
    // left. {Forward, Right, Backward} leaves only Left, so the stage turns 90, towards Right.
    static const std::vector<TileComponentsData> threeMissed =
        Placements({{{D::Left, D::Forward, D::Right}, 0.0f},
                    {{D::Forward, D::Right, D::Backward}, 90.0f},
                    {{D::Backward, D::Left, D::Right}, 180.0f},
                    {{D::Forward, D::Left, D::Backward}, 270.0f}});
    setter->oneMissedDirectionsDatas = oneMissed;
    setter->twoMissedDirectionsDatas = twoMissed;
    setter->threeMissedDirectionsData = threeMissed;
    return root;
}

GameObject* BuildTree(const Kit& kit, Transform* parent) {
    GameObject* root = GameObject::Create("Tree", parent);
    // Set before the shadow and the model are added, since both take over the root's layer.
    root->SetLayer(Layers::Building);
    BlobShadow(root->transform(), 0.62f, Vector3(0.04f, 0.0f, 0.04f));
    GameObject* model = Child("Model", root->transform());
    Mesh(*model, "Tree", nullptr,
         Engine::Bounds(Vector3(0.0f, 0.4f, 0.0f), Vector3(0.5f, 0.8f, 0.5f)));
    auto* item = root->AddComponent<Gameplay::ResourceItem>();
    item->itemAnimator = AddAnimator(*model, kit.treeController);
    item->Type = Gameplay::ItemType::Tree;
    const Vector3 size = kit.settings.treeColliderSize;
    // Raising the box by half its height rests its underside on the root's origin: a box 0.8 high
    // is centred at 0.4.
    StandInBox("Collider", *root, size, Vector3(0.0f, 0.5f * size.y, 0.0f), Layers::Building);
    return root;
}

// The root is the centre of the unit's sphere, so the parts below are placed by the radius. The
// types differ in settings, name and mesh, and a farmer also gets a collector.
GameObject* BuildUnit(const Kit& kit, UnitType type, const char* name, const char* mesh,
                      Transform* parent) {
    const TemplateSettings::UnitSettings& s = kit.settings.ForUnit(type);
    GameObject* root = GameObject::Create(name, parent);
    root->SetLayer(Layers::Unit);

    // Moved by code each physics step; the body only keeps it out of what it runs into.
    auto* body = root->AddComponent<Engine::Rigidbody>();
    // Left non-kinematic so that contacts with solid boxes can push the body out. Without gravity
    // and with its height frozen it stays on its walking level, and frozen rotation keeps contacts
    // from tipping or spinning it.
    body->isKinematic = false;
    body->useGravity = false;
    body->constraints = Engine::RigidbodyConstraints::FreezeRotation |
                        Engine::RigidbodyConstraints::FreezePositionY;
    auto* sphere = root->AddComponent<Engine::SphereCollider>();
    sphere->SetRadius(s.sphereRadius);

    // One radius down puts the model's feet at the sphere's lowest point. For a radius of 0.25 and
    // a centre at 0 that is -0.25, the platform's top.
    GameObject* model = Child("Model", root->transform(), Vector3(0.0f, -s.sphereRadius, 0.0f));
    // The model's size is the drawing's alone: the sphere above is what meets the board.
    model->transform().SetLocalScale(Vector3::one * kUnitModelScale);
    // These bounds are in the model's space, before its scale: a radius of 0.2 gives a box 0.24
    // wide and 0.4 high, which the factor 1.45 enlarges to 0.348 and 0.58.
    auto* renderer = Mesh(*model, mesh, nullptr,
                          Engine::Bounds(Vector3(0.0f, s.sphereRadius, 0.0f),
                                         Vector3(1.2f * s.sphereRadius, 2.0f * s.sphereRadius,
                                                 1.2f * s.sphereRadius)));
    // As a child of the model the shadow grows with it, from 0.36 to about 0.52 across.
    BlobShadow(model->transform(), 0.36f);
    auto* animator = AddAnimator(*model, kit.unitController);

    if (type == UnitType::Farmer) {
        auto* collector = root->AddComponent<Gameplay::Units::ResourceCollector>();
        // The load sits one radius above the centre and 0.6 of a radius behind it: (0, 0.25,
        // -0.15) for a radius of 0.25. It hangs from the root, so the model's scale does not
        // enlarge it.
        collector->resourceContainer = &Child("Resources", root->transform(),
                                              Vector3(0.0f, s.sphereRadius, -0.6f * s.sphereRadius))
                                            ->transform();
        collector->resourceSize = kit.settings.woodSize;
    }

    auto* unitAnimator = root->AddComponent<Gameplay::Units::UnitAnimator>();
    unitAnimator->unitAnimator = animator;
    // The animator receives the model's transform, so what it does through it leaves the root,
    // with its body and sphere, in place.
    unitAnimator->unitTransform = &model->transform();
    // The three effects are children of the root as well, which keeps the model's scale off them;
    // they differ only in name and colour.
    unitAnimator->deathEffect =
        Puff(Effect("Death Effect", root->transform(), kit), Engine::Color(0.96f, 0.96f, 0.94f));
    unitAnimator->axeEffect =
        Puff(Effect("Axe Effect", root->transform(), kit), Engine::Color(0.74f, 0.52f, 0.3f));
    unitAnimator->killEffect =
        Puff(Effect("Kill Effect", root->transform(), kit), Engine::Color(0.95f, 0.36f, 0.3f));

    // Added last of the root's components, when all that it points to has been made.
    auto* unit = root->AddComponent<Unit>();
    unit->speed = s.speed;
    unit->randomAngle = s.randomAngle;
    unit->renderers = {renderer};
    unit->unitType = type;
    unit->sphereCollider = sphere;
    unit->unitAnimator = unitAnimator;
    unit->unitModelTransform = &model->transform();
    // An empty marker at the unit's centre: only its transform is used here.
    unit->deathTransform = &Child("Death", root->transform())->transform();
    unit->collisionMask = Layers::UnitCollisionMask();
    unit->mainMaterial = kit.materials.main;
    unit->redMaterial = kit.materials.red;
    unit->purpleMaterial = kit.materials.purple;
    unit->yellowMaterial = kit.materials.yellow;

    // A larger sphere for the tap ray only; its layer meets nothing in physics.
    GameObject* tap = Child("Tap Area", root->transform(), Vector3::zero, Layers::UnitTap);
    auto* tapSphere = tap->AddComponent<Engine::SphereCollider>();
    tapSphere->SetRadius(s.tapRadius);
    tapSphere->SetIsTrigger(true);
    // The tap hits this child, so the reference is what leads it back to the unit.
    tap->AddComponent<Utils::SceneObjectRef>()->RefObject = root;
    return root;
}

// Common parts come first, then the castle and the other types part ways over models and animator,
// and finally the building's own unit is placed inside it.
GameObject* BuildBuilding(const Kit& kit, BuildingType type,
                          const Engine::Template<Unit>& unitTemplate, Transform* parent) {
    const TemplateSettings& s = kit.settings;
    // The last branch is a fallback: whatever is not a castle, farm or spy shelter takes the
    // tower's settings. The name chain below has to branch in the same way, or a building gets one
    // type's name with another's numbers.
    const TemplateSettings::BuildingSettings& b = type == BuildingType::Castle       ? s.castle
                                                  : type == BuildingType::Farm       ? s.farm
                                                  : type == BuildingType::SpyShelter ? s.spyShelter
                                                                                     : s.tower;
    // Outside the castle this name also selects the mesh, so renaming an object here changes the
    // model it asks for.
    const char* name = type == BuildingType::Castle       ? "Castle"
                       : type == BuildingType::Farm       ? "Farm"
                       : type == BuildingType::SpyShelter ? "SpyShelter"
                                                          : "Tower";
    GameObject* root = GameObject::Create(name, parent);
    root->SetLayer(Layers::Building);
    // From the ground up to 0.7, with the collider's width and depth; the three castle levels
    // share it.
    const Engine::Bounds modelBounds(Vector3(0.0f, 0.35f, 0.0f),
                                     Vector3(b.colliderSize.x, 0.7f, b.colliderSize.z));

    BlobShadow(root->transform(), type == BuildingType::Castle ? 0.95f : 0.8f);
    auto* building = root->AddComponent<Building>();
    building->type = type;
    building->numberOfLives = b.lives;
    building->mainMaterial = kit.materials.main;
    building->redMaterial = kit.materials.red;
    building->purpleMaterial = kit.materials.purple;
    building->yellowMaterial = kit.materials.yellow;
    building->boxCollider =
        StandInBox("Collider", *root, b.colliderSize, Vector3(0.0f, 0.5f * b.colliderSize.y, 0.0f),
                   Layers::Building);

    if (type == BuildingType::Castle) {
        auto* levels = root->AddComponent<Gameplay::Buildings::CastleLevelSetter>();
        Engine::Transform* models[3];
        const char* meshes[3] = {"Castle1", "Castle2", "Castle3"};
        const char* names[3] = {"Level 1", "Level 2", "Level 3"};
        // All three levels are built and none is hidden here; the level setter is given their
        // transforms. Their renderers all go into the building's list, so that list covers each
        // level and not just one.
        for (int i = 0; i < 3; ++i) {
            GameObject* model = Child(names[i], root->transform());
            building->meshRenderers.push_back(Mesh(*model, meshes[i], nullptr, modelBounds));
            // Each level model has its own animator on the shared controller; the castle animator
            // below is handed effects only.
            AddAnimator(*model, kit.buildingController);
            models[i] = &model->transform();
        }
        levels->level1Transform = models[0];
        levels->level2Transform = models[1];
        levels->level3Transform = models[2];
        // Level and lives start from the same setting, so a castle with 3 lives begins at level 3.
        levels->currentLevel = b.lives;
        root->AddComponent<Gameplay::Buildings::UnitRestorer>();
        auto* animator = root->AddComponent<Gameplay::Buildings::CastleAnimator>();
        animator->buildEffect =
            Puff(Effect("Build Effect", root->transform(), kit), Engine::Color(1.0f, 0.87f, 0.58f));
        animator->destroyEffect = Puff(Effect("Destroy Effect", root->transform(), kit),
                                       Engine::Color(0.72f, 0.7f, 0.66f));
        animator->upgradeEffect = Puff(Effect("Upgrade Effect", root->transform(), kit),
                                       Engine::Color(1.0f, 0.86f, 0.3f));
        // The fires are created looping, unlike the single bursts above, and burn side by side,
        // 0.15 to either side of the centre and at 0.6, just under the top of the model's bounds.
        animator->fire1Effect =
            Fire(Effect("Fire 1", root->transform(), kit, true, Vector3(0.15f, 0.6f, 0.0f)));
        animator->fire2Effect =
            Fire(Effect("Fire 2", root->transform(), kit, true, Vector3(-0.15f, 0.6f, 0.0f)));
        building->buildingAnimator = animator;
    } else {
        GameObject* model = Child("Model", root->transform());
        building->meshRenderers.push_back(Mesh(*model, name, nullptr, modelBounds));
        auto* animator = root->AddComponent<Gameplay::Buildings::BuildingAnimator>();
        animator->buildingAnimator = AddAnimator(*model, kit.buildingController);
        // The hammer has its own object and controller, so its clip can run while the building
        // plays one of its own.
        animator->hammerAnimator = AddAnimator(
            *Child("Hammer", root->transform(), Vector3(0.3f, 0.5f, 0.0f)), kit.hammerController);
        animator->buildEffect =
            Puff(Effect("Build Effect", root->transform(), kit), Engine::Color(1.0f, 0.87f, 0.58f));
        animator->destroyEffect = Puff(Effect("Destroy Effect", root->transform(), kit),
                                       Engine::Color(0.72f, 0.7f, 0.66f));
        building->buildingAnimator = animator;
    }

    Unit* unit = Engine::Instantiate(unitTemplate, &root->transform());
    // The offset is relative to the building, so it is applied as a local position, once the unit
    // is already a child.
    unit->transform().SetLocalPosition(s.unitOffset);
    building->unit = unit;
    // The link is made in both directions: the building holds its unit, and the unit is told which
    // building it belongs to. Setting one without the other leaves the pair half connected.
    unit->SetBuilding(building);
    return root;
}

// Just a model: with no building component, collider, animator or unit, a preview cannot be hit or
// act. It wears the main owner's material from the start.
GameObject* BuildPreview(const Kit& kit, const char* name, const char* mesh, Transform* parent) {
    GameObject* root = GameObject::Create(fmt::format("{} Preview", name), parent);
    Mesh(*Child("Model", root->transform()), mesh, kit.materials.main,
         Engine::Bounds(Vector3(0.0f, 0.35f, 0.0f), Vector3(0.4f, 0.7f, 0.4f)));
    return root;
}

// The mesh sits on the root with its origin at the bottom: for a woodSize of 0.1 the centre is at
// 0.05. The farmer's collector gets the same setting, so the size it reckons with and the height
// of a piece agree.
GameObject* BuildWood(const Kit& kit, Transform* parent) {
    GameObject* root = GameObject::Create("Wood", parent);
    Mesh(*root, "Wood", nullptr,
         Engine::Bounds(Vector3(0.0f, 0.5f * kit.settings.woodSize, 0.0f),
                        Vector3(0.3f, kit.settings.woodSize, 0.12f)));
    return root;
}

// Outline and cross are separate children, both present from the start, so that the marks
// component can switch each by itself.
GameObject* BuildBuildingsMark(const Kit& kit, Transform* parent) {
    GameObject* root = GameObject::Create("Buildings Mark", parent);
    auto* marks = root->AddComponent<Gameplay::Tiles::TileBuildingsMarks>();
    GameObject* outline = Child("Outline", root->transform());
    Mesh(*outline, "Outline", kit.materials.outline,
         Engine::Bounds(Vector3::zero, Vector3(1.0f, 0.02f, 1.0f)));
    GameObject* cross = Child("RedCross", root->transform());
    Mesh(*cross, "RedCross", kit.materials.redCross,
         Engine::Bounds(Vector3::zero, Vector3(0.8f, 0.02f, 0.8f)));
    marks->outline = outline;
    marks->redCross = cross;
    return root;
}

}  // namespace

GameTemplates::GameTemplates(const TemplateSettings& settings)
    : _settings(settings), _materials(OwnerMaterials::Create(settings)) {
    auto kit = std::make_shared<Kit>();
    // The kit is filled while it can still be written; the templates made below see it only as
    // const.
    kit->settings = settings;
    // Copied from the member instead of created again, so kit and owner refer to the same
    // materials.
    kit->materials = _materials;
    // Destroy is the lasting clip: a building that has been destroyed does not return to Idle when
    // the clip's length is over.
    kit->buildingController = MakeController("Building",
                                             {{"Build", settings.buildClip},
                                              {"Collision", settings.collisionClip},
                                              {"Destroy", settings.destroyClip}},
                                             {"Destroy"});
    kit->hammerController = MakeController("Hammer", {{"Hammer", settings.hammerClip}});
    kit->treeController = MakeController("Tree", {{"Collision", settings.collisionClip}});
    // Win lasts as well, so a winning unit keeps celebrating until another trigger arrives.
    kit->unitController = MakeController("Unit", {{"Win", settings.winClip}}, {"Win"});
    kit->tileAnimatorProfile = Animation_Profiles::TileAnimatorProfile::Load();
    // Each lambda copies this pointer. Capturing `this` or the local by reference instead would
    // leave a copied template with a dangling reference once its source is gone.
    std::shared_ptr<const Kit> k = kit;

    tile = {"Tile", [k](Transform* p) { return BuildTile(*k, p); }};
    tree = {"Tree", [k](Transform* p) { return BuildTree(*k, p); }};
    farmer = {"Farmer",
              [k](Transform* p) { return BuildUnit(*k, UnitType::Farmer, "Farmer", "Farmer", p); }};
    spy = {"Spy", [k](Transform* p) { return BuildUnit(*k, UnitType::Spy, "Spy", "Spy", p); }};
    warrior = {"Warrior", [k](Transform* p) {
                   return BuildUnit(*k, UnitType::Warrior, "Warrior", "Warrior", p);
               }};
    // Call this only after farmer, spy and warrior are assigned: ForUnit returns a reference to
    // one of those members and the line copies it at once, so an earlier call would copy a
    // template that has not been set.
    auto building = [&](const char* name, BuildingType type) {
        Engine::Template<Unit> unit =
            ForUnit(type == BuildingType::Castle       ? settings.castle.unit
                    : type == BuildingType::Farm       ? settings.farm.unit
                    : type == BuildingType::SpyShelter ? settings.spyShelter.unit
                                                       : settings.tower.unit);
        // The helper itself captures by reference, but the function it returns holds only values,
        // so it stays usable after the constructor ends.
        return Engine::Template<Building>(
            name, [k, type, unit](Transform* p) { return BuildBuilding(*k, type, unit, p); });
    };
    castle = building("Castle", BuildingType::Castle);
    farm = building("Farm", BuildingType::Farm);
    spyShelter = building("SpyShelter", BuildingType::SpyShelter);
    tower = building("Tower", BuildingType::Tower);
    farmPreview = {"Farm Preview",
                   [k](Transform* p) { return BuildPreview(*k, "Farm", "Farm", p); }};
    spyShelterPreview = {"SpyShelter Preview", [k](Transform* p) {
                             return BuildPreview(*k, "SpyShelter", "SpyShelter", p);
                         }};
    towerPreview = {"Tower Preview",
                    [k](Transform* p) { return BuildPreview(*k, "Tower", "Tower", p); }};
    wood = {"Wood", [k](Transform* p) { return BuildWood(*k, p); }};
    buildingsMark = {"Buildings Mark", [k](Transform* p) { return BuildBuildingsMark(*k, p); }};
    // Needs nothing from the kit, so it captures nothing.
    botController = {"BotController", [](Transform* p) {
                         GameObject* root = GameObject::Create("BotController", p);
                         root->AddComponent<Gameplay::Bots::BotController>();
                         return root;
                     }};
}

// The settings are loaded and the set built on the first call; later calls return the same object.
// Initialisation of a local static is thread-safe, so two first calls at once still build a single
// set.
std::shared_ptr<const GameTemplates> GameTemplates::Shared() {
    static const std::shared_ptr<const GameTemplates> shared =
        std::make_shared<const GameTemplates>(TemplateSettings::Load());
    return shared;
}

const Engine::Template<Building>& GameTemplates::ForBuilding(BuildingType type) const {
    switch (type) {
        case BuildingType::Farm:
            return farm;
        case BuildingType::SpyShelter:
            return spyShelter;
        case BuildingType::Tower:
            return tower;
        case BuildingType::Castle:
            // The castle leaves the switch for the final return, which also answers a value
            // outside the enumeration.
            break;
    }
    return castle;
}

const Engine::ObjectTemplate& GameTemplates::PreviewFor(BuildingType type) const {
    switch (type) {
        case BuildingType::SpyShelter:
            return spyShelterPreview;
        case BuildingType::Tower:
            return towerPreview;
        default:
            // Farm and castle both arrive here: there is no castle preview, so asking for one
            // gives the farm's.
            break;
    }
    return farmPreview;
}

// Returns a reference to a member, valid as long as this object lives; a caller that keeps the
// template longer has to copy it, as the constructor does for its buildings. The farmer is the
// fallback.
const Engine::Template<Unit>& GameTemplates::ForUnit(UnitType type) const {
    switch (type) {
        case UnitType::Spy:
            return spy;
        case UnitType::Warrior:
            return warrior;
        case UnitType::Farmer:
            break;
    }
    return farmer;
}

}  // namespace Content
