#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace Content {
struct LevelFile;
}

namespace Sim {

// The room a level must leave on a portrait phone: the camera widens its size on screens
// narrower than `targetRatio`, and the HUD covers a bar at the top and one at the bottom.
struct ScreenRoom {
    float targetRatio = 0.5f;
    float topBarShare = 0.1f;      // of the screen height
    float bottomBarShare = 0.15f;  // the build buttons
    float buildingHeight = 1.2f;   // what stands on the top row still shows
    float sideMargin = 0.3f;       // world units beside the board
};

// What is wrong with a level that the loader accepted: no human castle, no opponent, an
// opponent its units cannot reach, a bot left without tuning, a board that does not fit the
// portrait screen between the HUD bars. One line each; empty when the level is sound.
std::vector<std::string> CheckLevelRules(const Content::LevelFile& level,
                                         const ScreenRoom& room = {});

// The smallest camera size that shows the whole board between the HUD bars.
float CameraSizeToFit(const Content::LevelFile& level, const ScreenRoom& room = {});

// Loads every level the game configuration names (1 to levelsCount) and prints one line per
// problem to `out`, "Level 4.json: ...", then a summary line. Returns the number of problems.
int CheckLevels(std::ostream& out);

}  // namespace Sim
