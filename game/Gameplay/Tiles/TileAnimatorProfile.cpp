/*
 * Reads the tuning of the tile effects from JSON and checks it on the way. FromJson starts from
 * the defaults and overwrites the fields that are present, so {"moveY": 0.2} leaves duration at
 * 0.3. A bad value stops the reading with an exception, and Load wraps the same type in a shared
 * loader.
 */
#include "game/Gameplay/Tiles/TileAnimatorProfile.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/platform/JsonText.h"
#include "game/Content/JsonReader.h"

namespace Animation_Profiles {

namespace {

using J = Content::JsonReader;
// Longer than any conquest effect a person would wait for.
constexpr float kMaxEffectSeconds = 10.0f;

}  // namespace

TileAnimatorProfile TileAnimatorProfile::FromJson(const nlohmann::json& json,
                                                  std::string_view fileName) {
    TileAnimatorProfile profile;
    try {
        J::Object(json, "");
        // Checked before the fields are read, so a misspelt key such as "movey" is an error and
        // does not quietly leave the default in force.
        J::RefuseUnknownKeys(json, "",
                             {"duration", "animateEmission", "emissionColor", "targetScale",
                              "flipAngle", "moveY", "rotationDuration", "rotationEase"});
        J::ReadSeconds(json, "duration", profile.duration, kMaxEffectSeconds);
        if (const auto* value = J::Find(json, "animateEmission")) {
            // Testing the type first gives the error the field's path; get<bool> alone would throw
            // the JSON library's own exception.
            if (!value->is_boolean()) J::Fail("/animateEmission", "must be true or false");
            profile.animateEmission = value->get<bool>();
        }
        if (const auto* value = J::Find(json, "emissionColor"))
            profile.emissionColor = J::Color(*value, "/emissionColor");
        if (const auto* value = J::Find(json, "targetScale"))
            profile.targetScale = J::PositiveNumber(*value, "/targetScale", 10.0f);
        if (const auto* value = J::Find(json, "flipAngle"))
            profile.flipAngle = J::NumberIn(*value, "/flipAngle", -360.0f, 360.0f);
        // Both signs are accepted: the push effect subtracts the value, so a negative one raises
        // the platform.
        if (const auto* value = J::Find(json, "moveY"))
            profile.moveY = J::NumberIn(*value, "/moveY", -10.0f, 10.0f);
        J::ReadSeconds(json, "rotationDuration", profile.rotationDuration, kMaxEffectSeconds);
        if (const auto* value = J::Find(json, "rotationEase")) {
            const std::string name = J::String(*value, "/rotationEase");
            const auto ease = Engine::EaseFromName(name);
            // Fail has to throw, since the result is dereferenced right after.
            if (!ease)
                J::Fail("/rotationEase", "unknown ease " + Engine::JsonText::QuoteText(name));
            profile.rotationEase = *ease;
        }
    } catch (const J::Error& error) {
        // The file name joins the field's path here, and callers see a std::runtime_error.
        throw std::runtime_error(J::Format(fileName, error));
    }
    return profile;
}

std::shared_ptr<const TileAnimatorProfile> TileAnimatorProfile::Load(std::string_view name) {
    return J::LoadShared<TileAnimatorProfile>(name);
}

}  // namespace Animation_Profiles
