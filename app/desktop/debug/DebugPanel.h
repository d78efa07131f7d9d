#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class Text;
}
namespace Gameplay::Controllers {
class GameController;
}

namespace Desktop {

// The developer's panel over the match, on a canvas of its own above the HUD and under the ads:
// next level, reset level (back to level 1) and hide the interface; switches for the ads
// service's test mode and no-ads and for the device going offline; a test purchase reported
// through the purchase revenue controller. Hidden until Toggle; while open the board takes no
// touches.
class DebugPanel : public Engine::Component {
public:
    Engine::Ref<Gameplay::Controllers::GameController> gameController;

    // Builds the panel, hidden, in the active scene.
    static DebugPanel* Create(Gameplay::Controllers::GameController& controller);

    void Toggle();
    bool IsOpen() const { return _isOpen; }

    void NextLevel();
    void ResetLevel();
    void ToggleInterface();
    void ToggleTestMode();
    void ToggleNoAds();
    void ToggleOffline();
    void SimulatePurchase();

    bool IsInterfaceHidden() const { return _isInterfaceHidden; }
    // What the last action did, as the panel's status line says it.
    const std::string& Status() const { return _status; }

private:
    void Refresh();
    void SetStatus(std::string status);

    bool _isOpen = false;
    bool _isInterfaceHidden = false;
    bool _inputWasActive = false;
    std::string _status;
    Engine::Ref<Engine::Text> _testModeText;
    Engine::Ref<Engine::Text> _noAdsText;
    Engine::Ref<Engine::Text> _offlineText;
    Engine::Ref<Engine::Text> _interfaceText;
    Engine::Ref<Engine::Text> _statusText;
    Engine::Ref<Engine::Text> _levelText;
};

}  // namespace Desktop
