/*
 * Holds three preference keys as compile-time strings, each spelled like its constant.
 */
#pragma once

namespace Data {

struct Constants {
    // Preference keys.
    struct Data {
        static constexpr const char* CurrentLevel = "CurrentLevel";
        static constexpr const char* IsMusicOn = "IsMusicOn";
        static constexpr const char* IsSoundOn = "IsSoundOn";
    };
};

}  // namespace Data
