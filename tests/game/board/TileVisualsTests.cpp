/*
 * Covers how a tile looks: which platform piece, stage and borders it shows for its missing
 * neighbours, which material it wears, and how it moves when conquered. The first fixture dresses
 * a bare tile with named pieces, so tests can read back the visible ones by name. The flip fixture
 * gives the animator a one-second linear profile, so elapsed time converts directly into degrees,
 * and its tests step the runtime to chosen moments and inspect the platform there. Loading the
 * animation profile from JSON is tested last, down to the exact error texts.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "game/Gameplay/Tiles/TileAnimatorProfile.h"
#include "game/Gameplay/Units/Unit.h"
#include "tests/game/board/BoardTestScene.h"

namespace BoardTests {
namespace {

using Gameplay::Model::Player;
using Gameplay::Tiles::RelatedTileDirection;
using Gameplay::Tiles::Tile;
using Gameplay::Tiles::TileComponentsData;
using Gameplay::Tiles::TileComponentsSetter;

class TileVisualsTest : public BoardTest {
protected:
    // Every platform piece, stage and border of the tile template.
    void Dress(Tile& tile) {
        // Call this before the neighbours are set, because those calls choose among the pieces
        // assigned here. The names matter too: Shown recognises a stage by the word in its name.
        TileComponentsSetter& s = *tile.componentsSetter;
        // Creates a child that carries a renderer, as the platform pieces need, while the helper
        // after it makes bare objects for stages and borders.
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
        // Only two of the possible pairs of missing sides have an entry. Forward and left missing
        // turns the stages to 270 degrees and moves them to (0, 0, 2); a pair without an entry
        // gets zero for both.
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

    // Gives the current platform piece first, followed by the active stages in the order Dress
    // created them, so one list comparison covers both choices.
    static std::vector<std::string> Shown(const Tile& tile) {
        std::vector<std::string> names;
        for (Engine::Transform* child : tile.transform().children()) {
            const std::string& name = child->gameObject().name();
            if (child->gameObject().activeSelf() && name.find("stage") != std::string::npos) {
                names.push_back(name);
            }
        }
        // The setter is asked for the platform instead of scanning the children, and a tile
        // without a current piece simply adds no name.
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
    // Two adjacent missing sides use a one-corner piece. Three use a two-corner piece for the
    // middle one of them: with only the backward neighbour left, the middle missing side is
    // forward, hence top. Opposite or all sides missing keep the main piece, and only the stage
    // changes.
    const Case cases[] = {
        {"inner", true, true, true, true, {"main", "center stage"}},
        {"one side", false, true, true, true, {"main", "main stage"}},
        {"forward and left", false, true, true, false, {"1 top left", "one corner stage"}},
        {"right and backward", true, false, false, true, {"1 bottom right", "one corner stage"}},
        {"opposite sides, a corridor", false, true, false, true, {"main", "one corner stage"}},
        {"only the backward neighbour", false, false, true, false, {"2 top", "two corners stage"}},
        {"only the left neighbour", false, false, false, true, {"2 right", "two corners stage"}},
        {"isolated", false, false, false, false, {"main", "two corners stage"}},
    };
    for (const Case& c : cases) {
        Tile* tile = MakeTile(c.name, Engine::Vector3::zero);
        Dress(*tile);
        // One far-off tile serves as the neighbour on every side, since the choice depends only on
        // whether a link is set and not on where the tile stands.
        Tile* neighbour = MakeTile("n", Engine::Vector3(50, 0, 50));
        tile->SetForwardTile(c.forward ? neighbour : nullptr);
        tile->SetRightTile(c.right ? neighbour : nullptr);
        tile->SetBackwardTile(c.backward ? neighbour : nullptr);
        tile->SetLeftTile(c.left ? neighbour : nullptr);
        EXPECT_EQ(Shown(*tile), c.shown) << c.name;
        const TileComponentsSetter& s = *tile->componentsSetter;
        // A border closes the edge exactly where there is no neighbour.
        EXPECT_EQ(s.forwardBorder->activeSelf(), !c.forward) << c.name;
        EXPECT_EQ(s.rightBorder->activeSelf(), !c.right) << c.name;
        EXPECT_EQ(s.backwardBorder->activeSelf(), !c.backward) << c.name;
        EXPECT_EQ(s.leftBorder->activeSelf(), !c.left) << c.name;
    }
}

// Setting the four neighbours at once leaves the pieces and stage placements that setting them
// one by one does, for every combination of missing sides.
TEST_F(TileVisualsTest, AllNeighboursAtOnceDressTheTileAsOneByOne) {
    Tile* neighbour = MakeTile("n", Engine::Vector3(50, 0, 50));
    const auto borders = [](const Tile& tile) {
        const TileComponentsSetter& s = *tile.componentsSetter;
        return std::vector<bool>{s.forwardBorder->activeSelf(), s.backwardBorder->activeSelf(),
                                 s.rightBorder->activeSelf(), s.leftBorder->activeSelf()};
    };
    // Collects position and rotation of the three placed stages as raw bits, so even a rounding
    // difference between the two ways of linking would show.
    const auto stageBits = [](const Tile& tile) {
        const TileComponentsSetter& s = *tile.componentsSetter;
        std::vector<std::uint32_t> bits;
        for (const auto* stage :
             {&s.mainPlaftformStage, &s.oneCornerPlaftformStage, &s.twoCornersPlaftformStage}) {
            const Engine::Vector3 p = (*stage)->transform().localPosition();
            const Engine::Quaternion q = (*stage)->transform().localRotation();
            for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w})
                bits.push_back(std::bit_cast<std::uint32_t>(f));
        }
        return bits;
    };
    // Each bit of the mask is one present side: 1 forward, 2 backward, 4 right, 8 left, the
    // argument order of SetNeighbours. Mask 5 sets forward and right and leaves backward and left
    // missing.
    for (int mask = 0; mask < 16; ++mask) {
        Tile* const sides[4] = {mask & 1 ? neighbour : nullptr, mask & 2 ? neighbour : nullptr,
                                mask & 4 ? neighbour : nullptr, mask & 8 ? neighbour : nullptr};
        Tile* oneByOne = MakeTile("one by one", Engine::Vector3::zero);
        Dress(*oneByOne);
        // This tile is dressed anew after every call and passes through intermediate shapes. The
        // other tile sees only the final state, so leftovers from those steps would appear as a
        // difference.
        oneByOne->SetForwardTile(sides[0]);
        oneByOne->SetBackwardTile(sides[1]);
        oneByOne->SetRightTile(sides[2]);
        oneByOne->SetLeftTile(sides[3]);
        Tile* atOnce = MakeTile("at once", Engine::Vector3::zero);
        Dress(*atOnce);
        atOnce->SetNeighbours(sides[0], sides[1], sides[2], sides[3]);
        EXPECT_EQ(atOnce->ForwardTile(), sides[0]) << mask;
        EXPECT_EQ(atOnce->BackwardTile(), sides[1]) << mask;
        EXPECT_EQ(atOnce->RightTile(), sides[2]) << mask;
        EXPECT_EQ(atOnce->LeftTile(), sides[3]) << mask;
        EXPECT_EQ(Shown(*atOnce), Shown(*oneByOne)) << mask;
        EXPECT_EQ(borders(*atOnce), borders(*oneByOne)) << mask;
        EXPECT_EQ(stageBits(*atOnce), stageBits(*oneByOne)) << mask;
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
    // A stage that is not shown is still turned to the entry's 270 degrees.
    EXPECT_NEAR(s.mainPlaftformStage->transform().localEulerAngles().y, 270.0f, 1e-3f)
        << "hidden stages move too";

    // The first entry lists no directions and so matches every request. As the list is read from
    // the front, it wins with 3 over the entry for Forward, whose position is 4, so such an entry
    // placed early hides those after it.
    const std::vector<TileComponentsData> open{
        {{}, {}, {}, {3, 0, 0}}, {{RelatedTileDirection::Forward}, {}, {}, {4, 0, 0}}};
    EXPECT_EQ(
        s.GetComponentsDataForDirections({RelatedTileDirection::Forward}, open).stageLocalPosition,
        Engine::Vector3(3, 0, 0))
        << "an empty entry matches anything";
    // Left is looked up in a list that holds only the Forward entry, so nothing matches and the
    // default data comes back.
    EXPECT_EQ(s.GetComponentsDataForDirections({RelatedTileDirection::Left}, {open[1]})
                  .stageLocalPosition,
              Engine::Vector3::zero)
        << "no match: all zero";
}

TEST_F(TileVisualsTest, OwnerMaterialGoesOnEveryPlatformPiece) {
    Tile* tile = MakeTile("t", Engine::Vector3::zero, Gameplay::Model::Player::None);
    Dress(*tile);
    // The owner stays None, so this call only refreshes the look. That is needed because Dress
    // added renderers with materials of their own.
    tile->OwnWith(Gameplay::Model::Player::None, nullptr, false);
    for (Engine::Transform* child : tile->transform().children()) {
        // Stages and borders have no renderer and are passed over; hidden platform pieces are
        // checked as well, so a later change of shape cannot reveal an old colour.
        if (auto* renderer = child->gameObject().GetComponent<Engine::MeshRenderer>()) {
            EXPECT_EQ(renderer->material(), materials.unowned) << child->gameObject().name();
        }
    }
}

// The flip's turn of the platform: how far it has turned about x and z, read from where its
// up and forward axes point.
std::string Text(const Engine::Vector3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) +
           ")";
}

class TileFlipTest : public BoardTest {
protected:
    // With one second and linear easing the platform turns 360 degrees a second, so 0.25 s is a
    // quarter turn. The profile is assigned before the first frame runs, in time for Awake and
    // Start.
    void SetUp() override {
        BoardTest::SetUp();
        tile = MakeTile("flipped", Engine::Vector3(2, 0, 3));
        profile->rotationDuration = 1.0f;
        profile->rotationEase = Engine::Ease::Linear;
        tile->tileAnimator->profile = profile;
        runtime.RunFrames(1);  // Awake and Start
    }

    // The position is set before the unit is added and is what decides the axis of the flip.
    Gameplay::Units::Unit* UnitAt(const Engine::Vector3& position) {
        Engine::ConstructionScope scope;
        Engine::GameObject* go = Engine::GameObject::Create("conqueror");
        go->transform().SetPosition(position);
        return go->AddComponent<Gameplay::Units::Unit>();
    }

    Engine::Quaternion PlatformRotation() const { return Platform(*tile)->transform().rotation(); }
    // Half a degree is about 1.4 ms of a one-second flip, which leaves room only for rounding of
    // time and rotation.
    static bool Near(const Engine::Quaternion& a, const Engine::Quaternion& b) {
        return Engine::Quaternion::Angle(a, b) < 0.5f;
    }

    // The animator holds this same object, so a test can still change a duration after SetUp.
    std::shared_ptr<Animation_Profiles::TileAnimatorProfile> profile =
        std::make_shared<Animation_Profiles::TileAnimatorProfile>();
    Gameplay::Tiles::Tile* tile = nullptr;
};

TEST(TileFlipAnglesTest, TheConquerorsSideChoosesTheAxisAndTheWay) {
    struct Case {
        float angle;
        float x, z;
    };
    // The rows probe both sides of each limit. From 45 to 135, both included, the turn is -360
    // about x; from -45 up to but not including 45 it is -360 about z; from -135 up to but not
    // including -45 it is 360 about x; what is left, around 180, is 360 about z.
    const Case cases[] = {
        {90.0f, -360.0f, 0.0f}, {45.0f, -360.0f, 0.0f},  {135.0f, -360.0f, 0.0f},
        {0.0f, 0.0f, -360.0f},  {-45.0f, 0.0f, -360.0f}, {44.9f, 0.0f, -360.0f},
        {-90.0f, 360.0f, 0.0f}, {-135.0f, 360.0f, 0.0f}, {-45.1f, 360.0f, 0.0f},
        {180.0f, 0.0f, 360.0f}, {135.1f, 0.0f, 360.0f},  {-135.1f, 0.0f, 360.0f},
    };
    for (const Case& c : cases) {
        const Engine::Vector3 euler = Gameplay::Tiles::TileAnimator::FlipEulerAngles(c.angle);
        EXPECT_EQ(euler.x, c.x) << c.angle;
        EXPECT_EQ(euler.z, c.z) << c.angle;
    }
}

TEST_F(TileFlipTest, TheFlipTurnsOnceAboutTheAxisFacingTheConqueror) {
    struct Case {
        const char* name;
        bool hasConqueror;
        Engine::Vector3 offset;       // of the conqueror from the tile
        // A quarter of the chosen full turn: a conqueror on the forward side gives -360 about x,
        // so -90 after 0.25 s.
        Engine::Vector3 quarterTurn;  // the platform's Euler angles a quarter of the way
    };
    const Case cases[] = {
        {"from the forward side (a = 90)", true, {0, 0, 1}, {-90, 0, 0}},
        {"from the right (a = 0)", true, {1, 0, 0}, {0, 0, -90}},
        {"from behind (a = -90)", true, {0, 0, -1}, {90, 0, 0}},
        {"from the left (a = 180)", true, {-1, 0, 0}, {0, 0, 90}},
        {"nobody (as a = 90)", false, {}, {-90, 0, 0}},
    };
    // Switching between Main and Red makes every pass a real change of owner, so the colour check
    // cannot succeed on what the previous pass left behind.
    Player owner = Player::Main;
    for (const Case& c : cases) {
        Gameplay::Units::Unit* conqueror =
            c.hasConqueror ? UnitAt(tile->transform().position() + c.offset) : nullptr;
        tile->OwnWith(owner, conqueror, true);
        EXPECT_EQ(Platform(*tile)->material(),
                  owner == Player::Main ? materials.main : materials.red)
            << c.name << ": the colour changes before the turn";
        runtime.RunFor(0.25);
        EXPECT_TRUE(Near(PlatformRotation(), Engine::Quaternion::Euler(c.quarterTurn)))
            << c.name << ": " << Text(PlatformRotation().eulerAngles());
        runtime.RunFor(0.25);
        // Half a turn brings the dot product close to -1. Checking this as well as the end
        // matters, because a full turn and no turn at all finish in the same pose.
        EXPECT_LT(Engine::Vector3::Dot(Platform(*tile)->transform().up(), Engine::Vector3::up),
                  -0.5f)
            << c.name << ": upside down half-way";
        // The three waits add up to 1.05 s, just past the one-second flip, so the next pass starts
        // from rest.
        runtime.RunFor(0.55);
        EXPECT_EQ(PlatformRotation(), Engine::Quaternion::identity)
            << c.name << ": a full turn ends where it began";
        // Only the platform is animated; the collider keeps its pose, so contacts with the tile do
        // not change during a flip.
        EXPECT_EQ(tile->Collider()->transform().rotation(), Engine::Quaternion::identity)
            << c.name << ": the solid box never turns";
        owner = owner == Player::Main ? Player::Red : Player::Main;
    }
}

TEST_F(TileFlipTest, ASecondConquestRecoloursAtOnceAndFlipsAfterTheFirst) {
    tile->OwnWith(Player::Main, nullptr, true);
    runtime.RunFor(0.5);
    // Taken in the middle of the first flip as the reference for showing that the second conquest
    // neither stops nor restarts it.
    const Engine::Quaternion halfWay = PlatformRotation();
    tile->OwnWith(Player::Red, UnitAt(tile->transform().position() + Engine::Vector3(1, 0, 0)),
                  true);
    EXPECT_EQ(Platform(*tile)->material(), materials.red);
    runtime.RunFrames(1);
    EXPECT_GT(Engine::Quaternion::Angle(halfWay, PlatformRotation()), 0.5f)
        << "the first flip goes on undisturbed";
    // At 360 degrees a second, 10 degrees is about 28 ms, so a jump to a new starting pose would
    // exceed this limit.
    EXPECT_LT(Engine::Quaternion::Angle(halfWay, PlatformRotation()), 10.0f);

    // Together with the waits above, this passes the one-second mark by a little more than 0.02 s.
    // The second conqueror stands on the right, so the new turn is about z and tips the up axis
    // towards +x; z staying near 0 shows that nothing of the first turn about x remains.
    runtime.RunFor(0.52);  // the first has ended, the second has begun from where it ended
    const Engine::Vector3 up = Platform(*tile)->transform().up();
    EXPECT_GT(up.x, 0.01f) << "turning about z now: " << Text(up);
    EXPECT_NEAR(up.z, 0.0f, 1e-3f);

    const Engine::Quaternion before = PlatformRotation();
    runtime.RunFor(0.25);  // a quarter of a turn, not of two
    // The 8 degrees of slack equal about 22 ms, enough for whole frames but far too little for two
    // flips running together.
    EXPECT_NEAR(Engine::Quaternion::Angle(before, PlatformRotation()), 90.0f, 8.0f);
    runtime.RunFor(0.8);
    EXPECT_EQ(PlatformRotation(), Engine::Quaternion::identity);
    // Both queued flips must be gone once they finish, leaving no tween behind.
    EXPECT_EQ(Engine::Tweens::TotalActiveTweens(), 0);
}

TEST_F(TileFlipTest, ATurnedPlatformPieceKeepsItsYawThroughTheFlip) {
    TileComponentsSetter& s = *tile->componentsSetter;
    Engine::GameObject* corner = Engine::GameObject::Create("corner", &tile->transform());
    // The yaw belongs to the piece's own placement, so the flip has to be added to it and must end
    // on 90 degrees rather than on zero.
    corner->transform().SetLocalEulerAngles(Engine::Vector3(0, 90, 0));
    s.oneCornerTopRightPlaftformRenderer =
        corner->AddComponent<Engine::MeshRenderer>("TileCorner1");
    Tile* neighbour = MakeTile("n", Engine::Vector3(50, 0, 50));
    tile->SetBackwardTile(neighbour);
    tile->SetLeftTile(neighbour);  // forward and right missing
    // Confirms that the turned corner is the piece in use; otherwise the checks below would watch
    // an object that does not move.
    ASSERT_EQ(s.GetCurrentPlatformRenderer(), s.oneCornerTopRightPlaftformRenderer.Get());
    tile->OwnWith(Player::Main, nullptr, true);
    runtime.RunFor(0.5);
    // No conqueror means -360 about x, so after half a second the piece stands at -180 about x
    // with its yaw of 90 still in place.
    EXPECT_TRUE(Near(corner->transform().rotation(), Engine::Quaternion::Euler(-180, 90, 0)))
        << Text(corner->transform().eulerAngles());
    runtime.RunFor(0.6);
    EXPECT_TRUE(Near(corner->transform().rotation(), Engine::Quaternion::Euler(0, 90, 0)));
    EXPECT_EQ(Platform(*tile)->transform().rotation(), Engine::Quaternion::identity)
        << "the hidden square piece stays";
}

TEST_F(TileFlipTest, TheOtherEffectsGlowAndComeBackOnTheSharedMaterial) {
    profile->duration = 0.4f;
    // The field is written directly, which raises no event and changes no colour. Any move to red
    // seen below therefore comes from the animation itself.
    tile->owner = Player::Red;
    auto* platform = Platform(*tile);
    const Engine::Vector3 start = platform->transform().position();
    struct Case {
        const char* name;
        bool push;
    };
    for (const Case c : {Case{"scale", false}, Case{"push", true}}) {
        // The effects are started directly on the animator, since the conquest call used above
        // plays the flip.
        Engine::Sequence sequence = c.push ? tile->tileAnimator->PushAnimateOwning()
                                           : tile->tileAnimator->ScaleAnimateOwning();
        ASSERT_TRUE(sequence.IsActive()) << c.name;
        // While an effect runs, the platform wears a material of its own. The handle is kept
        // because the platform goes back to the shared one at the end, and the keyword on this
        // copy is still checked then.
        const auto own = platform->material();
        EXPECT_NE(own, materials.unowned) << c.name << ": the glow is the tile's own";
        EXPECT_TRUE(own->IsKeywordEnabled(Gameplay::Tiles::TileAnimator::EmissionKeyword));
        // The effect lasts 0.4 s, so this is just before the middle, where glow, lift and
        // shrinking are near their peak. That explains the loose limits of 0.8 for the glow and
        // 0.02 for the movement.
        runtime.RunFor(0.19);
        EXPECT_GT(own->GetColor("_EmissionColor").r, 0.8f) << c.name;
        if (c.push)
            EXPECT_NEAR(platform->transform().position().y, start.y + 0.1f, 0.02f);
        else
            EXPECT_NEAR(platform->transform().localScale().x, 0.82f, 0.02f);
        // The glow must not leak into the shared material, which other unowned tiles wear too.
        EXPECT_EQ(materials.unowned->GetColor("_EmissionColor"), Engine::Color::clear)
            << c.name << ": other tiles do not glow";
        // Now 0.24 s in, just past the middle, where the colour has changed but the effect is
        // still running.
        runtime.RunFor(0.05);
        EXPECT_EQ(own->color(), materials.red->color()) << c.name << ": recoloured half-way";
        // This reaches 0.54 s, well past the end, so the shared red material must be back and the
        // pose restored.
        runtime.RunFor(0.3);
        EXPECT_EQ(platform->material(), materials.red) << c.name;
        EXPECT_FALSE(own->IsKeywordEnabled(Gameplay::Tiles::TileAnimator::EmissionKeyword));
        EXPECT_NEAR(platform->transform().position().y, start.y, 1e-4f) << c.name;
        EXPECT_NEAR(platform->transform().localScale().x, 1.0f, 1e-4f) << c.name;
        // Gets the tile ready for the next effect. With the owner already None, OwnWith counts as
        // no change and only puts the unowned material back; the owner is then set to Red again so
        // that the push also has a colour to move to.
        tile->owner = Player::None;
        tile->OwnWith(Player::None, nullptr, false);
        tile->owner = Player::Red;
    }
}

TEST(TileAnimatorProfileTest, TheAssetLoadsAndBadFieldsAreNamed) {
    // This test uses no fixture, so it keeps a runtime of its own alive while the asset loads.
    Engine::Runtime runtime;
    const auto profile = Animation_Profiles::TileAnimatorProfile::Load();
    ASSERT_NE(profile, nullptr);
    EXPECT_FLOAT_EQ(profile->rotationDuration, 0.7f);
    EXPECT_EQ(profile->rotationEase, Engine::Ease::InOutSine);

    // Every field is optional: an empty object is accepted and leaves the built-in values.
    const auto defaults = Animation_Profiles::TileAnimatorProfile::FromJson(
        nlohmann::json::object(), "TileAnimatorProfile.json");
    EXPECT_FLOAT_EQ(defaults.duration, 0.3f);
    EXPECT_TRUE(defaults.animateEmission);
    EXPECT_FLOAT_EQ(defaults.targetScale, 0.82f);
    EXPECT_FLOAT_EQ(defaults.moveY, -0.1f);

    // Each message gives the file name, the path of the field and the reason; for an array the
    // path goes down to the element, as in /emissionColor/1. A line break in a value is written
    // out as \n so the message stays on one line. A number is not taken for a boolean, and a
    // misspelled field is refused instead of being ignored.
    const std::pair<const char*, const char*> broken[] = {
        {R"({"rotationEase": "Wobbly"})",
         "TileAnimatorProfile.json: /rotationEase: unknown ease \"Wobbly\""},
        {R"({"rotationEase": "In\nSine"})",
         "TileAnimatorProfile.json: /rotationEase: unknown ease \"In\\nSine\""},
        {R"({"rotationDuration": -1})",
         "TileAnimatorProfile.json: /rotationDuration: must lie in [0, 10], is -1"},
        {R"({"animateEmission": 1})",
         "TileAnimatorProfile.json: /animateEmission: must be true or false"},
        {R"({"emissionColor": [1, 2, 1]})",
         "TileAnimatorProfile.json: /emissionColor/1: must lie in [0, 1], is 2"},
        {R"({"rotationDurration": 1})",
         "TileAnimatorProfile.json: /rotationDurration: unknown field"},
    };
    for (const auto& [text, message] : broken) {
        try {
            Animation_Profiles::TileAnimatorProfile::FromJson(nlohmann::json::parse(text),
                                                              "TileAnimatorProfile.json");
            // Reached only if the broken text loads without throwing, so an overly lenient parser
            // fails the test too.
            ADD_FAILURE() << "accepted " << text;
        } catch (const std::runtime_error& error) {
            // The whole text is compared, so any rewording of an error has to be repeated in the
            // table above.
            EXPECT_EQ(std::string(error.what()), message);
        }
    }
}

}  // namespace
}  // namespace BoardTests
