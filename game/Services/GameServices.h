#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Audio {
class AudioService;
}

namespace Services {

class ProgressService;

// The one long-lived holder of the progress and audio services. The first one created survives
// scene loads; copies in later scenes remove themselves.
class GameServices : public Engine::Component {
public:
    Engine::Ref<Audio::AudioService> audioService;
    Engine::Ref<Services::ProgressService> progressService;

    Audio::AudioService* AudioService() const { return audioService.Get(); }
    Services::ProgressService* ProgressService() const { return progressService.Get(); }

    // The registered holder, else the first one found in the loaded scenes (then registered);
    // null when there is none.
    static GameServices* Instance();

    void Awake() override;

private:
    static inline Engine::Ref<GameServices> s_instance;
};

}  // namespace Services
