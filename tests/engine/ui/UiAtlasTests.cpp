/*
 * Checks the baked interface atlas, the loader behind it and the font's text decoding. The first
 * test looks sprites and glyphs up in the shared default atlas. The second loads a small JSON
 * document into local atlases, once whole and then with one field cut out at a time. The third
 * walks a UTF-8 string with the font's decoder. The tests need no scene and no screen.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/ui/UiAtlas.h"

using namespace Engine;

namespace {

// The look's icon set and shapes, as the screens use them by name.
TEST(UiAtlasTest, TheBakedAtlasHasTheIconSetTheShapesAndTheFont) {
    const UiAtlas& atlas = UiAtlas::Default();
    ASSERT_TRUE(atlas.loaded()) << UiAtlas::MetricsPath();
    for (const char* name :
         {"icon/coins",   "icon/wood",     "icon/farm",      "icon/spy",      "icon/tower",
          "icon/castle",  "icon/upgrade",  "icon/speed",     "icon/pause",    "icon/play",
          "icon/restart", "icon/music_on", "icon/music_off", "icon/sound_on", "icon/sound_off",
          "icon/video",   "icon/trophy",   "icon/star",      "icon/hand",     "icon/hand_fill",
          "panel",        "button",        "outline",        "shadow",        "circle",
          "ring",         "knob",          "spark",          "white"}) {
        const Sprite* sprite = atlas.sprite(name);
        ASSERT_NE(sprite, nullptr) << name;
        EXPECT_GT(sprite->size.x, 0.0f) << name;
        // Inside the texture, with the picture's top row at v = 0.
        EXPECT_GE(sprite->uvMin.x, 0.0f) << name;
        EXPECT_LE(sprite->uvMax.x, 1.0f) << name;
        // uvMin is the picture's bottom corner. Since v grows downwards in the texture, its v is
        // the larger of the two.
        EXPECT_GT(sprite->uvMin.y, sprite->uvMax.y) << name;
    }
    EXPECT_TRUE(atlas.sprite("panel")->hasBorder());
    const Font& font = atlas.font();
    EXPECT_GT(font.size, 0.0f);
    EXPECT_GT(font.ascender, 0.0f);
    EXPECT_LT(font.descender, 0.0f);
    // The range is printable ASCII, 32 to 126. Space has to be found like the letters, but its
    // glyph is marked empty.
    for (char32_t c = U' '; c < 127; ++c) EXPECT_NE(font.Find(c), nullptr) << int(c);
    EXPECT_TRUE(font.Find(U' ')->empty);
}

TEST(UiAtlasTest, ABrokenMetricsDocumentNamesTheField) {
    // Kept const and copied for each broken case, so a field erased in one case is back for the
    // next.
    const nlohmann::json good = {
        {"width", 64},
        {"height", 64},
        {"font",
         {{"size", 32},
          {"ascender", 30},
          {"descender", -8},
          {"lineHeight", 40},
          {"glyphs",
           {{"65",
             {{"x", 0}, {"y", 0}, {"w", 10}, {"h", 20}, {"bx", 1}, {"by", 20}, {"adv", 12}}}}}}},
        {"sprites",
         {{"panel", {{"x", 10}, {"y", 0}, {"w", 20}, {"h", 20}, {"border", {4, 4, 4, 4}}}}}}};
    UiAtlas atlas;
    std::string error;
    ASSERT_TRUE(atlas.Load(good, error)) << error;
    // The document's font size is 32, so size 64 doubles the advance of 12: two letters at 24 make
    // 48.
    EXPECT_FLOAT_EQ(atlas.font().MeasureLine("AA", 64.0f), 48.0f);
    EXPECT_EQ(atlas.sprite("panel")->border.x, 4.0f);

    struct Case {
        const char* pointer;
        const char* field;
    };
    for (const Case& c : {Case{"/height", "/height"}, Case{"/font/size", "/font"},
                          Case{"/font/glyphs/65/adv", "/font/glyphs/65"},
                          Case{"/sprites/panel/w", "/sprites/panel"}}) {
        nlohmann::json broken = good;
        const nlohmann::json::json_pointer missing(c.pointer);
        // A JSON pointer cannot erase its own target, so the parent object is looked up and the
        // last part of the path removed from it: for "/font/glyphs/65/adv" that is "adv" out of
        // "/font/glyphs/65".
        broken[missing.parent_pointer()].erase(missing.back());
        UiAtlas other;
        EXPECT_FALSE(other.Load(broken, error)) << c.pointer;
        // A missing top-level field is named itself, while for a nested one the path of the object
        // around it is enough.
        EXPECT_NE(error.find(c.field), std::string::npos) << c.pointer << ": " << error;
    }
}

TEST(UiAtlasTest, Utf8TextDecodesToCodePointsAndBadBytesToTheReplacement) {
    // Characters of one, two, three and four bytes, then 0xff, which never occurs in UTF-8, and a
    // two-byte lead cut off by the end of the text.
    const std::string text = "A\xc3\xa9\xe2\x80\xa6\xf0\x9f\x99\x82\xff\xc3";
    std::vector<char32_t> seen;
    // The loop has no step of its own: NextCodepoint moves `pos` on, and it must do so for a bad
    // byte too or the loop would not end.
    for (std::size_t pos = 0; pos < text.size();) seen.push_back(Font::NextCodepoint(text, pos));
    EXPECT_EQ(seen, (std::vector<char32_t>{U'A', U'\u00e9', U'\u2026', U'\U0001F642', U'\uFFFD',
                                           U'\uFFFD'}));
}

}  // namespace
