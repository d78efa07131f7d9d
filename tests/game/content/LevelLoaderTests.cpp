#include <gtest/gtest.h>

#include <string>

#include "game/Content/LevelLoader.h"

namespace {

using Content::LevelFile;
using Content::LevelLoader;
using Content::TileContentType;
using Gameplay::Model::Player;
using Gameplay::Units::UnitType;

// A small valid level: Red on top, Main below, a hole in the middle column.
constexpr const char* kValid = R"({
  "cameraSize": 6,
  "tiles": ["RR..", ".#..", "..MM"],
  "contents": [
    {"at": [0, 0], "type": "castle"},
    {"at": [3, 2], "type": "castle"},
    {"at": [2, 2], "type": "farm"},
    {"at": [3, 1], "type": "tree"}
  ],
  "units": [{"type": "warrior", "home": [2, 2], "at": [2.5, 1]}],
  "bots": {"red": {"checkTime": 2.5, "maxFarms": 1, "maxTowers": 2, "maxSpyShelters": 3}},
  "tutorial": {"steps": [1, 2]}
})";

TEST(LevelLoaderTest, ReadsAValidLevel) {
    auto result = LevelLoader::ParseText(kValid, "Level 9.json", "Level 9");
    ASSERT_TRUE(result.ok()) << result.error();
    const LevelFile& level = result.value();
    EXPECT_EQ(level.name, "Level 9");
    EXPECT_EQ(level.columns, 4);
    EXPECT_EQ(level.rows, 3);
    EXPECT_FLOAT_EQ(level.cameraSize, 6.0f);
    EXPECT_EQ(level.At(0, 0).owner, Player::Red);
    EXPECT_TRUE(level.At(1, 1).isHole);
    EXPECT_EQ(level.At(3, 2).owner, Player::Main);
    EXPECT_EQ(level.At(2, 0).owner, Player::None);
    EXPECT_EQ(level.TileCount(), 11);
    ASSERT_EQ(level.contents.size(), 4u);
    EXPECT_EQ(level.ContentAt(3, 1)->type, TileContentType::Tree);
    ASSERT_EQ(level.units.size(), 1u);
    EXPECT_EQ(level.units[0].type, UnitType::Warrior);
    EXPECT_EQ(level.units[0].owner, Player::Main);  // taken from its home
    EXPECT_FLOAT_EQ(level.units[0].column, 2.5f);
    EXPECT_EQ(level.redBotData.maxSpyShelters, 3);
    EXPECT_FLOAT_EQ(level.redBotData.checkTime, 2.5f);
    EXPECT_EQ(level.purpleBotData, Data::BotData{});  // left out: all zero
    EXPECT_EQ(level.tutorial["steps"].size(), 2u);
}

TEST(LevelLoaderTest, BoardIsCentredWithTheTopRowForward) {
    auto result = LevelLoader::ParseText(kValid, "Level 9.json");
    ASSERT_TRUE(result.ok()) << result.error();
    const LevelFile& level = result.value();
    Engine::Vector3 topLeft = level.BoardPosition(0, 0);
    Engine::Vector3 bottomRight = level.BoardPosition(3, 2);
    EXPECT_FLOAT_EQ(topLeft.x, -1.5f);
    EXPECT_FLOAT_EQ(topLeft.z, 1.0f);
    EXPECT_FLOAT_EQ(bottomRight.x, 1.5f);
    EXPECT_FLOAT_EQ(bottomRight.z, -1.0f);
}

struct BrokenCase {
    const char* what;
    const char* json;
    const char* message;
};

