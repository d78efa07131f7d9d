#pragma once

#include "engine/core/Component.h"

namespace Gameplay {

// Marks the parent object of a level's tiles.
class TilesContainer : public Engine::Component {};

}  // namespace Gameplay
