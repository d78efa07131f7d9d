#pragma once

namespace Desktop::UiDemoLayout {

// Where the interface demo puts the widgets its screenshot test reads, in canvas units from the
// centre of the 1080x1920 reference screen (y up), and in what colours.
struct Point {
    float x, y;
};
struct Rgb {
    float r, g, b;
};

// A ring, filled half a turn clockwise from the top: its right half shows.
inline constexpr Point kRingCentre{-300.0f, -40.0f};
inline constexpr float kRingSize = 220.0f;
// The middle of the ring sprite's band: 52 of its 128 pixels out from the centre.
inline constexpr float kRingBandRadius = kRingSize * 52.0f / 128.0f;
inline constexpr Rgb kRingColor{0.10f, 0.74f, 0.86f};

// A panel tinted by its image colour.
inline constexpr Point kTintedCentre{300.0f, -40.0f};
inline constexpr float kTintedSize = 200.0f;
inline constexpr Rgb kTintColor{0.93f, 0.30f, 0.62f};

// A label in a colour used nowhere else.
inline constexpr Point kLabelCentre{0.0f, 820.0f};
inline constexpr float kLabelWidth = 1000.0f, kLabelHeight = 130.0f;
inline constexpr Rgb kLabelColor{1.0f, 0.62f, 0.05f};

// A picture from outside the atlas (one of the self-promotion pictures, 640 x 360), drawn
// from its own texture at its width.
inline constexpr Point kPictureCentre{355.0f, -850.0f};
inline constexpr float kPictureWidth = 300.0f;
inline constexpr const char* kPictureAsset = "Quorvel/FakeAd/SkyOrchard/horizontal";

}  // namespace Desktop::UiDemoLayout
