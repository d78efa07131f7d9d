/*
 * Checks that LevelLoader turns level text into a LevelFile and refuses bad text with one exact,
 * locatable message. The tests feed JSON to ParseText, or a level name to Load, and get back a
 * result holding either a value or an error, so ok() is asserted before either side is read. Good
 * input is checked field by field; bad input runs through tables whose rows pair a JSON text with
 * the message expected. Messages share one shape: file name, slash-separated path to the field
 * with zero-based indexes, then the reason.
 */
#include <fmt/format.h>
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
  "tutorial": {"levelCenter": [0.5, 0, -1], "actions": ["BuildFarmAsResourcesEarned", "ConquerAllTiles"]}
})";

// The third argument of ParseText becomes level.name, while the second is the file name that
// prefixes error messages. ASSERT is used where later lines depend on the check, EXPECT elsewhere,
// so one run can report several wrong fields.
TEST(LevelLoaderTest, ReadsAValidLevel) {
    auto result = LevelLoader::ParseText(kValid, "Level 9.json", "Level 9");
    ASSERT_TRUE(result.ok()) << result.error();
    const LevelFile& level = result.value();
    EXPECT_EQ(level.name, "Level 9");
    EXPECT_EQ(level.columns, 4);
    EXPECT_EQ(level.rows, 3);
    EXPECT_FLOAT_EQ(level.cameraSize, 6.0f);
    // At takes the column first, then the row, with row 0 being the first string in "tiles". At(3,
    // 2) is thus the last letter of "..MM", and At(2, 0) the first dot of "RR..", a tile that
    // exists but has no owner.
    EXPECT_EQ(level.At(0, 0).owner, Player::Red);
    EXPECT_TRUE(level.At(1, 1).isHole);
    EXPECT_EQ(level.At(3, 2).owner, Player::Main);
    EXPECT_EQ(level.At(2, 0).owner, Player::None);
    // Four columns by three rows make 12 cells; the single '#' is not counted, which leaves 11.
    EXPECT_EQ(level.TileCount(), 11);
    ASSERT_EQ(level.contents.size(), 4u);
    EXPECT_EQ(level.ContentAt(3, 1)->type, TileContentType::Tree);
    // The size must be asserted before units[0] is read, as indexing an empty vector is undefined.
    ASSERT_EQ(level.units.size(), 1u);
    EXPECT_EQ(level.units[0].type, UnitType::Warrior);
    EXPECT_EQ(level.units[0].owner, Player::Main);  // taken from its home
    // A unit may stand between cells, so its column is a float, whereas "home" names a whole cell.
    EXPECT_FLOAT_EQ(level.units[0].column, 2.5f);
    EXPECT_EQ(level.redBotData.maxSpyShelters, 3);
    EXPECT_FLOAT_EQ(level.redBotData.checkTime, 2.5f);
    EXPECT_EQ(level.purpleBotData, Data::BotData{});  // left out: all zero
    // Stops the test when the tutorial is absent, because the lines below dereference it.
    ASSERT_TRUE(level.tutorial);
    // Exact comparison works here because 0.5, 0 and -1 are all represented exactly in a float.
    EXPECT_EQ(level.tutorial->levelCenter, Engine::Vector3(0.5f, 0.0f, -1.0f));
    ASSERT_EQ(level.tutorial->actions.size(), 2u);
    EXPECT_EQ(level.tutorial->actions[0].Trigger,
              Tutorial::ActionTrigger::BuildFarmAsResourcesEarned);
    EXPECT_EQ(level.tutorial->actions[1].Trigger, Tutorial::ActionTrigger::ConquerAllTiles);
}

