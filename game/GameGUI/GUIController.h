#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplate.h"
#include "game/GameGUI/Popovers/GUILostPopover.h"
#include "game/GameGUI/Popovers/GUIPausePopover.h"

namespace Data {
class GameConfig;
}
namespace Engine {
class Camera;
class CanvasGroup;
class ParticleSystem;
class UiParticleRenderer;
class RectTransform;
class Text;
}  // namespace Engine
namespace Audio {
class AudioService;
}
namespace Services {
class ProgressService;
}
namespace Ads {
class AdController;
}
namespace Gameplay::Tiles {
class Tile;
}
namespace Utils {
class CameraSizeModifier;
}
namespace Tutorial {
class TutorialAnimator;
}

namespace GameGUI {

class GUIBuildButton;
class GUICurrentLevel;
class GUIResourceAdButton;
class GUISpeedButton;
namespace Popovers {
class GUIWinPopover;
}
namespace Animators {
class GUIEarnedResourcesAnimator;
class GUIResourceAddValueAnimator;
}  // namespace Animators

// The in-match HUD: level banner, counters, build buttons, castle level, the rewarded offer,
// the win confetti, flying amount labels; it forwards to the pieces and popovers it holds and
// keeps no rules of its own.
class GUIController : public Engine::Component {
public:
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    // The level label that stays in the top bar, and the banner that slides in at a level's start.
    Engine::Ref<Engine::Text> levelText;
    Engine::Ref<GUICurrentLevel> currentLevel;
    // The level number on the win popover.
    Engine::Ref<Engine::Text> winPopoverCurrentLevelText;
    Engine::Ref<Engine::Text> coinsText;
    Engine::Ref<Engine::Text> woodText;
    Engine::Ref<Animators::GUIResourceAddValueAnimator> coinsAddValueAnimator;
    Engine::Ref<Animators::GUIResourceAddValueAnimator> woodAddValueAnimator;
    Engine::Ref<Engine::RectTransform> resourcesTransform;
    Engine::Ref<Engine::Text> castleLevelText;
    Engine::Ref<Engine::RectTransform> improveCastleResourcesRect;
    Engine::Ref<Engine::Text> improveCastleMaxText;
    Engine::Template<Animators::GUIEarnedResourcesAnimator> earnedResourcesTemplate;
    // The panel that says a level could not be loaded, and its text.
    Engine::Ref<Engine::RectTransform> levelErrorPanel;
    Engine::Ref<Engine::Text> levelErrorText;
    Engine::Ref<GUISpeedButton> speedButton;
    Engine::Ref<GUIBuildButton> buildFarmButton;
    Engine::Ref<GUIBuildButton> buildSpyShelterButton;
    Engine::Ref<GUIBuildButton> buildTowerButton;
    Engine::Ref<GUIBuildButton> improveCastle;
    Engine::Ref<GUIResourceAdButton> resourceAdButton;
    Engine::Ref<Engine::ParticleSystem> explosionParticles;
    Engine::Ref<Engine::UiParticleRenderer> explosionUiParticle;
    Engine::Ref<Engine::ParticleSystem> leftConfettiParticle;
    Engine::Ref<Engine::UiParticleRenderer> leftUiParticles;
    Engine::Ref<Engine::ParticleSystem> rightConfettiParticle;
    Engine::Ref<Engine::UiParticleRenderer> rightUiParticles;
    Engine::Ref<Popovers::GUIWinPopover> winPopover;
    Engine::Ref<Popovers::GUILostPopover> lostPopover;
    Engine::Ref<Popovers::GUIPausePopover> pausePopover;
    Engine::Ref<Utils::CameraSizeModifier> mainCamera;
    // The tutorial's pointing hand, over the buttons and under the popovers.
    Engine::Ref<Tutorial::TutorialAnimator> tutorialAnimator;
    float cornerParticleDelay = 0.4f;
    float topParticleDelay = 0.6f;

    // Assigned by the rewarded-resources flow.
    std::function<void()> AdButtonSelected;

