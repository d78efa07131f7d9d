#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class Button;
class Text;
}  // namespace Engine
namespace Gameplay::Controllers {
class GameController;
}

namespace GameGUI {

// The game speed button: each click selects the next entry of `speeds`.
class GUISpeedButton : public Engine::Component {
public:
    static constexpr float DefaultSpeed = 1.0f;

    Engine::Ref<Gameplay::Controllers::GameController> gameController;
    std::vector<float> speeds;
    Engine::Ref<Engine::Text> speedText;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The button's click.
    void OnClick();
    void ResetSpeed();
    float CurrentSpeed() const;

    std::int32_t CurrentSpeedIndex() const { return _currentSpeedIndex; }
    // What the button's label shows ("2x").
    const std::string& SpeedText() const { return _speedText; }

private:
    void OnSpeedUpdated();

    Engine::Ref<Engine::Button> _button;
    std::int32_t _currentSpeedIndex = 0;
    std::string _speedText;
};

}  // namespace GameGUI
