/*
 * Tests buildings and the restoring of their units by driving real components on the virtual
 * clock. MakeCastle assembles a castle by hand, and the tests then change its lives or owner and
 * read the result back from the scene: active models, playing fires, renderer materials and
 * recorded animator triggers. The destruction test puts a farm on a tile and separates what
 * happens at once from what happens about three seconds later. The restorer tests record each
 * OnCanRestore call with its time, so both the number of calls and the delay can be checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/Gameplay/Buildings/Building.h"
#include "game/Gameplay/Buildings/BuildingAnimator.h"
#include "game/Gameplay/Buildings/CastleAnimator.h"
#include "game/Gameplay/Buildings/CastleLevelSetter.h"
#include "game/Gameplay/Buildings/UnitRestorer.h"
#include "game/Gameplay/Units/Unit.h"
#include "tests/game/board/BoardTestScene.h"

namespace BoardTests {
namespace {

using Gameplay::Buildings::Building;
using Gameplay::Buildings::BuildingType;
using Gameplay::Model::Player;

class BuildingTest : public BoardTest {
protected:
    // With playOnAwake off, an effect that is playing must have been started by the code under
    // test, which is what the isPlaying checks rely on.
    Engine::ParticleSystem* Effect(Engine::GameObject& parent, const std::string& name) {
        auto* effect = Engine::GameObject::Create(name, &parent.transform())
                           ->AddComponent<Engine::ParticleSystem>();
        effect->playOnAwake = false;
        return effect;
    }

    // A castle as its template makes it: three level models, fires, a mesh and a farmer.
    Building* MakeCastle(int lives, Player owner) {
        // Stays open until the castle is returned, so that type, owner, lives and all references
        // are set before the scope closes.
        Engine::ConstructionScope scope;
        Engine::GameObject* go = Engine::GameObject::Create("castle");
        auto* building = go->AddComponent<Building>();
        building->type = BuildingType::Castle;
        building->owner = owner;
        building->numberOfLives = lives;
        auto* levels = go->AddComponent<Gameplay::Buildings::CastleLevelSetter>();
        // Builds one model per level. The chained conditional selects which of the three transform
        // fields is assigned, so i = 2 fills level2Transform. Each model's renderer also joins
        // meshRenderers, because a change of owner has to recolour the hidden models as well.
        for (int i = 1; i <= 3; ++i) {
            Engine::GameObject* model =
                Engine::GameObject::Create("level " + std::to_string(i), &go->transform());
            model->AddComponent<Engine::Animator>();
            building->meshRenderers.emplace_back(
                model->AddComponent<Engine::MeshRenderer>("Castle" + std::to_string(i)));
            (i == 1   ? levels->level1Transform
             : i == 2 ? levels->level2Transform
                      : levels->level3Transform) = &model->transform();
        }
        auto* animator = go->AddComponent<Gameplay::Buildings::CastleAnimator>();
        animator->fire1Effect = Effect(*go, "fire 1");
        animator->fire2Effect = Effect(*go, "fire 2");
        animator->upgradeEffect = Effect(*go, "upgrade");
        animator->destroyEffect = Effect(*go, "destroy");
        // The field is read back through a dynamic_cast to CastleAnimator wherever the tests need
        // the fires or the upgrade effect.
        building->buildingAnimator = animator;
        building->boxCollider = go->AddComponent<Engine::BoxCollider>();
        building->mainMaterial = materials.main;
        building->redMaterial = materials.red;
        building->purpleMaterial = materials.purple;
        building->yellowMaterial = materials.yellow;
        Engine::GameObject* farmer = Engine::GameObject::Create("farmer", &go->transform());
        building->unit = farmer->AddComponent<Gameplay::Units::Unit>();
        return building;
    }

    // Returns the active flags in level order, so (false, true, false) means that only the level 2
    // model is shown.
    static std::tuple<bool, bool, bool> Models(const Building& castle) {
        const auto* levels = castle.CastleLevelSetter();
        return {levels->level1Transform->gameObject().activeSelf(),
                levels->level2Transform->gameObject().activeSelf(),
                levels->level3Transform->gameObject().activeSelf()};
    }

    // Works for castles only: with another kind of animator the cast gives null and the next line
    // would dereference it.
    static std::tuple<bool, bool> Fires(const Building& castle) {
        const auto* animator =
            dynamic_cast<const Gameplay::Buildings::CastleAnimator*>(castle.buildingAnimator.Get());
        return {animator->fire1Effect->isPlaying(), animator->fire2Effect->isPlaying()};
    }
};

TEST_F(BuildingTest, CastleShowsItsLivesByModelAndFire) {
    Building* castle = MakeCastle(3, Player::Main);
    // No frame has run yet, so the right model has to be chosen while the castle is being set up.
    EXPECT_EQ(Models(*castle), std::make_tuple(false, false, true));

    struct Step {
        bool increase;
        int lives;
        std::tuple<bool, bool, bool> models;
        std::tuple<bool, bool> fires;
    };
    // The rows build on each other, each acting on the castle the row before has left. On the way
    // down, 2 lives light the first fire, 1 life lights both and 0 puts them out along with the
    // models. On the way up no fire returns, so 1 life looks different depending on the direction
    // it was reached from. The repeated rows show that the count is held between 0 and 3.
    const Step steps[] = {
        {false, 2, {false, true, false}, {true, false}},
        {false, 1, {true, false, false}, {true, true}},
        {false, 0, {false, false, false}, {false, false}},
        {false, 0, {false, false, false}, {false, false}},  // stays at 0
        {true, 1, {true, false, false}, {false, false}},
        {true, 2, {false, true, false}, {false, false}},
        {true, 3, {false, false, true}, {false, false}},
        {true, 3, {false, false, true}, {false, false}},  // stays at 3
    };
    for (const Step& s : steps) {
        if (s.increase)
            castle->IncreaseLife();
        else
            castle->DecreaseLife();
        EXPECT_EQ(castle->NumberOfLives(), s.lives);
        EXPECT_EQ(Models(*castle), s.models) << "lives " << s.lives;
        EXPECT_EQ(Fires(*castle), s.fires) << "lives " << s.lives;
    }
    EXPECT_TRUE(castle->IsMaxNumberOfLifes());
    const auto* animator =
        dynamic_cast<const Gameplay::Buildings::CastleAnimator*>(castle->buildingAnimator.Get());
    EXPECT_TRUE(animator->upgradeEffect->isPlaying()) << "the increase plays even at 3 lives";
}

TEST_F(BuildingTest, CastleStartsWithTheModelOfItsLivesAndTriggersTheCurrentModel) {
    Building* castle = MakeCastle(1, Player::Red);
    EXPECT_EQ(Models(*castle), std::make_tuple(true, false, false));
    // Neither call names a model, so the triggers must reach the animator of the level being
    // shown, here level 1. The history keeps the order of the calls, with the collision first.
    castle->OnCollisionWithUnit();
    castle->OnBuilt();
    const auto* model = castle->CastleLevelSetter()->GetCurrentCastleAnimator();
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->triggerHistory().size(), 2u);
    EXPECT_EQ(model->triggerHistory()[0].id, Engine::Animator::StringToHash("Collision"));
    EXPECT_EQ(model->triggerHistory()[1].id, Engine::Animator::StringToHash("Build"));
    // Level 0 stands for no model at all, so code that asks for the current castle must be ready
    // for null.
    castle->CastleLevelSetter()->SetLevel(0);
    EXPECT_EQ(castle->CastleLevelSetter()->GetCurrentCastle(), nullptr);
}

TEST_F(BuildingTest, OwnerPicksTheMaterialAndPassesToTheUnit) {
    Building* castle = MakeCastle(3, Player::None);
    runtime.RunFrames(1);  // Start colours the building and claims its unit
    // None and Main share a material, so the colour of a building does not tell an unowned one
    // from the player's. The unit's owner, checked below, does.
    const struct {
        Player owner;
        std::shared_ptr<Engine::Material> material;
    } cases[] = {{Player::None, materials.main},
                 {Player::Main, materials.main},
                 {Player::Red, materials.red},
                 {Player::Purple, materials.purple},
                 {Player::Yellow, materials.yellow}};
    for (const auto& c : cases) {
        castle->SetOwner(c.owner);
        // Covers the renderers of all three models, although one at most is visible at a time.
        for (const auto& renderer : castle->meshRenderers)
            EXPECT_EQ(renderer->material(), c.material) << static_cast<int>(c.owner);
        EXPECT_EQ(castle->Unit()->Player(), c.owner);
        // The link back from the unit must survive each change of owner.
        EXPECT_EQ(castle->Unit()->Building(), castle);
    }
}

TEST_F(BuildingTest, DestroyedBuildingLeavesItsTileAndGoesThreeSecondsLater) {
    Gameplay::Tiles::Tile* tile = MakeTile("t", Engine::Vector3::zero, Player::Main);
    // Declared outside the block so that the scope can close, with the farm complete, before the
    // farm is placed on the tile.
    Engine::GameObject* go = nullptr;
    Gameplay::Buildings::BuildingAnimator* animator = nullptr;
    Building* farm = nullptr;
    {
        Engine::ConstructionScope scope;
        go = Engine::GameObject::Create("farm");
        farm = go->AddComponent<Building>();
        farm->type = BuildingType::Farm;
        Engine::GameObject* mesh = Engine::GameObject::Create("mesh", &go->transform());
        farm->meshRenderers.emplace_back(mesh->AddComponent<Engine::MeshRenderer>("Farm"));
        animator = go->AddComponent<Gameplay::Buildings::BuildingAnimator>();
        // The animator sits on the mesh child, the same object that is switched off on
        // destruction. Its trigger history can still be read afterwards.
        animator->buildingAnimator = mesh->AddComponent<Engine::Animator>();
        farm->buildingAnimator = animator;
        farm->boxCollider = go->AddComponent<Engine::BoxCollider>();
    }
    tile->SetBuilding(*farm);
    // A Ref tests false once its object has been destroyed. The raw pointer cannot show that.
    const Engine::Ref<Engine::GameObject> ref(go);

    farm->DestroyBuilding();
    // No frame has run since DestroyBuilding, so these effects are immediate: the tile is free
    // again and the collider is off while the object itself still exists for its animation.
    EXPECT_FALSE(tile->HasBuilding());
    EXPECT_FALSE(farm->meshRenderers[0]->gameObject().activeSelf());
    EXPECT_FALSE(farm->boxCollider->enabled());
    EXPECT_EQ(animator->buildingAnimator->triggerHistory().back().id,
              Engine::Animator::StringToHash("Destroy"));
    // Checks both sides of the 3 s delay: the object is there after 2.9 s and gone after 3.1 s.
    runtime.RunFor(2.9);
    EXPECT_TRUE(ref);
    runtime.RunFor(0.2);
    EXPECT_FALSE(ref);
}

class UnitRestorerTest : public BoardTest {
protected:
    void SetUp() override {
        // The base has to run first, because it resets the global engine state before any objects
        // are created.
        BoardTest::SetUp();
        restorer =
            Engine::GameObject::Create("castle")->AddComponent<Gameplay::Buildings::UnitRestorer>();
        unit = Engine::GameObject::Create("farmer")->AddComponent<Gameplay::Units::Unit>();
        // The handler only records its arguments and the virtual time, which leaves the checking
        // to the tests. The subscription is stored in a member so that it lasts for the whole test
        // and not just for SetUp.
        subscription =
            restorer->OnCanRestore.Subscribe([this](Player player, Gameplay::Units::Unit* restored,
                                                    Gameplay::Buildings::UnitRestorer* from) {
                calls.push_back({player, restored, from, Engine::Time::time()});
            });
    }

    struct Call {
        Player player;
        Gameplay::Units::Unit* unit;
        Gameplay::Buildings::UnitRestorer* restorer;
        double at;
    };
    Gameplay::Buildings::UnitRestorer* restorer = nullptr;
    Gameplay::Units::Unit* unit = nullptr;
    Engine::ScopedSubscription subscription;
    std::vector<Call> calls;
};

TEST_F(UnitRestorerTest, FiresOnceWhenTheTimeIsUp) {
    restorer->StartRestore(1.0f, Player::Red, unit);
    // 0.95 s is just short of the requested second, and the next 0.1 s takes the clock to 1.05 s.
    runtime.RunFor(0.95);
    EXPECT_TRUE(calls.empty());
    runtime.RunFor(0.1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].player, Player::Red);
    EXPECT_EQ(calls[0].unit, unit);
    EXPECT_EQ(calls[0].restorer, restorer);
    // The small tolerance allows for rounding when frame steps are added up.
    EXPECT_GE(calls[0].at, 1.0 - 1e-4);
    EXPECT_FALSE(restorer->IsActive());
    EXPECT_EQ(restorer->Timer(), 0.0f);
    // Twice the delay passes without a new start, which shows that the timer does not repeat.
    runtime.RunFor(2.0);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(UnitRestorerTest, StopPreventsTheCallAndARestartCountsAfresh) {
    restorer->StartRestore(1.0f, Player::Main, unit);
    runtime.RunFor(0.6);
    restorer->StopRestore();
    // The timer counts down, so about 0.4 s of the second should remain. Exact equality is right
    // further down, since nothing may touch the value while stopped.
    const float left = restorer->Timer();
    runtime.RunFor(2.0);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(restorer->Timer(), left) << "stopping keeps the timer";

    // The clock has already run for about 2.6 s, so the second delay has to be measured from here
    // and not from zero.
    const double restartedAt = Engine::Time::time();
    restorer->StartRestore(1.0f, Player::Main, unit);
    // 0.9 s is longer than the 0.4 s left over but shorter than a full second, so a restart that
    // kept the old timer would fire here.
    runtime.RunFor(0.9);
    EXPECT_TRUE(calls.empty()) << "the old 0.4 s left do not count";
    runtime.RunFor(0.2);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_GE(calls[0].at - restartedAt, 1.0 - 1e-4);
}

}  // namespace
}  // namespace BoardTests