TEST(LevelLoaderTest, BoardIsCentredWithTheTopRowForward) {
    auto result = LevelLoader::ParseText(kValid, "Level 9.json");
    ASSERT_TRUE(result.ok()) << result.error();
    const LevelFile& level = result.value();
    // Cells are one unit apart and the board's middle is the origin. With 4 columns, x is column -
    // 1.5, giving -1.5 to 1.5; with 3 rows, z is 1 - row, so it falls from 1 to -1 as the row
    // index grows.
    Engine::Vector3 topLeft = level.BoardPosition(0, 0);
    Engine::Vector3 bottomRight = level.BoardPosition(3, 2);
    EXPECT_FLOAT_EQ(topLeft.x, -1.5f);
    EXPECT_FLOAT_EQ(topLeft.z, 1.0f);
    EXPECT_FLOAT_EQ(bottomRight.x, 1.5f);
    EXPECT_FLOAT_EQ(bottomRight.z, -1.0f);
}

// One row of the table below. The strings are literals, so plain pointers stay valid for the whole
// run.
struct BrokenCase {
    // Shown through SCOPED_TRACE when a check fails, since the loop's line number alone would not
    // tell which row it was.
    const char* what;
    // Some rows sit close to a limit: a unit at 1.6 on a two-column board is refused, although
    // cutting off the fraction would give the existing column 1.
    const char* json;
    // The whole expected error, or nullptr when only its beginning is compared because the rest is
    // the JSON parser's own wording. Offending strings appear escaped, so a line break in a step
    // name shows as a backslash and an n, and the error stays on one line.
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
    {"tutorial step of an unknown kind",
     R"({"cameraSize": 6, "tiles": ["."], "tutorial": {"actions": ["ConquerAllTiles", "BuildCastle"]}})",
     "Level 4.json: /tutorial/actions/1: unknown step \"BuildCastle\""},
    {"tutorial step whose name holds a line break",
     R"({"cameraSize": 6, "tiles": ["."], "tutorial": {"actions": ["Build\nCastle"]}})",
     "Level 4.json: /tutorial/actions/0: unknown step \"Build\\nCastle\""},
    {"tutorial without steps",
     R"({"cameraSize": 6, "tiles": ["."], "tutorial": {"levelCenter": [0, 0, 0]}})",
     "Level 4.json: /tutorial/actions: missing field"},
    {"tutorial centre not a point",
     R"({"cameraSize": 6, "tiles": ["."], "tutorial": {"levelCenter": [0, 0], "actions": []}})",
     "Level 4.json: /tutorial/levelCenter: expected [x, y, z], not [0,0]"},
    {"misspelt tutorial field", R"({"cameraSize": 6, "tiles": ["."], "tutorial": {"action": []}})",
     "Level 4.json: /tutorial/action: unknown field"},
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

// These rows also pin the order of the loader's checks. Many boards here, such as ["."] or ["M."],
// lack a human player or an opponent, yet the expected message concerns a tutorial, bot or unit
// field. Those whole-board checks must therefore come after the field checks; moving them earlier
// would change the message of many rows.
TEST(LevelLoaderTest, RefusesBrokenFilesNamingTheFileAndTheField) {
    for (const BrokenCase& c : kBroken) {
        SCOPED_TRACE(c.what);
        auto result = LevelLoader::ParseText(c.json, "Level 4.json");
        // A row that loads ends the whole test here, so later rows are not tried; a wrong message
        // below only marks a failure and the loop goes on.
        ASSERT_FALSE(result.ok());
        if (c.message) {
            EXPECT_EQ(result.error(), c.message);
        } else {
            // rfind with start position 0 can match only at the very beginning, so this is a
            // "starts with" test.
            EXPECT_EQ(result.error().rfind("Level 4.json: not valid JSON", 0), 0u)
                << result.error();
        }
    }
}

// Builds inputs too long to write out, such as thousands of brackets; a count of zero gives an
// empty string.
std::string Repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// A two-player board of `columns` x `rows` with the castles in the corners, and `extra` more
// fields after the contents.
std::string Board(int columns, int rows, const std::string& extra = {},
                  const std::string& cameraSize = "6", const std::string& firstCell = "[0, 0]") {
    // Holds the rows as a comma-separated list of JSON strings; Board(2, 2) gives "R.", ".M".
    std::string tiles;
    for (int r = 0; r < rows; ++r) {
        // Starts as a row of unowned tiles. At least one column is required, since the corner
        // writes below index the first and last character.
        std::string row(static_cast<std::size_t>(columns), '.');
        if (r == 0) row[0] = 'R';
        // Written after the 'R', so on a 1 x 1 board the 'M' would replace it and Red would own
        // nothing.
        if (r == rows - 1) row[static_cast<std::size_t>(columns) - 1] = 'M';
        tiles += (r ? ", \"" : "\"") + row + "\"";
    }
    // Doubled braces come out as single literal ones. cameraSize and firstCell are pasted in as
    // text, so numbers that no C++ variable here could hold still reach the parser unchanged.
    // extra lands right after the contents array and must bring its own leading comma.
    return fmt::format(R"({{"cameraSize": {}, "tiles": [{}], "contents": [
        {{"at": {}, "type": "castle"}}, {{"at": [{}, {}], "type": "castle"}}]{}}})",
                       cameraSize, tiles, firstCell, columns - 1, rows - 1, extra);
}

