#pragma once

#include <vector>

#include "game/Data/ButtonsData.h"

namespace Data {

// The buttons of the level-authoring tool; nothing in a match reads them.
class ToolBarConfig {
public:
    std::vector<Data::ButtonsData> ButtonsData;
};

}  // namespace Data
