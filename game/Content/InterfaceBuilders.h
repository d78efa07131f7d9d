#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

// The helpers and colours that the HUD, the popovers, the splash, the debug panel and the
// interface demo are built with.
namespace Content {

// The game's palette: bright, warm panels, dark brown ink, the owners' colours for accents.
inline constexpr Engine::Color kCream{1.0f, 0.97f, 0.89f};
inline constexpr Engine::Color kBrown{0.42f, 0.26f, 0.14f};
inline constexpr Engine::Color kInk{0.23f, 0.17f, 0.14f};
inline constexpr Engine::Color kSoftInk{0.45f, 0.36f, 0.30f};
inline constexpr Engine::Color kGreen{0.37f, 0.78f, 0.26f};
inline constexpr Engine::Color kOrange{1.0f, 0.58f, 0.16f};
inline constexpr Engine::Color kBlue{0.20f, 0.45f, 0.95f};
inline constexpr Engine::Color kRed{0.90f, 0.24f, 0.20f};
inline constexpr Engine::Color kPurple{0.58f, 0.28f, 0.80f};
inline constexpr Engine::Color kGold{0.98f, 0.80f, 0.16f};
inline constexpr Engine::Color kWood{0.62f, 0.40f, 0.18f};
inline constexpr Engine::Color kGrey{0.62f, 0.62f, 0.64f};
inline constexpr Engine::Color kGreyInk{0.45f, 0.45f, 0.47f};
// Soft shadows under panels and faces: the popovers' and the demo's, the HUD's a little
// lighter, the splash's lighter still.
inline constexpr Engine::Color kShadow{0.0f, 0.0f, 0.0f, 0.30f};
inline constexpr Engine::Color kHudShadow{0.0f, 0.0f, 0.0f, 0.28f};
inline constexpr Engine::Color kSplashShadow{0.0f, 0.0f, 0.0f, 0.25f};

// A rectangle whose anchors and pivot sit at the centre of its parent, at an offset.
Engine::RectTransform* Centred(const std::string& name, Engine::Transform* parent,
                               const Engine::Vector2& at, const Engine::Vector2& size);

// A rectangle anchored at one point of its parent (anchor and pivot alike), at an offset.
Engine::RectTransform* Rect(const std::string& name, Engine::Transform* parent,
                            const Engine::Vector2& anchor, const Engine::Vector2& at,
                            const Engine::Vector2& size);

// Makes `rt` fill its parent, grown by `grow` on each side and moved by `offset`.
void FillParent(Engine::RectTransform* rt, float grow = 0.0f,
                const Engine::Vector2& offset = Engine::Vector2::zero);

// A new rectangle that fills its parent, grown by `grow` on each side and moved by `offset`.
Engine::RectTransform* Filling(const std::string& name, Engine::Transform* parent,
                               float grow = 0.0f,
                               const Engine::Vector2& offset = Engine::Vector2::zero);

// An image on `rt` that lets presses through; no sprite leaves it a plain colour.
Engine::Image* AddImage(Engine::RectTransform* rt, const char* sprite, const Engine::Color& color,
                        Engine::Image::Type type = Engine::Image::Type::Simple);

// An image on a new centred rectangle.
Engine::Image* Picture(const std::string& name, Engine::Transform* parent,
                       const Engine::Vector2& at, const Engine::Vector2& size, const char* sprite,
                       const Engine::Color& color,
                       Engine::Image::Type type = Engine::Image::Type::Simple);

// A square picture that keeps its sprite's aspect.
Engine::Image* Icon(const std::string& name, Engine::Transform* parent, const Engine::Vector2& at,
                    float size, const char* sprite, const Engine::Color& color);

// One line of text (no wrapping) on a new centred rectangle, letting presses through.
Engine::Text* Label(const std::string& name, Engine::Transform* parent, const Engine::Vector2& at,
                    const Engine::Vector2& size, const std::string& text, float fontSize,
                    const Engine::Color& color,
                    Engine::TextAnchor alignment = Engine::TextAnchor::MiddleCenter);

// Gives `text` a black outline of the given opacity and distance.
Engine::Text* Outlined(Engine::Text* text, float alpha = 0.3f, float distance = 3.0f);

// A lipped, rounded face with a soft shadow, both filling `holder`; returns the face.
Engine::Image* Face(Engine::RectTransform* holder, const Engine::Color& color,
                    const char* sprite = "button");

}  // namespace Content
