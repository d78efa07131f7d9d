#include "game/Services/ProgressService.h"

#include <algorithm>
#include <limits>

#include "game/Data/Constants.h"

namespace Services {

using Keys = Data::Constants::Data;

std::int32_t ProgressService::CurrentLevel() {
    // The file may hold any number: a negative index is level 1's, and the largest stops one
    // short of the int limit, so that the next level and the level number never overflow.
    return std::clamp(_storage.GetInt(Keys::CurrentLevel, 0), 0,
                      std::numeric_limits<std::int32_t>::max() - 1);
}

void ProgressService::SetCurrentLevel(std::int32_t value) {
    _storage.SetInt(Keys::CurrentLevel, value);
}

bool ProgressService::IsMusicOn() {
    return _storage.GetBool(Keys::IsMusicOn, true);
}

void ProgressService::SetIsMusicOn(bool value) {
    _storage.SetBool(Keys::IsMusicOn, value);
}

bool ProgressService::IsSoundOn() {
    return _storage.GetBool(Keys::IsSoundOn, true);
}

void ProgressService::SetIsSoundOn(bool value) {
    _storage.SetBool(Keys::IsSoundOn, value);
}

void ProgressService::IncreaseCurrentLevel() {
    SetCurrentLevel(CurrentLevel() + 1);
}

}  // namespace Services