    void Init(std::shared_ptr<const Data::GameConfig> gameConfig, Audio::AudioService* audioService,
              Services::ProgressService* progressService, Ads::AdController* adController);

    void SetCurrentLevel(std::int32_t levelNumber);
    // Shows the message in the middle of the screen; an empty one hides it.
    void ShowLevelError(const std::string& message);
    void ShowCurrentLevelNumber();
    void UpdateCoins(std::int32_t coins);
    void UpdateWood(std::int32_t woods);
    void AnimateAddCoins(std::int32_t coins);
    void AnimateAddWoods(std::int32_t woods);
    void UpdateButtonsActiveState(bool isFarmActive, bool isSpyShelterActive,
                                  bool isBuildTowerActive, bool isImproveCastleActive,
                                  std::int32_t castleLevel, bool isMaxCastleLevel);
    void ShowGetCoinForTileAnimation(Gameplay::Tiles::Tile* targetTile, std::int32_t coins);
    void ShowGetWoodsForTileAnimation(Gameplay::Tiles::Tile* targetTile, std::int32_t woods);
    // The argument is the coin amount, whatever its name.
    void ShowCoinsRewardedResources(std::int32_t woods);
    void ShowWoodsRewardedResources(std::int32_t woods);
    void HideRewardedResouces(bool animated);
    void SetOnAdButtonSelected();

    Engine::Task<> ShowWinScreen();
    Engine::Task<Popovers::GUILostPopover::LostPopoverResult> ShowLostScreen();
    Engine::Task<Popovers::GUIPausePopover::PausePopoverResult> ShowPauseScreen();
    // All three bursts at once.
    void PlayParticles();
    // Left, then right after cornerParticleDelay, then the top after topParticleDelay more.
    Engine::Task<> PlayParticlesTimed();

    // The HUD's canvas group: whether its buttons take presses.
    bool CanvasGroupInteractable() const { return _canvasGroupInteractable; }
    void SetCanvasGroupInteractable(bool value);

    GUISpeedButton* SpeedButton() const { return speedButton.Get(); }
    Engine::Camera* MainCamera() const;
    GUIBuildButton* BuildFarmButton() const { return buildFarmButton.Get(); }
    GUIBuildButton* BuildTowerButton() const { return buildTowerButton.Get(); }
    bool IsBuildFarmSelected() const;
    bool IsBuildSpyShelterSelected() const;
    bool IsBuildTowerSelected() const;

    // What the HUD shows now.
    std::int32_t CurrentLevelNumber() const { return _currentLevelNumber; }
    const std::string& CoinsText() const { return _coinsText; }
    const std::string& WoodText() const { return _woodText; }
    const std::string& CastleLevelText() const { return _castleLevelText; }
    bool IsImproveCastleMaxShown() const { return _isImproveCastleMaxShown; }

    // Tests ask the HUD to note the amount labels and flashes it is asked to show, in order
    // ("coin 2", "wood 1", "add coins 20", "add woods 20", "particles").
    bool keepShownAmounts = false;
    const std::vector<std::string>& ShownAmounts() const { return _shownAmounts; }
    void ClearShownAmounts() { _shownAmounts.clear(); }

private:
    static void PlayBurst(Engine::ParticleSystem* system, Engine::UiParticleRenderer* renderer);
    void ShowEarnedLabel(Gameplay::Tiles::Tile* targetTile, std::int32_t value, bool coins);

    std::shared_ptr<const Data::GameConfig> _gameConfig;
    Engine::Ref<Ads::AdController> _adController;
    Engine::Ref<Audio::AudioService> _audioService;
    Engine::Ref<Services::ProgressService> _progressService;
    std::int32_t _currentLevelNumber = 0;
    std::string _coinsText;
    std::string _woodText;
    std::string _castleLevelText;
    bool _isImproveCastleMaxShown = false;
    bool _canvasGroupInteractable = true;
    std::vector<std::string> _shownAmounts;
};

}  // namespace GameGUI
