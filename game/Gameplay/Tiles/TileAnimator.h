#pragma once

#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "game/Gameplay/Tiles/TileAnimatorProfile.h"

namespace Engine {
class MeshRenderer;
}
namespace Gameplay::Units {
class Unit;
}

namespace Gameplay::Tiles {

class Tile;
class TileComponentsSetter;

// The tile's conquest animation: a full turn of the platform about a horizontal axis chosen
// from where the conqueror stands, and two other effects that the match does not use.
class TileAnimator : public Engine::Component {
public:
    TileAnimator();
    TileAnimator(const TileAnimator& other);
    ~TileAnimator() override;

    static constexpr const char* EmissionKeyword = "_EMISSION";

    // Null: the profile's defaults.
    std::shared_ptr<const Animation_Profiles::TileAnimatorProfile> profile;

    void Awake() override;

    // Applies the new owner's colour at once, then flips the current platform piece once any
    // earlier flip of this tile has completed. Ends when the flip has started.
    Engine::Task<> RotateAnimateOwning(Units::Unit* owner);
    // atan2 of the point's offset from the tile (z over x), in degrees.
    float GetAngleToPoint(const Engine::Vector3& conquerPosition) const;
    // Glow, shrink, recolour, grow back.
    Engine::Sequence ScaleAnimateOwning();
    // Glow, rise, recolour, settle back.
    Engine::Sequence PushAnimateOwning();

    // The flip's Euler angles about x (in .x) and z (in .z) for a conqueror seen at
    // `angle` degrees (as GetAngleToPoint gives it).
    static Engine::Vector3 FlipEulerAngles(float angle);

private:
    static Engine::Task<> Flip(Engine::Ref<TileAnimator> self, float angle);
    // `lift` true: a vertical push by moveY; false: a scale to targetScale.
    Engine::Sequence OwningEffect(bool lift);
    const Animation_Profiles::TileAnimatorProfile& Profile() const;

    Engine::Ref<Tile> _tile;
    Engine::Ref<TileComponentsSetter> _tileComponentsSetter;
    Engine::Tween _currentOwnAnimation;
};

}  // namespace Gameplay::Tiles
