/*
 * Turns the JSON of a level into a checked LevelFile, or into an error message that names the
 * file. Load finds and reads the resource, ParseText starts from a string, and both hand the
 * document to Parse, which runs a Parser over it. The Parser fills one LevelFile in a fixed order:
 * tiles, contents, the castle check, then units, because later steps look up cells and buildings
 * stored by earlier ones. A fault is thrown as JsonReader::Error and becomes a failed Result in
 * Parse, so a half-filled level never leaves it.
 */
#include "game/Content/LevelLoader.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <initializer_list>
#include <optional>

#include "engine/platform/JsonText.h"
#include "engine/platform/Resources.h"
#include "game/Content/JsonReader.h"

namespace Content {

namespace {

using Gameplay::Model::Player;
using Gameplay::Units::UnitType;
using nlohmann::json;

using J = JsonReader;

// What a level may hold. A board wider or deeper than 32 tiles no longer fits a phone screen
// (and a 600 x 600 one takes a minute and gigabytes to build); 64 placed units is many times
// what a level needs, while thousands on a board run slower than real time.
constexpr int kMaxColumns = 32;
constexpr int kMaxRows = 32;
constexpr std::size_t kMaxUnits = 64;
constexpr float kMaxCameraSize = 100.0f;
// Seconds between two build attempts of a bot: an hour means never.
constexpr float kMaxCheckTime = 3600.0f;
// At most one building stands on a tile, so the largest board holds 32 * 32 = 1024 of them. This
// is the upper limit for each building cap of a bot.
constexpr int kMaxBuildings = kMaxColumns * kMaxRows;

// Who owns a tile, in an error message.
std::string_view OwnerName(Player player) {
    return player == Player::None ? "nobody" : Gameplay::Model::PlayerName(player);
}

// The spellings are those ReadContents accepts, so that a message names a content just as the
// level file writes it. A new TileContentType needs its name in both places.
const char* ContentName(TileContentType type) {
    switch (type) {
        case TileContentType::Castle:
            return "castle";
        case TileContentType::Farm:
            return "farm";
        case TileContentType::SpyShelter:
            return "spyShelter";
        case TileContentType::Tower:
            return "tower";
        case TileContentType::Tree:
            return "tree";
    }
    return "?";
}

// Gives the JSON kind of a value, such as "array" or "string", for messages about a value of the
// wrong kind.
std::string DescribeType(const json& value) {
    return std::string(value.type_name());
}

// The grid's alphabet: M main, R red, P purple, Y yellow, . unowned, space or # a hole.
std::optional<LevelFile::Cell> CellForChar(char c) {
    switch (c) {
        case 'M':
            return LevelFile::Cell{false, Player::Main};
        case 'R':
            return LevelFile::Cell{false, Player::Red};
        case 'P':
            return LevelFile::Cell{false, Player::Purple};
        case 'Y':
            return LevelFile::Cell{false, Player::Yellow};
        case '.':
            return LevelFile::Cell{false, Player::None};
        case ' ':
        case '#':
            // A hole has no owner, so CheckEveryOwnerHasACastle passes over it as it does over
            // unowned land.
            return LevelFile::Cell{true, Player::None};
        default:
            // An empty result leaves the message to ReadTiles, which knows the row and the column.
            return std::nullopt;
    }
}

// Takes the letter of the grid or the full name, matched exactly: "red" and "r" are refused. There
// is no spelling for Player::None, so a unit cannot be declared ownerless.
std::optional<Player> PlayerForName(std::string_view name) {
    if (name == "M" || name == "Main") return Player::Main;
    if (name == "R" || name == "Red") return Player::Red;
    if (name == "P" || name == "Purple") return Player::Purple;
    if (name == "Y" || name == "Yellow") return Player::Yellow;
    return std::nullopt;
}

// The whole UTF-8 sequence starting at `i`, so a stray non-ASCII letter is quoted intact.
std::string CharAt(const std::string& row, std::size_t i) {
    auto lead = static_cast<unsigned char>(row[i]);
    // The top bits of the lead byte give the length: 0xC3, which starts "é", shifted right by 5 is
    // 0x6, so two bytes are taken. substr stops at the end of the row if fewer are left.
    std::size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 4;
    return row.substr(i, n);
}

// Counts code points, so that a row's length is what a reader of the file sees.
std::size_t Utf8Length(const std::string& s) {
    std::size_t n = 0;
    // Continuation bytes have the form 10xxxxxx and are not counted. "é" is 0xC3 0xA9: the first
    // byte adds 1, the second 0.
    for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

// Walks the JSON once and writes straight into the caller's LevelFile. The first fault throws and
// leaves that level partly filled, so the caller has to discard it, as Parse does.
class Parser {
public:
    Parser(LevelFile& level, LevelLoader::Rules rules) : _level(level), _rules(rules) {}

    void Run(const json& root) {
        if (!root.is_object()) J::Fail("", "the root must be an object, not " + DescribeType(root));
        // An unknown key is an error and not ignored, so that a misspelt optional key, say "unit"
        // for "units", cannot silently drop its part of the level. A new key has to be added to
        // this list too.
        J::RefuseUnknownKeys(
            root, "",
            {"name", "notes", "cameraSize", "tiles", "contents", "units", "bots", "tutorial"});
        // A name in the file replaces the one Parse put there; without the key that one stays.
        if (auto it = root.find("name"); it != root.end()) _level.name = J::String(*it, "/name");
        ReadCameraSize(J::Require(root, "", "cameraSize"));
        // Comes before all that names a cell: ReadCell checks against the rows, columns and cells
        // stored here.
        ReadTiles(J::Require(root, "", "tiles"));
        if (auto it = root.find("contents"); it != root.end()) ReadContents(*it);
        // Runs even if the file has no "contents", so a board with owned tiles and no castle is
        // refused. It has to follow ReadContents, which stores the castles it looks for.
        CheckEveryOwnerHasACastle();
        if (auto it = root.find("units"); it != root.end()) ReadUnits(*it);
        if (auto it = root.find("bots"); it != root.end()) ReadBots(*it);
        if (auto it = root.find("tutorial"); it != root.end()) ReadTutorial(*it);
        // Relies on the castle check above: once that has passed, a player without a castle is a
        // player without a tile, which is what these messages say.
        if (_rules == LevelLoader::Rules::Match) CheckSomeoneCanWin();
    }

    // Collects the steps in a local value and stores it at the end. "levelCenter" may be left out,
    // "actions" may not, though its list may be empty. The order of the list is kept.
    void ReadTutorial(const json& value) {
        J::Object(value, "/tutorial");
        J::RefuseUnknownKeys(value, "/tutorial", {"levelCenter", "actions"});
        LevelFile::TutorialSteps steps;
        if (const json* center = J::Find(value, "levelCenter"))
            steps.levelCenter = J::Vector3(*center, "/tutorial/levelCenter");
        const json& actions = J::Require(value, "/tutorial", "actions");
        if (!actions.is_array())
            J::Fail("/tutorial/actions", "expected a list of steps, not " + DescribeType(actions));
        for (std::size_t i = 0; i < actions.size(); ++i) {
            const std::string path = J::Join("/tutorial/actions", i);
            const std::string name = J::String(actions[i], path);
            const auto trigger = Tutorial::ParseActionTrigger(name);
            if (!trigger) J::Fail(path, "unknown step " + Engine::JsonText::QuoteText(name));
            steps.actions.push_back({*trigger});
        }
        _level.tutorial = std::move(steps);
    }

private:
    void ReadCameraSize(const json& value) {
        _level.cameraSize = J::PositiveNumber(value, "/cameraSize", kMaxCameraSize);
    }

    // Fills the cells row after row, left to right, and sets the size of the board. Row 0 fixes
    // the width, and the other rows must match it.
    void ReadTiles(const json& value) {
        if (!value.is_array())
            J::Fail("/tiles", "expected an array of rows, not " + DescribeType(value));
        if (value.empty()) J::Fail("/tiles", "needs at least one row");
        // The limit is checked before any row is read, so an oversized board fails without its
        // cells being stored.
        if (value.size() > static_cast<std::size_t>(kMaxRows))
            J::Fail("/tiles",
                    fmt::format("has {} rows, at most {} fit the screen", value.size(), kMaxRows));
        _level.rows = static_cast<int>(value.size());
        for (std::size_t r = 0; r < value.size(); ++r) {
            std::string path = J::Join("/tiles", r);
            std::string row = J::String(value[r], path);
            if (Utf8Length(row) > static_cast<std::size_t>(kMaxColumns))
                J::Fail(path, fmt::format("row has {} columns, at most {} fit the screen",
                                          Utf8Length(row), kMaxColumns));
            // `i` counts bytes and `column` counts characters, so the message gives the column a
            // reader sees. In "M.é" the fault is reported at column 2 with both bytes of the
            // letter quoted.
            for (std::size_t i = 0, column = 0; i < row.size(); ++column) {
                std::string ch = CharAt(row, i);
                // The alphabet is plain ASCII, so a sequence of several bytes is refused without a
                // lookup.
                auto cell = ch.size() == 1 ? CellForChar(ch[0]) : std::nullopt;
                if (!cell)
                    J::Fail(path, fmt::format("unknown owner {} at column {}",
                                              Engine::JsonText::QuoteText(ch), column));
                _level.cells.push_back(*cell);
                i += ch.size();
            }
            auto length = static_cast<int>(Utf8Length(row));
            // A short row is not padded: "MM." followed by "MM" fails with 2 columns against 3.
            // Holes at the end of a row must be written out, as spaces or as #.
            if (r == 0) {
                if (length == 0) J::Fail(path, "a row needs at least one column");
                _level.columns = length;
            } else if (length != _level.columns) {
                J::Fail(path,
                        fmt::format("row has {} columns, row 0 has {}", length, _level.columns));
            }
        }
        if (_level.TileCount() == 0) J::Fail("/tiles", "the board has no tile, only holes");
    }

    // Reads a whole-numbered [column, row] and returns it only if it is on the board and no hole,
    // so callers can pass the result to At and ContentAt unchecked. ReadTiles must have run.
    std::array<int, 2> ReadCell(const json& value, const std::string& path) {
        if (!value.is_array() || value.size() != 2)
            J::Fail(path, "expected [column, row], not " + Engine::JsonText::Quote(value));
        int column = J::Int(value[0], J::Join(path, std::size_t{0}));
        int row = J::Int(value[1], J::Join(path, std::size_t{1}));
        // The bounds come first, because the hole test below looks the cell up.
        if (!_level.IsInside(column, row))
            J::Fail(path, fmt::format("[{},{}] is off the board ({} columns, {} rows)", column, row,
                                      _level.columns, _level.rows));
        if (_level.At(column, row).isHole)
            J::Fail(path, fmt::format("[{},{}] is a hole", column, row));
        return {column, row};
    }

    // Places castles, farms, shelters, towers and trees. Each entry is checked against those
    // already stored, so of two entries that clash the later one is reported.
    void ReadContents(const json& value) {
        if (!value.is_array())
            J::Fail("/contents", "expected an array, not " + DescribeType(value));
        for (std::size_t i = 0; i < value.size(); ++i) {
            std::string path = J::Join("/contents", i);
            const json& entry = J::Object(value[i], path);
            J::RefuseUnknownKeys(entry, path, {"at", "type"});
            auto [column, row] = ReadCell(J::Require(entry, path, "at"), J::Join(path, "at"));
            std::string typeName =
                J::String(J::Require(entry, path, "type"), J::Join(path, "type"));
            // Left without a value here: each branch below sets it or leaves through J::Fail,
            // which throws.
            TileContentType type;
            if (typeName == "castle")
                type = TileContentType::Castle;
            else if (typeName == "farm")
                type = TileContentType::Farm;
            else if (typeName == "spyShelter")
                type = TileContentType::SpyShelter;
            else if (typeName == "tower")
                type = TileContentType::Tower;
            else if (typeName == "tree")
                type = TileContentType::Tree;
            else
                J::Fail(J::Join(path, "type"),
                        "unknown type " + Engine::JsonText::QuoteText(typeName));

            // One tile holds one content, so a second entry for the same cell is refused, even if
            // it has the same type.
            if (const auto* present = _level.ContentAt(column, row))
                J::Fail(path, fmt::format("tile [{},{}] already holds a {}", column, row,
                                          ContentName(present->type)));
            Player owner = _level.At(column, row).owner;
            // A tree may stand on any tile that is no hole. The others take their owner from the
            // tile, so they need one.
            if (type != TileContentType::Tree && owner == Player::None)
                J::Fail(path, fmt::format("a {} needs an owned tile, [{},{}] is unowned", typeName,
                                          column, row));
            if (type == TileContentType::Castle) {
                // The castle list is searched by the owner of the tile each castle stands on, as a
                // content stores no owner itself. The new castle is added only afterwards, so it
                // cannot clash with itself.
                for (const auto& c : _level.contents)
                    if (c.type == TileContentType::Castle &&
                        _level.At(c.column, c.row).owner == owner)
                        J::Fail(path, fmt::format("{} already has a castle at [{},{}]",
                                                  OwnerName(owner), c.column, c.row));
            }
            _level.contents.push_back({column, row, type});
        }
    }

    // Every player who owns a tile must have a castle. The path in the message points to the row
    // of the first tile that breaks this, searching from the top left.
    void CheckEveryOwnerHasACastle() {
        for (int r = 0; r < _level.rows; ++r) {
            for (int c = 0; c < _level.columns; ++c) {
                Player owner = _level.At(c, r).owner;
                if (owner == Player::None || HasCastle(owner)) continue;
                J::Fail(
                    J::Join("/tiles", static_cast<std::size_t>(r)),
                    fmt::format("{} owns tile [{},{}] but has no castle", OwnerName(owner), c, r));
            }
        }
    }

    // Without the human player or without an opponent the match could never end.
    void CheckSomeoneCanWin() const {
        if (!HasCastle(Player::Main)) J::Fail("/tiles", "the human player (M) has no tile");
        if (!HasCastle(Player::Red) && !HasCastle(Player::Purple) && !HasCastle(Player::Yellow))
            J::Fail("/tiles", "no opponent (R, P or Y) owns a tile");
    }

    // Compares the owner of the tile under each castle, so it gives a true answer only once tiles
    // and contents are both read.
    bool HasCastle(Player owner) const {
        for (const auto& c : _level.contents)
            if (c.type == TileContentType::Castle && _level.At(c.column, c.row).owner == owner)
                return true;
        return false;
    }

    // Reads the units placed at the start. Each belongs to a building, its home, which must
    // already be stored, and stands at a position that may lie between cells.
    void ReadUnits(const json& value) {
        if (!value.is_array()) J::Fail("/units", "expected an array, not " + DescribeType(value));
        if (value.size() > kMaxUnits)
            J::Fail("/units",
                    fmt::format("has {} units, at most {} are allowed", value.size(), kMaxUnits));
        for (std::size_t i = 0; i < value.size(); ++i) {
            std::string path = J::Join("/units", i);
            const json& entry = J::Object(value[i], path);
            J::RefuseUnknownKeys(entry, path, {"type", "owner", "home", "at"});
            LevelFile::Unit unit;
            std::string typeName =
                J::String(J::Require(entry, path, "type"), J::Join(path, "type"));
            if (typeName == "farmer")
                unit.type = UnitType::Farmer;
            else if (typeName == "spy")
                unit.type = UnitType::Spy;
            else if (typeName == "warrior")
                unit.type = UnitType::Warrior;
            else
                J::Fail(J::Join(path, "type"),
                        "unknown type " + Engine::JsonText::QuoteText(typeName));

            std::string homePath = J::Join(path, "home");
            auto [homeColumn, homeRow] = ReadCell(J::Require(entry, path, "home"), homePath);
            const auto* home = _level.ContentAt(homeColumn, homeRow);
            // A tree is content but no building, so it cannot be a home. What remains stands on
            // owned land, by the rule in ReadContents, so the owner read below is never None.
            if (!home || home->type == TileContentType::Tree)
                J::Fail(homePath, fmt::format("[{},{}] holds no building", homeColumn, homeRow));
            unit.homeColumn = homeColumn;
            unit.homeRow = homeRow;
            Player homeOwner = _level.At(homeColumn, homeRow).owner;

            // The home decides the owner. The "owner" key is optional and serves only as a
            // cross-check: it can make the level fail but cannot change the result.
            unit.owner = homeOwner;
            if (auto it = entry.find("owner"); it != entry.end()) {
                std::string ownerPath = J::Join(path, "owner");
                std::string ownerName = J::String(*it, ownerPath);
                auto owner = PlayerForName(ownerName);
                if (!owner)
                    J::Fail(ownerPath, "unknown owner " + Engine::JsonText::QuoteText(ownerName));
                if (*owner != homeOwner)
                    J::Fail(
                        ownerPath,
                        fmt::format("{} differs from {}, the owner of its home [{},{}]",
                                    OwnerName(*owner), OwnerName(homeOwner), homeColumn, homeRow));
            }

            std::string atPath = J::Join(path, "at");
            const json& at = J::Require(entry, path, "at");
            // Not read with ReadCell, because a position here may be fractional, such as [2.3, 1].
            if (!at.is_array() || at.size() != 2)
                J::Fail(atPath, "expected [column, row], not " + Engine::JsonText::Quote(at));
            unit.column = J::Number(at[0], J::Join(atPath, std::size_t{0}));
            unit.row = J::Number(at[1], J::Join(atPath, std::size_t{1}));
            // The nearest cell is the one the unit stands on: 2.3 gives column 2 and 2.6 gives
            // column 3.
            int column = static_cast<int>(std::lround(unit.column));
            int row = static_cast<int>(std::lround(unit.row));
            // The range is tested on the floats too, as the rounded value can wrap when it is
            // cast: with a 64-bit long, 4294967296 becomes column 0. On a board of 5 columns 4.4
            // is accepted and 4.5 is refused.
            if (unit.column < -0.5f || unit.row < -0.5f || !_level.IsInside(column, row) ||
                unit.column >= static_cast<float>(_level.columns) - 0.5f ||
                unit.row >= static_cast<float>(_level.rows) - 0.5f)
                J::Fail(atPath, fmt::format("[{},{}] is off the board", unit.column, unit.row));
            if (_level.At(column, row).isHole)
                J::Fail(atPath, fmt::format("[{},{}] is on a hole", unit.column, unit.row));
            _level.units.push_back(unit);
        }
    }

    // Each bot is optional, and one that is left out keeps the default data of the LevelFile.
    void ReadBots(const json& value) {
        const json& bots = J::Object(value, "/bots");
        J::RefuseUnknownKeys(bots, "/bots", {"red", "purple", "yellow"});
        if (auto it = bots.find("red"); it != bots.end())
            _level.redBotData = ReadBot(*it, "/bots/red");
        if (auto it = bots.find("purple"); it != bots.end())
            _level.purpleBotData = ReadBot(*it, "/bots/purple");
        if (auto it = bots.find("yellow"); it != bots.end())
            _level.yellowBotData = ReadBot(*it, "/bots/yellow");
    }

    // All four keys are required once a bot is given. A cap of 0 is allowed.
    static Data::BotData ReadBot(const json& value, const std::string& path) {
        const json& bot = J::Object(value, path);
        J::RefuseUnknownKeys(bot, path, {"checkTime", "maxFarms", "maxTowers", "maxSpyShelters"});
        Data::BotData data;
        data.checkTime = J::NumberIn(J::Require(bot, path, "checkTime"), J::Join(path, "checkTime"),
                                     0.0f, kMaxCheckTime);
        // Reads one required building cap, from 0 to kMaxBuildings, with the key in the path of
        // any message.
        auto cap = [&](std::string_view key) {
            return J::IntIn(J::Require(bot, path, key), J::Join(path, key), 0, kMaxBuildings);
        };
        data.maxFarms = cap("maxFarms");
        data.maxTowers = cap("maxTowers");
        data.maxSpyShelters = cap("maxSpyShelters");
        return data;
    }

    LevelFile& _level;
    LevelLoader::Rules _rules;
};

// The name shown in messages, without folders: "test/Level 4" gives "Level 4.json". Without a
// slash the whole name is kept.
std::string FileNameOf(std::string_view levelName) {
    auto slash = levelName.rfind('/');
    std::string_view base =
        slash == std::string_view::npos ? levelName : levelName.substr(slash + 1);
    return fmt::format("{}.json", base);
}

}  // namespace

std::string LevelLoader::ResourceName(std::string_view levelName) {
    return fmt::format("levels/{}", levelName);
}

// The place where exceptions end: both kinds caught here become a failed Result that starts with
// the file name. The level is moved out only after Run has returned normally.
Result<LevelFile> LevelLoader::Parse(const nlohmann::json& json, std::string_view fileName,
                                     std::string levelName, Rules rules) {
    LevelFile level;
    level.name = std::move(levelName);
    try {
        Parser(level, rules).Run(json);
    } catch (const JsonReader::Error& e) {
        return Result<LevelFile>::Fail(JsonReader::Format(fileName, e));
    } catch (const nlohmann::json::exception& e) {
        // The library's own messages can be long, so the text goes through Shorten with a limit of
        // 160.
        return Result<LevelFile>::Fail(
            fmt::format("{}: {}", fileName, Engine::JsonText::Shorten(e.what(), 160)));
    }
    return Result<LevelFile>::Ok(std::move(level));
}

// Text that is no valid JSON fails here, before any rule about levels is applied.
Result<LevelFile> LevelLoader::ParseText(std::string_view text, std::string_view fileName,
                                         std::string levelName, Rules rules) {
    auto json = JsonReader::ParseText(text, fileName);
    if (!json) return Result<LevelFile>::Fail(json.error());
    return Parse(json.value(), fileName, std::move(levelName), rules);
}

// Applies the default rules, Match, so a level loaded by name needs the human player and an
// opponent.
Result<LevelFile> LevelLoader::Load(std::string_view levelName) {
    const std::string fileName = FileNameOf(levelName);
    const std::string resource = ResourceName(levelName);
    // Asked first, so that a missing file gets a plain message of its own. The lookup uses the
    // full name, while messages use the short one.
    if (!Engine::Resources::Path(resource, "json"))
        return Result<LevelFile>::Fail(fmt::format("{}: no such level file", fileName));
    auto json = JsonReader::ParseAsset(resource, fileName);
    if (!json) return Result<LevelFile>::Fail(json.error());
    return Parse(json.value(), fileName, std::string(levelName));
}

}  // namespace Content
