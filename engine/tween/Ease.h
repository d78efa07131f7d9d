#pragma once

#include <optional>
#include <string_view>

namespace Engine {

// The tweening library's ease set, under its names. Unset falls back to OutQuad.
enum class Ease {
    Unset,
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
};

namespace Eases {
constexpr float kDefaultOvershoot = 1.70158f;
constexpr float kDefaultPeriod = 0.0f;

// The eased value at `time` of `duration`. Back eases read `overshootOrAmplitude` as the
// overshoot, elastic ones as the amplitude; a period of 0 means 0.3 of the duration. Flash
// eases read it as the number of flashes and `period` as their decay.
float Evaluate(Ease ease, float time, float duration = 1.0f,
               float overshootOrAmplitude = kDefaultOvershoot, float period = kDefaultPeriod);
}  // namespace Eases

// "InOutSine" -> Ease::InOutSine, for assets; nothing for an unknown name.
std::optional<Ease> EaseFromName(std::string_view name);
std::string_view EaseName(Ease ease);

}  // namespace Engine
