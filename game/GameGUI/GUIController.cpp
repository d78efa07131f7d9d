/*
 * Acts as the single entry point to the in-game HUD: it passes prices, counters and button states
 * to the widgets, spawns reward labels over tiles, and opens the win, lost and pause popovers.
 * Init comes first, since it hands the popovers their services and the build buttons their prices.
 * Scene references may be unset, and the methods test them before use. When keepShownAmounts is
 * on, reward amounts and the timed particle show are also written to a list.
 */
#include "game/GameGUI/GUIController.h"

#include <fmt/format.h>

#include <string>

#include "engine/animation/ParticleSystem.h"
#include "engine/async/Delay.h"
#include "engine/base/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/rendering/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiParticleRenderer.h"
#include "game/Ads/AdController.h"
#include "game/Audio/AudioService.h"
#include "game/Data/GameConfig.h"
#include "game/GameGUI/Animators/GUIEarnedResourcesAnimator.h"
#include "game/GameGUI/Animators/GUIResourceAdButtonAnimator.h"
#include "game/GameGUI/Animators/GUIResourceAddValueAnimator.h"
#include "game/GameGUI/GUIBuildButton.h"
#include "game/GameGUI/GUICurrentLevel.h"
#include "game/GameGUI/GUIResourceAdButton.h"
#include "game/GameGUI/GUISpeedButton.h"
#include "game/GameGUI/Popovers/GUIWinPopover.h"
#include "game/Gameplay/Tiles/Tile.h"
#include "game/Services/ProgressService.h"
#include "game/Utils/CameraSizeModifier.h"

