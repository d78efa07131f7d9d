#pragma once

#include <cstdint>

namespace Extensions {

// The faces of a box in its local frame.
enum class BoxDirection : std::int32_t {
    Right = 0,     // +x
    Left = 1,      // -x
    Forward = 2,   // +z
    Backward = 3,  // -z
    Top = 4,       // +y
    Down = 5,      // -y
};

}  // namespace Extensions
