#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Quorvel::Services::Ads {
class FakeAdWindow;
}

namespace Sim {

// How a run treats advertising.
struct AdsOptions {
    bool enabled = true;
    bool offline = false;  // the device has no internet connection: self-promotion ads only
    int seed = 0;          // the game's seed, from which the stand-in network draws its own
};

// Before the first scene: the ads service in "Main Scene" or not, the device's reachability,
// and a fresh stand-in network seeded from the game's seed.
void PrepareAds(const AdsOptions& options);

// The person at the screen where no one is: presses the self-promotion window's close button as
// soon as it shows (mediation ads end by themselves without a screen).
class AdViewer : public Engine::Component {
public:
    void Start() override;
    void Update() override;

    int ClosedAds() const { return _closedAds; }

private:
    Engine::Ref<Quorvel::Services::Ads::FakeAdWindow> _window;
    int _closedAds = 0;
};

// Adds the viewer on an object of its own that survives scene loads; null when the scene has no
// self-promotion window.
AdViewer* AttachAdViewer();

}  // namespace Sim
