/*
 * Names the building kinds and fixes their 32-bit numbers explicitly.
 */
#pragma once

#include <cstdint>

namespace Gameplay::Buildings {

enum class BuildingType : std::int32_t { Castle = 0, Farm = 1, SpyShelter = 2, Tower = 3 };

}  // namespace Gameplay::Buildings
