#pragma once

#include <cstdint>
#include <string_view>

namespace Gameplay::Model {

// Stored in level files and sent to analytics: the values are fixed.
enum class Player : std::int32_t { None = 0, Main = 1, Red = 2, Purple = 3, Yellow = 4 };

// The enumeration's own names, as logs, level files and the sim's reports spell them.
constexpr std::string_view PlayerName(Player player) {
    switch (player) {
        case Player::Main:
            return "Main";
        case Player::Red:
            return "Red";
        case Player::Purple:
            return "Purple";
        case Player::Yellow:
            return "Yellow";
        case Player::None:
            break;
    }
    return "None";
}

}  // namespace Gameplay::Model
