#pragma once

#include <string>

#include "game/Data/ButtonsType.h"
#include "game/Gameplay/Model/Player.h"

namespace Data {

// One button of the level-authoring toolbar.
struct ButtonsData {
    std::string Image;  // texture name
    ButtonsType Type = ButtonsType::Clear;
    Gameplay::Model::Player Owner = Gameplay::Model::Player::None;
};

}  // namespace Data