// Every case is the valid level above with one thing broken.
const BrokenCase kBroken[] = {
    {"non-object root", R"([1, 2])", "Level 4.json: the root must be an object, not array"},
    {"missing tiles", R"({"cameraSize": 6})", "Level 4.json: /tiles: missing field"},
    {"missing camera size", R"({"tiles": ["M"]})", "Level 4.json: /cameraSize: missing field"},
    {"camera size of the wrong type", R"({"cameraSize": "big", "tiles": ["M"]})",
     "Level 4.json: /cameraSize: expected a number, not \"big\""},
    {"non-positive camera size", R"({"cameraSize": 0, "tiles": ["M"]})",
     "Level 4.json: /cameraSize: must be positive, is 0"},
    {"unknown field", R"({"cameraSize": 6, "tiles": ["."], "tiels": []})",
     "Level 4.json: /tiels: unknown field"},
    {"empty board", R"({"cameraSize": 6, "tiles": []})",
     "Level 4.json: /tiles: needs at least one row"},
    {"row not a string", R"({"cameraSize": 6, "tiles": ["..", 5]})",
     "Level 4.json: /tiles/1: expected a string, not number"},
    {"unknown owner", R"({"cameraSize": 6, "tiles": ["..", "..", "..", ".G"]})",
     "Level 4.json: /tiles/3: unknown owner \"G\" at column 1"},
    {"unknown non-ASCII owner", R"({"cameraSize": 6, "tiles": ["..", "é."]})",
     "Level 4.json: /tiles/1: unknown owner \"é\" at column 0"},
    {"rows of different lengths", R"({"cameraSize": 6, "tiles": ["...", "..", "..."]})",
     "Level 4.json: /tiles/1: row has 2 columns, row 0 has 3"},
    {"only holes", R"({"cameraSize": 6, "tiles": ["# ", "##"]})",
     "Level 4.json: /tiles: the board has no tile, only holes"},
    {"owner without a castle", R"({"cameraSize": 6, "tiles": ["..", ".P"], "contents": []})",
     "Level 4.json: /tiles/1: Purple owns tile [1,1] but has no castle"},
    {"second castle of an owner",
     R"({"cameraSize": 6, "tiles": ["RR"], "contents": [
        {"at": [0, 0], "type": "castle"}, {"at": [1, 0], "type": "castle"}]})",
     "Level 4.json: /contents/1: Red already has a castle at [0,0]"},
    {"two contents on one tile",
     R"({"cameraSize": 6, "tiles": ["R."], "contents": [
        {"at": [0, 0], "type": "castle"}, {"at": [0, 0], "type": "tree"}]})",
     "Level 4.json: /contents/1: tile [0,0] already holds a castle"},
    {"content on a hole",
     R"({"cameraSize": 6, "tiles": ["R#"], "contents": [{"at": [1, 0], "type": "tree"}]})",
     "Level 4.json: /contents/0/at: [1,0] is a hole"},
    {"content off the board",
     R"({"cameraSize": 6, "tiles": ["R."], "contents": [{"at": [2, 0], "type": "tree"}]})",
     "Level 4.json: /contents/0/at: [2,0] is off the board (2 columns, 1 rows)"},
    {"content of an unknown type",
     R"({"cameraSize": 6, "tiles": ["R."], "contents": [{"at": [0, 0], "type": "castel"}]})",
     "Level 4.json: /contents/0/type: unknown type \"castel\""},
    {"content without a type",
     R"({"cameraSize": 6, "tiles": ["R."], "contents": [{"at": [0, 0]}]})",
     "Level 4.json: /contents/0/type: missing field"},
    {"content at a fractional cell",
     R"({"cameraSize": 6, "tiles": ["R."], "contents": [{"at": [0.5, 0], "type": "tree"}]})",
     "Level 4.json: /contents/0/at/0: expected a whole number, not 0.5"},
    {"building on an unowned tile",
     R"({"cameraSize": 6, "tiles": ["R."], "contents": [
        {"at": [0, 0], "type": "castle"}, {"at": [1, 0], "type": "farm"}]})",
     "Level 4.json: /contents/1: a farm needs an owned tile, [1,0] is unowned"},
    {"unit off the board",
     R"({"cameraSize": 6, "tiles": ["M."], "contents": [{"at": [0, 0], "type": "castle"}],
        "units": [{"type": "farmer", "home": [0, 0], "at": [1.6, 0]}]})",
     "Level 4.json: /units/0/at: [1.6,0] is off the board"},
    {"unit on a hole",
     R"({"cameraSize": 6, "tiles": ["M#"], "contents": [{"at": [0, 0], "type": "castle"}],
        "units": [{"type": "farmer", "home": [0, 0], "at": [1, 0]}]})",
     "Level 4.json: /units/0/at: [1,0] is on a hole"},
    {"unit of an unknown type",
     R"({"cameraSize": 6, "tiles": ["M."], "contents": [{"at": [0, 0], "type": "castle"}],
        "units": [{"type": "knight", "home": [0, 0], "at": [1, 0]}]})",
     "Level 4.json: /units/0/type: unknown type \"knight\""},
    {"unit whose home is no building",
     R"({"cameraSize": 6, "tiles": ["M."], "contents": [{"at": [0, 0], "type": "castle"}],
        "units": [{"type": "spy", "home": [1, 0], "at": [1, 0]}]})",
     "Level 4.json: /units/0/home: [1,0] holds no building"},
    {"unit owned by another player than its home",
     R"({"cameraSize": 6, "tiles": ["M."], "contents": [{"at": [0, 0], "type": "castle"}],
        "units": [{"type": "spy", "home": [0, 0], "at": [1, 0], "owner": "Red"}]})",
     "Level 4.json: /units/0/owner: Red differs from Main, the owner of its home [0,0]"},
    {"unit without a position",
     R"({"cameraSize": 6, "tiles": ["M."], "contents": [{"at": [0, 0], "type": "castle"}],
        "units": [{"type": "spy", "home": [0, 0]}]})",
     "Level 4.json: /units/0/at: missing field"},
    {"bot record missing a field",
     R"({"cameraSize": 6, "tiles": ["."], "bots": {"red": {"checkTime": 1, "maxFarms": 1,
        "maxTowers": 1}}})",
     "Level 4.json: /bots/red/maxSpyShelters: missing field"},
    {"bot record with a negative cap",
     R"({"cameraSize": 6, "tiles": ["."], "bots": {"purple": {"checkTime": 1, "maxFarms": -1,
        "maxTowers": 1, "maxSpyShelters": 0}}})",
     "Level 4.json: /bots/purple/maxFarms: must not be negative, is -1"},
    {"unknown bot", R"({"cameraSize": 6, "tiles": ["."], "bots": {"green": {}}})",
     "Level 4.json: /bots/green: unknown field"},
    {"not JSON at all", R"({"cameraSize": 6,)", nullptr},
};

