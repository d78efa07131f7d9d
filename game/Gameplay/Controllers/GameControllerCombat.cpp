// Conquest and combat: tiles changing hands, units dying, buildings losing lives.

#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/Ads/AdRewardedResourcesController.h"
#include "game/Analytics/AppMetricaAnalyticsController.h"
#include "game/Audio/AudioExtensions.h"
#include "game/Audio/AudioService.h"
#include "game/Data/GameConfig.h"
#include "game/Extensions/EnumerableExtensions.h"
#include "game/Gameplay/Buildings/Building.h"
#include "game/Gameplay/Buildings/UnitRestorer.h"
#include "game/Gameplay/Controllers/GameController.h"
#include "game/Gameplay/Controllers/IGameControllerEventsHandler.h"
#include "game/Gameplay/Tiles/Tile.h"
#include "game/Gameplay/Units/Unit.h"

namespace Gameplay::Controllers {

using Audio::AudioName;
using Buildings::Building;
using Buildings::BuildingType;
using Model::Player;
using Tiles::Tile;
using Units::Unit;
using Units::UnitType;

// Resolves a tile changing hands, from the owner's building and units on it through to records,
// coins, sounds and match events. ConquerTile drives the flow, and TryDestroyBuilding and
// DestroyUnit call each other: a unit's death costs its home a life, and a building with no lives
// left can take its unit with it. That recursion ends because a unit leaves its owner's record
// before its home is hit, and the hit is made without asking for the unit again. Player records
// and the current damaging unit type are shared by the whole chain, so the order of removals
// matters.
void GameController::RaiseMatchEvent(const MatchEvent& event) const {
    if (!matchEvent.Empty()) matchEvent.Invoke(event);
}

// The previous type is saved before it is overwritten and put back by the destructor, so nested
// damage scopes unwind correctly. If a warrior's scope encloses one without a unit, events inside
// the inner scope name no type and later ones name the warrior again.
GameController::DamageBy::DamageBy(GameController& controller, std::optional<UnitType> unitType)
    : _controller(controller), _saved(controller._damagingUnit) {
    controller._damagingUnit = unitType;
}

// Settles the old owner's losses first, then hands over the tile, then credits the new owner.
// Callers pick through the flags whether units die, coins are paid, the advert check runs and the
// building's fall is heard.
void GameController::ConquerTile(Player owner, Unit* conquer, Tile& tile, bool killUnitsInTile,
                                 bool addCoins, bool checkForTrigger, bool playDestroySound) {
    // Stays in force until the method returns, including the early return below, so damage done by
    // this conquest carries the conqueror's unit type.
    const DamageBy damageBy(*this, conquer ? std::optional(conquer->UnitType()) : std::nullopt);
    const Engine::Ref<Tile> tileRef(&tile);
    // Read before any damage is done, since a falling castle can change who owns the tile and the
    // event must name the owner the conquest started from.
    const Player previousOwner = tile.GetOwner();
    std::int32_t amount = gameConfig ? gameConfig->coinsForConquerEmptyTile : 0;
    if (tile.HasOwner()) {
        // A castle can stand on land an enemy took from under it; its owner taking the tile
        // back must not damage it.
        Building* building = tile.Building();
        if (building && building->Owner() != owner) {
            if (playDestroySound) PlayAudioDestroyBuilding(*building);
            TryDestroyBuilding(owner, *building, true);
        }
        if (killUnitsInTile) {
            // Victims are gathered before the first one dies, so the walk over the tile's units is
            // finished by the time DestroyUnit starts changing things. DestroyUnit checks again
            // that each is still in play, so one that died through an earlier death is not paid
            // for twice.
            std::vector<Engine::Ref<Unit>> victims;
            for (const auto& unit : tile.CurrentUnits())
                if (unit && unit->Player() != owner && IsUnitInPlay(*unit)) victims.push_back(unit);
            bool first = true;
            for (const auto& victim : victims) {
                if (!victim) continue;
                // One sound stands for the whole group, however many units die on the tile.
                if (first) PlayAudioUnitKilled(conquer, *victim);
                first = false;
                DestroyUnit(owner, *victim, true);
            }
        }
        // The building and unit losses above can run far-reaching code, so the tile is used again
        // only if it still exists.
        if (!tileRef) return;
        // The owner now: a fallen castle's player may already have handed this tile over.
        if (PlayerData* record = GetPlayerData(tile.GetOwner())) record->RemoveTile(tile);
        amount = gameConfig ? gameConfig->coinsForConquerEnemyTile : 0;
    }

    // Ownership changes before the handler and the event listeners are told. Both run ahead of
    // AddTile and AddCoins below, so a listener must not expect the new owner's record to include
    // this tile or its coins yet.
    tile.OwnWith(owner, conquer, true);
    if (auto* handler = EventsHandler()) handler->TileConquered(owner, tile);
    {
        MatchEvent event;
        event.kind = MatchEventKind::Conquer;
        event.tile = &tile;
        event.player = previousOwner;
        event.other = owner;
        if (conquer) event.unitType = conquer->UnitType();
        event.amount = addCoins ? amount : 0;
        RaiseMatchEvent(event);
    }

    // The animation is for the human player only and is not awaited; the coins are added below
    // without waiting for it.
    if (owner == Player::Main && addCoins)
        AnimateCollectedResources(&tile, amount, 0, 0.0f, delayBetweenCollectedResourcesAnimation,
                                  false, true);

    PlayerData* record = GetPlayerData(owner);
    if (record) record->AddTile(tile);

    if (addCoins && record) {
        record->AddCoins(amount);
        PlayAudioAddCoins(owner);
        if (auto* handler = EventsHandler()) handler->CoinsAddedForPlayer(owner);
    }

    // Runs after AddTile, so the counts include this conquest. With a configured ratio of 2, an
    // opponent on 12 tiles against 5 human ones gives 2.4 and triggers the offer, while 9 against
    // 5 gives 1.8 and does not. The first opponent to reach the ratio ends the search, so one
    // conquest triggers at most once.
    if (checkForTrigger && gameConfig) {
        if (const PlayerData* main = GetPlayerData(Player::Main)) {
            const auto mainTiles = static_cast<float>(main->TileCount());
            for (const DataSlot& slot : _datas) {
                if (!slot.data || slot.player == Player::Main) continue;
                // A float division: with no human tiles any opponent with tiles triggers (x / 0
                // is infinite), and 0 / 0 does not.
                const float ratio = static_cast<float>(slot.data->TileCount()) / mainTiles;
                if (gameConfig->tilesRatioToEnemiesAdTrigger <= ratio) {
                    if (auto* rewarded = adRewardedResourcesController.Get())
                        rewarded->TriggerMainPlayerTilesLessNTimesThanEnemies();
                    break;
                }
            }
        }
    }
}

// A castle's farmer is replaced or hidden, while another unit leaves the match and costs its home
// a life. The check below also covers the record: a unit in play is listed with its owner, which
// is why the record is used without a null test.
void GameController::DestroyUnit(Player destroyer, Unit& unit, bool addReward) {
    // A unit that already died (or hides until the castle brings it back) dies only once.
    if (!IsUnitInPlay(unit)) return;
    PlayerData* record = GetPlayerData(unit.Player());
    Building* home = unit.Building();

    if (home && home->IsCastle()) {
        std::vector<Building*> farms;
        for (const auto& building : record->Buildings())
            if (building && building->Type() == BuildingType::Farm) farms.push_back(building.Get());
        // A farm is given up to keep the castle staffed: one is picked at random and its unit
        // moves to the castle. The farm goes straight from the record to DestroyBuilding, so no
        // life is counted and no Destroyed event is raised for it.
        if (!farms.empty()) {
            record->RemoveUnit(unit);
            unit.OnDeath(false);
            Building* farm = Extensions::EnumerableExtensions::RandomObject(farms);
            Tile* farmTile = farm->Tile();
            // The unit is handed to the castle before the farm is destroyed, while the farm can
            // still supply it.
            home->SetUnit(farm->Unit());
            record->RemoveBuilding(*farm);
            farm->DestroyBuilding();
            MatchEvent event;
            event.kind = MatchEventKind::CastleFarmer;
            event.player = unit.Player();
            event.buildingType = BuildingType::Farm;
            event.tile = farmTile;
            event.detail = "farm";
            RaiseMatchEvent(event);
        } else {
            // With no farm to draw on, the same unit will be used again, so it is hidden and,
            // unlike in the other branches, not removed from its owner's record.
            unit.OnDeath(true);
            unit.SetUnitActive(false);
            MatchEvent event;
            event.kind = MatchEventKind::CastleFarmer;
            event.player = unit.Player();
            event.other = destroyer;
            event.buildingType = BuildingType::Castle;
            event.tile = home->Tile();
            event.detail = "hidden";
            RaiseMatchEvent(event);
            // The restorer gets the hidden unit and later passes it to SetNewCastleUnit. Without a
            // configuration the waiting time is zero.
            if (auto* restorer = home->GetComponent<Buildings::UnitRestorer>()) {
                restorer->StartRestore(gameConfig ? gameConfig->restoreCastleFarmerTime : 0.0f,
                                       unit.Player(), &unit);
                restorer->OnCanRestore.Add(this, &GameController::SetNewCastleUnit);
            }
        }
        // The castle's own farmer is worth nothing and costs the castle no life.
        return;
    }

    // Leaving the record first keeps the unit from being killed a second time while its home is
    // dealt with. The false passed below likewise tells the home not to kill its unit.
    record->RemoveUnit(unit);
    // A unit without a home building is not expected in a level; it simply dies.
    if (home) TryDestroyBuilding(destroyer, *home, false);
    unit.OnDeath(false);

    const std::int32_t reward = addReward && gameConfig ? gameConfig->coinsForKillingUnit : 0;
    if (addReward) {
        if (PlayerData* destroyerRecord = GetPlayerData(destroyer)) {
            destroyerRecord->AddCoins(reward);
            PlayAudioAddCoins(destroyer);
        }
    }
    MatchEvent event;
    event.kind = MatchEventKind::Kill;
    event.unitType = unit.UnitType();
    event.player = unit.Player();
    event.other = destroyer;
    event.amount = reward;
    RaiseMatchEvent(event);
}

// Brings a hidden castle farmer back on a random empty neighbour of the castle's tile that its
// player owns. If there is none it appears at the castle itself, and without a home it stays where
// it is.
void GameController::SetNewCastleUnit(Player player, Unit* unit,
                                      Buildings::UnitRestorer* restorer) {
    // Done even when there is no unit to place: a subscription left behind would make the next
    // restore call this method more than once.
    if (restorer) {
        restorer->OnCanRestore.Remove(this, &GameController::SetNewCastleUnit);
        restorer->StopRestore();
    }
    if (!unit) return;
    Building* home = unit->Building();
    std::vector<Tile*> candidates;
    if (home && home->Tile())
        for (Tile* tile : home->Tile()->GetBordersTiles())
            if (tile->GetOwner() == player && tile->IsEmpty()) candidates.push_back(tile);

    Engine::Transform& t = unit->transform();
    Engine::Vector3 position = t.position();
    Tile* target = Extensions::EnumerableExtensions::RandomObject(candidates);
    const Engine::Vector3 place = target ? target->transform().position()
                                  : home ? home->transform().position()
                                         : position;
    // Only x and z are taken from the chosen place, so the unit keeps its height: from (1, 0.5, 1)
    // to a tile at (4, 0, 7) it ends at (4, 0.5, 7).
    position.x = place.x;
    position.z = place.z;
    t.SetPosition(position);
    unit->SetUnitActive(true);
    t.SetParent(unitsContainer.Get(), true);

    MatchEvent event;
    event.kind = MatchEventKind::CastleFarmer;
    event.player = player;
    event.tile = target ? target : home ? home->Tile() : nullptr;
    event.buildingType = BuildingType::Castle;
    event.detail = "restored";
    RaiseMatchEvent(event);
}

// Going from 2 lives to 1 raises Life with amount 1 and returns false. Going from 1 to 0 raises
// Life with amount 0, then Destroyed, and carries on to the removal.
bool GameController::TryDestroyBuilding(Player destroyer, Building& building, bool destroyUnit) {
    const Engine::Ref<Building> buildingRef(&building);
    const int livesBefore = building.NumberOfLives();
    building.DecreaseLife();
    if (building.NumberOfLives() == 0 && livesBefore == 0) {
        // The second request of a building destroyed together with its unit: it is already down.
    } else {
        MatchEvent event;
        event.kind = MatchEventKind::Life;
        event.player = building.Owner();
        event.buildingType = building.Type();
        event.tile = building.Tile();
        event.unitType = _damagingUnit;
        event.amount = building.NumberOfLives();
        RaiseMatchEvent(event);
        if (building.NumberOfLives() == 0) {
            MatchEvent destroyed;
            destroyed.kind = MatchEventKind::Destroyed;
            destroyed.player = building.Owner();
            destroyed.buildingType = building.Type();
            destroyed.tile = building.Tile();
            destroyed.other = destroyer;
            destroyed.unitType = _damagingUnit;
            destroyed.detail = "damage";
            RaiseMatchEvent(destroyed);
        }
    }
    if (building.NumberOfLives() != 0) return false;

    if (PlayerData* record = GetPlayerData(building.Owner())) record->RemoveBuilding(building);
    // For a building other than a castle, this comes back here through DestroyUnit with
    // destroyUnit false. That inner pass finds the lives already at zero and raises no second pair
    // of events.
    if (destroyUnit)
        if (Unit* unit = building.Unit()) DestroyUnit(destroyer, *unit, true);
    // The inner pass may already have destroyed the building and run the steps below, so nothing
    // more may touch it.
    if (!buildingRef) return true;
    building.DestroyBuilding();
    if (auto* appMetrica = _appMetrica.Get())
        appMetrica->BuildingDestroyed(building.Owner(), building.Type());

    if (building.Type() == BuildingType::Tower) {
        if (building.Owner() == Player::Main)
            if (auto* rewarded = adRewardedResourcesController.Get())
                rewarded->TriggerTowerDestroyed();
        return true;
    }
    if (building.IsCastle()) {
        _castlePosition = building.transform().position();
        // A restore still pending must be cancelled, or the hidden farmer would return for a
        // castle that has fallen.
        if (auto* restorer = building.GetComponent<Buildings::UnitRestorer>()) {
            restorer->OnCanRestore.Remove(this, &GameController::SetNewCastleUnit);
            restorer->StopRestore();
        }
        // The player's fall is a sequence that is not awaited, so a true result does not mean that
        // it has finished.
        DestroyPlayer(destroyer, building.Owner());
    }
    return true;
}

// --- Sound cues -----------------------------------------------------------------------------

void GameController::PlayAudioDestroyBuilding(const Building& building) {
    if (auto* audio = _audioService.Get())
        Audio::AudioExtensions::PlayUISound(*audio, building.IsCastle()
                                                        ? AudioName::CastleDestroyed
                                                        : AudioName::BuildingDestroyed);
}

// A kill between two computer players is silent. It is heard when the human player is on either
// side, or when no killer is given, and only for farmers and warriors.
void GameController::PlayAudioUnitKilled(const Unit* killer, const Unit& killed) {
    auto* audio = _audioService.Get();
    if (!audio) return;
    if (killer && killer->Player() != Player::Main && killed.Player() != Player::Main) return;
    if (killed.UnitType() == UnitType::Farmer)
        Audio::AudioExtensions::PlayUISound(*audio, AudioName::FarmerKilled);
    else if (killed.UnitType() == UnitType::Warrior)
        Audio::AudioExtensions::PlayUISound(*audio, AudioName::GuardKilled);
}

void GameController::PlayAudioBuildingDeployed(Player player, BuildingType buildingType) {
    auto* audio = _audioService.Get();
    if (!audio || player != Player::Main) return;
    if (buildingType == BuildingType::Tower)
        Audio::AudioExtensions::PlayUISound(*audio, AudioName::TowerDeploy);
    else if (buildingType == BuildingType::Farm)
        Audio::AudioExtensions::PlayUISound(*audio, AudioName::FarmDeploy);
}

// Called for whichever player earns coins, so the filter here is what keeps computer players'
// income silent.
void GameController::PlayAudioAddCoins(Player player) {
    if (player != Player::Main) return;
    if (auto* audio = _audioService.Get())
        Audio::AudioExtensions::PlayUISoundIfStopped(*audio, AudioName::CoinCollect);
}

void GameController::PlayAudioWoodCollect(Player player) {
    if (player != Player::Main) return;
    if (auto* audio = _audioService.Get())
        Audio::AudioExtensions::PlayUISoundIfStopped(*audio, AudioName::WoodCollect);
}

void GameController::PlayAudioWoodDelivered(Player player) {
    if (player != Player::Main) return;
    if (auto* audio = _audioService.Get())
        Audio::AudioExtensions::PlayUISound(*audio, AudioName::WoodDelivered);
}

void GameController::PlayAudioCellRotationDestroyedCastle() {
    if (auto* audio = _audioService.Get())
        Audio::AudioExtensions::PlayUISound(*audio, AudioName::CellRotationDestroyedCastle);
}

}  // namespace Gameplay::Controllers
