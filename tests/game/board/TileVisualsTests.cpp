#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "tests/game/board/BoardTestScene.h"

namespace BoardTests {
namespace {

using Gameplay::Tiles::RelatedTileDirection;
using Gameplay::Tiles::Tile;
using Gameplay::Tiles::TileComponentsData;
using Gameplay::Tiles::TileComponentsSetter;

class TileVisualsTest : public BoardTest {
protected:
    // Every platform piece, stage and border of the tile template.
    void Dress(Tile& tile) {
        TileComponentsSetter& s = *tile.componentsSetter;
        auto renderer = [&](const char* name) {
            return Engine::GameObject::Create(name, &tile.transform())
                ->AddComponent<Engine::MeshRenderer>(name);
        };
        auto piece = [&](const char* name) {
            return Engine::GameObject::Create(name, &tile.transform());
        };
        s.mainPlaftformRenderer->gameObject().SetName("main");
        s.oneCornerTopLeftPlaftformRenderer = renderer("1 top left");
        s.oneCornerTopRightPlaftformRenderer = renderer("1 top right");
        s.oneCornerBottomRightPlaftformRenderer = renderer("1 bottom right");
        s.oneCornerBottomLeftPlaftformRenderer = renderer("1 bottom left");
        s.twoCornersTopPlaftformRenderer = renderer("2 top");
        s.twoCornersRightPlaftformRenderer = renderer("2 right");
        s.twoCornersBottomPlaftformRenderer = renderer("2 bottom");
        s.twoCornersLeftPlaftformRenderer = renderer("2 left");
        s.mainPlaftformStage = piece("main stage");
        s.oneCornerPlaftformStage = piece("one corner stage");
        s.twoCornersPlaftformStage = piece("two corners stage");
        s.centerPlatformStage = piece("center stage");
        s.forwardBorder = piece("forward border");
        s.backwardBorder = piece("backward border");
        s.rightBorder = piece("right border");
        s.leftBorder = piece("left border");
        s.twoMissedDirectionsDatas = {
            {{RelatedTileDirection::Backward, RelatedTileDirection::Right},
             {},
             {0, 90, 0},
             {1, 0, 0}},
            {{RelatedTileDirection::Forward, RelatedTileDirection::Left},
             {},
             {0, 270, 0},
             {0, 0, 2}},
        };
    }

    static std::vector<std::string> Shown(const Tile& tile) {
        std::vector<std::string> names;
        for (Engine::Transform* child : tile.transform().children()) {
            const std::string& name = child->gameObject().name();
            if (child->gameObject().activeSelf() && name.find("stage") != std::string::npos) {
                names.push_back(name);
            }
        }
        if (auto* platform = tile.componentsSetter->GetCurrentPlatformRenderer())
            names.insert(names.begin(), platform->gameObject().name());
        return names;
    }
};

TEST_F(TileVisualsTest, MissingSidesPickThePlatformAndStage) {
    struct Case {
        const char* name;
        bool forward, right, backward, left;  // neighbour present
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"inner", true, true, true, true, {"main", "center stage"}},
        {"one side", false, true, true, true, {"main", "main stage"}},
        {"forward and left", false, true, true, false, {"1 top left", "one corner stage"}},
        {"right and backward", true, false, false, true, {"1 bottom right", "one corner stage"}},
        {"opposite sides", false, true, false, true, {"one corner stage"}},
        {"only the backward neighbour", false, false, true, false, {"2 top", "two corners stage"}},
        {"only the left neighbour", false, false, false, true, {"2 right", "two corners stage"}},
        {"isolated", false, false, false, false, {"main", "two corners stage"}},
    };
    for (const Case& c : cases) {
        Tile* tile = MakeTile(c.name, Engine::Vector3::zero);
        Dress(*tile);
        Tile* neighbour = MakeTile("n", Engine::Vector3(50, 0, 50));
        tile->SetForwardTile(c.forward ? neighbour : nullptr);
        tile->SetRightTile(c.right ? neighbour : nullptr);
        tile->SetBackwardTile(c.backward ? neighbour : nullptr);
        tile->SetLeftTile(c.left ? neighbour : nullptr);
        EXPECT_EQ(Shown(*tile), c.shown) << c.name;
        const TileComponentsSetter& s = *tile->componentsSetter;
        EXPECT_EQ(s.forwardBorder->activeSelf(), !c.forward) << c.name;
        EXPECT_EQ(s.rightBorder->activeSelf(), !c.right) << c.name;
        EXPECT_EQ(s.backwardBorder->activeSelf(), !c.backward) << c.name;
        EXPECT_EQ(s.leftBorder->activeSelf(), !c.left) << c.name;
    }
}

TEST_F(TileVisualsTest, StagesArePlacedByTheFirstMatchingEntry) {
    Tile* tile = MakeTile("corner", Engine::Vector3::zero);
    Dress(*tile);
    Tile* neighbour = MakeTile("n", Engine::Vector3(50, 0, 50));
    tile->SetRightTile(neighbour);
    tile->SetBackwardTile(neighbour);  // forward and left missing
    const TileComponentsSetter& s = *tile->componentsSetter;
    EXPECT_EQ(s.oneCornerPlaftformStage->transform().localPosition(), Engine::Vector3(0, 0, 2));
    EXPECT_NEAR(s.mainPlaftformStage->transform().localEulerAngles().y, 270.0f, 1e-3f)
        << "hidden stages move too";

    const std::vector<TileComponentsData> open{
        {{}, {}, {}, {3, 0, 0}}, {{RelatedTileDirection::Forward}, {}, {}, {4, 0, 0}}};
    EXPECT_EQ(
        s.GetComponentsDataForDirections({RelatedTileDirection::Forward}, open).stageLocalPosition,
        Engine::Vector3(3, 0, 0))
        << "an empty entry matches anything";
    EXPECT_EQ(s.GetComponentsDataForDirections({RelatedTileDirection::Left}, {open[1]})
                  .stageLocalPosition,
              Engine::Vector3::zero)
        << "no match: all zero";
}

TEST_F(TileVisualsTest, OwnerMaterialGoesOnEveryPlatformPiece) {
    Tile* tile = MakeTile("t", Engine::Vector3::zero, Gameplay::Model::Player::None);
    Dress(*tile);
    tile->OwnWith(Gameplay::Model::Player::None, nullptr, false);
    for (Engine::Transform* child : tile->transform().children()) {
        if (auto* renderer = child->gameObject().GetComponent<Engine::MeshRenderer>()) {
            EXPECT_EQ(renderer->material(), materials.unowned) << child->gameObject().name();
        }
    }
}

}  // namespace
}  // namespace BoardTests
