#include "engine/audio/AudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/platform/AudioListener.h"

namespace Engine {

namespace {
// Never destroyed: sources that outlive main (objects left to static destruction) still stop
// their voices on a live backend.
std::unique_ptr<IAudioBackend>& Slot() {
    static auto* backend =
        new std::unique_ptr<IAudioBackend>(std::make_unique<SilentAudioBackend>());
    return *backend;
}
std::uint64_t s_epoch = 1;
}  // namespace

IAudioBackend& AudioSystem::Backend() {
    return *Slot();
}

void AudioSystem::SetBackend(std::unique_ptr<IAudioBackend> backend) {
    ++s_epoch;
    Slot() = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
}

std::uint64_t AudioSystem::Epoch() {
    return s_epoch;
}

void AudioSystem::Update(bool applicationPaused) {
    Slot()->Update(AudioListener::volume(), AudioListener::pause() || applicationPaused);
}

}  // namespace Engine
