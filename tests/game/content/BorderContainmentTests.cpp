/*
 * Lets units walk a small board with two holes for 30 simulated seconds and checks in each frame
 * that none has crossed the outer edge or entered a hole. Contact between units and tiles is
 * switched off first, so that walls and other bodies alone turn the units round. Each fault is
 * kept as text, and the first one, with its unit, place and frame, becomes the failure message.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Random.h"
#include "engine/runtime/Runtime.h"
#include "game/Content/GameTemplates.h"
#include "game/Content/Layers.h"
#include "game/Content/LevelBuilder.h"
#include "game/Content/LevelLoader.h"
#include "game/Gameplay/Tiles/Tile.h"
#include "game/Gameplay/Units/Unit.h"

namespace {

using Engine::Vector3;
using Gameplay::Tiles::Tile;
using Gameplay::Units::Unit;

// One owner holds every tile, so with their own tiles masked off (as the player record does) the
// units roam the whole board and meet only the walls, the hole's walls, buildings and each other.
constexpr const char* kOpenBoard = R"({
  "cameraSize": 5,
  "tiles": ["MMMMM", "MM#MM", "MMMMM", "M#MMM"],
  "contents": [{"at": [0, 0], "type": "castle"}, {"at": [4, 3], "type": "tower"},
               {"at": [4, 0], "type": "spyShelter"}],
  "units": [
    {"type": "warrior", "home": [4, 3], "at": [1, 2]},
    {"type": "farmer", "home": [4, 3], "at": [3, 2.4]},
    {"type": "spy", "home": [4, 0], "at": [2, 0]}
  ]
})";

std::string Describe(const Unit& unit, const char* what, int frame) {
    Vector3 p = unit.transform().position();
    return fmt::format("{} {} at ({:.2f}, {:.2f}) in frame {}", unit.gameObject().name(), what, p.x,
                       p.z, frame);
}

TEST(BorderContainmentTest, UnitsBounceOffTheEdgesAndHolesAndNeverLeaveTheBoard) {
    Engine::Physics::ResetAll();
    Content::Layers::Register();
    // A fixed seed gives the same starting directions in each run, so a fault can be reproduced.
    Engine::Random::InitState(99);
    Engine::Runtime runtime;
    auto parsed = Content::LevelLoader::ParseText(kOpenBoard, "Open.json", {},
                                                  Content::LevelLoader::Rules::Board);
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    const Content::LevelFile& level = parsed.value();
    Content::GameTemplates templates{Content::TemplateSettings{}};
    Engine::GameObject* root = nullptr;
    {
        Engine::ConstructionScope scope;
        root = Content::LevelBuilder::Build(level, templates, nullptr);
    }
    std::vector<Unit*> units = root->GetComponentsInChildren<Unit>();
    // Each of the three buildings brings a unit of its own, and the level text lists three more.
    ASSERT_EQ(units.size(), 6u);
    std::vector<Tile*> tiles = root->GetComponentsInChildren<Tile>();
    for (Unit* unit : units)
        for (Tile* tile : tiles)
            Engine::Physics::IgnoreCollision(*unit->Collider(), *tile->Collider());

    // Has to match the radius of the units' sphere colliders, since all limits below are worked
    // out from it.
    const float radius = 0.25f;
    const float slack = 0.06f;  // contact offset and one step of push-out
    std::vector<std::string> faults;
    int frame = 0;
    auto check = [&] {
        ++frame;
        for (Unit* unit : units) {
            Vector3 p = unit->transform().position();
            // The sphere's centre must stay a radius inside the edge. With five columns the half
            // width is 2.5, so |x| may reach 2.5 - 0.25 + 0.06 = 2.31.
            if (std::abs(p.x) > level.HalfWidth() - radius + slack ||
                std::abs(p.z) > level.HalfDepth() - radius + slack)
                faults.push_back(Describe(*unit, "left the board", frame));
            for (int row = 0; row < level.rows; ++row)
                for (int column = 0; column < level.columns; ++column) {
                    if (level.IsTile(column, row)) continue;
                    Vector3 hole =
                        level.BoardPosition(static_cast<float>(column), static_cast<float>(row));
                    // Distance from the hole's square: the sphere may round its corners.
                    float dx = std::max(std::abs(p.x - hole.x) - 0.5f, 0.0f);
                    float dz = std::max(std::abs(p.z - hole.z) - 0.5f, 0.0f);
                    // The limit is 0.25 - 0.06 = 0.19 from the square. A centre 0.6 away from the
                    // hole's centre on both axes has dx = dz = 0.1 and a distance of about 0.14,
                    // which is a fault; at 0.7 on one axis and 0.5 on the other the distance is
                    // 0.2, which is allowed.
                    if (std::sqrt(dx * dx + dz * dz) < radius - slack)
                        faults.push_back(Describe(*unit, "entered a hole", frame));
                }
        }
        return !faults.empty();
    };
    // Taken before the run for the last check, because a unit that stood still would pass all the
    // border checks without meeting a wall.
    Vector3 start = units[3]->transform().position();
    runtime.RunFor(30.0, check);
    ASSERT_TRUE(faults.empty()) << faults.front();
    // They did walk: 30 s at 2 to 2.5 units per second is far more than the board is wide.
    EXPECT_GT((units[3]->transform().position() - start).magnitude(), 0.1f);
    Engine::ObjectRegistry::Instance().DestroyAll();
    Engine::Physics::ResetAll();
}

}  // namespace
