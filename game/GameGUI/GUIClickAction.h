#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class Button;
}

namespace GameGUI {

// Runs `action` on each click of the button on the same object (the scene's click bindings).
class GUIClickAction : public Engine::Component {
public:
    std::function<void()> action;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnClick();

    Engine::Ref<Engine::Button> _button;
};

}  // namespace GameGUI
