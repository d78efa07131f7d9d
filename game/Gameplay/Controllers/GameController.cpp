/*
 * Runs a match: builds the current level, keeps one record per player and applies the rules when
 * units meet tiles, buildings, resources or one another. Start wires services, HUD and input, then
 * InstantiateCurrentLevel clears the last match and passes the new level's castles, tiles and
 * units to InitLevel. Castles come first there, because they create the player records that tiles,
 * buildings and units look up. The contact handlers report a contact, drop it if a unit is out of
 * play, and then act on it. Coroutines hold a Ref to the controller and test it after their wait.
 */
#include "game/Gameplay/Controllers/GameController.h"

#include <fmt/format.h>

#include <limits>

#include "engine/async/Delay.h"
#include "engine/base/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/Ads/AdController.h"
#include "game/Ads/AdRewardedResourcesController.h"
#include "game/Analytics/AppMetricaAnalyticsController.h"
#include "game/Audio/AudioExtensions.h"
#include "game/Audio/AudioService.h"
#include "game/Data/GameConfig.h"
#include "game/Data/LevelData.h"
#include "game/Extensions/TransformExtensions.h"
#include "game/GameGUI/GUIController.h"
#include "game/GameGUI/GUILoadingController.h"
#include "game/GameGUI/GUISpeedButton.h"
#include "game/GameInput/InputSystem.h"
#include "game/Gameplay/Bots/BotController.h"
#include "game/Gameplay/Buildings/Building.h"
#include "game/Gameplay/Controllers/IGameControllerEventsHandler.h"
#include "game/Gameplay/ResourceItem.h"
#include "game/Gameplay/Tiles/Tile.h"
#include "game/Gameplay/Units/ResourceCollector.h"
#include "game/Gameplay/Units/Unit.h"
#include "game/Services/GameServices.h"
#include "game/Services/ProgressService.h"
#include "game/Tutorial/TutorialController.h"
#include "game/Tutorial/TutorialLevelData.h"
#include "game/Utils/CameraSizeModifier.h"
#include "quorvel/Services/AdsService/Scripts/AdsService.h"
#include "quorvel/Services/AnalyticsService/AnalyticsService.h"

