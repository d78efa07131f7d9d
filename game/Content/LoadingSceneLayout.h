#pragma once

namespace Content::LoadingSceneLayout {

// What the splash's screenshot test looks for, in canvas units from the centre of the
// 1080x1920 reference screen (y up), and in what colours.
struct Point {
    float x, y;
};
struct Rgb {
    float r, g, b;
};

inline constexpr Rgb kSkyColor{0.36f, 0.66f, 0.96f};
inline constexpr Rgb kTitleColor{1.0f, 0.97f, 0.89f};
inline constexpr Point kTitleCentre{0.0f, -10.0f};
inline constexpr float kTitleWidth = 1000.0f, kTitleHeight = 220.0f;
inline constexpr Rgb kBarFillColor{0.37f, 0.78f, 0.26f};
inline constexpr Point kBarCentre{0.0f, -600.0f};
inline constexpr float kBarWidth = 780.0f, kBarHeight = 76.0f;

}  // namespace Content::LoadingSceneLayout
