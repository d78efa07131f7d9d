#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/tween/Ease.h"

namespace Animation_Profiles {

// The tuning of a tile's conquest effects, authored in assets/TileAnimatorProfile.json.
struct TileAnimatorProfile {
    float duration = 0.3f;
    bool animateEmission = true;
    Engine::Color emissionColor = Engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    float targetScale = 0.82f;
    float flipAngle = 20.0f;  // kept in the asset; no effect reads it
    float moveY = -0.1f;
    float rotationDuration = 0.7f;
    Engine::Ease rotationEase = Engine::Ease::InOutSine;

    // Fields left out keep their defaults; a bad one throws an error naming `fileName` and the
    // field, an unknown field too.
    static TileAnimatorProfile FromJson(const nlohmann::json& json, std::string_view fileName);
    // Loads "<name>.json" through Engine::Resources; logs the error and gives null on failure.
    static std::shared_ptr<const TileAnimatorProfile> Load(
        std::string_view name = "TileAnimatorProfile");
};

}  // namespace Animation_Profiles
