/*
 * Builds the list of sound entries from a JSON catalogue. LoadCatalogue reads an asset and
 * ParseCatalogue takes the text directly; both pass the parsed document to FromJson, which checks
 * its structure and loads each clip from the sound folder. A structural error is thrown as
 * JsonReader::Error, caught in FromJson and returned as a failed Result, while a clip that can't
 * be loaded only leads to a warning.
 */
#include "game/Audio/AudioConfig.h"

#include <fmt/format.h>

#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/base/Debug.h"
#include "engine/platform/JsonText.h"
#include "game/Content/JsonReader.h"

#ifndef TILEKEEP_SOUNDS_DIR
#define TILEKEEP_SOUNDS_DIR ""
#endif

namespace Audio {

namespace {

using Content::JsonReader;

// A bare file name: a catalogue must not reach files outside the sound folder.
bool IsPlainFileName(const std::string& name) {
    // Both kinds of slash are refused whatever the platform, and so is an embedded NUL, at which a
    // C string would end early. "hit.wav" passes, while "../hit.wav" and ".." do not.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos && name.find('\0') == std::string::npos;
}

using Catalogue = Content::Result<std::vector<AudioConfig>>;

Catalogue FromJson(const nlohmann::json& json, std::string_view fileName,
                   const std::filesystem::path& soundFolder);

}  // namespace

std::filesystem::path AudioConfig::SoundFolder() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("TILEKEEP_SOUNDS"); env && *env) return env;
    return TILEKEEP_SOUNDS_DIR;
}

Content::Result<std::vector<AudioConfig>> AudioConfig::LoadCatalogue(std::string_view assetName) {
    const std::string fileName = fmt::format("{}.json", assetName);
    auto json = JsonReader::ParseAsset(assetName, fileName);
    if (!json) return Content::Result<std::vector<AudioConfig>>::Fail(json.error());
    return FromJson(json.value(), fileName, SoundFolder());
}

Content::Result<std::vector<AudioConfig>> AudioConfig::ParseCatalogue(
    std::string_view text, std::string_view fileName, const std::filesystem::path& soundFolder) {
    auto json = JsonReader::ParseText(text, fileName);
    if (!json) return Catalogue::Fail(json.error());
    return FromJson(json.value(), fileName, soundFolder);
}

namespace {

Catalogue FromJson(const nlohmann::json& json, std::string_view fileName,
                   const std::filesystem::path& soundFolder) {
    using R = Catalogue;
    std::vector<AudioConfig> configs;
    std::vector<std::string> warnings;
    try {
        const nlohmann::json& root = JsonReader::Object(json, "");
        JsonReader::RefuseUnknownKeys(root, "", {"configs"});
        const nlohmann::json& list = JsonReader::Require(root, "", "configs");
        if (!list.is_array()) JsonReader::Fail("/configs", "expected an array");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string path = JsonReader::Join("/configs", i);
            const nlohmann::json& entry = JsonReader::Object(list[i], path);
            // Refusing unknown keys turns a misspelt "Volume" into an error; otherwise the entry
            // would quietly keep the default volume.
            JsonReader::RefuseUnknownKeys(entry, path, {"Name", "AudioClip", "Volume"});
            AudioConfig config;
            config.Name =
                JsonReader::String(JsonReader::Require(entry, path, "Name"), path + "/Name");
            const std::string clipPath = path + "/AudioClip";
            const std::string file =
                JsonReader::String(JsonReader::Require(entry, path, "AudioClip"), clipPath);
            if (!IsPlainFileName(file))
                JsonReader::Fail(clipPath,
                                 Engine::JsonText::QuoteText(file) + " is not a file name");
            // Volume is optional and stays at 1 when absent; a given value has to lie between 0
            // and 1.
            if (const nlohmann::json* volume = JsonReader::Find(entry, "Volume"))
                config.Volume = JsonReader::NumberIn(*volume, path + "/Volume", 0.0f, 1.0f);
            std::string error;
            if (auto clip = Engine::AudioClip::LoadWav(soundFolder / file, error)) {
                clip->name = config.Name;
                config.AudioClip = std::move(clip);
            } else {
                // Warnings are held back until the whole list has been read, so a catalogue that
                // fails at a later entry returns its error without logging them.
                warnings.push_back(
                    JsonReader::Format(fileName, {clipPath, error + "; it plays nothing"}));
            }
            // The entry is kept even without a clip, so its name can still be found when the sound
            // is played.
            configs.push_back(std::move(config));
        }
    } catch (const JsonReader::Error& e) {
        return R::Fail(JsonReader::Format(fileName, e));
    }
    for (const std::string& warning : warnings) Engine::Debug::LogWarning(warning);
    return R::Ok(std::move(configs));
}

}  // namespace

}  // namespace Audio
