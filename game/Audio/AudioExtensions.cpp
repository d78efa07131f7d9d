/*
 * Links AudioName values to the text names that AudioService looks sounds up by, and copies the
 * stored music and sound switches into its mute flags. Both play helpers go through ToName, so a
 * value gets its name in one place.
 */
#include "game/Audio/AudioExtensions.h"

#include <fmt/format.h>

#include <array>

#include "engine/base/Debug.h"
#include "game/Audio/AudioService.h"
#include "game/Services/ProgressService.h"

namespace Audio {
namespace {

// Indexed by the numeric value of AudioName, so the order must match the enum: entry 5 is
// "coin_collect" for CoinCollect.
constexpr std::array<const char*, 18> kNames = {
    "building_destroyed",   "button_close",       "button_regular",
    "button_speedup_click", "castle_destroyed",   "coin_collect",
    "farm_deploy",          "farmer_killed",      "guard_killed",
    "level_lose",           "level_victory",      "music_gameplay_loop",
    "pause_window_open",    "second_chance_open", "tower_deploy",
    "wood_collect",         "wood_delivered",     "cell_rotation_destroyed_castle"};

}  // namespace

std::string AudioExtensions::ToName(AudioName name) {
    const auto index = static_cast<std::int32_t>(name);
    if (index < 0 || index >= static_cast<std::int32_t>(kNames.size())) {
        Engine::Debug::LogError(fmt::format("Audio name not found {}", index));
        return {};
    }
    return kNames[static_cast<std::size_t>(index)];
}

void AudioExtensions::PlayUISound(AudioService& service, AudioName audioName, bool isStoppable,
                                  bool isLooped) {
    service.PlayUISound(ToName(audioName), isStoppable, isLooped);
}

void AudioExtensions::PlayUISoundIfStopped(AudioService& service, AudioName audioName,
                                           bool isLooped) {
    const std::string name = ToName(audioName);
    // Played as stoppable because only those sounds are tracked by name, which is what the check
    // relies on.
    if (!service.ContainsStoppable(name)) service.PlayUISound(name, true, isLooped);
}

void AudioExtensions::UpdateSettings(AudioService& service,
                                     Services::ProgressService& progressService) {
    // The stored switches mean "on" and the service's flags mean "muted", hence the negation.
    service.SetMainThemeMuted(!progressService.IsMusicOn());
    service.SetUIMuted(!progressService.IsSoundOn());
}

}  // namespace Audio
