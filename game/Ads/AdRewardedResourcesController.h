#pragma once

#include <cstdint>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Gameplay::Controllers {
class GameController;
}
namespace GameGUI {
class GUIController;
}

namespace Ads {

class AdController;

// The in-match offer of coins or woods for a rewarded ad: a trigger waits its delay, the HUD's
// offer button shows and counts down, and after the offer (taken or not) a cool-down keeps the
// next one away. Its clock is the unscaled frame time, frozen only by SetPaused.
class AdRewardedResourcesController : public Engine::Component {
public:
    enum class State : std::int32_t { None = 0, Delay = 1, AdShown = 2, AdCooldown = 3 };
    enum class AdType : std::int32_t { Coins = 0, Woods = 1 };

    void Update() override;

    void Init(Gameplay::Controllers::GameController* gameController, AdController* adController,
              GameGUI::GUIController* guiController, float adDuration, float coolDown,
              std::int32_t coinsReward, std::int32_t woodsReward);
    void SetIsAvailable(bool isAvailable);
    void ResetState();
    void ShowCoinsRewardedResource(float delaySecs);
    void ShowWoodsRewardedResource(float delaySecs);
    void TriggerNotEnoughResourcesForNextTower();
    void TriggerTowerDestroyed();
    void TriggerMainPlayerTilesLessNTimesThanEnemies();
    void HideAd(bool animated);
    void SetPaused(bool isPaused);
    void SetState(State state);

    bool IsAvailable() const { return _isAvailable; }
    bool IsPaused() const { return _isPaused; }
    State CurrentState() const { return _currentState; }
    AdType CurrentAdType() const { return _currentAdType; }
    std::int32_t CurrentResourcesNumber() const { return _currentResourcesNumber; }
    float CurrentStateTime() const { return _currentStateTime; }
    // How often each trigger was pulled, accepted or not.
    int NotEnoughResourcesForNextTowerTriggers() const { return _notEnoughForTowerTriggers; }
    int TowerDestroyedTriggers() const { return _towerDestroyedTriggers; }
    int TilesLessThanEnemiesTriggers() const { return _tilesLessTriggers; }

private:
    void TryStartAd(AdType adType, std::int32_t resourcesNumber, float delaySecs);
    void OnAdButtonSelected();
    Engine::Task<> OnRewardedAdResult(AdType adType, bool isSuccess);

    Engine::Ref<Gameplay::Controllers::GameController> _gameController;
    Engine::Ref<AdController> _adController;
    Engine::Ref<GameGUI::GUIController> _guiController;
    float _adDuration = 0.0f;
    float _coolDown = 0.0f;
    std::int32_t _coinsReward = 0;
    std::int32_t _woodsReward = 0;
    bool _isAvailable = true;
    State _currentState = State::None;
    AdType _currentAdType = AdType::Coins;
    std::int32_t _currentResourcesNumber = 0;
    float _currentDelay = 0.0f;
    float _currentStateTime = 0.0f;
    bool _isPaused = false;
    int _notEnoughForTowerTriggers = 0;
    int _towerDestroyedTriggers = 0;
    int _tilesLessTriggers = 0;
};

}  // namespace Ads
