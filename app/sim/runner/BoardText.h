#pragma once

#include <string>
#include <vector>

#include "game/Gameplay/Model/Player.h"

namespace Gameplay::Controllers {
class GameController;
}

namespace Sim {

// The board as text, one character per tile in the level file's layout: the owner's letter
// (M, R, P, Y), '.' unowned, a mark for what stands on it, a space for a hole; then a legend
// and the stock of each player.
std::string BoardText(const Gameplay::Controllers::GameController& controller,
                      const std::vector<Gameplay::Model::Player>& players, double gameSeconds);

}  // namespace Sim
