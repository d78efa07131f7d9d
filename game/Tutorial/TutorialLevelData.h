#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Tutorial {

class TutorialController;

// Marks a level as a tutorial level and points at its controller.
class TutorialLevelData : public Engine::Component {
public:
    Engine::Ref<Tutorial::TutorialController> tutorialController;

    Tutorial::TutorialController* TutorialController() const { return tutorialController.Get(); }
};

}  // namespace Tutorial
