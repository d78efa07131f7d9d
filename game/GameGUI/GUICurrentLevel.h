#pragma once

#include <cstdint>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class Animator;
class Text;
}  // namespace Engine

namespace GameGUI {

// The level banner: its animator's "Show" and "Hide" clips slide and fade it in and out.
class GUICurrentLevel : public Engine::Component {
public:
    static const int Show;
    static const int HideTrigger;

    Engine::Ref<Engine::Text> levelText;
    Engine::Ref<Engine::Animator> animator;

    // Times in milliseconds of real time: the wait before the banner shows, then how long it
    // stays before it is told to hide.
    Engine::Task<> ShowWithLevelNumber(std::int32_t levelNumber, std::int32_t initDelay,
                                       std::int32_t timeToShow);
    void Hide();

    // Once the Hide clip has played through, its last pose stays as written: the animator,
    // which would write that same pose every frame, rests until the banner is told to move.
    void Update() override;

private:
    // Wakes a resting animator and sets the trigger.
    void Trigger(int id);

    bool _hiding = false;
};

}  // namespace GameGUI
