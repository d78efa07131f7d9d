#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Gameplay::Controllers {
class GameController;
}

namespace Sim {

// What the person does with the lost popover's second chance.
enum class SecondChance { Decline, Accept };

// The person at the match's popovers where no one is: it waits until a popover has been on
// screen a moment (real time, so an animated one can take presses), then presses what a player
// would: the win popover's continue; the lost popover's watch-an-ad button once per level when
// accepting, otherwise (or when that ad does not come) no-thanks and then done; the pause
// popover's restart when the runner asks for one. Presses repeat at a person's pace until the
// popover closes, so a popover that is still animating only ignores the early ones.
class PopoverPresser : public Engine::Component {
public:
    Engine::Ref<Gameplay::Controllers::GameController> gameController;
    SecondChance secondChance = SecondChance::Decline;
    // Real seconds a popover is on screen before the first press, and between presses.
    float reactionSeconds = 0.5f;
    // Real seconds without an ad on screen after watch-an-ad before the player gives up.
    float giveUpSeconds = 2.0f;

    void Update() override;

    // A new level was built: the second chance may be taken again.
    void OnLevelBuilt();
    // Opens the pause popover and restarts the level from it.
    void RequestRestart();
    bool SecondChanceTried() const { return _triedOnLevel; }

private:
    bool Due(double& lastPress, double shownSince) const;

    double _winShownSince = -1.0;
    double _winPress = -1.0e9;
    double _lostShownSince = -1.0;
    double _lostPress = -1.0e9;
    double _recoverAt = -1.0;  // while an ad of the second chance may still be on
    bool _declining = false;
    bool _triedOnLevel = false;
    bool _restartRequested = false;
    double _pauseShownSince = -1.0;
    double _pausePress = -1.0e9;
};

// The person who takes every rewarded offer on the HUD: presses the offer button a moment after
// it has slid in.
class OfferTaker : public Engine::Component {
public:
    Engine::Ref<Gameplay::Controllers::GameController> gameController;
    float reactionSeconds = 0.8f;

    void Update() override;

    int OffersShown() const { return _shown; }
    int OffersTaken() const { return _taken; }

private:
    double _shownSince = -1.0;
    int _shown = 0;
    int _taken = 0;
};

}  // namespace Sim
