/*
 * Builds the small pieces of the interface: rectangles, images, text and shadowed faces. The
 * rectangle helpers create and place a node, and the image and text helpers add a component to
 * such a node and return it, so a caller can go on adjusting the result. Images and labels made
 * here start with raycasting off.
 */
#include "game/Content/InterfaceBuilders.h"

#include "engine/core/GameObject.h"

namespace Content {

using Engine::Color;
using Engine::Image;
using Engine::RectTransform;
using Engine::Text;
using Engine::TextAnchor;
using Engine::Vector2;

// A new rectangle's anchors and pivot are already at the centre.
RectTransform* Centred(const std::string& name, Engine::Transform* parent, const Vector2& at,
                       const Vector2& size) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    return rt;
}

// The anchor doubles as the pivot, so with {1, 1} the rectangle's own corner sits on the parent's
// matching corner, and a zero offset keeps it flush there whatever its size.
RectTransform* Rect(const std::string& name, Engine::Transform* parent, const Vector2& anchor,
                    const Vector2& at, const Vector2& size) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    return rt;
}

void FillParent(RectTransform* rt, float grow, const Vector2& offset) {
    rt->Stretch();
    // With stretched anchors the size delta is added to the parent's size, so a grow of 10 passes
    // 20, which is 10 beyond each side.
    rt->SetSizeDelta({2 * grow, 2 * grow});
    rt->SetAnchoredPosition(offset);
}

RectTransform* Filling(const std::string& name, Engine::Transform* parent, float grow,
                       const Vector2& offset) {
    RectTransform* rt = RectTransform::Create(name, parent);
    FillParent(rt, grow, offset);
    return rt;
}

Image* AddImage(RectTransform* rt, const char* sprite, const Color& color, Image::Type type) {
    Image* image = rt->gameObject().AddComponent<Image>();
    if (sprite) image->SetSprite(sprite);
    image->color = color;
    image->type = type;
    // A decorative image must not take a press meant for what lies behind it; a caller that needs
    // a pressable image has to switch this back on.
    image->raycastTarget = false;
    return image;
}

Image* Picture(const std::string& name, Engine::Transform* parent, const Vector2& at,
               const Vector2& size, const char* sprite, const Color& color, Image::Type type) {
    return AddImage(Centred(name, parent, at, size), sprite, color, type);
}

Image* Icon(const std::string& name, Engine::Transform* parent, const Vector2& at, float size,
            const char* sprite, const Color& color) {
    Image* image = Picture(name, parent, at, {size, size}, sprite, color);
    image->preserveAspect = true;
    return image;
}

Text* Label(const std::string& name, Engine::Transform* parent, const Vector2& at,
            const Vector2& size, const std::string& text, float fontSize, const Color& color,
            TextAnchor alignment) {
    Text* label = Centred(name, parent, at, size)->gameObject().AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = alignment;
    label->wrap = false;
    label->raycastTarget = false;
    return label;
}

Text* Outlined(Text* text, float alpha, float distance) {
    text->outline = true;
    text->outlineColor = Color(0.0f, 0.0f, 0.0f, alpha);
    text->outlineDistance = distance;
    return text;
}

Image* Face(RectTransform* holder, const Color& color, const char* sprite) {
    RectTransform* shadow = Centred("Shadow", holder, {0, -8}, {0, 0});
    shadow->Stretch();
    // The 20 extra units make a margin of 10 per side, and the -8 shift in y turns it into 18 at
    // one edge and 2 at the opposite one.
    shadow->SetSizeDelta({20, 20});
    shadow->SetAnchoredPosition({0, -8});
    AddImage(shadow, "shadow", kHudShadow, Image::Type::Sliced);
    RectTransform* face = Centred("Face", holder, {0, 0}, {0, 0});
    // Stretching over a zero size keeps the face exactly as large as its holder, also when the
    // holder is resized.
    face->Stretch();
    return AddImage(face, sprite, color, Image::Type::Sliced);
}

}  // namespace Content
