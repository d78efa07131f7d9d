#include "game/Ads/AdRewardedResourcesController.h"

#include "game/Ads/AdController.h"
#include "game/GameGUI/GUIController.h"
#include "game/Gameplay/Controllers/GameController.h"

namespace Ads {

void AdRewardedResourcesController::Init(Gameplay::Controllers::GameController* gameController,
                                         AdController* adController,
                                         GameGUI::GUIController* guiController, float adDuration,
                                         float coolDown, std::int32_t coinsReward,
                                         std::int32_t woodsReward) {
    _gameController = gameController;
    _adController = adController;
    _guiController = guiController;
    _adDuration = adDuration;
    _coolDown = coolDown;
    _coinsReward = coinsReward;
    _woodsReward = woodsReward;
}

void AdRewardedResourcesController::SetIsAvailable(bool isAvailable) {
    _isAvailable = isAvailable;
    if (!isAvailable) ResetState();
}

void AdRewardedResourcesController::ResetState() {
    SetState(State::None);
    if (auto* gui = _guiController.Get()) gui->HideRewardedResouces(false);
}

void AdRewardedResourcesController::ShowCoinsRewardedResource(float /*delaySecs*/) {}

void AdRewardedResourcesController::ShowWoodsRewardedResource(float /*delaySecs*/) {}

void AdRewardedResourcesController::TriggerNotEnoughResourcesForNextTower() {
    ++_notEnoughForTowerTriggers;
}

void AdRewardedResourcesController::TriggerTowerDestroyed() {
    ++_towerDestroyedTriggers;
}

void AdRewardedResourcesController::TriggerMainPlayerTilesLessNTimesThanEnemies() {
    ++_tilesLessTriggers;
}

void AdRewardedResourcesController::HideAd(bool animated) {
    if (auto* gui = _guiController.Get()) gui->HideRewardedResouces(animated);
}

void AdRewardedResourcesController::SetPaused(bool isPaused) {
    _isPaused = isPaused;
}

void AdRewardedResourcesController::SetState(State state) {
    _currentState = state;
    _currentStateTime = 0.0f;
}

}  // namespace Ads
