#pragma once

#include <cstdint>

#include "game/Gameplay/Model/Player.h"

namespace Gameplay::Controllers {
class GameController;
}

namespace Sim {

// What one player holds at a moment; a fallen player (no record, or a fallen castle) holds
// nothing.
struct PlayerSummary {
    Gameplay::Model::Player player = Gameplay::Model::Player::None;
    bool alive = false;
    std::int32_t tiles = 0;
    std::int32_t coins = 0;
    std::int32_t woods = 0;
    std::int32_t buildings = 0;
    std::int32_t units = 0;
    std::int32_t castleLives = 0;

    static PlayerSummary Of(const Gameplay::Controllers::GameController& controller,
                            Gameplay::Model::Player player);
};

}  // namespace Sim
