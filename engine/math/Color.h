/*
 * Defines a float colour for arithmetic and a byte colour for compact storage, with implicit
 * conversion both ways. Float arithmetic is not clamped, so sums and products may leave the 0 to 1
 * range; the limit is applied when a Color becomes a Color32. Going to bytes rounds each channel,
 * so a colour that makes the round trip may come back slightly changed.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "engine/math/Mathf.h"
#include "engine/math/Vector4.h"

namespace Engine {

// Linear RGBA in [0, 1].
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    // The default is transparent black, equal to clear and not to black, whose alpha is 1.
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color(float r_, float g_, float b_) : r(r_), g(g_), b(b_), a(1.0f) {}
    explicit constexpr Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    explicit constexpr operator Vector4() const { return {r, g, b, a}; }

    static const Color white;
    static const Color black;
    static const Color red;
    static const Color green;
    static const Color blue;
    static const Color yellow;
    static const Color cyan;
    static const Color magenta;
    static const Color gray;
    static const Color grey;
    static const Color clear;

    // Channels are numbered in r, g, b, a order; any other index throws std::out_of_range.
    float& operator[](int index) {
        switch (index) {
            case 0:
                return r;
            case 1:
                return g;
            case 2:
                return b;
            case 3:
                return a;
            default:
                throw std::out_of_range("Invalid Color index!");
        }
    }
    // The cast only reuses the switch above; the channel is read and returned by value, so a const
    // Color is not modified.
    float operator[](int index) const { return const_cast<Color&>(*this)[index]; }

    // The weights add up to 1, so a grey keeps its value: 0.5 in each channel gives 0.5. Alpha is
    // ignored.
    constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    constexpr float maxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }

    // With t outside 0 to 1 this extrapolates: from 0.2 to 0.6, a t of 2 gives 1.0. Alpha is
    // blended like the other channels.
    static constexpr Color LerpUnclamped(const Color& x, const Color& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
    }
    static constexpr Color Lerp(const Color& x, const Color& y, float t) {
        return LerpUnclamped(x, y, Mathf::Clamp01(t));
    }

    // "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA" (alpha defaults to opaque); nullopt otherwise.
    static std::optional<Color> FromHex(std::string_view text);
};

// The constants are defined here because Color is still an incomplete type inside its own body.
inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
// Not pure red plus green: code that compares with Color(1, 1, 0) will not match this.
inline constexpr Color Color::yellow{1.0f, 0.921568632f, 0.0156862754f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};

constexpr Color operator+(const Color& x, const Color& y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
constexpr Color operator-(const Color& x, const Color& y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
constexpr Color operator*(const Color& x, const Color& y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
// Scaling includes alpha, so white * 0.5f is also half transparent. To dim a colour alone, restore
// its alpha afterwards.
constexpr Color operator*(const Color& c, float d) {
    return {c.r * d, c.g * d, c.b * d, c.a * d};
}
constexpr Color operator*(float d, const Color& c) {
    return {c.r * d, c.g * d, c.b * d, c.a * d};
}
constexpr Color operator/(const Color& c, float d) {
    return {c.r / d, c.g / d, c.b / d, c.a / d};
}

// Approximate, as the original (compared as a Vector4).
constexpr bool operator==(const Color& x, const Color& y) {
    return static_cast<Vector4>(x) == static_cast<Vector4>(y);
}
constexpr bool operator!=(const Color& x, const Color& y) {
    return !(x == y);
}

// 8 bits per channel.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    // Information is lost here: values beyond 0 to 1 are cut off and the rest snap to the nearest
    // of 256 steps.
    Color32(const Color& c)  // NOLINT: implicit as the original
        : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}
    constexpr operator Color() const {  // NOLINT
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }

    // Compares the bytes exactly, unlike Color.
    friend constexpr bool operator==(const Color32&, const Color32&) = default;

private:
    // Clamping comes before the cast because a float outside the byte range has no defined
    // conversion. A channel of 0.5 becomes 127.5, which Round takes to the even neighbour 128.
    static std::uint8_t ToByte(float f) {
        return static_cast<std::uint8_t>(Mathf::Round(Mathf::Clamp01(f) * 255.0f));
    }
};

}  // namespace Engine