namespace Gameplay::Controllers {

using Buildings::Building;
using Model::Player;
using Tiles::Tile;
using Units::Unit;
using PauseResult = GameGUI::Popovers::GUIPausePopover::PausePopoverResult;

GameController::GameController() = default;

// Copies the scene references, templates and timings. Records, bots, tiles and the rest of the
// match state are left at their defaults, so a copy does not share the PlayerData objects, which
// are held by shared pointer.
GameController::GameController(const GameController& other)
    : Engine::Component(other),
      unitsContainer(other.unitsContainer),
      inputSystem(other.inputSystem),
      levelContainer(other.levelContainer),
      adRewardedResourcesController(other.adRewardedResourcesController),
      adController(other.adController),
      farmTemplate(other.farmTemplate),
      spyShelterTemplate(other.spyShelterTemplate),
      towerTemplate(other.towerTemplate),
      castleTemplate(other.castleTemplate),
      woodTemplate(other.woodTemplate),
      botControllerTemplate(other.botControllerTemplate),
      delayBetweenCollectedResourcesAnimation(other.delayBetweenCollectedResourcesAnimation),
      delayBetweenCollectedResourcesAnimationOnDestroyPlayer(
          other.delayBetweenCollectedResourcesAnimationOnDestroyPlayer),
      gameConfig(other.gameConfig),
      guiController(other.guiController),
      mainCamera(other.mainCamera) {}
GameController::~GameController() = default;

// --- Start-up -------------------------------------------------------------------------------

void GameController::Start() {
    // Services come first: the HUD is given the audio and progress services just below, and the
    // level build reads the stored level index from the progress service.
    SetupServices();
    if (auto* input = inputSystem.Get()) input->SetHandler(this);
    if (auto* gui = guiController.Get())
        gui->Init(gameConfig, _audioService.Get(), _progressService.Get(), adController.Get());
    if (auto* rewarded = adRewardedResourcesController.Get()) {
        rewarded->Init(this, adController.Get(), guiController.Get(),
                       gameConfig ? gameConfig->adDuration : 0.0f,
                       gameConfig ? gameConfig->rewardAdCooldown : 0.0f,
                       gameConfig ? gameConfig->coinsAdReward : 0,
                       gameConfig ? gameConfig->woodsAdReward : 0);
    }
    if (!_analyticsService)
        _analyticsService = Quorvel::Services::Analytics::AnalyticsService::Instance();
    // Has to precede the level build, which reports the level start to _appMetrica; looked up
    // later, the first level would go unreported.
    if (auto* analytics = _analyticsService.Get())
        _appMetrica = analytics->GetAnalyticsController<Analytics::AppMetricaAnalyticsController>();

    InstantiateCurrentLevel(false);

    // With a splash screen present, the freshly built match is frozen and StartGame frees it once
    // the splash has gone. Without one, the same settings, music and level number are applied
    // right away and nothing needs freezing.
    if (GameGUI::GUILoadingController::Instance()) {
        SetGameInactive(true);
        StartGame();
    } else {
        if (_audioService && _progressService) {
            Audio::AudioExtensions::UpdateSettings(*_audioService, *_progressService);
            _audioService->PlayMainTheme();
        }
        ShowCurrentLevelOnHud();
    }

    if (auto* ads = adController.Get()) {
        ads->Init(Quorvel::Services::Ads::AdsService::Instance(), _appMetrica.Get());
        ads->ShowBanner();
    }
}

void GameController::SetupServices() {
    if (auto* services = Services::GameServices::Instance()) {
        _progressService = services->ProgressService();
        _audioService = services->AudioService();
    } else {
        Engine::Debug::LogError("GameController: there is no GameServices in the loaded scenes");
    }
    _analyticsService = Quorvel::Services::Analytics::AnalyticsService::Instance();
}

// Waits for the splash to hide, then applies the audio settings, starts the music and lifts the
// freeze set in Start. The controller can be destroyed during the wait, hence the test of self
// before any member is used.
Engine::Task<> GameController::StartGame() {
    Engine::Ref<GameController> self(this);
    if (auto* splash = GameGUI::GUILoadingController::Instance()) co_await splash->HideSplash();
    if (!self) co_return;
    if (_audioService && _progressService) {
        Audio::AudioExtensions::UpdateSettings(*_audioService, *_progressService);
        _audioService->PlayMainTheme();
    }
    SetGameInactive(false);
    ShowCurrentLevelOnHud();
}

void GameController::ShowCurrentLevelOnHud() {
    // The stored index counts from 0 and the HUD from 1, so index 0 is shown as level 1.
    if (auto* gui = guiController.Get())
        if (auto* progress = _progressService.Get())
            gui->SetCurrentLevel(progress->CurrentLevel() + 1);
}

// --- Level lifecycle ------------------------------------------------------------------------

void GameController::InstantiateCurrentLevel(bool showCurrentLevel) {
    if (auto* container = levelContainer.Get())
        Extensions::TransformExtensions::DestroyAllChilds(*container, false);
    ClearData();

    if (!gameConfig) {
        Engine::Debug::LogError("GameController: no game configuration, no level to build");
        return;
    }
    const std::int32_t index = _progressService ? _progressService->CurrentLevel() : 0;
    const Data::LevelTemplate level = gameConfig->GetLevelForIndex(index);
    if (!level.IsValid()) {
        Engine::Debug::LogError(fmt::format("GameController: level {} (index {}) cannot be built",
                                            gameConfig->GetLevelNumberForIndex(index), index));
        SetLevelError(fmt::format("Level {} cannot be loaded.\n{}",
                                  gameConfig->GetLevelNumberForIndex(index), level.error));
        return;
    }
    SetLevelError({});
    Data::LevelData* levelData = Engine::Instantiate(level.objectTemplate, levelContainer.Get());
    if (!levelData) {
        Engine::Debug::LogError(fmt::format("GameController: the template \"{}\" has no LevelData",
                                            level.objectTemplate.name()));
        return;
    }
    _currentLevelData = levelData;

    // A level without a tutorial controller clears the events handler, so that a handler set
    // during an earlier level gets no events from this match.
    auto* tutorialData = levelData->GetComponent<Tutorial::TutorialLevelData>();
    if (tutorialData && tutorialData->TutorialController())
        tutorialData->TutorialController()->Init(this, gameConfig, guiController.Get());
    else
        SetEventsHandler(nullptr);

    // A level that carries TutorialLevelData has rewarded resources switched off, whether or not
    // that data has a tutorial controller.
    if (auto* rewarded = adRewardedResourcesController.Get()) {
        rewarded->ResetState();
        rewarded->SetIsAvailable(tutorialData == nullptr);
    }

    // The search covers the whole container, or just the level where there is no container.
    // Children left over from the previous level would be found here and join the new match, which
    // is why they are destroyed at the top.
    const Engine::GameObject& root =
        levelContainer ? levelContainer->gameObject() : levelData->gameObject();
    std::vector<Building*> castles;
    for (Building* building : root.GetComponentsInChildren<Building>())
        if (building->IsCastle()) castles.push_back(building);
    const std::vector<Tile*> tiles = root.GetComponentsInChildren<Tile>();
    const std::vector<Unit*> units = root.GetComponentsInChildren<Unit>();

    InitLevel(castles, tiles, units, level.redBotData, level.purpleBotData, level.yellowBotData);
    // Reads the main player's record, so it has to follow InitLevel, which creates it; called
    // earlier, it would return without touching the HUD.
    UpdateGUI();
    if (auto* camera = mainCamera.Get()) camera->ChangeCameraSize(level.cameraSize);
    if (auto* gui = guiController.Get())
        if (auto* speed = gui->SpeedButton()) speed->ResetSpeed();
    if (showCurrentLevel) ShowCurrentLevelOnHud();
    if (auto* input = inputSystem.Get())
        input->Init(levelData, gameConfig->dragOffset, gameConfig->buildingsMarkOffset,
                    gameConfig->buildingsMarkScale);
    ActivateGameInput(false);
    if (auto* appMetrica = _appMetrica.Get()) appMetrica->LevelStart(index);
    if (auto* audio = _audioService.Get()) audio->DOFadeMainTheme(0.8f, 3.0f);
    if (auto* rewarded = adRewardedResourcesController.Get())
        rewarded->ShowCoinsRewardedResource(gameConfig->initCoinsRewardDelay);
    // SetGameInactive reads this to pause the tutorial along with the match. It becomes null for a
    // level without tutorial data, which also drops the previous level's.
    _currentTutorialLevelData = tutorialData;
}

// A successful build runs this twice: from InstantiateCurrentLevel, so that a level that fails to
// load leaves no match behind, and again from InitLevel, which starts from empty lists whoever
// calls it. Such a build therefore raises _matchGeneration by two, not one.
void GameController::ClearData() {
    if (auto* container = unitsContainer.Get())
        Extensions::TransformExtensions::DestroyAllChilds(*container, false);
    ClearDatas();
    for (const auto& bot : _botControllers) {
        if (!bot) continue;
        bot->Stop();
        Engine::Destroy(&bot->gameObject());
    }
    _botControllers.clear();
}

void GameController::InitLevel(const std::vector<Building*>& castles,
                               const std::vector<Tile*>& tiles, const std::vector<Unit*>& units,
                               const Data::BotData& redBotData, const Data::BotData& purpleBotData,
                               const Data::BotData& yellowBotData) {
    ClearData();
    _tiles.assign(tiles.begin(), tiles.end());

    // A player enters the match through a castle. Two castles with the same owner still give one
    // record: the second call replaces the first record, and the castle in it.
    for (Building* castle : castles) AddDataForPlayer(castle->Owner()).SetCastle(castle);

    for (Tile* tile : tiles) {
        if (tile->HasOwner()) {
            if (PlayerData* record = GetPlayerData(tile->GetOwner()))
                record->AddTile(*tile);
            else
                Engine::Debug::LogError(fmt::format(
                    "GameController: tile \"{}\" belongs to player {} who has no castle",
                    tile->gameObject().name(), static_cast<int>(tile->GetOwner())));
        }
        tile->AssignIfHasContent();
        // A farm, spy shelter or tower placed in the level file belongs to its owner like a
        // built one: it counts for the bots, can replace the castle's farmer and falls with
        // its player (otherwise it would outlive its owner on the conqueror's land).
        Building* building = tile->Building();
        // Castles are skipped because SetCastle has already entered them. The building's own owner
        // picks the record, not the owner of the tile under it.
        if (building && !building->IsCastle())
            if (PlayerData* record = GetPlayerData(building->Owner()))
                record->AddBuilding(*building);
    }

    for (Building* castle : castles) {
        const Player owner = castle->Owner();
        // The main player is steered through the input system and gets no bot; the tile under his
        // castle is remembered as his starting tile.
        if (owner == Player::Main) {
            _mainInitTile = castle->Tile();
            continue;
        }
        Bots::BotController* bot = nullptr;
        if (botControllerTemplate.IsValid()) {
            bot = Engine::Instantiate(botControllerTemplate, &transform());
        } else {
            // A scene without a bot template still gets its bots, as plain objects.
            bot = Engine::GameObject::Create("BotController", &transform())
                      ->AddComponent<Bots::BotController>();
        }
        if (!bot) {
            Engine::Debug::LogError("GameController: the bot template has no BotController");
            continue;
        }
        // Yellow bots get the level's yellow record, which would otherwise go unused.
        const Data::BotData& botData = owner == Player::Red      ? redBotData
                                       : owner == Player::Yellow ? yellowBotData
                                                                 : purpleBotData;
        // An owner who is neither red nor yellow gets the purple record, as that is the last
        // branch of the choice above.
        bot->Init(*this, owner, botData);
        _botControllers.emplace_back(bot);
    }

    // RegisterUnit moves the units out of the level and into unitsContainer. That is why ClearData
    // empties this container separately from levelContainer, and why registering has to come after
    // the clear.
    for (Unit* unit : units) RegisterUnit(*unit);
}

// Gives the player a fresh record and returns it. The reference survives growth of _datas, since
// the record sits on the heap and only its pointer moves; it ends when the slot is emptied or
// refilled, unless someone shares the record. A freed slot is reused before the list grows, the
// last freed first: if slots 1 and then 2 were emptied, the next new player takes 2.
PlayerData& GameController::AddDataForPlayer(Player player) {
    // A player who enters or returns to the match holds land himself again, so his link to the one
    // he fell to is cut and LandHolder stops at him.
    if (const auto index = static_cast<std::size_t>(player); index < _fellTo.size())
        _fellTo[index] = Player::None;
    auto data = std::make_shared<PlayerData>();
    data->SetGameController(this);
    PlayerData& result = *data;
    for (DataSlot& slot : _datas) {
        if (slot.data && slot.player == player) {
            slot.data = std::move(data);
            return result;
        }
    }
    if (!_freeDataSlots.empty()) {
        const std::size_t index = _freeDataSlots.back();
        _freeDataSlots.pop_back();
        _datas[index] = DataSlot{player, std::move(data)};
    } else {
        _datas.push_back(DataSlot{player, std::move(data)});
    }
    return result;
}

// Empties the slot instead of erasing it, so the other records keep their indices and their order.
// Loops over _datas must therefore skip slots without data.
void GameController::RemoveDataForPlayer(Player player) {
    for (std::size_t i = 0; i < _datas.size(); ++i) {
        if (_datas[i].data && _datas[i].player == player) {
            _datas[i] = DataSlot{};
            _freeDataSlots.push_back(i);
            return;
        }
    }
}

// Matches the record itself, not its player: if the player has been given a new record in the
// meantime, the new one stays.
void GameController::RemoveData(const PlayerData& data) {
    for (std::size_t i = 0; i < _datas.size(); ++i) {
        if (_datas[i].data.get() == &data) {
            _datas[i] = DataSlot{};
            _freeDataSlots.push_back(i);
            return;
        }
    }
}

// The free list holds indices into _datas, so the two must be cleared together; an index left
// behind would point past the end of the emptied list.
void GameController::ClearDatas() {
    _datas.clear();
    _freeDataSlots.clear();
    _fellTo.fill(Player::None);
    ++_matchGeneration;
}

// Shares ownership, so a caller can keep using the record after its slot has been emptied. The
// plain pointer from GetPlayerData gives no such hold.
std::shared_ptr<PlayerData> GameController::SharedData(Player player) const {
    for (const DataSlot& slot : _datas)
        if (slot.data && slot.player == player) return slot.data;
    return nullptr;
}

// Follows _fellTo from a fallen player to whoever took over from him, until it meets someone still
// in the match. If Red fell to Yellow and Yellow to Main, the walk goes Red, Yellow, Main and
// returns Main. The result is None if the chain ends without a holder or only goes round in a
// loop.
Player GameController::LandHolder(Player destroyer) const {
    Player holder = destroyer;
    // A second chance can close a loop; the hop count bounds the walk.
    for (std::size_t hops = 0; hops <= _fellTo.size(); ++hops) {
        if (holder == Player::None || HasPlayer(holder)) return holder;
        const auto index = static_cast<std::size_t>(holder);
        if (index >= _fellTo.size()) return Player::None;
        holder = _fellTo[index];
    }
    return Player::None;
}

void GameController::SetFarmerCapacity(Unit& unit) const {
    if (auto* collector = unit.ResourceCollector())
        collector->SetMaxResources(gameConfig ? gameConfig->maxNumberOfWoodsForFarmer : 0);
}

// Enters a unit in its owner's record, sets its carrying limit and moves it to the units
// container. If the owner has no record this is logged and the rest still happens, but
// IsUnitInPlay then rejects the unit's contacts.
void GameController::RegisterUnit(Unit& unit) {
    if (PlayerData* record = GetPlayerData(unit.Player()))
        record->AddUnit(unit);
    else
        Engine::Debug::LogError(
            fmt::format("GameController: unit \"{}\" belongs to player {} who "
                        "is not in the match",
                        unit.gameObject().name(), static_cast<int>(unit.Player())));
    SetFarmerCapacity(unit);

    Engine::Transform& t = unit.transform();
    // Reparenting can change the local scale, so the value from before the move is put back at the
    // end. The height is set to 0 in the container's space, which puts registered units on one
    // plane whatever they stood on in the level.
    const Engine::Vector3 scale = t.localScale();
    t.SetParent(unitsContainer.Get(), true);
    Engine::Vector3 local = t.localPosition();
    local.y = 0.0f;
    t.SetLocalPosition(local);
    t.SetLocalScale(scale);
}

// --- Play state -----------------------------------------------------------------------------

void GameController::SetGameInactive(bool isPaused) {
    _isGamePaused = isPaused;
    for (const DataSlot& slot : _datas)
        if (slot.data) slot.data->SetSpeedMultiplier(isPaused ? 0.0f : 1.0f);
    for (const auto& bot : _botControllers) {
        if (!bot) continue;
        if (isPaused)
            bot->Stop();
        else
            bot->Play();
    }
    if (auto* tutorialData = _currentTutorialLevelData.Get())
        if (auto* tutorial = tutorialData->TutorialController()) tutorial->SetPaused(isPaused);
}

// With onlyInteractable set, the HUD reacts again but the input system is left as it was;
// otherwise both are switched on, undoing DeactivateGameInput.
void GameController::ActivateGameInput(bool onlyInteractable) {
    if (auto* gui = guiController.Get()) gui->SetCanvasGroupInteractable(true);
    if (!onlyInteractable)
        if (auto* input = inputSystem.Get()) input->Activate();
}

void GameController::DeactivateGameInput() {
    if (auto* gui = guiController.Get()) gui->SetCanvasGroupInteractable(false);
    if (auto* input = inputSystem.Get()) input->Deactivate();
}

void GameController::OnXTime(float speed) {
    Engine::Time::SetTimeScale(speed);
    if (auto* handler = EventsHandler()) handler->GameSpeedChanged();
}

void GameController::OnPause() {
    HandlePauseButton();
}

// Stops time, waits for the choice in the popover, and then either resumes or rebuilds the level.
// Continue restores the speed held by the HUD's speed button, so a game paused at double speed
// resumes at double speed. Any other result leads to the rebuild, by way of an interstitial ad if
// there is an ad controller.
Engine::Task<> GameController::HandlePauseButton() {
    Engine::Ref<GameController> self(this);
    Engine::Ref<GameGUI::GUIController> gui = guiController;
    if (!gui) {
        // Without the HUD nothing could ever end the pause.
        Engine::Debug::LogError("GameController: no HUD to show the pause popover on");
        co_return;
    }
    Engine::Time::SetTimeScale(0.0f);
    if (auto* rewarded = adRewardedResourcesController.Get()) rewarded->SetPaused(true);
    if (auto* audio = _audioService.Get())
        Audio::AudioExtensions::PlayUISound(*audio, Audio::AudioName::PauseWindowOpen);

    const PauseResult result = co_await gui->ShowPauseScreen();
    if (!self) co_return;

    if (auto* rewarded = adRewardedResourcesController.Get()) rewarded->SetPaused(false);
    if (result == PauseResult::Continue) {
        const auto* speed = gui ? gui->SpeedButton() : nullptr;  // the HUD may be gone by now
        Engine::Time::SetTimeScale(speed ? speed->CurrentSpeed()
                                         : GameGUI::GUISpeedButton::DefaultSpeed);
        co_return;
    }
    // Captures the Ref and not this, because the ad controller may call back after this controller
    // has been destroyed. The rebuild itself follows 1000 ms later.
    auto rebuild = [self]() {
        if (auto* controller = self.Get()) controller->InstantiateCurrentLevelAfter(1000);
    };
    if (auto* ads = adController.Get())
        ads->TryToShowInterstitialAd(rebuild);
    else
        rebuild();
}

Engine::Task<> GameController::InstantiateCurrentLevelAfter(int milliseconds) {
    Engine::Ref<GameController> self(this);
    co_await Engine::Delay(milliseconds);
    if (!self) co_return;
    InstantiateCurrentLevel(true);
}

void GameController::PlayNextLevel() {
    AdvanceToNextLevel();
    InstantiateCurrentLevel(true);
}

// Moves the stored index on by one if that level can be loaded. When it cannot, the index stays,
// and PlayNextLevel builds the current level again.
void GameController::AdvanceToNextLevel() {
    auto* progress = _progressService.Get();
    if (!progress) return;
    const std::int32_t next = progress->CurrentLevel() + 1;
    // A level that does not load is never stored: every later start would show it.
    if (gameConfig && !gameConfig->GetLevelForIndex(next).IsValid()) {
        Engine::Debug::LogError(fmt::format(
            "GameController: the next level ({}) cannot be loaded; the current one is kept",
            gameConfig->GetLevelNumberForIndex(next)));
        return;
    }
    progress->SetCurrentLevel(next);
}

// Keeps the text and passes it to the HUD. An empty text stands for no error and is set before a
// valid level is built, so a message from an earlier failure does not linger.
void GameController::SetLevelError(std::string message) {
    _levelError = std::move(message);
    if (auto* gui = guiController.Get()) gui->ShowLevelError(_levelError);
}

void GameController::ResetLevel() {
    if (auto* progress = _progressService.Get()) progress->SetCurrentLevel(0);
    InstantiateCurrentLevel(true);
}

void GameController::OnImproveCastle() {
    ImproveCastle(Player::Main);
    UpdateGUI();
}

// The record decides whether the purchase goes through, so success is read from the life count
// before and after. Going from 1 life to 2 raises a Life event whose amount is 2, the new total
// and not the gain. A refused purchase leaves the count as it was and raises nothing.
void GameController::ImproveCastle(Player player) {
    PlayerData* record = GetPlayerData(player);
    if (!record || !gameConfig) return;
    Building* castle = record->Castle();
    const int livesBefore = castle ? castle->NumberOfLives() : 0;
    record->ImproveCastle(gameConfig->priceForImproveCastle);
    if (castle && castle->NumberOfLives() != livesBefore) {
        MatchEvent event;
        event.kind = MatchEventKind::Life;
        event.player = castle->Owner();
        event.buildingType = castle->Type();
        event.tile = castle->Tile();
        event.amount = castle->NumberOfLives();
        RaiseMatchEvent(event);
    }
}

// Shows the main player's figures whoever caused the call, so contacts between bots just redraw
// the same values. When the main player has no record the HUD keeps what it last showed. A missing
// castle is passed as 0 lives and not at the maximum.
void GameController::UpdateGUI() {
    PlayerData* record = GetPlayerData(Player::Main);
    auto* gui = guiController.Get();
    if (!record || !gui || !gameConfig) return;
    gui->UpdateCoins(record->Coins());
    gui->UpdateWood(record->Woods());
    const Building* castle = record->Castle();
    gui->UpdateButtonsActiveState(record->HasResources(gameConfig->priceForFarm),
                                  record->HasResources(gameConfig->priceForSpyShelter),
                                  record->HasResources(gameConfig->priceForTower),
                                  record->HasResources(gameConfig->priceForImproveCastle),
                                  castle ? castle->NumberOfLives() : 0,
                                  castle && castle->IsMaxNumberOfLifes());
}

// --- Queries --------------------------------------------------------------------------------

std::vector<Tile*> GameController::Tiles() const {
    std::vector<Tile*> tiles;
    tiles.reserve(_tiles.size());
    // A tile destroyed since InitLevel tests as empty here and is left out, so the result can be
    // shorter than _tiles.
    for (const auto& tile : _tiles)
        if (tile) tiles.push_back(tile.Get());
    return tiles;
}

// The interface pointer alone cannot tell whether its object still lives, so the Ref kept beside
// it is asked first; a destroyed handler counts as none.
IGameControllerEventsHandler* GameController::EventsHandler() const {
    if (_eventsHandlerObject.IsDangling()) return nullptr;
    return _eventsHandler;
}

// The cast finds the component behind the interface for the life check in EventsHandler. It gives
// null for a null handler and for one that is not a component.
void GameController::SetEventsHandler(IGameControllerEventsHandler* handler) {
    _eventsHandler = handler;
    _eventsHandlerObject = dynamic_cast<Engine::Component*>(handler);
}

PlayerData* GameController::GetPlayerData(Player player) const {
    for (const DataSlot& slot : _datas)
        if (slot.data && slot.player == player) return slot.data.get();
    return nullptr;
}

// Lists players in slot order. A player who took over a freed slot therefore appears in the place
// of the one who left, not at the end.
std::vector<Player> GameController::Players() const {
    std::vector<Player> players;
    for (const DataSlot& slot : _datas)
        if (slot.data) players.push_back(slot.player);
    return players;
}

bool GameController::HasPlayer(Player player) const {
    return GetPlayerData(player) != nullptr;
}

// A missing player is logged and reads as 0, so callers that must tell him from a player without
// coins should ask HasPlayer first.
std::int32_t GameController::GetCoinsForPlayer(Player player) const {
    if (const PlayerData* record = GetPlayerData(player)) return record->Coins();
    Engine::Debug::LogError(
        fmt::format("GameController: player {} is not in the match", static_cast<int>(player)));
    return 0;
}

std::int32_t GameController::GetWoodsForPlayer(Player player) const {
    if (const PlayerData* record = GetPlayerData(player)) return record->Woods();
    Engine::Debug::LogError(
        fmt::format("GameController: player {} is not in the match", static_cast<int>(player)));
    return 0;
}

// --- Input ----------------------------------------------------------------------------------

void GameController::InputSystemUnitSelected(Unit& unit) {
    // The input system can report a unit of any player, but only the main player's own units turn
    // back, and only those raise the Turn event.
    if (unit.Player() != Player::Main) return;
    unit.TurnBack();
    MatchEvent event;
    event.kind = MatchEventKind::Turn;
    event.player = Player::Main;
    event.unitType = unit.UnitType();
    RaiseMatchEvent(event);
}

// --- Contacts -------------------------------------------------------------------------------

bool GameController::IsUnitInPlay(const Unit& unit) const {
    // A dead unit has left its owner's record; the castle's hidden farmer stays listed but does
    // not move until it is brought back.
    const PlayerData* record = GetPlayerData(unit.Player());
    return record && record->HasUnit(unit) && unit.isMovable;
}

// Spies and the unit's own tiles change nothing. On a tile with a resource a farmer conquers and
// harvests, whoever owns it, and a warrior simply conquers. Without a resource, an owned tile
// yields to a warrior alone, while an unowned one goes to any unit but a spy.
void GameController::UnitCollidedWithTile(Unit& unit, Tile& tile) {
    // The report goes out before the in-play test, so listeners also hear of contacts that the
    // rules then ignore.
    contactReported.Invoke(
        ContactReport{.kind = ContactReport::Kind::Tile, .unit = &unit, .tile = &tile});
    if (!IsUnitInPlay(unit)) return;

    if (unit.IsSpy() || tile.GetOwner() == unit.Player()) return;
    if (tile.HasResource()) {
        if (unit.IsFarmer()) {
            // Read before ConquerTile gives the tile an owner, since afterwards the answer would
            // be lost. It decides the delay below: a tile that was unowned uses the configured
            // pause before its resource is collected, a tile taken from another player uses 0.
            const bool wasUnowned = tile.GetIsUnowned();
            ConquerTile(unit.Player(), &unit, tile, false, wasUnowned, true, true);
            TryToAddResourceForUnit(unit, &tile,
                                    wasUnowned ? delayBetweenCollectedResourcesAnimation : 0.0f);
            if (auto* tree = tile.ResourceItem()) tree->OnCollision();
            UpdateGUI();
            return;
        }
    } else if (tile.HasOwner() && !unit.IsWarrior()) {
        UpdateGUI();
        return;
    }
    ConquerTile(unit.Player(), &unit, tile, true, true, true, true);
    UpdateGUI();
}

// At its own side's building a farmer hands over his load, but just at a castle or a farm. Against
// another player, a warrior strikes any building and a spy any but the castle; a farmer, or a spy
// at a castle, has no effect.
void GameController::UnitCollidedWithBuilding(Unit& unit, Building& building) {
    contactReported.Invoke(
        ContactReport{.kind = ContactReport::Kind::Building, .unit = &unit, .building = &building});
    // A building without lives is already on its way out.
    if (!IsUnitInPlay(unit) || building.NumberOfLives() == 0) return;

    if (building.Owner() == unit.Player()) {
        building.OnCollisionWithUnit();
        if (unit.IsFarmer() && (building.IsCastle() || building.IsFarm())) {
            CollectFarmerResources(unit, building.Tile());
            UpdateGUI();
        }
        return;
    }
    if (unit.IsWarrior() || (unit.IsSpy() && !building.IsCastle())) {
        unit.OnKilled();
        PlayAudioDestroyBuilding(building);
        // Has to stay in scope while TryDestroyBuilding runs, so that the damage is put down to
        // this unit's kind. An unnamed temporary would be gone before the call.
        const DamageBy damageBy(*this, unit.UnitType());
        TryDestroyBuilding(unit.Player(), building, true);
    }
}

void GameController::UnitCollidedWithResource(Unit& unit, Gameplay::ResourceItem& resourceItem) {
    contactReported.Invoke(ContactReport{
        .kind = ContactReport::Kind::Resource, .unit = &unit, .resourceItem = &resourceItem});
    if (!IsUnitInPlay(unit)) return;

    // Farmers harvest, and trees are the one kind they harvest. Unlike the tile contact, this path
    // does not conquer the tile and collects without a delay.
    if (!unit.IsFarmer() || resourceItem.Type != ItemType::Tree) return;
    TryToAddResourceForUnit(unit, resourceItem.Tile(), 0.0f);
    resourceItem.OnCollision();
}

void GameController::UnitCollidedWithUnit(Unit& unit, Unit& collidedUnit) {
    contactReported.Invoke(ContactReport{
        .kind = ContactReport::Kind::Unit, .unit = &unit, .otherUnit = &collidedUnit});
    // Both sides report a meeting; the second report finds the dead already gone.
    if (!IsUnitInPlay(unit) || !IsUnitInPlay(collidedUnit)) return;
    if (unit.Player() == collidedUnit.Player()) return;

    // The first DestroyUnit costs a home a life and can set off further destruction, so the other
    // unit may be gone before its own turn comes. The reference parameter cannot show that; this
    // Ref can.
    const Engine::Ref<Unit> second(&collidedUnit);
    // A killed unit's home loses a life: the killer's kind is named in that damage.
    const Units::UnitType unitType = unit.UnitType();
    const Units::UnitType collidedType = collidedUnit.UnitType();
    // OnKilled is called on the unit that does the killing, while DestroyUnit takes the killer's
    // player and then the victim. Two warriors destroy each other, the reporting one first. A
    // single warrior destroys the other unit whichever side reported the meeting, and without a
    // warrior nothing happens.
    if (unit.IsWarrior()) {
        PlayAudioUnitKilled(&unit, collidedUnit);
        unit.OnKilled();
        if (collidedUnit.IsWarrior()) {
            collidedUnit.OnKilled();
            const DamageBy damageBy(*this, collidedType);
            DestroyUnit(collidedUnit.Player(), unit, true);
        }
        if (second) {
            const DamageBy damageBy(*this, unitType);
            DestroyUnit(unit.Player(), collidedUnit, true);
        }
    } else if (collidedUnit.IsWarrior()) {
        PlayAudioUnitKilled(&collidedUnit, unit);
        collidedUnit.OnKilled();
        const DamageBy damageBy(*this, collidedType);
        DestroyUnit(collidedUnit.Player(), unit, true);
    }
}

Engine::Vector3 GameController::GetClosestKingdomPositionToPosition(
    Player caller, const Engine::Vector3& position) const {
    Engine::Vector3 closest = Engine::Vector3::zero;
    // Starting at infinity lets the first castle that qualifies win its comparison. With castles
    // at distances 8, 5 and 5 the second is returned. If no other player has a standing castle,
    // the result stays Vector3::zero.
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const DataSlot& slot : _datas) {
        if (!slot.data || slot.data->IsDestroyed()) continue;
        const Building* castle = slot.data->Castle();
        if (!castle || castle->Owner() == caller) continue;
        const Engine::Vector3 castlePosition = castle->transform().position();
        const float distance = Engine::Vector3::Distance(castlePosition, position);
        // Strictly nearer only: on a tie the first record in dictionary order stays.
        if (distance < bestDistance) {
            bestDistance = distance;
            closest = castlePosition;
        }
    }
    return closest;
}

}  // namespace Gameplay::Controllers
