/*
 * Offers the player a rewarded ad for coins or woods and pays out when it succeeds. Triggers from
 * the game go through TryStartAd, and Update then moves the offer through Delay, AdShown and
 * AdCooldown back to None. A press on the button ends the offer early, makes the game inactive and
 * starts the ad; the result makes the game active again and adds the reward.
 */
#include "game/Ads/AdRewardedResourcesController.h"

#include <fmt/format.h>

#include "engine/async/Delay.h"
#include "engine/base/Debug.h"
#include "engine/core/Time.h"
#include "game/Ads/AdController.h"
#include "game/Analytics/AdsTypes.h"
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
    if (guiController) {
        // The interface keeps this callback, so it holds a Ref and does nothing once the
        // controller is gone.
        const Engine::Ref<AdRewardedResourcesController> self(this);
        guiController->AdButtonSelected = [self] {
            if (auto* controller = self.Get()) controller->OnAdButtonSelected();
        };
    }
}

// Turning offers off also drops a running offer or cool-down; turning them on starts nothing by
// itself.
void AdRewardedResourcesController::SetIsAvailable(bool isAvailable) {
    _isAvailable = isAvailable;
    if (!isAvailable) ResetState();
}

void AdRewardedResourcesController::ResetState() {
    SetState(State::None);
    if (auto* gui = _guiController.Get()) gui->HideRewardedResouces(false);
}

void AdRewardedResourcesController::ShowCoinsRewardedResource(float delaySecs) {
    TryStartAd(AdType::Coins, _coinsReward, delaySecs);
}

void AdRewardedResourcesController::ShowWoodsRewardedResource(float delaySecs) {
    TryStartAd(AdType::Woods, _woodsReward, delaySecs);
}

// The counter goes up even when TryStartAd drops the offer, so it counts triggers, not offers
// shown. The two triggers below work the same way.
void AdRewardedResourcesController::TriggerNotEnoughResourcesForNextTower() {
    ++_notEnoughForTowerTriggers;
    TryStartAd(AdType::Woods, _woodsReward, 0.0f);
}

void AdRewardedResourcesController::TriggerTowerDestroyed() {
    ++_towerDestroyedTriggers;
    TryStartAd(AdType::Woods, _woodsReward, 0.0f);
}

void AdRewardedResourcesController::TriggerMainPlayerTilesLessNTimesThanEnemies() {
    ++_tilesLessTriggers;
    TryStartAd(AdType::Woods, _woodsReward, 0.0f);
}

// Hides the panel only. The state and its timer run on, so an offer hidden from outside still
// blocks new ones until its cool-down ends.
void AdRewardedResourcesController::HideAd(bool animated) {
    if (auto* gui = _guiController.Get()) gui->HideRewardedResouces(animated);
}

void AdRewardedResourcesController::SetPaused(bool isPaused) {
    _isPaused = isPaused;
}

// Every change of state goes through here, so that each state times itself from zero.
void AdRewardedResourcesController::SetState(State state) {
    _currentState = state;
    _currentStateTime = 0.0f;
}

// The first trigger wins: one during an offer or its cool-down is dropped, not queued.
void AdRewardedResourcesController::TryStartAd(AdType adType, std::int32_t resourcesNumber,
                                               float delaySecs) {
    if (_currentState != State::None || !_isAvailable) return;
    auto* ads = _adController.Get();
    // With no ad loaded the trigger is dropped and the state stays None, so a later trigger can
    // try again.
    if (!ads || !ads->IsRewardAdReady()) return;
    _currentAdType = adType;
    _currentResourcesNumber = resourcesNumber;
    _currentDelay = delaySecs;
    SetState(State::Delay);
}

void AdRewardedResourcesController::Update() {
    // The timer stands still during a pause, so an offer keeps its remaining time.
    if (_isPaused) return;
    // Unscaled time keeps the offer running at normal speed when the game's time scale changes.
    _currentStateTime += Engine::Time::unscaledDeltaTime();
    switch (_currentState) {
        case State::Delay:
            // A delay of 0 passes at the first update that is not paused.
            if (_currentStateTime < _currentDelay) return;
            // Without an interface nothing is shown, but the states still advance.
            if (auto* gui = _guiController.Get()) {
                if (_currentAdType == AdType::Coins)
                    gui->ShowCoinsRewardedResources(_currentResourcesNumber);
                else
                    gui->ShowWoodsRewardedResources(_currentResourcesNumber);
            }
            SetState(State::AdShown);
            return;
        case State::AdShown:
            if (_currentStateTime < _adDuration) return;
            HideAd(true);
            SetState(State::AdCooldown);
            return;
        case State::AdCooldown:
            // A new trigger is needed after this; those that came during the cool-down are gone.
            if (_currentStateTime >= _coolDown) SetState(State::None);
            return;
        case State::None:
            return;
    }
}

// A press on a button that is already sliding out (the offer is over) does nothing: it would
// restart the cool-down and pay a second reward for one offer.
void AdRewardedResourcesController::OnAdButtonSelected() {
    if (_currentState != State::AdShown) return;
    // Copied because the cool-down may end and another offer change `_currentAdType` before the
    // ad's result arrives.
    const AdType adType = _currentAdType;
    HideAd(true);
    // Set before the ad is requested, so a second press finds the state changed and is ignored.
    SetState(State::AdCooldown);
    if (auto* game = _gameController.Get()) game->SetGameInactive(true);
    const Engine::Ref<AdRewardedResourcesController> self(this);
    auto onResult = [self, adType](bool isSuccess) {
        if (auto* controller = self.Get()) controller->OnRewardedAdResult(adType, isSuccess);
    };
    const Analytics::AdsTypes analyticsType =
        adType == AdType::Woods ? Analytics::AdsTypes::Wood : Analytics::AdsTypes::Coins;
    // Both branches must end in `onResult`, since that is what makes the game active again.
    if (auto* ads = _adController.Get())
        ads->TryToShowRewardedAd(onResult, analyticsType);
    else
        onResult(false);
}

// Runs on after a wait, during which the controller may be destroyed. `self` is checked before any
// member is touched again.
Engine::Task<> AdRewardedResourcesController::OnRewardedAdResult(AdType adType, bool isSuccess) {
    const Engine::Ref<AdRewardedResourcesController> self(this);
    co_await Engine::Delay(1000);
    if (!self) co_return;
    auto* game = _gameController.Get();
    // Done for failed ads too; otherwise the game would stay inactive after one.
    if (game) game->SetGameInactive(false);
    Engine::Debug::Log(fmt::format("Ad: {0} is succeed: {1}",
                                   adType == AdType::Woods ? "Wood Reward" : "Coins Reward",
                                   isSuccess ? "True" : "False"));
    if (!isSuccess || !game) co_return;
    // The amounts given to Init are only shown in the offer; what is added here is up to the game
    // controller.
    if (adType == AdType::Coins)
        game->AddRewardedCoins();
    else
        game->AddRewardedWoods();
}

}  // namespace Ads
