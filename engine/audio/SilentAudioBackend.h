#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace Engine {

// A backend that mixes nothing and keeps time: a voice plays for its clip's length on the
// runtime's real-time clock (virtual in the sim and the tests, so deterministic), a looping
// one until stopped; time stands still while the listener is paused. It does no work per
// sample. It can keep a record of every voice it was asked for, for tests.
class SilentAudioBackend final : public IAudioBackend {
public:
    struct Voice {
        VoiceId id = 0;
        std::string clip;
        float length = 0.0f;
        float volume = 0.0f;  // as last set
        bool loop = false;
        double startedAt = 0.0;  // on the playback clock
        bool stopped = false;
    };

    VoiceId Play(const AudioClip& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;
    void Update(float listenerVolume, bool paused) override;

    // The voice as it is now (null once forgotten: finished voices go when the next one starts).
    const Voice* Find(VoiceId voice) const;
    // Every voice started while recording, as it was started and with its later volume.
    void SetRecording(bool recording) { _recording = recording; }
    const std::vector<Voice>& Recorded() const { return _recorded; }
    float listenerVolume() const { return _listenerVolume; }
    bool paused() const { return _paused; }

private:
    double PlaybackTime() const;
    void Forget();

    std::unordered_map<VoiceId, Voice> _voices;
    std::vector<Voice> _recorded;
    std::unordered_map<VoiceId, std::size_t> _recordIndex;
    VoiceId _next = 1;
    bool _recording = false;
    bool _paused = false;
    float _listenerVolume = 1.0f;
    double _pausedTotal = 0.0;
    double _pausedSince = 0.0;
};

}  // namespace Engine
