/*
 * Reads the hand's pacing from JSON over a profile that starts with its defaults. Each key is
 * checked as it is read, and the first bad one ends the reading through J::Error, which FromJson
 * turns into a runtime_error carrying the file name. Load hands the work to the shared JSON
 * loader.
 */
#include "game/Tutorial/TutorialAnimatorProfile.h"

#include <nlohmann/json.hpp>

#include "engine/platform/JsonText.h"
#include "engine/tween/Ease.h"
#include "game/Content/JsonReader.h"

namespace Animation_Profiles {

namespace {

using J = Content::JsonReader;
// Longer than any pacing of the hand a person would sit through.
constexpr float kMaxHandSeconds = 60.0f;

// An absent key leaves the field as it was. The name is checked before it is stored, so a typo is
// reported here, whereas TutorialAnimator would quietly use InOutQuart.
void ReadEase(const nlohmann::json& root, std::string_view key, std::string& field) {
    const auto* value = J::Find(root, key);
    if (!value) return;
    const std::string path = J::Join("", key);
    std::string name = J::String(*value, path);
    if (!Engine::EaseFromName(name))
        J::Fail(path, "unknown ease " + Engine::JsonText::QuoteText(name));
    field = std::move(name);
}

}  // namespace

TutorialAnimatorProfile TutorialAnimatorProfile::FromJson(const nlohmann::json& json,
                                                          std::string_view fileName) {
    // Filled locally and returned only at the end, so an error never hands out a half-read
    // profile.
    TutorialAnimatorProfile profile;
    try {
        J::Object(json, "");
        // Checked before any value is read, so a misspelled key is an error rather than a silent
        // default. A new field must be added to this list as well as read below.
        J::RefuseUnknownKeys(
            json, "",
            {"handFadeDuration", "handFadeEase", "handMoveDuration", "handMoveEase",
             "handMovePauseInterval", "handTargetScale", "handScaleDuration", "handScaleEase",
             "handScaleTimesPerRound", "handScalePauseInterval"});
        J::ReadSeconds(json, "handFadeDuration", profile.handFadeDuration, kMaxHandSeconds);
        ReadEase(json, "handFadeEase", profile.handFadeEase);
        J::ReadSeconds(json, "handMoveDuration", profile.handMoveDuration, kMaxHandSeconds);
        ReadEase(json, "handMoveEase", profile.handMoveEase);
        J::ReadSeconds(json, "handMovePauseInterval", profile.handMovePauseInterval,
                       kMaxHandSeconds);
        if (const auto* value = J::Find(json, "handTargetScale"))
            profile.handTargetScale = J::PositiveNumber(*value, "/handTargetScale", 10.0f);
        J::ReadSeconds(json, "handScaleDuration", profile.handScaleDuration, kMaxHandSeconds);
        ReadEase(json, "handScaleEase", profile.handScaleEase);
        // At 0 the tap hint has no presses, and its loop is only the pause.
        if (const auto* value = J::Find(json, "handScaleTimesPerRound"))
            profile.handScaleTimesPerRound = J::IntIn(*value, "/handScaleTimesPerRound", 0, 100);
        J::ReadSeconds(json, "handScalePauseInterval", profile.handScalePauseInterval,
                       kMaxHandSeconds);
    } catch (const J::Error& error) {
        // Only J::Error is rewritten; other exceptions pass through unchanged.
        throw std::runtime_error(J::Format(fileName, error));
    }
    return profile;
}

std::shared_ptr<const TutorialAnimatorProfile> TutorialAnimatorProfile::Load(
    std::string_view name) {
    return J::LoadShared<TutorialAnimatorProfile>(name);
}

}  // namespace Animation_Profiles
