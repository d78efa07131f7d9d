/*
 * Gives the toolbar's button kinds fixed numbers from 0 to 5.
 */
#pragma once

#include <cstdint>

namespace Data {

enum class ButtonsType : std::int32_t {
    Clear = 0,
    Tree = 1,
    Castle = 2,
    Tile = 3,
    CameraUp = 4,
    CameraDown = 5
};

}  // namespace Data
