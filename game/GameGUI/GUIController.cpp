#include "game/GameGUI/GUIController.h"

#include <string>

#include "engine/base/Debug.h"
#include "game/Ads/AdController.h"
#include "game/Audio/AudioService.h"
#include "game/Data/GameConfig.h"
#include "game/GameGUI/GUIBuildButton.h"
#include "game/GameGUI/GUISpeedButton.h"
#include "game/GameGUI/Popovers/GUIWinPopover.h"
#include "game/Services/ProgressService.h"
#include "game/Utils/CameraSizeModifier.h"

namespace GameGUI {

using Popovers::GUILostPopover;
using Popovers::GUIPausePopover;

void GUIController::Init(std::shared_ptr<const Data::GameConfig> gameConfig,
                         Audio::AudioService* audioService,
                         Services::ProgressService* progressService,
                         Ads::AdController* adController) {
    _gameConfig = std::move(gameConfig);
    _audioService = audioService;
    _progressService = progressService;
    _adController = adController;
    if (_gameConfig) {
        if (auto* b = buildFarmButton.Get()) b->SetPrice(_gameConfig->priceForFarm);
        if (auto* b = buildSpyShelterButton.Get()) b->SetPrice(_gameConfig->priceForSpyShelter);
        if (auto* b = buildTowerButton.Get()) b->SetPrice(_gameConfig->priceForTower);
        if (auto* b = improveCastle.Get()) b->SetPrice(_gameConfig->priceForImproveCastle);
    }
    if (auto* p = winPopover.Get()) p->Init(audioService, adController);
    if (auto* p = lostPopover.Get()) p->Init(audioService, adController);
    if (auto* p = pausePopover.Get()) p->Init(audioService, progressService);
}

void GUIController::SetCurrentLevel(std::int32_t levelNumber) {
    _currentLevelNumber = levelNumber;
}

void GUIController::ShowCurrentLevelNumber() {
    SetCurrentLevel(_currentLevelNumber);
}

void GUIController::UpdateCoins(std::int32_t coins) {
    _coinsText = std::to_string(coins);
}

void GUIController::UpdateWood(std::int32_t woods) {
    _woodText = std::to_string(woods);
}

void GUIController::AnimateAddCoins(std::int32_t coins) {
    if (keepShownAmounts) _shownAmounts.push_back("add coins " + std::to_string(coins));
}

void GUIController::AnimateAddWoods(std::int32_t woods) {
    if (keepShownAmounts) _shownAmounts.push_back("add woods " + std::to_string(woods));
}

void GUIController::UpdateButtonsActiveState(bool isFarmActive, bool isSpyShelterActive,
                                             bool isBuildTowerActive, bool isImproveCastleActive,
                                             std::int32_t castleLevel, bool isMaxCastleLevel) {
    if (auto* b = buildFarmButton.Get()) b->SetIsActive(isFarmActive);
    if (auto* b = buildSpyShelterButton.Get()) b->SetIsActive(isSpyShelterActive);
    if (auto* b = buildTowerButton.Get()) b->SetIsActive(isBuildTowerActive);
    if (auto* b = improveCastle.Get()) b->SetIsActive(isImproveCastleActive);
    _castleLevelText = std::to_string(castleLevel);
    _isImproveCastleMaxShown = isMaxCastleLevel;
}

void GUIController::ShowGetCoinForTileAnimation(Gameplay::Tiles::Tile* /*targetTile*/,
                                                std::int32_t coins) {
    if (keepShownAmounts) _shownAmounts.push_back("coin " + std::to_string(coins));
}

void GUIController::ShowGetWoodsForTileAnimation(Gameplay::Tiles::Tile* /*targetTile*/,
                                                 std::int32_t woods) {
    if (keepShownAmounts) _shownAmounts.push_back("wood " + std::to_string(woods));
}

void GUIController::ShowCoinsRewardedResources(std::int32_t /*woods*/) {}

void GUIController::ShowWoodsRewardedResources(std::int32_t /*woods*/) {}

void GUIController::HideRewardedResouces(bool /*animated*/) {}

void GUIController::SetOnAdButtonSelected() {
    if (AdButtonSelected) AdButtonSelected();
}

Engine::Task<> GUIController::ShowWinScreen() {
    if (auto* p = winPopover.Get()) return p->ShowWinPopover();
    Engine::Debug::LogError("GUIController: there is no win popover");
    return Engine::Task<>();
}

Engine::Task<GUILostPopover::LostPopoverResult> GUIController::ShowLostScreen() {
    if (auto* p = lostPopover.Get()) return p->ShowLostPopover();
    Engine::Debug::LogError("GUIController: there is no lost popover");
    return Engine::Task<GUILostPopover::LostPopoverResult>::FromResult(
        GUILostPopover::LostPopoverResult::Lost);
}

Engine::Task<GUIPausePopover::PausePopoverResult> GUIController::ShowPauseScreen() {
    if (auto* p = pausePopover.Get()) return p->ShowPausePopover();
    Engine::Debug::LogError("GUIController: there is no pause popover");
    return Engine::Task<GUIPausePopover::PausePopoverResult>::FromResult(
        GUIPausePopover::PausePopoverResult::Continue);
}

void GUIController::PlayParticles() {}

void GUIController::PlayParticlesTimed() {
    if (keepShownAmounts) _shownAmounts.push_back("particles");
}

Engine::Camera* GUIController::MainCamera() const {
    return mainCamera ? mainCamera->MainCamera() : nullptr;
}

bool GUIController::IsBuildFarmSelected() const {
    return buildFarmButton && buildFarmButton->IsSelected();
}

bool GUIController::IsBuildSpyShelterSelected() const {
    return buildSpyShelterButton && buildSpyShelterButton->IsSelected();
}

bool GUIController::IsBuildTowerSelected() const {
    return buildTowerButton && buildTowerButton->IsSelected();
}

}  // namespace GameGUI
