/*
 * Names the unit kinds, with fixed values in 32 bits.
 */
#pragma once

#include <cstdint>

namespace Gameplay::Units {

enum class UnitType : std::int32_t { Farmer = 0, Spy = 1, Warrior = 2 };

}  // namespace Gameplay::Units
