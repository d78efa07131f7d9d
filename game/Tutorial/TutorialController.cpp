/*
 * Leads the human player through the steps in `actions`, one at a time, on events from the game
 * controller. Tile, coin and wood events go to HandleCurrentAction, which looks at the current
 * step's trigger and either wins the level or asks ShowBuildHint to freeze the match. A shown hint
 * raises an awaiting flag, and the matching BuildingIsBuilt event lowers it, unfreezes the match
 * and moves to the next step. Init must come first, as it supplies the controller, the prices and
 * the interface that these methods read.
 */
#include "game/Tutorial/TutorialController.h"

#include <limits>

#include "engine/core/Transform.h"
#include "engine/rendering/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/Data/GameConfig.h"
#include "game/GameGUI/GUIBuildButton.h"
#include "game/GameGUI/GUIController.h"
#include "game/Gameplay/Controllers/GameController.h"
#include "game/Gameplay/Tiles/Tile.h"
#include "game/Tutorial/TutorialAnimator.h"
#include "game/Utils/CameraSizeModifier.h"

namespace Tutorial {

using Gameplay::Buildings::BuildingType;
using Gameplay::Model::Player;

void TutorialController::Init(Gameplay::Controllers::GameController* gameController,
                              std::shared_ptr<const Data::GameConfig> gameConfig,
                              GameGUI::GUIController* guiController) {
    _gameController = gameController;
    _gameConfig = std::move(gameConfig);
    _guiController = guiController;
    // The level brings no hand of its own: the interface's shows its hints.
    if (!tutorialAnimator && guiController) tutorialAnimator = guiController->tutorialAnimator;
    // Registered last, so an event raised from here on finds the fields above already set.
    if (gameController) gameController->SetEventsHandler(this);
}

void TutorialController::OnDestroy() {
    // A level rebuilt while its hint shows must not leave the hand on the next one.
    if (!_isAwaitingForBuildingFarm && !_isAwaitingForBuildingTower) return;
    if (auto* animator = tutorialAnimator.Get()) animator->StopCurrentAnimation(false);
}

// Passes the pause on to the hand's animation. The event handlers do not read _isPaused, so an
// event that arrives during a pause still counts.
void TutorialController::SetPaused(bool isPaused) {
    _isPaused = isPaused;
    if (auto* animator = tutorialAnimator.Get()) animator->SetPaused(isPaused);
}

void TutorialController::TileConquered(Player player, Gameplay::Tiles::Tile& /*tile*/) {
    if (player == Player::Main) HandleCurrentAction();
}

void TutorialController::CoinsAddedForPlayer(Player player) {
    if (player == Player::Main) HandleCurrentAction();
}

void TutorialController::WoodsAddedForPlayer(Player player) {
    if (player == Player::Main) HandleCurrentAction();
}

// Building events bypass HandleCurrentAction: they can finish the current step, but the next one
// is first tested on a later tile, coin or wood event.
void TutorialController::BuildingIsBuilt(Player player, Gameplay::Tiles::Tile& /*tile*/,
                                         BuildingType buildingType) {
    if (player == Player::Main) CheckForBuildFarmActionPerformed(buildingType);
}

void TutorialController::GameSpeedChanged() {}

void TutorialController::HandleCurrentAction() {
    // An index equal to the size means the last step is done; an empty list ends here from the
    // start.
    if (_currentActionIndex < 0 || _currentActionIndex >= static_cast<std::int32_t>(actions.size()))
        return;
    Gameplay::Controllers::GameController* controller = _gameController.Get();
    if (!controller) return;
    switch (actions[static_cast<std::size_t>(_currentActionIndex)].Trigger) {
        case ActionTrigger::ConquerAllTiles:
            // One tile without an owner is enough to keep waiting. It does not matter which player
            // holds the others.
            for (const Gameplay::Tiles::Tile* tile : controller->Tiles())
                if (!tile->HasOwner()) return;
            // Moved on before the win call, so an event raised while the level is being won finds
            // the step over and cannot win it again.
            ++_currentActionIndex;
            controller->WinLevelByTutorial();
            return;
        case ActionTrigger::BuildFarmAsResourcesEarned:
            // The flag goes up only if the hint was shown. While it is up, further coins or wood
            // do not restart the hand; while it is down, the next event tries the price again.
            if (!_isAwaitingForBuildingFarm && ShowBuildHint(BuildingType::Farm))
                _isAwaitingForBuildingFarm = true;
            return;
        case ActionTrigger::BuildTowerAsResourcesEarned:
            if (!_isAwaitingForBuildingTower && ShowBuildHint(BuildingType::Tower))
                _isAwaitingForBuildingTower = true;
            return;
    }
}

bool TutorialController::ShowBuildHint(BuildingType type) {
    Gameplay::Controllers::GameController* controller = _gameController.Get();
    if (!controller || !_gameConfig) return false;
    const Data::GameResources price =
        type == BuildingType::Farm ? _gameConfig->priceForFarm : _gameConfig->priceForTower;
    // Both resources must cover the price, and the exact amount is enough: for a price of 10 coins
    // and 5 woods, 10 and 5 pass while 10 and 4 do not.
    if (controller->GetCoinsForPlayer(Player::Main) < price.coins ||
        controller->GetWoodsForPlayer(Player::Main) < price.woods)
        return false;

    // The match stays frozen until CheckForBuildFarmActionPerformed sees the hinted building, so
    // the two calls must stay paired.
    controller->SetGameInactive(true);
    const Engine::Vector3 tile = GetSuitableTilePosition();
    Engine::Vector3 screenPoint = tile;
    Engine::Vector3 start;
    // Each lookup can fail alone: without a camera the target stays the tile's world position, and
    // without a button the start keeps its initial value.
    if (const GameGUI::GUIController* gui = _guiController.Get()) {
        if (const auto* modifier = gui->mainCamera.Get())
            if (const Engine::Camera* camera = modifier->MainCamera())
                screenPoint = camera->WorldToScreenPoint(tile);
        const auto& button =
            type == BuildingType::Farm ? gui->buildFarmButton : gui->buildTowerButton;
        // The hand starts on the middle of the button, where a finger would take it.
        if (const auto* b = button.Get()) {
            start = b->transform().position();
            // For a RectTransform the mean of two corners replaces the plain position: (0, 0) and
            // (80, 40) give (40, 20).
            if (const auto* rect = dynamic_cast<const Engine::RectTransform*>(&b->transform())) {
                const auto corners = rect->GetWorldCorners();
                start = (corners[0] + corners[2]) * 0.5f;
            }
        }
    }
    if (auto* animator = tutorialAnimator.Get()) animator->ShowBuildAnimation(start, screenPoint);
    // True tells the caller the match is frozen, whether or not there was an animator to show the
    // hand.
    return true;
}

// Serves towers as well as farms. A building of a type that is not awaited leaves the freeze, the
// hand and the step as they are.
void TutorialController::CheckForBuildFarmActionPerformed(BuildingType type) {
    bool* awaiting = nullptr;
    if (type == BuildingType::Tower && _isAwaitingForBuildingTower)
        awaiting = &_isAwaitingForBuildingTower;
    else if (type == BuildingType::Farm && _isAwaitingForBuildingFarm)
        awaiting = &_isAwaitingForBuildingFarm;
    if (!awaiting) return;
    *awaiting = false;
    if (auto* controller = _gameController.Get()) controller->SetGameInactive(false);
    if (auto* animator = tutorialAnimator.Get()) animator->StopCurrentAnimation(true);
    ++_currentActionIndex;
}

Engine::Vector3 TutorialController::GetSuitableTilePosition() const {
    const Gameplay::Controllers::GameController* controller = _gameController.Get();
    if (!controller) return Engine::Vector3::zero;
    Engine::Vector3 best = Engine::Vector3::zero;
    // Starting from infinity lets the first suitable tile win at whatever finite distance it lies.
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const Gameplay::Tiles::Tile* tile : controller->Tiles()) {
        if (tile->GetOwner() != Player::Main || !tile->IsEmpty()) continue;
        const Engine::Vector3 position = tile->transform().position();
        const float distance = Engine::Vector3::Distance(position, levelCenter);
        // Strictly less, so with distances 5, 3 and 3 the second tile is kept.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = position;
        }
    }
    return best;
}

}  // namespace Tutorial
