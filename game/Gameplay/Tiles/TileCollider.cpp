/*
 * Keeps the list of units over a tile in step with trigger events and tells each unit of the
 * change, so that the unit can keep the matching list of tile colliders. Entry and exit call the
 * unit back; UnitDestroyed edits this side alone.
 */
#include "game/Gameplay/Tiles/TileCollider.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/Gameplay/Units/Unit.h"

namespace Gameplay::Tiles {

TileCollider::TileCollider() = default;
TileCollider::TileCollider(const TileCollider& other) = default;
TileCollider::~TileCollider() = default;

void TileCollider::OnTriggerEnter(Engine::Collider& other) {
    if (auto* unit = other.gameObject().GetComponent<Units::Unit>()) AddUnit(*unit);
}

void TileCollider::OnTriggerExit(Engine::Collider& other) {
    if (auto* unit = other.gameObject().GetComponent<Units::Unit>()) RemoveUnit(*unit);
}

void TileCollider::AddUnit(Units::Unit& unit) {
    const bool listed = std::any_of(_units.begin(), _units.end(),
                                    [&](const Engine::Ref<Units::Unit>& u) { return u == &unit; });
    // A second entry leaves both lists as they are, so one RemoveUnit is enough to undo it.
    if (listed) return;
    _units.emplace_back(&unit);
    unit.AddedToTileCollider(*this);
}

void TileCollider::RemoveUnit(Units::Unit& unit) {
    auto it = std::find_if(_units.begin(), _units.end(),
                           [&](const Engine::Ref<Units::Unit>& u) { return u == &unit; });
    if (it == _units.end()) return;
    _units.erase(it);
    unit.RemovedFromTileCollider(*this);
}

// Unit::RemoveFromTileColliders calls this while it walks its own list; a call to
// RemovedFromTileCollider from here would erase from the vector being walked.
void TileCollider::UnitDestroyed(Units::Unit& unit) {
    // Units already gone are dropped on the way, so the list never holds a dead entry for long.
    std::erase_if(_units, [&](const Engine::Ref<Units::Unit>& u) { return !u || u == &unit; });
}

}  // namespace Gameplay::Tiles
