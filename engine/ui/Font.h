#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/math/Vector2.h"

namespace Engine {

// A font's glyph metrics at the size it was baked at; text of another size scales them.
// Glyph boxes and uvs come from the same atlas the renderer draws, so measured and drawn
// text agree.
class Font {
public:
    struct Glyph {
        float advance = 0.0f;
        float bearingX = 0.0f;  // from the pen to the box's left edge
        float bearingY = 0.0f;  // from the baseline up to the box's top edge
        float width = 0.0f;
        float height = 0.0f;
        Vector2 uvMin, uvMax;  // bottom-left and top-right of the box
        bool empty = false;    // a space: advances, draws nothing
    };

    std::string name;
    float size = 0.0f;
    float ascender = 0.0f;
    float descender = 0.0f;  // negative, below the baseline
    float lineHeight = 0.0f;
    int texture = 0;

    void Add(char32_t codepoint, const Glyph& glyph) { _glyphs[codepoint] = glyph; }
    // The glyph, or the one for '?' when the font lacks it, or null for an empty font.
    const Glyph* Find(char32_t codepoint) const;
    bool empty() const { return _glyphs.empty(); }

    // The advance of one line of text at a font size, in the same units.
    float MeasureLine(std::string_view utf8, float fontSize) const;

    // The next code point of UTF-8 text at `pos` (advanced past it); U+FFFD for a bad byte.
    static char32_t NextCodepoint(std::string_view text, std::size_t& pos);

private:
    std::unordered_map<char32_t, Glyph> _glyphs;
};

}  // namespace Engine
