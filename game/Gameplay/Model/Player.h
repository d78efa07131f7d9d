#pragma once

#include <cstdint>

namespace Gameplay::Model {

// Stored in level files and sent to analytics: the values are fixed.
enum class Player : std::int32_t { None = 0, Main = 1, Red = 2, Purple = 3, Yellow = 4 };

}  // namespace Gameplay::Model
