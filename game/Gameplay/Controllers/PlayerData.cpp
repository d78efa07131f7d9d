/*
 * Holds one player's units, land, buildings, castle and stock, and keeps physics contacts in step
 * with them. Ordinary units ignore collisions with their owner's tiles, while spies ignore the
 * whole board, so units and tiles must come and go through the Add and Remove methods. The game
 * controller has to be set before units are added, because it is handed on to them and supplies
 * the board's tiles for spies.
 */
#include "game/Gameplay/Controllers/PlayerData.h"

#include <algorithm>

#include "engine/physics/Physics.h"
#include "game/Gameplay/Buildings/Building.h"
#include "game/Gameplay/Controllers/GameController.h"
#include "game/Gameplay/Tiles/Tile.h"
#include "game/Gameplay/Units/Unit.h"

namespace Gameplay::Controllers {
namespace {

// Compares addresses, so a Ref that has become empty matches no item.
template <class T>
auto FindIn(const std::vector<Engine::Ref<T>>& list, const T& item) {
    return std::find_if(list.begin(), list.end(),
                        [&item](const Engine::Ref<T>& ref) { return ref.Get() == &item; });
}

template <class T>
bool Contains(const std::vector<Engine::Ref<T>>& list, const T& item) {
    return FindIn(list, item) != list.end();
}

void SetIgnore(Engine::Collider* a, Engine::Collider* b, bool ignore) {
    if (a && b) Engine::Physics::IgnoreCollision(*a, *b, ignore);
}

}  // namespace

// The serial tells records apart, so a unit's mark from one record does not count as membership in
// another.
PlayerData::PlayerData() : _serial(++s_lastSerial) {}

void PlayerData::SetGameController(Controllers::GameController* controller) {
    _gameController = controller;
}

void PlayerData::SetCastle(Buildings::Building* castle) {
    _castle = castle;
}

bool PlayerData::HasUnit(const Units::Unit& unit) const {
    // The list's Refs name only live units.
    return unit.IsAlive() && unit.IsListedIn(_serial);
}

bool PlayerData::HasTile(const Tiles::Tile& tile) const {
    return Contains(_tiles, tile);
}

bool PlayerData::HasBuilding(const Buildings::Building& building) const {
    return Contains(_buildings, building);
}

void PlayerData::SetUnitTileContacts(Units::Unit& unit, bool ignore) {
    Engine::Collider* unitCollider = unit.Collider();
    if (!unitCollider) return;
    if (unit.IsSpy()) {
        // Spies roam the whole board: they ignore every tile, whoever owns it.
        if (auto* controller = _gameController.Get())
            for (const auto& tile : controller->TileRefs())
                if (tile) SetIgnore(unitCollider, tile->Collider(), ignore);
        return;
    }
    for (const auto& tile : _tiles)
        if (tile) SetIgnore(unitCollider, tile->Collider(), ignore);
}

void PlayerData::AddUnit(Units::Unit& unit) {
    if (HasUnit(unit)) return;
    _units.emplace_back(&unit);
    // HasUnit reads this mark and not the list, so the two have to change together here and in
    // RemoveUnit.
    unit.SetListedIn(_serial, true);
    unit.SetGameController(_gameController.Get());
    unit.SetSpeedMultiplier(_speedMultiplier);
    SetUnitTileContacts(unit, true);
}

void PlayerData::RemoveUnit(Units::Unit& unit) {
    auto it = FindIn(_units, unit);
    if (it == _units.end()) return;
    _units.erase(it);
    unit.SetListedIn(_serial, false);
    SetUnitTileContacts(unit, false);
}

void PlayerData::AddTile(Tiles::Tile& tile) {
    if (HasTile(tile)) return;
    _tiles.emplace_back(&tile);
    Engine::Collider* tileCollider = tile.Collider();
    // Covers units that were there before the tile; AddUnit takes care of the opposite order.
    for (const auto& unit : _units)
        if (unit) SetIgnore(unit->Collider(), tileCollider, true);
}

void PlayerData::RemoveTile(Tiles::Tile& tile) {
    auto it = FindIn(_tiles, tile);
    if (it == _tiles.end()) return;
    _tiles.erase(it);
    Engine::Collider* tileCollider = tile.Collider();
    for (const auto& unit : _units) {
        // A spy stays clear of every tile, this one included.
        if (unit && !unit->IsSpy()) SetIgnore(unit->Collider(), tileCollider, false);
    }
}

void PlayerData::AddBuilding(Buildings::Building& building) {
    if (HasBuilding(building)) return;
    _buildings.emplace_back(&building);
}

void PlayerData::RemoveBuilding(Buildings::Building& building) {
    auto it = FindIn(_buildings, building);
    if (it != _buildings.end()) _buildings.erase(it);
    // Set even if the castle was not in the list, since SetCastle stores it without adding it to
    // the buildings.
    if (building.IsCastle()) _isDestroyed = true;
}

bool PlayerData::HasResources(const Data::GameResources& resources) const {
    return _coins >= resources.coins && _woods >= resources.woods;
}

std::int32_t PlayerData::GetNumberOfBuildings(Buildings::BuildingType building) const {
    return static_cast<std::int32_t>(
        std::count_if(_buildings.begin(), _buildings.end(),
                      [building](const Engine::Ref<Buildings::Building>& b) {
                          return b && b->Type() == building;
                      }));
}

// Stops at zero for coins and wood separately: paying 5 coins out of 3 leaves 0, not -2. A
// shortfall goes unreported, so affordability has to be tested beforehand.
void PlayerData::DecreaseResources(const Data::GameResources& resources) {
    _coins = std::max(0, _coins - resources.coins);
    _woods = std::max(0, _woods - resources.woods);
}

// The refusals come before any change, so a castle with full lives, a missing castle or a short
// stock costs nothing.
void PlayerData::ImproveCastle(const Data::GameResources& priceForImprove) {
    if (_coins < priceForImprove.coins || _woods < priceForImprove.woods) return;
    Buildings::Building* castle = _castle.Get();
    if (!castle || castle->NumberOfLives() == Buildings::Building::MaxLives) return;
    castle->IncreaseLife();
    DecreaseResources(priceForImprove);
}

void PlayerData::SetSpeedMultiplier(float speedMultiplier) {
    // Kept as well as passed on, so that AddUnit can give the current speed to units that join
    // later.
    _speedMultiplier = speedMultiplier;
    for (const auto& unit : _units)
        if (unit) unit->SetSpeedMultiplier(speedMultiplier);
}

}  // namespace Gameplay::Controllers
