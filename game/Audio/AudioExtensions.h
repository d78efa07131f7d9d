#pragma once

#include <string>

#include "game/Audio/AudioName.h"

namespace Services {
class ProgressService;
}

namespace Audio {

class AudioService;

// How game code names its sounds and applies the stored switches.
struct AudioExtensions {
    // The configuration name; the empty text (with an error logged) for a value outside the table.
    static std::string ToName(AudioName name);
    static void PlayUISound(AudioService& service, AudioName audioName, bool isStoppable = false,
                            bool isLooped = false);
    // Plays as a stoppable sound unless one of that name is still playing.
    static void PlayUISoundIfStopped(AudioService& service, AudioName audioName,
                                     bool isLooped = false);
    static void UpdateSettings(AudioService& service, Services::ProgressService& progressService);
};

}  // namespace Audio