// Files that once crashed, hung or were played wrongly: each is refused with the file, the field
// and the reason, in one short line.
TEST(LevelLoaderTest, RefusesHostileFilesCleanly) {
    // Unlike BrokenCase, json is a std::string, because many of these texts are assembled at run
    // time and one contains a NUL byte that a C string would end at.
    struct Case {
        const char* what;
        std::string json;
        // Only the beginning of the expected error, which allows rows to leave out a long or
        // variable tail.
        const char* message;
    };
    // The brackets balance, so the text is well-formed JSON and depth is the only reason to refuse
    // it. The tutorial row leaves its 130000 brackets open instead, and still expects a path
    // rather than a syntax error, so depth has to be caught while reading.
    const std::string deep = Repeat("[", 52000) + Repeat("]", 52000);
    // 64 entries with a trailing comma plus one without make 65, one above the limit. Cell [3, 3]
    // is Main's castle on the 4 x 4 board used with it, so each unit is acceptable by itself and
    // only the count is wrong.
    const std::string units65 =
        ", \"units\": [" + Repeat(R"({"type": "farmer", "home": [3, 3], "at": [3, 3]}, )", 64) +
        R"({"type": "farmer", "home": [3, 3], "at": [3, 3]}])";
    // Values are picked around type limits: 1e400 overflows a double, while 1e39 fits a double but
    // not a float. 18446744073709551615 fits an unsigned 64-bit integer but not a signed one. The
    // cap of 1024 equals 32 x 32, the largest board, and applies even on a 2 x 2 board. The NUL
    // row follows a complete document with garbage, so a reader stopping at the NUL would wrongly
    // accept it.
    const Case cases[] = {
        {"a number beyond a double", R"({"cameraSize": 1e400, "tiles": ["M"]})",
         "Level 4.json: not valid JSON: number overflow parsing '1e400'"},
        {"a camera size beyond a float", Board(2, 2, "", "1e39"),
         "Level 4.json: /cameraSize: 1e+39 is beyond the range of a float"},
        {"a camera size too large", Board(2, 2, "", "101"),
         "Level 4.json: /cameraSize: must be at most 100, is 101"},
        {"a check time beyond a float",
         Board(2, 2, R"(, "bots": {"red": {"checkTime": 1e39, "maxFarms": 1, "maxTowers": 1,
            "maxSpyShelters": 0}})"),
         "Level 4.json: /bots/red/checkTime: 1e+39 is beyond the range of a float"},
        {"a negative check time",
         Board(2, 2, R"(, "bots": {"red": {"checkTime": -1, "maxFarms": 1, "maxTowers": 1,
            "maxSpyShelters": 0}})"),
         "Level 4.json: /bots/red/checkTime: must lie in [0, 3600], is -1"},
        {"a cap beyond the board",
         Board(2, 2, R"(, "bots": {"red": {"checkTime": 1, "maxFarms": 1025, "maxTowers": 1,
            "maxSpyShelters": 0}})"),
         "Level 4.json: /bots/red/maxFarms: must lie in 0..1024, is 1025"},
        {"a cell beyond 64 bits", Board(2, 2, "", "6", "[18446744073709551615, 0]"),
         "Level 4.json: /contents/0/at/0: 18446744073709551615 is out of range"},
        {"cameraSize nested deep", R"({"cameraSize": )" + deep + "}",
         "Level 4.json: "
         "/cameraSize/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/"
         "0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0: nested deeper than 64 "
         "levels"},
        {"tutorial nested deep", Board(2, 2, R"(, "tutorial": )" + Repeat("[", 130000)),
         "Level 4.json: /tutorial/0/0/0"},
        {"a field given twice", Board(2, 2, R"(, "cameraSize": 7)"),
         "Level 4.json: /cameraSize: given twice"},
        {"bytes after a NUL", Board(2, 2) + std::string(1, '\0') + "garbage",
         "Level 4.json: not valid JSON: a NUL byte at byte"},
        {"a board too wide", Board(33, 2),
         "Level 4.json: /tiles/0: row has 33 columns, at most 32 "
         "fit the screen"},
        {"a board too deep", Board(2, 33),
         "Level 4.json: /tiles: has 33 rows, at most 32 fit the "
         "screen"},
        {"a board of 600 x 600", Board(600, 600), "Level 4.json: /tiles: has 600 rows"},
        {"too many units", Board(4, 4, units65),
         "Level 4.json: /units: has 65 units, at most 64 are allowed"},
        {"no human player", R"({"cameraSize": 6, "tiles": ["R."],
            "contents": [{"at": [0, 0], "type": "castle"}]})",
         "Level 4.json: /tiles: the human player (M) has no tile"},
        {"no opponent", R"({"cameraSize": 6, "tiles": ["M."],
            "contents": [{"at": [0, 0], "type": "castle"}]})",
         "Level 4.json: /tiles: no opponent (R, P or Y) owns a tile"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto result = LevelLoader::ParseText(c.json, "Level 4.json");
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().rfind(c.message, 0), 0u) << result.error();
        // Bounds the message even for huge input. The path grows by "/0" per nested level, so it
        // stays short only because reading stops at the depth limit.
        EXPECT_LT(result.error().size(), 300u);
    }
    // The largest board allowed still loads.
    auto largest = LevelLoader::ParseText(Board(32, 32), "Level 4.json");
    // Pairs with the rows of 33 columns and 33 rows above: together they fix the limit at exactly
    // 32 in both directions.
    EXPECT_TRUE(largest.ok()) << largest.error();
}

