#pragma once

#include <string>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/ui/Graphic.h"

namespace Engine {

class Font;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A label: UTF-8 text in the atlas font, laid out in the element's rectangle by the font's
// real glyph metrics at the given size, wrapped at spaces (or left to overflow), with an
// optional outline and drop shadow drawn beneath it.
class Text : public Graphic {
public:
    Text() = default;
    Text(const Text& other);
    ~Text() override;

    std::string text;
    float fontSize = 40.0f;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    float lineSpacing = 1.0f;
    bool outline = false;
    Color outlineColor{0.0f, 0.0f, 0.0f, 0.5f};
    float outlineDistance = 2.0f;
    bool shadow = false;
    Color shadowColor{0.0f, 0.0f, 0.0f, 0.35f};
    Vector2 shadowDistance{0.0f, -4.0f};
    // Null: the atlas font.
    const Font* font = nullptr;

    // The size the text needs on one line per paragraph (no wrapping), in local units.
    float preferredWidth() const;
    float preferredHeight() const;
    // How many lines the current rectangle makes of it.
    int lineCount() const;

    void PopulateMesh(UiMesh& mesh) const override;

    // A glyph box laid out in the element's local space.
    struct Quad {
        Vector2 min, max, uvMin, uvMax;
    };
    const std::vector<Quad>& Layout() const;

private:
    const Font& UsedFont() const;
    void Relayout(const Rect& rect) const;

    // The last layout and what it was made from.
    mutable std::vector<Quad> _quads;
    mutable std::string _laidText;
    mutable Rect _laidRect;
    mutable float _laidSize = -1.0f;
    mutable float _laidSpacing = -1.0f;
    mutable TextAnchor _laidAlignment = TextAnchor::MiddleCenter;
    mutable bool _laidWrap = true;
    mutable int _lines = 0;
};

}  // namespace Engine
