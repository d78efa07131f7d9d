#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class Collider;
}
namespace Gameplay::Units {
class Unit;
}

namespace Gameplay::Tiles {

// The tile's trigger volume: lists the units over the tile, each once, in order of entry.
class TileCollider final : public Engine::Component {
public:
    TileCollider();
    TileCollider(const TileCollider& other);
    ~TileCollider() override;

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

    void AddUnit(Units::Unit& unit);
    void RemoveUnit(Units::Unit& unit);
    // The unit leaves on its own (death, deactivation): no call back to it.
    void UnitDestroyed(Units::Unit& unit);

    const std::vector<Engine::Ref<Units::Unit>>& CurrentUnits() const { return _units; }
    std::vector<Engine::Ref<Units::Unit>>& CurrentUnits() { return _units; }

private:
    std::vector<Engine::Ref<Units::Unit>> _units;
};

}  // namespace Gameplay::Tiles