TEST(LevelLoaderTest, RefusesBrokenFilesNamingTheFileAndTheField) {
    for (const BrokenCase& c : kBroken) {
        SCOPED_TRACE(c.what);
        auto result = LevelLoader::ParseText(c.json, "Level 4.json");
        ASSERT_FALSE(result.ok());
        if (c.message) {
            EXPECT_EQ(result.error(), c.message);
        } else {
            EXPECT_EQ(result.error().rfind("Level 4.json: not valid JSON", 0), 0u)
                << result.error();
        }
    }
}

TEST(LevelLoaderTest, AcceptsHolesAsSpacesOrHashes) {
    auto result = LevelLoader::ParseText(
        R"({"cameraSize": 3, "tiles": ["M #", ". ."], "contents": [{"at": [0, 0], "type": "castle"}]})",
        "Level 5.json");
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_TRUE(result.value().At(1, 0).isHole);
    EXPECT_TRUE(result.value().At(2, 0).isHole);
    EXPECT_TRUE(result.value().At(1, 1).isHole);
    EXPECT_EQ(result.value().TileCount(), 3);
}

TEST(LevelLoaderTest, MissingFileIsReportedByName) {
    auto result = LevelLoader::Load("Level 999");
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), "Level 999.json: no such level file");
}

TEST(LevelLoaderTest, ShippedLevelsAreValid) {
    for (const char* name : {"Level 1", "Level 2", "Level 3"}) {
        SCOPED_TRACE(name);
        auto result = LevelLoader::Load(name);
        ASSERT_TRUE(result.ok()) << result.error();
        const LevelFile& level = result.value();
        EXPECT_GE(level.columns, 7);
        EXPECT_GE(level.rows, 9);
        int castles = 0;
        bool mainCastle = false;
        for (const auto& c : level.contents) {
            if (c.type != TileContentType::Castle) continue;
            ++castles;
            mainCastle = mainCastle || level.At(c.column, c.row).owner == Player::Main;
        }
        EXPECT_GE(castles, 2);
        EXPECT_TRUE(mainCastle);
    }
}

}  // namespace
