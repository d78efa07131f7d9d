// Construction and economy: building, the flow of wood, rewards and the collected-amount labels.

#include <fmt/format.h>

#include <vector>

#include "engine/async/Delay.h"
#include "engine/base/Debug.h"
#include "engine/core/GameObject.h"
#include "game/Ads/AdRewardedResourcesController.h"
#include "game/Analytics/AppMetricaAnalyticsController.h"
#include "game/Audio/AudioExtensions.h"
#include "game/Audio/AudioService.h"
#include "game/Data/GameConfig.h"
#include "game/GameGUI/GUIController.h"
#include "game/Gameplay/Buildings/Building.h"
#include "game/Gameplay/Controllers/GameController.h"
#include "game/Gameplay/Controllers/IGameControllerEventsHandler.h"
#include "game/Gameplay/Tiles/Tile.h"
#include "game/Gameplay/Units/ResourceCollector.h"
#include "game/Gameplay/Units/Unit.h"

namespace Gameplay::Controllers {

using Buildings::Building;
using Buildings::BuildingType;
using Model::Player;
using Tiles::Tile;
using Units::Unit;

// True also means that both the player's record and gameConfig exist, which BuildInTileForPlayer
// relies on. Coins and wood must each cover their part of the price, and a stock exactly equal to
// it is enough.
bool GameController::CanPlayerBuild(Player player, BuildingType building) const {
    const PlayerData* record = GetPlayerData(player);
    return record && gameConfig && record->HasResources(gameConfig->PriceForBuilding(building));
}

// Creates the building, enters it in the tile and the record, then takes the price and announces
// the result. The tile's owner and contents are not looked at here; InputSystemBuildingSelected
// does that before it calls this method.
void GameController::BuildInTileForPlayer(Tile& tile, Player player, BuildingType buildingType) {
    if (buildingType == BuildingType::Castle) {
        Engine::Debug::LogError("BuildInTileForPlayer: Can't build castle");
        return;
    }
    if (!CanPlayerBuild(player, buildingType)) return;

    // Castle was turned away above, so the last branch stands for the farm. A new building type
    // would also end up with the farm template unless it gets a branch of its own here.
    const Engine::Template<Building>& buildingTemplate =
        buildingType == BuildingType::Tower        ? towerTemplate
        : buildingType == BuildingType::SpyShelter ? spyShelterTemplate
                                                   : farmTemplate;
    Building* building = Engine::Instantiate(buildingTemplate);
    // Leaving at this point costs the player nothing, because the price is only taken further
    // down.
    if (!building) {
        Engine::Debug::LogError(
            fmt::format("BuildInTileForPlayer: the template for building type {} has no Building",
                        static_cast<int>(buildingType)));
        return;
    }
    // CanPlayerBuild has already established that this record and gameConfig exist, which is why
    // neither is tested again.
    PlayerData* record = GetPlayerData(player);
    building->SetOwner(player);
    tile.SetBuilding(*building);
    record->AddBuilding(*building);
    // A building may bring a unit of its own, which has to be made known to the match as well.
    if (Unit* unit = building->Unit()) RegisterUnit(*unit);
    building->OnBuilt();
    // Copied once, so that the amount taken from the stock and the amount named in the event are
    // the same.
    const Data::GameResources price = gameConfig->PriceForBuilding(buildingType);
    record->DecreaseResources(price);

    MatchEvent event;
    event.kind = MatchEventKind::Build;
    event.player = player;
    event.buildingType = buildingType;
    event.tile = &tile;
    event.price = price;
    RaiseMatchEvent(event);

    // The handler is told after the building is recorded and paid for, so if it reads the record
    // it finds the new stock.
    if (auto* handler = EventsHandler()) handler->BuildingIsBuilt(player, tile, buildingType);
    if (player == Player::Main)
        if (auto* appMetrica = _appMetrica.Get()) appMetrica->BoughtBuilding(buildingType);
    PlayAudioBuildingDeployed(player, buildingType);
}

// Accepts a tap only on an unoccupied tile of the human player. BuildInTileForPlayer does not
// report whether it built anything, so the steps after it run after a refusal too.
void GameController::InputSystemBuildingSelected(Tile& tile, BuildingType type) {
    if (!tile.IsEmpty() || tile.HasBuilding() || tile.GetOwner() != Player::Main) return;
    BuildInTileForPlayer(tile, Player::Main, type);
    // Tests what is left after the purchase. If a tower costs 10 wood and the player had 15, the
    // remaining 5 cannot pay for a second one and the rewarded offer is triggered. A player who
    // could not afford the first tower gets here as well.
    if (type == BuildingType::Tower && gameConfig) {
        const PlayerData* record = GetPlayerData(Player::Main);
        if (record && !record->HasResources(gameConfig->priceForTower))
            if (auto* rewarded = adRewardedResourcesController.Get())
                rewarded->TriggerNotEnoughResourcesForNextTower();
    }
    UpdateGUI();
}

std::int32_t GameController::GetNumberOfBuilt(Player player, BuildingType building) const {
    const PlayerData* record = GetPlayerData(player);
    return record ? record->GetNumberOfBuildings(building) : 0;
}

// The result is a snapshot of plain pointers: it does not keep the tiles alive and does not follow
// later changes of owner. With onlyEmpty set, a building or a resource rules a tile out, while
// units standing on it are not considered.
std::vector<Tile*> GameController::GetTilesForPlayer(Player player, bool onlyEmpty) const {
    std::vector<Tile*> tiles;
    const PlayerData* record = GetPlayerData(player);
    if (!record) return tiles;
    for (const auto& tile : record->Tiles()) {
        if (!tile) continue;
        if (onlyEmpty && (tile->HasBuilding() || tile->HasResource())) continue;
        tiles.push_back(tile.Get());
    }
    return tiles;
}

// --- Wood -----------------------------------------------------------------------------------

Engine::Task<> GameController::TryToAddResourceForUnit(Unit& unit, Tile* tile, float delay) {
    // Taken before the wait, because the controller, the unit or the tile may be gone when the
    // coroutine resumes, and the plain reference and pointer parameters would not show it.
    const Engine::Ref<GameController> self(this);
    const Engine::Ref<Unit> unitRef(&unit);
    const Engine::Ref<Tile> tileRef(tile);
    co_await Engine::Delay(Engine::ToMilliseconds(delay));
    // A unit that died meanwhile carries nothing more.
    if (!self || !unitRef || !IsUnitInPlay(*unitRef)) co_return;
    Units::ResourceCollector* collector = unitRef->ResourceCollector();
    // Asked after the wait and not before it, since the unit may have filled up in the meantime.
    if (!collector || !collector->CanStackResource()) co_return;
    AddResourceToUnit(*unitRef);
    if (unitRef->Player() == Player::Main) {
        // Not awaited, so the sound below does not wait for the label. If the tile has gone, a
        // null pointer is passed on and AnimateCollectedResources ends without showing anything.
        AnimateCollectedResources(tileRef.Get(), 0, 1, 0.0f,
                                  delayBetweenCollectedResourcesAnimation, true, true);
        PlayAudioWoodCollect(Player::Main);
    }
}

// Stacks one piece without asking whether there is room; TryToAddResourceForUnit checks
// CanStackResource before calling.
void GameController::AddResourceToUnit(Unit& unit) {
    unit.OnAxe();
    Units::ResourceCollector* collector = unit.ResourceCollector();
    Engine::GameObject* wood = Engine::Instantiate(woodTemplate);
    if (!collector || !wood) {
        if (!wood) Engine::Debug::LogError("GameController: the wood template builds nothing");
        return;
    }
    collector->StackResource(*wood);

    MatchEvent event;
    event.kind = MatchEventKind::Wood;
    event.player = unit.Player();
    event.detail = "pickup";
    event.amount = 1;
    RaiseMatchEvent(event);
}

// Moves the wood a farmer carries into its owner's stock. A farmer that arrives with nothing still
// raises the event and calls the handler, so listeners have to look at the amount; only the labels
// and the sound depend on there being any pieces.
void GameController::CollectFarmerResources(Unit& unit, Tile* tile) {
    if (!unit.IsFarmer()) return;
    Units::ResourceCollector* collector = unit.ResourceCollector();
    const Player owner = unit.Player();
    // Read once up front, because the stock, the event and the labels all need the number and the
    // collector is emptied at the end.
    const int pieces = collector ? collector->GetNumberOfResources() : 0;
    if (PlayerData* record = GetPlayerData(owner)) record->AddWoods(pieces);

    MatchEvent event;
    event.kind = MatchEventKind::Wood;
    event.player = owner;
    event.tile = tile;
    event.detail = "delivery";
    event.amount = pieces;
    RaiseMatchEvent(event);

    if (auto* handler = EventsHandler()) handler->WoodsAddedForPlayer(owner);
    if (pieces > 0 && owner == Player::Main) {
        AnimateCollectedResources(tile, 0, pieces, 0.0f, delayBetweenCollectedResourcesAnimation,
                                  true, true);
        PlayAudioWoodDelivered(owner);
    }
    if (collector) collector->ClearResources();
}

// --- Rewards --------------------------------------------------------------------------------

void GameController::AddRewardedCoins() {
    PlayerData* record = GetPlayerData(Player::Main);
    if (!record || !gameConfig) return;
    record->AddCoins(gameConfig->coinsAdReward);
    if (auto* audio = _audioService.Get())
        Audio::AudioExtensions::PlayUISound(*audio, Audio::AudioName::CoinCollect);
    UpdateGUI();
    if (auto* gui = guiController.Get()) gui->AnimateAddCoins(gameConfig->coinsAdReward);
}

// Follows the same order as AddRewardedCoins, with the wood reward and the delivery sound.
void GameController::AddRewardedWoods() {
    PlayerData* record = GetPlayerData(Player::Main);
    if (!record || !gameConfig) return;
    record->AddWoods(gameConfig->woodsAdReward);
    if (auto* audio = _audioService.Get())
        Audio::AudioExtensions::PlayUISound(*audio, Audio::AudioName::WoodDelivered);
    UpdateGUI();
    if (auto* gui = guiController.Get()) gui->AnimateAddWoods(gameConfig->woodsAdReward);
}

// --- Collected amounts over the board -------------------------------------------------------

Engine::Task<> GameController::AnimateCollectedResources(Tile* tile, std::int32_t coins,
                                                         std::int32_t woods, float initDelay,
                                                         float durationBetweenAnimations,
                                                         bool showCoinsSeparately,
                                                         bool showWoodsSeparately) {
    // Coins are shown before wood. When shown separately, a label of 1 appears per piece with a
    // pause after it: 3 pieces at 0.2 seconds appear 0, 0.2 and 0.4 seconds after the initial
    // delay. Otherwise one label carries the whole amount.
    const Engine::Ref<GameController> self(this);
    const Engine::Ref<Tile> tileRef(tile);
    const int between = Engine::ToMilliseconds(durationBetweenAnimations);
    // Every step ends quietly once the controller, its HUD or the tile is gone.
    const auto alive = [&]() { return self && guiController && tileRef; };

    co_await Engine::Delay(Engine::ToMilliseconds(initDelay));
    if (!alive()) co_return;

    if (showCoinsSeparately) {
        for (std::int32_t i = 0; i < coins; ++i) {
            guiController->ShowGetCoinForTileAnimation(tileRef.Get(), 1);
            co_await Engine::Delay(between);
            if (!alive()) co_return;
        }
    } else if (coins > 0) {
        // The pause separates this label from the wood that follows. With no coins there is
        // neither label nor pause, and the wood starts at once.
        guiController->ShowGetCoinForTileAnimation(tileRef.Get(), coins);
        co_await Engine::Delay(between);
        if (!alive()) co_return;
    }

    if (showWoodsSeparately) {
        for (std::int32_t i = 0; i < woods; ++i) {
            guiController->ShowGetWoodsForTileAnimation(tileRef.Get(), 1);
            co_await Engine::Delay(between);
            if (!alive()) co_return;
        }
    } else if (woods > 0) {
        guiController->ShowGetWoodsForTileAnimation(tileRef.Get(), woods);
    }
}

}  // namespace Gameplay::Controllers
