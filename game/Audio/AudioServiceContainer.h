#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Audio {

class AudioService;

// Hands its audio service to every button sound player below it, inactive ones included,
// when it is created.
class AudioServiceContainer : public Engine::Component {
public:
    Engine::Ref<AudioService> audioService;

    void Awake() override;
};

}  // namespace Audio
