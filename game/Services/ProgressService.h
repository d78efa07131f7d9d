#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "game/Data/PreferenceStorage.h"

namespace Services {

// The level index and the two audio switches, read from and written to the store every time.
class ProgressService : public Engine::Component {
public:
    // 0 to the int limit less one, whatever the store holds.
    std::int32_t CurrentLevel();
    void SetCurrentLevel(std::int32_t value);
    bool IsMusicOn();
    void SetIsMusicOn(bool value);
    bool IsSoundOn();
    void SetIsSoundOn(bool value);

    void IncreaseCurrentLevel();

private:
    Data::PreferenceStorage _storage;
};

}  // namespace Services
