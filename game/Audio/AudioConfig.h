#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/Content/Result.h"

namespace Engine {
class AudioClip;
}

namespace Audio {

// One entry of the sound catalogue: the name callers play it by, its clip and its volume.
struct AudioConfig {
    std::string Name;
    std::shared_ptr<const Engine::AudioClip> AudioClip;
    float Volume = 1.0f;

    // The catalogue "<assetName>.json" in the assets: {"configs": [{"Name", "AudioClip",
    // "Volume"}, ...]}, in file order (duplicates kept: the first of a name is the one played).
    // "AudioClip" is a file name in the sound folder (SoundFolder()). A bad file or field is an
    // error naming both; a clip file that is missing or unreadable is logged as a warning and
    // leaves that entry without a clip, so it plays nothing.
    static Content::Result<std::vector<AudioConfig>> LoadCatalogue(
        std::string_view assetName = "AudioConfig");
    static Content::Result<std::vector<AudioConfig>> ParseCatalogue(
        std::string_view text, std::string_view fileName, const std::filesystem::path& soundFolder);

    // Where the synthesised clips are: $TILEKEEP_SOUNDS, else the build's own folder.
    static std::filesystem::path SoundFolder();
};

}  // namespace Audio
