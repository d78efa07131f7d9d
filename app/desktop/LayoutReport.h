#pragma once

#include <string>

namespace Gameplay::Controllers {
class GameController;
}

namespace Sdk::Mediation {
class MediationOverlay;
}

namespace Desktop {

// Where things are on the window, as JSON Lines for scripted tests and bots: one "button" line
// per HUD button (its rectangle; the rewarded offer too while it shows), then one "tile" line per
// tile (its centre, and the point where a finger dragging a building puts the preview on it), then
// one "unit" line per unit in play. Pixels from the window's top-left corner.
std::string LayoutReport(const Gameplay::Controllers::GameController& controller, int windowWidth,
                         int windowHeight);
// A "button" line "offer" while the rewarded offer is on screen (its rectangle now, as it slides,
// and its reward); nothing while it is hidden.
std::string OfferReport(const Gameplay::Controllers::GameController& controller, int windowWidth,
                        int windowHeight);
// The popovers' buttons a finger can press now: one "button" line each ("win.continue",
// "lost.recover", "lost.nothanks", "lost.done", "pause.continue", "pause.restart", and
// "pause.music" / "pause.sound" with the state they show), for the popovers shown and settled
// (fully opaque, at their size, interactable). Empty while none is.
std::string PopoverReport(const Gameplay::Controllers::GameController& controller, int windowWidth,
                          int windowHeight);
// The network's full-screen ad while one is on screen: an "ad" line with its countdown text,
// and the "ad.close" button while it can be pressed. Empty while none is shown.
std::string AdReport(const Sdk::Mediation::MediationOverlay& overlay, int windowWidth,
                     int windowHeight);
// The tutorial's hand as one "hand" line: "shown" with where it slides "from" and "to", "fading"
// or "hidden".
std::string HandReport(const Gameplay::Controllers::GameController& controller, int windowWidth,
                       int windowHeight);
// The "unit" lines alone: where the units are now.
std::string UnitsReport(const Gameplay::Controllers::GameController& controller, int windowWidth,
                        int windowHeight);

}  // namespace Desktop
