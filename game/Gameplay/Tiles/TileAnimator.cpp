#include "game/Gameplay/Tiles/TileAnimator.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "game/Gameplay/Tiles/Tile.h"
#include "game/Gameplay/Tiles/TileComponentsSetter.h"
#include "game/Gameplay/Units/Unit.h"

namespace Gameplay::Tiles {

TileAnimator::TileAnimator() = default;
TileAnimator::TileAnimator(const TileAnimator& other) = default;
TileAnimator::~TileAnimator() = default;

void TileAnimator::Awake() {
    _tile = GetComponent<Tile>();
    _tileComponentsSetter = GetComponent<TileComponentsSetter>();
}

void TileAnimator::RotateAnimateOwning(Units::Unit* /*owner*/) {
    if (_tile && _tileComponentsSetter) _tileComponentsSetter->UpdateMaterials(*_tile);
}

float TileAnimator::GetAngleToPoint(const Engine::Vector3& conquerPosition) const {
    const Engine::Vector3 at = transform().position();
    return std::atan2(conquerPosition.z - at.z, conquerPosition.x - at.x) * 180.0f /
           Engine::Mathf::PI;
}

}  // namespace Gameplay::Tiles
