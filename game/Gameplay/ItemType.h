/*
 * Fixes the numbers of the resource kinds; Tree is 0.
 */
#pragma once

#include <cstdint>

namespace Gameplay {

enum class ItemType : std::int32_t { Tree = 0 };

}  // namespace Gameplay
