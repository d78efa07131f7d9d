/*
 * Checks levels for faults that show only when the whole board is considered, beyond what loading
 * reports. CheckLevels loads the configured levels in turn and passes each one that loads to
 * CheckLevelRules, which gathers all its findings instead of stopping at the first. The rules work
 * from the list of castles, a flood fill from the human's castle and the camera size computed by
 * CameraSizeToFit. Nothing here changes a level.
 */
#include "app/sim/runner/LevelCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <ostream>

#include "app/sim/runner/Names.h"
#include "game/Content/LevelFile.h"
#include "game/Content/LevelLoader.h"
#include "game/Data/GameConfig.h"

namespace Sim {

using Content::LevelFile;
using Content::TileContentType;
using Gameplay::Model::Player;

namespace {

constexpr float kCos45 = 0.70710678f;

struct Castle {
    Player owner;
    int column, row;
};

// The owner comes from the cell under the castle, not from the content entry. The list keeps the
// order of the level's contents, and so do the problems reported from it.
std::vector<Castle> Castles(const LevelFile& level) {
    std::vector<Castle> castles;
    for (const auto& c : level.contents)
        if (c.type == TileContentType::Castle)
            castles.push_back({level.At(c.column, c.row).owner, c.column, c.row});
    return castles;
}

// Tiles a unit can walk to from [column, row]: the grid's sides, holes left out.
std::vector<bool> Reachable(const LevelFile& level, int column, int row) {
    // One flag per cell, stored row by row: with 7 columns, column 3 of row 2 is index 2 * 7 + 3 =
    // 17. Callers must index the result the same way.
    std::vector<bool> seen(level.cells.size(), false);
    std::deque<std::pair<int, int>> queue{{column, row}};
    // Cells are marked when queued, not when taken out, so none enters the queue twice and the
    // search ends.
    seen[row * level.columns + column] = true;
    while (!queue.empty()) {
        const auto [c, r] = queue.front();
        queue.pop_front();
        for (const auto& [dc, dr] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int nc = c + dc, nr = r + dr;
            // IsTile comes first so that a neighbour it rejects is never used as an index into
            // seen.
            if (!level.IsTile(nc, nr) || seen[nr * level.columns + nc]) continue;
            seen[nr * level.columns + nc] = true;
            queue.push_back({nc, nr});
        }
    }
    return seen;
}

// Returns a reference into the level, so the level must outlive it. Red shares the default branch
// with any other player; CheckLevelRules skips Main before calling.
const Data::BotData& BotFor(const LevelFile& level, Player player) {
    switch (player) {
        case Player::Purple:
            return level.purpleBotData;
        case Player::Yellow:
            return level.yellowBotData;
        default:
            return level.redBotData;
    }
}

}  // namespace

// Takes the largest of three lower bounds. With the default room, a half-width of 3 and a
// half-depth of 5, width needs 3.3 / 0.5 = 6.6, the top 6.2 * 0.707 / 0.8 = 5.48 and the bottom
// 3.54 / 0.7 = 5.05, so the answer is 6.6.
float CameraSizeToFit(const LevelFile& level, const ScreenRoom& room) {
    // Narrower than the target ratio the camera widens its size, so the visible half-width is
    // at least size * targetRatio and the half-height at least size. The camera looks down at
    // 45 degrees: a point at depth z and height h shows (z + h) * cos 45 above the centre.
    const float width = (level.HalfWidth() + room.sideMargin) / room.targetRatio;
    // The screen is 2 * size high, so a bar with share s hides 2 * s * size and leaves size * (1 -
    // 2 * s) on its side of the centre. Both shares must stay below 0.5, or the divisor reaches
    // zero or turns negative.
    const float top =
        (level.HalfDepth() + room.buildingHeight) * kCos45 / (1.0f - 2.0f * room.topBarShare);
    const float bottom = level.HalfDepth() * kCos45 / (1.0f - 2.0f * room.bottomBarShare);
    return std::max({width, top, bottom});
}

std::vector<std::string> CheckLevelRules(const LevelFile& level, const ScreenRoom& room) {
    std::vector<std::string> problems;
    const std::vector<Castle> castles = Castles(level);
    const auto human = std::find_if(castles.begin(), castles.end(),
                                    [](const Castle& c) { return c.owner == Player::Main; });
    if (human == castles.end()) {
        problems.push_back("/tiles: the human player (M) has no land and no castle");
    } else {
        // The fill starts at the human's castle, so this check needs one; the remaining checks run
        // either way.
        const std::vector<bool> reach = Reachable(level, human->column, human->row);
        for (const Castle& c : castles) {
            if (c.owner == Player::Main) continue;
            if (!reach[c.row * level.columns + c.column])
                problems.push_back(
                    fmt::format("/contents: {}'s castle at [{},{}] cannot be "
                                "reached from the human's castle",
                                PlayerName(c.owner), c.column, c.row));
        }
    }
    // A level without any castle gets both this line and the one about the human player.
    if (castles.size() < 2) problems.push_back("/tiles: the level has no opponent");
    for (const Castle& c : castles) {
        if (c.owner == Player::Main) continue;
        if (BotFor(level, c.owner).checkTime <= 0.0f)
            problems.push_back(fmt::format("/bots: {} plays but has no tuning (checkTime 0)",
                                           PlayerName(c.owner)));
    }
    const float needed = CameraSizeToFit(level, room);
    // The small tolerance keeps float rounding from failing a level whose size fits exactly. The
    // message rounds the needed size up to a tenth, since rounding 6.52 to the nearest would
    // suggest 6.5, which still fails.
    if (level.cameraSize + 1e-3f < needed)
        problems.push_back(fmt::format(
            "/cameraSize: {:g} does not show the {}x{} board between the HUD bars of a portrait "
            "screen; it needs at least {:.1f}",
            level.cameraSize, level.columns, level.rows, std::ceil(needed * 10.0f) / 10.0f));
    return problems;
}

// A configuration that fails to load counts as one problem and ends the run without a summary
// line.
int CheckLevels(std::ostream& out) {
    const auto config = Data::GameConfig::Load();
    if (!config) {
        out << "GameConfig.json: cannot be loaded (see the log above)\n";
        return 1;
    }
    int problems = 0;
    for (int number = 1; number <= config->levelsCount; ++number) {
        const std::string name = fmt::format("Level {}", number);
        const auto level = Content::LevelLoader::Load(name);
        // A level that fails to load counts as one problem and skips the rules, which need its
        // data; the levels after it are still checked.
        if (!level.ok()) {
            out << level.error() << '\n';
            ++problems;
            continue;
        }
        for (const std::string& problem : CheckLevelRules(level.value())) {
            out << name << ".json: " << problem << '\n';
            ++problems;
        }
    }
    out << fmt::format("check-levels: {} levels, {} problem{}\n", config->levelsCount, problems,
                       problems == 1 ? "" : "s");
    return problems;
}

}  // namespace Sim