// A space inside a row is a cell of its own, so rows must not be trimmed; a '.' is an unowned
// tile, not a hole. Of the 3 x 2 cells, three are holes and three are tiles.
TEST(LevelLoaderTest, AcceptsHolesAsSpacesOrHashes) {
    auto result = LevelLoader::ParseText(
        R"({"cameraSize": 3, "tiles": ["M #", ". R"], "contents": [
            {"at": [0, 0], "type": "castle"}, {"at": [2, 1], "type": "castle"}]})",
        "Level 5.json");
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_TRUE(result.value().At(1, 0).isHole);
    EXPECT_TRUE(result.value().At(2, 0).isHole);
    EXPECT_TRUE(result.value().At(1, 1).isHole);
    EXPECT_EQ(result.value().TileCount(), 3);
}

// Load takes the level name without its extension and adds ".json" itself, as the expected text
// shows. An absent file comes back as an ordinary error result.
TEST(LevelLoaderTest, MissingFileIsReportedByName) {
    auto result = LevelLoader::Load("Level 999");
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), "Level 999.json: no such level file");
}

// Reads real level files, so they must be reachable from where the test runs. The sizes are lower
// bounds, which lets a level grow without touching this test.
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
            // The owner is looked up on the tile under the castle. The "or" keeps the flag set
            // once Main's castle is found, whatever castles follow.
            mainCastle = mainCastle || level.At(c.column, c.row).owner == Player::Main;
        }
        // The loader refuses a second castle for the same owner, so two castles cannot both belong
        // to one player.
        EXPECT_GE(castles, 2);
        EXPECT_TRUE(mainCastle);
    }
}

}  // namespace