namespace GameGUI {

using Popovers::GUILostPopover;
using Popovers::GUIPausePopover;

// The services come as plain pointers, so their owner must keep them alive for as long as the HUD
// and its popovers use them.
void GUIController::Init(std::shared_ptr<const Data::GameConfig> gameConfig,
                         Audio::AudioService* audioService,
                         Services::ProgressService* progressService,
                         Ads::AdController* adController) {
    _gameConfig = std::move(gameConfig);
    _audioService = audioService;
    _progressService = progressService;
    _adController = adController;
    // Without a config the buttons keep the prices they had.
    if (_gameConfig) {
        if (auto* b = buildFarmButton.Get()) b->SetPrice(_gameConfig->priceForFarm);
        if (auto* b = buildSpyShelterButton.Get()) b->SetPrice(_gameConfig->priceForSpyShelter);
        if (auto* b = buildTowerButton.Get()) b->SetPrice(_gameConfig->priceForTower);
        if (auto* b = improveCastle.Get()) b->SetPrice(_gameConfig->priceForImproveCastle);
    }
    if (auto* p = winPopover.Get()) p->Init(audioService, adController);
    if (auto* p = lostPopover.Get()) p->Init(audioService, adController);
    if (auto* p = pausePopover.Get()) p->Init(audioService, progressService);
    // Puts the offer at its hidden place at once, so it does not slide out visibly when the level
    // starts.
    if (auto* button = resourceAdButton.Get())
        if (auto* animator = button->animator.Get()) animator->DOHide(false);
}

void GUIController::SetCurrentLevel(std::int32_t levelNumber) {
    // Remembered so that ShowCurrentLevelNumber can run the banner again later.
    _currentLevelNumber = levelNumber;
    if (auto* text = levelText.Get()) text->text = "Level " + std::to_string(levelNumber);
    if (auto* text = winPopoverCurrentLevelText.Get()) text->text = std::to_string(levelNumber);
    if (auto* banner = currentLevel.Get()) banner->ShowWithLevelNumber(levelNumber, 1000, 1500);
}

void GUIController::ShowLevelError(const std::string& message) {
    if (auto* text = levelErrorText.Get()) text->text = message;
    // An empty message closes the panel, so the same call both reports and clears an error.
    if (auto* panel = levelErrorPanel.Get()) panel->gameObject().SetActive(!message.empty());
}

void GUIController::ShowCurrentLevelNumber() {
    SetCurrentLevel(_currentLevelNumber);
}

void GUIController::SetCanvasGroupInteractable(bool value) {
    _canvasGroupInteractable = value;
    if (auto* group = canvasGroup.Get()) group->interactable = value;
}

void GUIController::UpdateCoins(std::int32_t coins) {
    // The text is stored even when no label is wired, so the last value stays known to this
    // object.
    _coinsText = std::to_string(coins);
    if (auto* text = coinsText.Get()) text->text = _coinsText;
}

void GUIController::UpdateWood(std::int32_t woods) {
    _woodText = std::to_string(woods);
    if (auto* text = woodText.Get()) text->text = _woodText;
}

void GUIController::AnimateAddCoins(std::int32_t coins) {
    // The flash writes a fixed plus sign, so zero and negative changes are left out here.
    if (coins <= 0) return;
    if (keepShownAmounts) _shownAmounts.push_back("add coins " + std::to_string(coins));
    if (auto* animator = coinsAddValueAnimator.Get()) animator->Animate(coins);
}

void GUIController::AnimateAddWoods(std::int32_t woods) {
    if (woods <= 0) return;
    if (keepShownAmounts) _shownAmounts.push_back("add woods " + std::to_string(woods));
    if (auto* animator = woodAddValueAnimator.Get()) animator->Animate(woods);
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
    if (auto* text = castleLevelText.Get()) text->text = _castleLevelText;
    // At the top castle level the price gives way to the max text; below it, the reverse. The
    // button's active look is set separately from isImproveCastleActive.
    if (auto* rect = improveCastleResourcesRect.Get())
        rect->gameObject().SetActive(!isMaxCastleLevel);
    if (auto* text = improveCastleMaxText.Get()) text->gameObject().SetActive(isMaxCastleLevel);
}

void GUIController::ShowGetCoinForTileAnimation(Gameplay::Tiles::Tile* targetTile,
                                                std::int32_t coins) {
    // Recorded before the label is attempted, so the amount is listed even if nothing can be
    // drawn.
    if (keepShownAmounts) _shownAmounts.push_back("coin " + std::to_string(coins));
    ShowEarnedLabel(targetTile, coins, true);
}

void GUIController::ShowGetWoodsForTileAnimation(Gameplay::Tiles::Tile* targetTile,
                                                 std::int32_t woods) {
    if (keepShownAmounts) _shownAmounts.push_back("wood " + std::to_string(woods));
    ShowEarnedLabel(targetTile, woods, false);
}

void GUIController::ShowEarnedLabel(Gameplay::Tiles::Tile* targetTile, std::int32_t value,
                                    bool coins) {
    Engine::Camera* camera = MainCamera();
    auto* parent = resourcesTransform.Get();
    // Checked before anything is created, so a failed call leaves no stray label in the canvas.
    if (!targetTile || !camera || !parent || !earnedResourcesTemplate) return;
    const Engine::Vector3 screen = camera->WorldToScreenPoint(targetTile->transform().position());
    auto* label = Engine::Instantiate(earnedResourcesTemplate, parent);
    // Position and scale have to be set before AnimateCoins or AnimateWoods, which take the
    // container's current place and size to compute the rise.
    label->transform().SetPosition(screen);
    const float scale = mainCamera ? mainCamera->Scale() : 1.0f;
    // Divides the template's scale by the camera's: at a camera scale of 2, a label of scale 1
    // becomes 0.5. The test also avoids dividing by zero.
    if (scale > 0.0f) {
        const Engine::Vector3 s = label->transform().localScale();
        label->transform().SetLocalScale(Engine::Vector3(s.x / scale, s.y / scale, s.z / scale));
    }
    // Removal is scheduled by time and not tied to the tween; 2 seconds outlast the label's
    // default 0.6 s, but a longer duration would be cut off.
    Engine::Destroy(&label->gameObject(), 2.0f);
    if (coins)
        label->AnimateCoins(value);
    else
        label->AnimateWoods(value);
}

void GUIController::ShowCoinsRewardedResources(std::int32_t woods) {
    auto* button = resourceAdButton.Get();
    if (!button) return;
    // The amount is filled in before the slide starts, so the button never comes in with an old
    // one.
    button->SetCoins(woods);
    if (auto* animator = button->animator.Get())
        animator->DOShow(true, _gameConfig ? _gameConfig->adDuration : 0.0f);
}

void GUIController::ShowWoodsRewardedResources(std::int32_t woods) {
    auto* button = resourceAdButton.Get();
    if (!button) return;
    button->SetWoods(woods);
    if (auto* animator = button->animator.Get())
        animator->DOShow(true, _gameConfig ? _gameConfig->adDuration : 0.0f);
}

void GUIController::HideRewardedResouces(bool animated) {
    if (auto* button = resourceAdButton.Get())
        if (auto* animator = button->animator.Get()) animator->DOHide(animated);
}

void GUIController::SetOnAdButtonSelected() {
    if (AdButtonSelected) AdButtonSelected();
}

Engine::Task<> GUIController::ShowWinScreen() {
    if (auto* p = winPopover.Get()) return p->ShowWinPopover();
    Engine::Debug::LogError("GUIController: there is no win popover");
    return Engine::Task<>();
}

// A missing popover is logged and answered with a finished Lost result, so a caller awaiting the
// choice still goes on.
Engine::Task<GUILostPopover::LostPopoverResult> GUIController::ShowLostScreen() {
    if (auto* p = lostPopover.Get()) return p->ShowLostPopover();
    Engine::Debug::LogError("GUIController: there is no lost popover");
    return Engine::Task<GUILostPopover::LostPopoverResult>::FromResult(
        GUILostPopover::LostPopoverResult::Lost);
}

Engine::Task<GUIPausePopover::PausePopoverResult> GUIController::ShowPauseScreen() {
    if (auto* p = pausePopover.Get()) return p->ShowPausePopover();
    Engine::Debug::LogError("GUIController: there is no pause popover");
    // Continue is the fallback here, so a missing pause popover does not hold the game up.
    return Engine::Task<GUIPausePopover::PausePopoverResult>::FromResult(
        GUIPausePopover::PausePopoverResult::Continue);
}

// The system plays even without a renderer. The renderer serves as a template: each burst gets its
// own copy under the same parent, and the template itself is not changed.
void GUIController::PlayBurst(Engine::ParticleSystem* system,
                              Engine::UiParticleRenderer* renderer) {
    if (!system) return;
    system->Play();
    if (!renderer) return;
    auto* copy = Engine::Instantiate(*renderer, renderer->transform().parent());
    if (!copy) return;
    // The copy is bound to its particle system before it is activated, so it does not go live
    // without a source.
    copy->SetParticleSystemInstance(system->gameObject());
    copy->gameObject().SetActive(true);
    // Clears the copy away after 8 seconds, so repeated bursts do not pile up in the canvas.
    Engine::Destroy(&copy->gameObject(), 8.0f);
}

// Fires all three bursts in the same frame; PlayParticlesTimed spreads them out.
void GUIController::PlayParticles() {
    PlayBurst(leftConfettiParticle.Get(), leftUiParticles.Get());
    PlayBurst(rightConfettiParticle.Get(), rightUiParticles.Get());
    PlayBurst(explosionParticles.Get(), explosionUiParticle.Get());
}

Engine::Task<> GUIController::PlayParticlesTimed() {
    if (keepShownAmounts) _shownAmounts.push_back("particles");
    // The HUD may be destroyed during a delay, so this reference is tested after each await before
    // a member is touched.
    const Engine::Ref<GUIController> self(this);
    // Both delays are read up front, so changing the fields during the show has no effect on it.
    const int cornerDelay = Engine::ToMilliseconds(cornerParticleDelay);
    const int topDelay = Engine::ToMilliseconds(topParticleDelay);
    PlayBurst(leftConfettiParticle.Get(), leftUiParticles.Get());
    co_await Engine::Delay(cornerDelay);
    if (!self) co_return;
    PlayBurst(rightConfettiParticle.Get(), rightUiParticles.Get());
    co_await Engine::Delay(cornerDelay);
    if (!self) co_return;
    // Added to the two corner delays: with 200 ms for the corners and 500 ms for the top, the
    // bursts come at 0, 200 and 900 ms.
    co_await Engine::Delay(topDelay);
    if (!self) co_return;
    PlayBurst(explosionParticles.Get(), explosionUiParticle.Get());
}

// Null when no camera modifier is wired; ShowEarnedLabel then draws nothing.
Engine::Camera* GUIController::MainCamera() const {
    return mainCamera ? mainCamera->MainCamera() : nullptr;
}

// A button that is not wired counts as not selected, here and in the two checks below.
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
