/*
 * Imitates playback without sound: a voice is a record whose end is worked out from a clock that
 * stands still while paused. Play, Stop and SetVolume also update a second copy of the voice when
 * recording is on, and that copy stays after Forget has erased the live one.
 */
#include "engine/audio/SilentAudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"

namespace Engine {

// Real time minus all pauses, including a running one. With a single pause from 10 to 14, time 12
// gives 10 and time 20 gives 16.
double SilentAudioBackend::PlaybackTime() const {
    const double now = Time::realtimeSinceStartup();
    return now - _pausedTotal - (_paused ? now - _pausedSince : 0.0);
}

void SilentAudioBackend::Forget() {
    for (auto it = _voices.begin(); it != _voices.end();)
        it = IsPlaying(it->first) ? std::next(it) : _voices.erase(it);
}

VoiceId SilentAudioBackend::Play(const AudioClip& clip, float volume, bool loop) {
    Forget();
    Voice voice;
    voice.id = _next++;
    voice.clip = clip.name;
    voice.length = clip.length();
    voice.volume = volume;
    voice.loop = loop;
    voice.startedAt = PlaybackTime();
    _voices.emplace(voice.id, voice);
    if (_recording) {
        _recordIndex.emplace(voice.id, _recorded.size());
        _recorded.push_back(voice);
    }
    return voice.id;
}

void SilentAudioBackend::Stop(VoiceId voice) {
    // Marked, not erased, so Find still returns the voice until the next Play clears it out.
    if (auto it = _voices.find(voice); it != _voices.end()) it->second.stopped = true;
    if (auto it = _recordIndex.find(voice); it != _recordIndex.end())
        _recorded[it->second].stopped = true;
}

void SilentAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (auto it = _voices.find(voice); it != _voices.end()) it->second.volume = volume;
    if (auto it = _recordIndex.find(voice); it != _recordIndex.end())
        _recorded[it->second].volume = volume;
}

bool SilentAudioBackend::IsPlaying(VoiceId voice) const {
    const auto it = _voices.find(voice);
    if (it == _voices.end() || it->second.stopped) return false;
    // A 2-second voice started at 5 plays while the clock is below 7; an unlooped clip of length 0
    // doesn't play at all.
    return it->second.loop || PlaybackTime() - it->second.startedAt < it->second.length;
}

const SilentAudioBackend::Voice* SilentAudioBackend::Find(VoiceId voice) const {
    const auto it = _voices.find(voice);
    return it == _voices.end() ? nullptr : &it->second;
}

void SilentAudioBackend::Update(float listenerVolume, bool paused) {
    _listenerVolume = listenerVolume;
    // Repeated calls with the same state must stop here, or each paused frame would move
    // _pausedSince forward and lose paused time.
    if (paused == _paused) return;
    const double now = Time::realtimeSinceStartup();
    if (paused)
        _pausedSince = now;
    else
        _pausedTotal += now - _pausedSince;
    _paused = paused;
}

}  // namespace Engine
