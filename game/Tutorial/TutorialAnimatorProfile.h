#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace Animation_Profiles {

// The pacing of the tutorial's hand, authored in assets/TutorialAnimatorProfile.json.
struct TutorialAnimatorProfile {
    float handFadeDuration = 0.15f;
    std::string handFadeEase = "InOutQuart";
    float handMoveDuration = 1.0f;
    std::string handMoveEase = "InOutQuart";
    float handMovePauseInterval = 0.7f;
    float handTargetScale = 0.8f;
    float handScaleDuration = 0.15f;
    std::string handScaleEase = "InOutQuart";
    int handScaleTimesPerRound = 2;
    float handScalePauseInterval = 0.8f;

    // Fields left out keep their defaults; a bad one throws an error naming `fileName` and the
    // field, an unknown field too.
    static TutorialAnimatorProfile FromJson(const nlohmann::json& json, std::string_view fileName);
    // Loads "<name>.json" through Engine::Resources; logs the error and gives null on failure.
    static std::shared_ptr<const TutorialAnimatorProfile> Load(
        std::string_view name = "TutorialAnimatorProfile");
};

}  // namespace Animation_Profiles
