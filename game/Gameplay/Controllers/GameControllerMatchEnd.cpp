// Player elimination and match end: the fall of a castle, win and loss, the second chance.

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "engine/async/Delay.h"
#include "engine/base/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/Analytics/AppMetricaAnalyticsController.h"
#include "game/Audio/AudioService.h"
#include "game/Data/GameConfig.h"
#include "game/GameGUI/GUIController.h"
#include "game/GameGUI/GUISpeedButton.h"
#include "game/GameGUI/Popovers/GUILostPopover.h"
#include "game/GameGUI/Popovers/GUIWinPopover.h"
#include "game/Gameplay/Bots/BotController.h"
#include "game/Gameplay/Buildings/Building.h"
#include "game/Gameplay/Controllers/GameController.h"
#include "game/Gameplay/Tiles/Tile.h"
#include "game/Gameplay/Units/Unit.h"
#include "game/Services/ProgressService.h"

namespace Gameplay::Controllers {

using Buildings::Building;
using Model::Player;
using Tiles::Tile;
using Units::Unit;
using LostResult = GameGUI::Popovers::GUILostPopover::LostPopoverResult;

// Removes a player from the match: units and buildings go at once, then the land passes over tile
// by tile with a pause after each, and finally the stock. Since the waits let the rest of the game
// run on, whatever is needed after them is either held here or looked up anew.
Engine::Task<> GameController::DestroyPlayer(Player destroyer, Player destroyingPlayer) {
    const Engine::Ref<GameController> self(this);
    // Compared with _matchGeneration after the waits to tell whether another level has been built
    // since this elimination began.
    const std::uint64_t generation = _matchGeneration;
    if (destroyer == destroyingPlayer) {
        Engine::Debug::LogError(fmt::format("DestroyPlayer: player {} cannot be its own destroyer",
                                            static_cast<int>(destroyer)));
        co_return;
    }
    // Held, not looked up again: the fallen player leaves the match while its land changes hands.
    const std::shared_ptr<PlayerData> fallen = SharedData(destroyingPlayer);
    if (!fallen) co_return;
    // The bound also keeps out a negative player value, which the cast would turn into a very
    // large index.
    if (const auto index = static_cast<std::size_t>(destroyingPlayer); index < _fellTo.size())
        _fellTo[index] = destroyer;
    // The destroyer may fall too while the land goes over: what is left then goes to whoever
    // holds the destroyer's land. A level built meanwhile keeps the record it started with.
    const std::shared_ptr<PlayerData> winner = SharedData(destroyer);
    // Asked again for each tile and once more for the stock. If B destroys A and C then destroys B
    // halfway through, A's remaining tiles go to C. The record in the pair can be null, so callers
    // test it before use.
    const auto recipient = [this, generation, destroyer, &winner]() {
        const Player holder = generation == _matchGeneration ? LandHolder(destroyer) : destroyer;
        return std::make_pair(holder, generation == _matchGeneration ? SharedData(holder) : winner);
    };
    Building* castle = fallen->Castle();

    // Started while the fallen record still holds its stock. Both flags are false, so the amounts
    // appear as one coin label and one wood label over the castle's tile; without a castle nothing
    // is shown.
    if (destroyer == Player::Main)
        AnimateCollectedResources(
            castle ? castle->Tile() : nullptr, fallen->Coins(), fallen->Woods(),
            delayBetweenCollectedResourcesAnimationOnDestroyPlayer,
            delayBetweenCollectedResourcesAnimationOnDestroyPlayer, false, false);
    if (destroyingPlayer == Player::Main) {
        // Kept outside the record, which is dropped below; RecoverPlayer adds these amounts back
        // if the human takes the second chance.
        _mainResources = fallen->GetResources();
        DeactivateGameInput();
    }
    for (const auto& bot : _botControllers) {
        // The search stops at the first match, which relies on a player having no more than one
        // bot controller.
        if (bot && bot->Player() == destroyingPlayer) {
            bot->Stop();
            break;
        }
    }
    for (const auto& unit : fallen->Units()) {
        if (!unit) continue;
        // Taken off the record before OnDeath, so anything that call sets off already finds the
        // unit unlisted.
        fallen->RemoveUnit(*unit);
        unit->OnDeath(false);
    }
    for (const auto& building : fallen->Buildings()) {
        if (!building) continue;
        fallen->RemoveBuilding(*building);
        MatchEvent removed;
        removed.kind = MatchEventKind::Destroyed;
        removed.player = destroyingPlayer;
        removed.buildingType = building->Type();
        removed.tile = building->Tile();
        removed.other = destroyer;
        removed.detail = "elimination";
        RaiseMatchEvent(removed);
        // Comes last, because the event above still reads the building's type and tile.
        building->DestroyBuilding();
    }
    if (castle) _castlePosition = castle->transform().position();

    const int offset = Engine::ToMilliseconds(gameConfig ? gameConfig->recoveryTimeOffset : 0.0f);
    // Passes on the tile nearest to the castle's position in each round, so the land falls from
    // the centre outward: tiles at distances 1, 3 and 2 go in the order 1, 2, 3. The search starts
    // afresh each time because the record's tiles may change during the wait. The loop ends when
    // no live tile is left.
    for (;;) {
        Tile* nearest = nullptr;
        float nearestDistance = std::numeric_limits<float>::infinity();
        for (const auto& tile : fallen->Tiles()) {
            if (!tile) continue;
            const float distance =
                Engine::Vector3::Distance(tile->transform().position(), _castlePosition);
            // With equal distances the tile that comes first in the record wins.
            if (distance < nearestDistance) {
                nearestDistance = distance;
                nearest = tile.Get();
            }
        }
        if (!nearest) break;
        const auto [holder, holderRecord] = recipient();
        nearest->OwnWith(holder, nullptr, true);
        if (holderRecord) holderRecord->AddTile(*nearest);
        // The loop depends on this step: a tile that stayed in the record would be picked as the
        // nearest again and again.
        fallen->RemoveTile(*nearest);
        MatchEvent event;
        event.kind = MatchEventKind::Handover;
        event.tile = nearest;
        event.player = destroyingPlayer;
        event.other = holder;
        RaiseMatchEvent(event);
        PlayAudioCellRotationDestroyedCastle();
        co_await Engine::Delay(offset);
        // Only the controller needs this test, since the shared pointers keep both records alive
        // across the wait.
        if (!self) co_return;
    }

    // The holder may have changed during the last wait, so it is determined once more. The coins
    // and wood are also read only now, which includes changes made to the fallen stock during the
    // handover.
    const auto [holder, holderRecord] = recipient();
    if (holderRecord) {
        holderRecord->AddCoins(fallen->Coins());
        holderRecord->AddWoods(fallen->Woods());
    }
    PlayAudioAddCoins(destroyer);
    // Has to come before CheckIfGameCompleted, whose test for a win counts the players still in
    // the match.
    RemoveData(*fallen);

    MatchEvent eliminated;
    eliminated.kind = MatchEventKind::Eliminated;
    eliminated.player = destroyingPlayer;
    eliminated.other = destroyer;
    RaiseMatchEvent(eliminated);

    // A level built meanwhile is another match: this one can no longer end.
    if (generation != _matchGeneration) co_return;
    co_await CheckIfGameCompleted(holder, destroyingPlayer);
}

// The fall of the human is a loss, whoever else remains. A win needs a single remaining player and
// the human as the one who received the land. With three players, the fall of one bot leaves two,
// so neither branch runs and the match goes on.
Engine::Task<> GameController::CheckIfGameCompleted(Player destroyer, Player destroyingPlayer) {
    const std::int32_t level = _progressService ? _progressService->CurrentLevel() : 0;
    MatchEvent event;
    event.kind = MatchEventKind::End;
    event.player = Player::Main;
    if (destroyingPlayer == Player::Main) {
        DeactivateGameInput();
        if (auto* appMetrica = _appMetrica.Get()) appMetrica->LevelFail(level);
        event.other = destroyer;
        event.detail = "loss";
        RaiseMatchEvent(event);
        co_await ShowLostScreen();
    } else if (Players().size() == 1 && destroyer == Player::Main) {
        DeactivateGameInput();
        if (auto* appMetrica = _appMetrica.Get()) appMetrica->LevelFinish(level);
        event.other = destroyingPlayer;
        event.detail = "win";
        RaiseMatchEvent(event);
        co_await ShowWinScreen();
    }
}

// Declares a win without looking at who is still in the match. Report, event and screen match the
// win branch of CheckIfGameCompleted, except that the event names no beaten player.
Engine::Task<> GameController::WinLevelByTutorial() {
    DeactivateGameInput();
    if (auto* appMetrica = _appMetrica.Get())
        appMetrica->LevelFinish(_progressService ? _progressService->CurrentLevel() : 0);
    MatchEvent event;
    event.kind = MatchEventKind::End;
    event.player = Player::Main;
    event.detail = "win";
    RaiseMatchEvent(event);
    co_await ShowWinScreen();
}

// Gives the win animations 1.5 seconds, waits for the popover to finish and then builds the next
// level. A missing popover is only logged, so the game moves on regardless.
Engine::Task<> GameController::ShowWinScreen() {
    const Engine::Ref<GameController> self(this);
    AnimateUnitsForWin(Player::Main);
    if (auto* gui = guiController.Get()) gui->PlayParticlesTimed();
    co_await Engine::Delay(1500);
    if (!self) co_return;
    // Input was switched off when the win was decided and has to be back before the popover
    // appears.
    ActivateGameInput(true);
    if (auto* audio = _audioService.Get()) audio->DOFadeMainTheme(0.18f, 0.5f);

    const Engine::Ref<GameGUI::Popovers::GUIWinPopover> popover =
        guiController ? guiController->winPopover : Engine::Ref<GameGUI::Popovers::GUIWinPopover>();
    if (popover)
        co_await popover->ShowWinPopover();
    else
        Engine::Debug::LogError("GameController: there is no win popover");
    if (!self) co_return;
    // Must precede InstantiateCurrentLevel, which would otherwise build the level just won.
    AdvanceToNextLevel();
    InstantiateCurrentLevel(true);
}

Engine::Task<> GameController::ShowLostScreen() {
    const Engine::Ref<GameController> self(this);
    co_await Engine::Delay(1500);
    if (!self) co_return;
    ActivateGameInput(true);
    if (auto* audio = _audioService.Get()) audio->DOFadeMainTheme(0.18f, 0.5f);

    // Starting from Lost means that without a HUD the level is restarted, as no one could have
    // chosen the second chance.
    LostResult result = LostResult::Lost;
    if (auto* gui = guiController.Get())
        result = co_await gui->ShowLostScreen();
    else
        Engine::Debug::LogError("GameController: no HUD to show the lost popover on");
    if (!self) co_return;

    // Progress has not been advanced, so this builds the same level again. Any other result leads
    // to the recovery below.
    if (result == LostResult::Lost) {
        InstantiateCurrentLevel(true);
        co_return;
    }
    co_await Engine::Delay(1000);
    if (!self) co_return;
    co_await RecoverPlayer(Player::Main, _mainInitTile.Get());
    if (!self) co_return;
    // Brings the music back up after the fade made before the popover, since play goes on in the
    // same level.
    if (auto* audio = _audioService.Get()) audio->DOFadeMainTheme(0.8f, 0.5f);
    UpdateGUI();
}

// Gives the human a new record, conquers the land around the starting tile step by step and puts a
// castle in its centre. Input is only enabled once the last tile has been handled.
Engine::Task<> GameController::RecoverPlayer(Player main, Tile* initTile) {
    const Engine::Ref<GameController> self(this);
    const Engine::Ref<Tile> init(initTile);
    // Without a human castle in the level there is no starting tile to come back to.
    if (!init || !gameConfig) {
        Engine::Debug::LogError(
            "RecoverPlayer: the level has no starting tile of the human castle");
        co_return;
    }
    AddDataForPlayer(main);
    const std::shared_ptr<PlayerData> record = SharedData(main);

    std::vector<Tile*> closest = init->GetClosestTiles(gameConfig->recoveryTiles);
    const Engine::Vector3 origin = init->transform().position();
    // Sorting by distance makes the land grow outward from the starting tile; the stable sort
    // keeps the order of GetClosestTiles for tiles equally far away.
    std::stable_sort(closest.begin(), closest.end(), [&origin](const Tile* a, const Tile* b) {
        return Engine::Vector3::Distance(a->transform().position(), origin) <
               Engine::Vector3::Distance(b->transform().position(), origin);
    });
    // Held as Refs because the loop waits between tiles. A tile that has gone by its turn is
    // skipped, though its pause still takes place.
    std::vector<Engine::Ref<Tile>> tiles(closest.begin(), closest.end());

    const int offset = Engine::ToMilliseconds(gameConfig->recoveryTimeOffset);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        if (Tile* tile = tiles[i].Get()) {
            // The previous owner's record has to let go of the tile, or it would go on listing
            // land that now belongs to the human, which CheckMatchInvariants reports as a break.
            if (tile->HasOwner())
                if (PlayerData* owner = GetPlayerData(tile->GetOwner())) owner->RemoveTile(*tile);
            ConquerTile(Player::Main, nullptr, *tile, true, false, false, false);
        }
        // The castle is placed in the first round, so the human has one before the rest of the
        // land arrives.
        if (i == 0 && init) {
            if (Building* castle = Engine::Instantiate(castleTemplate)) {
                castle->SetOwner(main);
                record->SetCastle(castle);
                // Not through RegisterUnit: the farmer stays under its castle.
                if (Unit* unit = castle->Unit()) {
                    record->AddUnit(*unit);
                    SetFarmerCapacity(*unit);
                }
                // The stock saved at the fall is returned with a bonus on top: 30 saved coins and
                // 50 recovery coins credit 80, while the HUD animates only the 50.
                record->AddCoins(_mainResources.coins + gameConfig->recoveryCoins);
                record->AddWoods(_mainResources.woods + gameConfig->recoveryWoods);
                if (auto* gui = guiController.Get()) {
                    gui->AnimateAddCoins(gameConfig->recoveryCoins);
                    gui->AnimateAddWoods(gameConfig->recoveryWoods);
                }
                init->SetBuilding(*castle);
            } else {
                Engine::Debug::LogError("RecoverPlayer: the castle template has no Building");
            }
        }
        co_await Engine::Delay(offset);
        if (!self) co_return;
    }
    ActivateGameInput(false);
}

void GameController::AnimateUnitsForWin(Player player) {
    if (auto* gui = guiController.Get())
        if (auto* speed = gui->SpeedButton()) speed->ResetSpeed();
    if (const PlayerData* record = GetPlayerData(player))
        for (const auto& unit : record->Units())
            if (unit) unit->OnWin();
}

// The destroyer is chosen to differ from the player being destroyed, since DestroyPlayer refuses a
// player as its own destroyer. That is the human, unless the human is on the list; then it is the
// first other player in the match, or None if nobody else is left.
void GameController::ForceDestroyPlayers(const std::vector<Player>& players) {
    const bool listsMain = std::find(players.begin(), players.end(), Player::Main) != players.end();
    for (const Player player : players) {
        // Looked up in each round, because the destruction of an earlier player may have changed
        // who is still in the match.
        PlayerData* record = GetPlayerData(player);
        if (!record) continue;
        Player destroyer = Player::Main;
        if (listsMain) {
            destroyer = Player::None;
            for (const Player other : Players()) {
                if (other != player) {
                    destroyer = other;
                    break;
                }
            }
        }
        if (Building* castle = record->Castle()) TryDestroyBuilding(destroyer, *castle, true);
    }
}

}  // namespace Gameplay::Controllers
