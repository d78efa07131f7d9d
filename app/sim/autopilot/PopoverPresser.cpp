/*
 * Presses the buttons of the match's popovers and of the rewarded offer on the HUD, timed by the
 * real-time clock. Each Update polls the GUI, notes when something first appeared and presses once
 * it has been up long enough; a negative time means "not shown". For the lost popover, the flags
 * and _recoverAt lead from trying the ad, through waiting for it, to declining. OnLevelBuilt has
 * to be called for each new level, or the second chance stays used up.
 */
#include "app/sim/autopilot/PopoverPresser.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/Ads/AdRewardedResourcesController.h"
#include "game/GameGUI/GUIController.h"
#include "game/GameGUI/Popovers/GUILostPopover.h"
#include "game/GameGUI/Popovers/GUIPausePopover.h"
#include "game/GameGUI/Popovers/GUIWinPopover.h"
#include "game/Gameplay/Controllers/GameController.h"
#include "quorvel/Services/AdsService/Scripts/AdsProviders/FakeAdWindow.h"
#include "sdk/Mediation/MediationSdk.h"

namespace Sim {

namespace {

double Now() {
    return Engine::Time::realtimeSinceStartup();
}

// A full-screen ad of the network, or the self-promotion window, is on screen.
bool AdOnScreen() {
    if (Sdk::Mediation::MediationSdk::Instance().IsShowingFullscreenAd()) return true;
    const auto* window = Engine::FindObjectOfType<Quorvel::Services::Ads::FakeAdWindow>();
    return window && window->gameObject().activeInHierarchy();
}

}  // namespace

// A true result also records the press, so the caller must press at once. For a popover shown at
// 10.0 with a wait of 0.5 s, presses fall due from 10.5 and then 11.0.
bool PopoverPresser::Due(double& lastPress, double shownSince) const {
    const double now = Now();
    if (now - shownSince < reactionSeconds || now - lastPress < reactionSeconds) return false;
    lastPress = now;
    return true;
}

void PopoverPresser::OnLevelBuilt() {
    _triedOnLevel = false;
    _declining = false;
    _recoverAt = -1.0;
}

void PopoverPresser::RequestRestart() {
    _restartRequested = true;
    if (auto* controller = gameController.Get()) controller->OnPause();
}

void PopoverPresser::Update() {
    auto* controller = gameController.Get();
    auto* gui = controller ? controller->guiController.Get() : nullptr;
    if (!gui) return;
    const double now = Now();

    if (auto* win = gui->winPopover.Get(); win && win->IsShown()) {
        if (_winShownSince < 0.0) _winShownSince = now;
        if (Due(_winPress, _winShownSince)) win->OnDone();
    } else {
        _winShownSince = -1.0;
    }

    if (auto* lost = gui->lostPopover.Get(); lost && lost->IsShown()) {
        if (_lostShownSince < 0.0) _lostShownSince = now;
        // The ad is asked for once per level; _triedOnLevel then leads later frames into the
        // waiting branch while _recoverAt is set.
        if (!_declining && secondChance == SecondChance::Accept && !_triedOnLevel) {
            if (Due(_lostPress, _lostShownSince)) {
                lost->OnRecover();
                _triedOnLevel = true;
                _recoverAt = now;
            }
        } else if (!_declining && _recoverAt >= 0.0) {
            // The ad plays; when none has been on screen for a while, it is not coming.
            if (AdOnScreen()) _recoverAt = now;
            if (now - _recoverAt >= giveUpSeconds) {
                _declining = true;
                _recoverAt = -1.0;
            }
        } else {
            // Stays set while this popover is up, so a later frame cannot go back to the ad.
            _declining = true;
            if (Due(_lostPress, _lostShownSince)) {
                lost->OnNoThanks();
                lost->OnDone();
            }
        }
    } else {
        _lostShownSince = -1.0;
        _declining = false;
        _recoverAt = -1.0;
    }

    if (auto* pause = gui->pausePopover.Get(); pause && pause->IsShown()) {
        if (_pauseShownSince < 0.0) _pauseShownSince = now;
        if (_restartRequested && Due(_pausePress, _pauseShownSince)) pause->OnRestart();
    } else {
        // The request is spent only when a popover that was seen has closed; one that has yet to
        // open keeps it alive.
        if (_pauseShownSince >= 0.0) _restartRequested = false;
        _pauseShownSince = -1.0;
    }
}

void OfferTaker::Update() {
    auto* controller = gameController.Get();
    auto* rewarded = controller ? controller->adRewardedResourcesController.Get() : nullptr;
    auto* gui = controller ? controller->guiController.Get() : nullptr;
    if (!rewarded || !gui) return;
    using State = Ads::AdRewardedResourcesController::State;
    if (rewarded->CurrentState() != State::AdShown) {
        _shownSince = -1.0;
        return;
    }
    const double now = Now();
    if (_shownSince < 0.0) {
        _shownSince = now;
        ++_shown;
    }
    // The offer may be withdrawn during this wait, in which case the state test above clears the
    // timer.
    if (now - _shownSince < reactionSeconds) return;
    gui->SetOnAdButtonSelected();
    ++_taken;
    _shownSince = -1.0;
}

}  // namespace Sim
