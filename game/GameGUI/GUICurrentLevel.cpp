#include "game/GameGUI/GUICurrentLevel.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/async/Delay.h"
#include "engine/ui/Text.h"

namespace GameGUI {

const int GUICurrentLevel::Show = Engine::Animator::StringToHash("Show");
const int GUICurrentLevel::HideTrigger = Engine::Animator::StringToHash("Hide");

Engine::Task<> GUICurrentLevel::ShowWithLevelNumber(std::int32_t levelNumber,
                                                    std::int32_t initDelay,
                                                    std::int32_t timeToShow) {
    const Engine::Ref<GUICurrentLevel> self(this);
    co_await Engine::Delay(initDelay);
    if (!self) co_return;
    if (auto* text = levelText.Get()) text->text = std::to_string(levelNumber);
    if (auto* a = animator.Get()) a->SetTrigger(Show);
    co_await Engine::Delay(timeToShow);
    if (!self) co_return;
    Hide();
}

void GUICurrentLevel::Hide() {
    if (auto* a = animator.Get()) a->SetTrigger(HideTrigger);
}

}  // namespace GameGUI
