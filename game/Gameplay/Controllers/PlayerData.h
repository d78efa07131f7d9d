#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "game/Data/GameResources.h"
#include "game/Gameplay/Buildings/BuildingType.h"

namespace Gameplay::Buildings {
class Building;
}
namespace Gameplay::Tiles {
class Tile;
}
namespace Gameplay::Units {
class Unit;
}

namespace Gameplay::Controllers {

class GameController;

// What one player holds in a match. Keeps the physics ignore flags in step with ownership: a
// player's units pass over its own tiles, and spies pass over every tile of the board.
class PlayerData {
public:
    PlayerData();
    // A copy would share the serial its units are listed under.
    PlayerData(const PlayerData&) = delete;
    PlayerData& operator=(const PlayerData&) = delete;

    Controllers::GameController* GameController() const { return _gameController.Get(); }
    void SetGameController(Controllers::GameController* controller);
    Buildings::Building* Castle() const { return _castle.Get(); }
    void SetCastle(Buildings::Building* castle);
    bool IsDestroyed() const { return _isDestroyed; }

    // Copies, so callers may change the record while walking them.
    std::vector<Engine::Ref<Units::Unit>> Units() const { return _units; }
    std::vector<Engine::Ref<Tiles::Tile>> Tiles() const { return _tiles; }
    std::vector<Engine::Ref<Buildings::Building>> Buildings() const { return _buildings; }
    std::int32_t Coins() const { return _coins; }
    std::int32_t Woods() const { return _woods; }
    float SpeedMultiplier() const { return _speedMultiplier; }

    bool HasUnit(const Units::Unit& unit) const;
    bool HasTile(const Tiles::Tile& tile) const;
    bool HasBuilding(const Buildings::Building& building) const;
    std::size_t UnitCount() const { return _units.size(); }
    std::size_t TileCount() const { return _tiles.size(); }

    void AddUnit(Units::Unit& unit);
    void RemoveUnit(Units::Unit& unit);
    void AddTile(Tiles::Tile& tile);
    void RemoveTile(Tiles::Tile& tile);
    void AddBuilding(Buildings::Building& building);
    // A castle marks the record destroyed, listed or not.
    void RemoveBuilding(Buildings::Building& building);

    void AddCoins(std::int32_t addCoins) { _coins += addCoins; }
    void AddWoods(std::int32_t addWoods) { _woods += addWoods; }
    bool HasResources(const Data::GameResources& resources) const;
    Data::GameResources GetResources() const { return {_coins, _woods}; }
    std::int32_t GetNumberOfBuildings(Buildings::BuildingType building) const;
    // Never below 0.
    void DecreaseResources(const Data::GameResources& resources);
    // One life for the price, unless the castle is at its maximum or the price is not met.
    void ImproveCastle(const Data::GameResources& priceForImprove);
    void SetSpeedMultiplier(float speedMultiplier);

private:
    void SetUnitTileContacts(Units::Unit& unit, bool ignore);

    // Never reused: a unit names the records that list it by their serials.
    static inline std::uint64_t s_lastSerial = 0;
    std::uint64_t _serial;
    Engine::Ref<Controllers::GameController> _gameController;
    Engine::Ref<Buildings::Building> _castle;
    bool _isDestroyed = false;
    std::vector<Engine::Ref<Units::Unit>> _units;
    std::vector<Engine::Ref<Tiles::Tile>> _tiles;
    std::vector<Engine::Ref<Buildings::Building>> _buildings;
    std::int32_t _coins = 0;
    std::int32_t _woods = 0;
    float _speedMultiplier = 1.0f;
};

}  // namespace Gameplay::Controllers
