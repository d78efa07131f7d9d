#pragma once

namespace Audio {

// Told of the audio switches; the service keeps a list of them but never calls it.
class IAudioServiceListener {
public:
    virtual ~IAudioServiceListener() = default;
    virtual void AudioSettingsUpdated(bool isSoundMuted, bool isMusicMuted) = 0;
};

}  // namespace Audio
