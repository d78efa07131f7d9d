#pragma once

#include "game/Gameplay/Model/Player.h"

namespace Gameplay::Model {

// Picks the owner's entry among the five owner slots a component authors (materials, mostly);
// what an unowned thing shows is the caller's choice, given as `none`.
template <class T>
const T& ForOwner(Player owner, const T& none, const T& main, const T& red, const T& purple,
                  const T& yellow) {
    switch (owner) {
        case Player::Main:
            return main;
        case Player::Red:
            return red;
        case Player::Purple:
            return purple;
        case Player::Yellow:
            return yellow;
        case Player::None:
            break;
    }
    return none;
}

}  // namespace Gameplay::Model
