/*
 * Looks up glyphs by code point and sums their advances over decoded UTF-8 text.
 */
#include "engine/ui/Font.h"

namespace Engine {

const Font::Glyph* Font::Find(char32_t codepoint) const {
    if (auto it = _glyphs.find(codepoint); it != _glyphs.end()) return &it->second;
    if (auto it = _glyphs.find(U'?'); it != _glyphs.end()) return &it->second;
    return nullptr;
}

float Font::MeasureLine(std::string_view utf8, float fontSize) const {
    if (size <= 0.0f) return 0.0f;
    float advance = 0.0f;
    for (std::size_t pos = 0; pos < utf8.size();)
        if (const Glyph* g = Find(NextCodepoint(utf8, pos))) advance += g->advance;
    // Advances are at the baked size: 50 units baked at 32 become 25 at font size 16.
    return advance * fontSize / size;
}

char32_t Font::NextCodepoint(std::string_view text, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    const int extra = (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xe ? 2 : (lead >> 3) == 0x1e ? 3 : 0;
    // A stray continuation byte or a sequence cut off by the end of the text consumes one byte, so
    // decoding goes on.
    if (extra == 0 || pos + static_cast<std::size_t>(extra) >= text.size()) {
        ++pos;
        return U'\uFFFD';
    }
    // The mask keeps the lead's payload bits: E2 82 AC starts with 2 and ends as U+20AC.
    char32_t cp = lead & (0x3f >> extra);
    for (int i = 1; i <= extra; ++i) {
        const unsigned char next = byte(pos + static_cast<std::size_t>(i));
        if ((next & 0xc0) != 0x80) {
            ++pos;
            return U'\uFFFD';
        }
        cp = (cp << 6) | (next & 0x3f);
    }
    pos += static_cast<std::size_t>(extra) + 1;
    return cp;
}

}  // namespace Engine
