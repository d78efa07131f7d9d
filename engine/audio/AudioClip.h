#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// A sound: its name, its length, and where its samples come from. A clip read from a WAV file
// keeps the file's path and format; its samples are read only when asked, so the headless
// match, which never mixes, reads just the header. A clip made by code may carry samples or
// only a length.
class AudioClip {
public:
    std::string name;
    std::filesystem::path path;  // empty for a clip made by code
    int frequency = 44100;       // frames per second
    int channels = 1;
    std::int64_t frames = 0;
    // Interleaved 16-bit samples, when read or made.
    std::vector<std::int16_t> samples;

    float length() const {
        return frequency > 0 ? static_cast<float>(static_cast<double>(frames) / frequency) : 0.0f;
    }

    // A clip of `seconds` with no samples (tests, the silent backend).
    static std::shared_ptr<AudioClip> Create(std::string name, float seconds, int frequency = 44100,
                                             int channels = 1);

    // Reads a 16-bit PCM WAV file: the header only, or with its samples. On failure gives null
    // and sets `error` to a sentence naming the file.
    static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& path, std::string& error,
                                              bool withSamples = false);
};

}  // namespace Engine
