#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace Gameplay::Units {
class Unit;
}

namespace Gameplay::Tiles {

class Tile;
class TileComponentsSetter;

// The tile's conquest animation.
class TileAnimator : public Engine::Component {
public:
    TileAnimator();
    TileAnimator(const TileAnimator& other);
    ~TileAnimator() override;

    static constexpr const char* EmissionKeyword = "_EMISSION";

    void Awake() override;

    // Applies the new owner's colour at once; the flip itself belongs to the visuals.
    void RotateAnimateOwning(Units::Unit* owner);
    // atan2 of the point's offset from the tile (z over x), in degrees.
    float GetAngleToPoint(const Engine::Vector3& conquerPosition) const;

private:
    Engine::Ref<Tile> _tile;
    Engine::Ref<TileComponentsSetter> _tileComponentsSetter;
};

}  // namespace Gameplay::Tiles
