// Bakes the interface atlas at build time: the text font's glyphs, the icon set (from an icon
// font) and the panel and button shapes (drawn here) into one RGBA picture, plus a JSON of the
// glyph metrics and sprite rectangles that the engine lays text out with.
//   ui_atlas_baker --font TTF --icons TTF --png OUT.png --json OUT.json
#include <ft2build.h>
#include FT_FREETYPE_H

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

// Glyphs are baked this tall; text of other sizes scales them (and their metrics).
constexpr int kFontSize = 64;
constexpr int kIconSize = 96;
constexpr int kPadding = 3;
constexpr int kAtlasWidth = 2048;

// A grey-and-alpha picture about to be packed; the engine tints it by the element's colour.
struct Bitmap {
    std::string name;
    int width = 0, height = 0;
    std::vector<std::array<std::uint8_t, 4>> pixels;  // RGBA
    nlohmann::json meta;                              // what the JSON says about it
    int x = 0, y = 0;

    Bitmap(std::string n, int w, int h) : name(std::move(n)), width(w), height(h) {
        pixels.assign(static_cast<std::size_t>(w * h), {255, 255, 255, 0});
    }
    std::array<std::uint8_t, 4>& at(int px, int py) {
        return pixels[static_cast<std::size_t>(py * width + px)];
    }
};

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Signed distance to a rounded rectangle centred at the origin (negative inside).
float RoundedBox(float px, float py, float halfW, float halfH, float radius) {
    const float qx = std::abs(px) - (halfW - radius), qy = std::abs(py) - (halfH - radius);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// A picture from a per-pixel function of the pixel centre in pixels, y up from the bottom
// (returns grey and alpha in [0, 1]).
Bitmap Shape(const std::string& name, int w, int h,
             const std::function<std::array<float, 2>(float, float)>& fn) {
    Bitmap b(name, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto [grey, alpha] = fn(x + 0.5f, (h - 1 - y) + 0.5f);
            const auto g = static_cast<std::uint8_t>(std::lround(255.0f * Clamp01(grey)));
            b.at(x, y) = {g, g, g, static_cast<std::uint8_t>(std::lround(255.0f * Clamp01(alpha)))};
        }
    return b;
}

void Border(Bitmap& b, int l, int bottom, int r, int t) {
    b.meta["border"] = {l, bottom, r, t};
}

std::vector<Bitmap> Shapes() {
    std::vector<Bitmap> out;
    auto coverage = [](float d) { return Clamp01(0.5f - d); };

    out.push_back(Shape("white", 8, 8, [](float, float) { return std::array{1.0f, 1.0f}; }));

    // A panel: a rounded rectangle, nine-sliced at its corner radius.
    constexpr int kPanel = 96, kRadius = 30;
    out.push_back(Shape("panel", kPanel, kPanel, [&](float x, float y) {
        const float d = RoundedBox(x - kPanel / 2.0f, y - kPanel / 2.0f, kPanel / 2.0f - 1,
                                   kPanel / 2.0f - 1, kRadius);
        return std::array{1.0f, coverage(d)};
    }));
    Border(out.back(), kRadius + 2, kRadius + 2, kRadius + 2, kRadius + 2);

    // A casual button: a darker outline and a lower lip around a white face with a soft
    // highlight at the top; tinted, the greys become shades of the tint.
    out.push_back(Shape("button", kPanel, kPanel, [&](float x, float y) {
        const float cx = x - kPanel / 2.0f, cy = y - kPanel / 2.0f;
        const float outer = RoundedBox(cx, cy, kPanel / 2.0f - 1, kPanel / 2.0f - 1, kRadius);
        const float face = RoundedBox(cx, cy - 4.0f, kPanel / 2.0f - 6, kPanel / 2.0f - 9, 25);
        const float lip = RoundedBox(cx, cy, kPanel / 2.0f - 6, kPanel / 2.0f - 6, 25);
        float grey = 0.55f;
        grey += (0.78f - grey) * coverage(lip);
        grey += (1.0f - grey) * coverage(face);
        return std::array{grey, coverage(outer)};
    }));
    Border(out.back(), kRadius + 2, kRadius + 8, kRadius + 2, kRadius + 2);

    // An outline ring of the panel's shape, drawn over panels of another colour.
    out.push_back(Shape("outline", kPanel, kPanel, [&](float x, float y) {
        const float d = RoundedBox(x - kPanel / 2.0f, y - kPanel / 2.0f, kPanel / 2.0f - 1,
                                   kPanel / 2.0f - 1, kRadius);
        return std::array{1.0f, coverage(std::abs(d + 3.5f) - 3.5f)};
    }));
    Border(out.back(), kRadius + 2, kRadius + 2, kRadius + 2, kRadius + 2);

    // A soft shadow: the panel's shape blurred by a smooth falloff.
    constexpr int kShadow = 128, kSoft = 16;
    out.push_back(Shape("shadow", kShadow, kShadow, [&](float x, float y) {
        const float d = RoundedBox(x - kShadow / 2.0f, y - kShadow / 2.0f, kShadow / 2.0f - kSoft,
                                   kShadow / 2.0f - kSoft, kRadius);
        const float t = Clamp01(0.5f - d / (2.0f * kSoft));
        return std::array{0.0f, t * t * (3.0f - 2.0f * t)};
    }));
    Border(out.back(), kRadius + kSoft, kRadius + kSoft, kRadius + kSoft, kRadius + kSoft);

    constexpr int kRound = 128;
    out.push_back(Shape("circle", kRound, kRound, [&](float x, float y) {
        const float d = std::hypot(x - kRound / 2.0f, y - kRound / 2.0f) - (kRound / 2.0f - 1);
        return std::array{1.0f, coverage(d)};
    }));
    // A ring for countdowns and progress circles (drawn radially filled).
    out.push_back(Shape("ring", kRound, kRound, [&](float x, float y) {
        const float r = std::hypot(x - kRound / 2.0f, y - kRound / 2.0f);
        return std::array{1.0f, coverage(std::abs(r - (kRound / 2.0f - 12)) - 11)};
    }));
    // A slider knob: a white disc with a grey rim.
    out.push_back(Shape("knob", kRound, kRound, [&](float x, float y) {
        const float r = std::hypot(x - kRound / 2.0f, y - kRound / 2.0f);
        const float grey = 0.6f + 0.4f * coverage(r - (kRound / 2.0f - 10));
        return std::array{grey, coverage(r - (kRound / 2.0f - 1))};
    }));
    // A soft round spark for particles.
    out.push_back(Shape("spark", 64, 64, [](float x, float y) {
        const float r = std::hypot(x - 32.0f, y - 32.0f) / 31.0f;
        const float t = Clamp01(1.0f - r);
        return std::array{1.0f, t * t};
    }));
    return out;
}

struct Face {
    FT_Face face = nullptr;
    std::string path;
};

bool Render(FT_Face face, unsigned codepoint, const std::string& name, Bitmap*& out,
            std::vector<Bitmap>& all, std::string& error) {
    const FT_UInt index = FT_Get_Char_Index(face, codepoint);
    if (index == 0) {
        error = fmt::format("no glyph for U+{:04X} ({})", codepoint, name);
        return false;
    }
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) {
        error = fmt::format("cannot render U+{:04X} ({})", codepoint, name);
        return false;
    }
    const FT_GlyphSlot g = face->glyph;
    const int w = static_cast<int>(g->bitmap.width), h = static_cast<int>(g->bitmap.rows);
    all.emplace_back(name, std::max(w, 1), std::max(h, 1));
    Bitmap& b = all.back();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.at(x, y)[3] = g->bitmap.buffer[y * g->bitmap.pitch + x];
    b.meta["bx"] = g->bitmap_left;
    b.meta["by"] = g->bitmap_top;
    b.meta["adv"] = static_cast<double>(g->advance.x) / 64.0;
    if (w == 0 || h == 0) b.meta["empty"] = true;
    out = &b;
    return true;
}

struct Icon {
    const char* name;
    unsigned codepoint;
    bool crossed;         // drawn with a slash through it ("off")
    bool filled = false;  // an outline glyph's silhouette: its inside filled solid
};

// Font Awesome 4 code points.
constexpr Icon kIcons[] = {
    {"coins", 0xf1c0, false},
    {"wood", 0xf1bb, false},
    {"farm", 0xf06c, false},
    {"spy", 0xf21b, false},
    {"tower", 0xf132, false},
    {"castle", 0xf286, false},
    {"upgrade", 0xf0aa, false},
    {"speed", 0xf050, false},
    {"pause", 0xf04c, false},
    {"play", 0xf04b, false},
    {"restart", 0xf01e, false},
    {"music_on", 0xf001, false},
    {"music_off", 0xf001, true},
    {"sound_on", 0xf028, false},
    {"sound_off", 0xf026, true},
    {"video", 0xf03d, false},
    {"trophy", 0xf091, false},
    {"star", 0xf005, false},
    {"hand", 0xf25a, false},
    {"close", 0xf00d, false},
    {"check", 0xf00c, false},
    {"settings", 0xf013, false},
    // The outline hand's inside, to lay under "hand" so that the hand reads on any ground.
    {"hand_fill", 0xf25a, false, true},
};

// Fills what the outline encloses: every pixel that the cell's border cannot reach through
// mostly clear pixels becomes solid; the outside keeps its anti-aliased edge.
void FillInside(Bitmap& b) {
    std::vector<char> outside(static_cast<std::size_t>(b.width * b.height), 0);
    std::vector<std::pair<int, int>> stack;
    auto visit = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= b.width || y >= b.height) return;
        char& seen = outside[static_cast<std::size_t>(y * b.width + x)];
        if (seen || b.at(x, y)[3] >= 128) return;
        seen = 1;
        stack.emplace_back(x, y);
    };
    for (int x = 0; x < b.width; ++x) visit(x, 0), visit(x, b.height - 1);
    for (int y = 0; y < b.height; ++y) visit(0, y), visit(b.width - 1, y);
    while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        visit(x + 1, y), visit(x - 1, y), visit(x, y + 1), visit(x, y - 1);
    }
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            if (!outside[static_cast<std::size_t>(y * b.width + x)]) b.at(x, y)[3] = 255;
}

// The icon's glyph centred in a square cell, with a slash for the "off" kinds.
bool BakeIcon(FT_Face face, const Icon& icon, std::vector<Bitmap>& all, std::string& error) {
    std::vector<Bitmap> scratch;
    Bitmap* glyph = nullptr;
    if (!Render(face, icon.codepoint, icon.name, glyph, scratch, error)) return false;
    const int cell = kIconSize + 8;
    Bitmap b(std::string("icon/") + icon.name, cell, cell);
    const int ox = (cell - glyph->width) / 2, oy = (cell - glyph->height) / 2;
    for (int y = 0; y < glyph->height; ++y)
        for (int x = 0; x < glyph->width; ++x) b.at(ox + x, oy + y) = glyph->at(x, y);
    if (icon.filled) FillInside(b);
    if (icon.crossed) {
        // A bar from the top-left to the bottom-right corner, with a clear gap around it.
        for (int y = 0; y < cell; ++y)
            for (int x = 0; x < cell; ++x) {
                const float d = std::abs((x + 0.5f) - (y + 0.5f)) / std::sqrt(2.0f);
                auto& p = b.at(x, y);
                const float inside = Clamp01(6.5f - d), gap = Clamp01(12.0f - d);
                const float a = std::max(p[3] / 255.0f * (1.0f - gap), inside);
                p[3] = static_cast<std::uint8_t>(std::lround(255.0f * a));
            }
    }
    all.push_back(std::move(b));
    return true;
}

int Fail(const std::string& message) {
    std::cerr << "ui_atlas_baker: " << message << '\n';
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string fontPath, iconPath, pngPath, jsonPath;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--font")
            fontPath = argv[i + 1];
        else if (key == "--icons")
            iconPath = argv[i + 1];
        else if (key == "--png")
            pngPath = argv[i + 1];
        else if (key == "--json")
            jsonPath = argv[i + 1];
        else
            return Fail("unknown option " + key);
    }
    if (fontPath.empty() || iconPath.empty() || pngPath.empty() || jsonPath.empty())
        return Fail("usage: ui_atlas_baker --font TTF --icons TTF --png OUT --json OUT");

    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return Fail("FreeType does not start");
    FT_Face text = nullptr, icons = nullptr;
    if (FT_New_Face(library, fontPath.c_str(), 0, &text) != 0)
        return Fail(fontPath + ": not a font FreeType can read");
    if (FT_New_Face(library, iconPath.c_str(), 0, &icons) != 0)
        return Fail(iconPath + ": not a font FreeType can read");
    FT_Set_Pixel_Sizes(text, 0, kFontSize);
    FT_Set_Pixel_Sizes(icons, 0, kIconSize);

    std::vector<Bitmap> all = Shapes();
    all.reserve(512);
    std::string error;
    nlohmann::json glyphs = nlohmann::json::object();
    std::vector<std::pair<unsigned, std::size_t>> glyphIndex;
    // Printable ASCII and the few Latin-1 signs labels use.
    std::vector<unsigned> codepoints;
    for (unsigned c = 32; c < 127; ++c) codepoints.push_back(c);
    for (unsigned c : {0xa9u, 0xb0u, 0xd7u, 0x2026u, 0x2013u, 0x2019u}) codepoints.push_back(c);
    for (unsigned c : codepoints) {
        Bitmap* b = nullptr;
        if (!Render(text, c, fmt::format("glyph/{}", c), b, all, error)) {
            if (c < 127) return Fail(fontPath + ": " + error);
            continue;  // an optional sign the font lacks
        }
        glyphIndex.emplace_back(c, all.size() - 1);
    }
    for (const Icon& icon : kIcons)
        if (!BakeIcon(icons, icon, all, error)) return Fail(iconPath + ": " + error);

    std::vector<stbrp_rect> rects(all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        rects[i].id = static_cast<int>(i);
        rects[i].w = all[i].width + 2 * kPadding;
        rects[i].h = all[i].height + 2 * kPadding;
    }
    int height = 256;
    for (;; height *= 2) {
        if (height > 8192) return Fail("the atlas does not fit in 2048x8192");
        std::vector<stbrp_node> nodes(kAtlasWidth);
        stbrp_context context;
        stbrp_init_target(&context, kAtlasWidth, height, nodes.data(),
                          static_cast<int>(nodes.size()));
        if (stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size()))) break;
    }
    std::vector<std::uint8_t> atlas(static_cast<std::size_t>(kAtlasWidth * height) * 4, 0);
    for (std::size_t i = 0; i < all.size(); ++i) {
        Bitmap& b = all[i];
        b.x = rects[i].x + kPadding;
        b.y = rects[i].y + kPadding;
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x) {
                const auto& p = b.at(x, y);
                std::copy(p.begin(), p.end(),
                          atlas.begin() + ((b.y + y) * kAtlasWidth + (b.x + x)) * 4);
            }
    }

    // Rectangles in atlas pixels with y DOWN from the top row, as the picture is stored.
    auto place = [](const Bitmap& b) {
        nlohmann::json j = b.meta;
        j["x"] = b.x;
        j["y"] = b.y;
        j["w"] = b.width;
        j["h"] = b.height;
        return j;
    };
    nlohmann::json doc;
    doc["width"] = kAtlasWidth;
    doc["height"] = height;
    nlohmann::json sprites = nlohmann::json::object();
    for (const Bitmap& b : all)
        if (b.name.rfind("glyph/", 0) != 0) sprites[b.name] = place(b);
    for (const auto& [c, i] : glyphIndex) glyphs[std::to_string(c)] = place(all[i]);
    const FT_Size_Metrics& m = text->size->metrics;
    doc["font"] = {{"name", text->family_name ? text->family_name : "font"},
                   {"style", text->style_name ? text->style_name : ""},
                   {"size", kFontSize},
                   {"ascender", m.ascender / 64.0},
                   {"descender", m.descender / 64.0},
                   {"lineHeight", m.height / 64.0},
                   {"glyphs", glyphs}};
    doc["sprites"] = sprites;

    if (!stbi_write_png(pngPath.c_str(), kAtlasWidth, height, 4, atlas.data(), kAtlasWidth * 4))
        return Fail(pngPath + ": cannot be written");
    std::ofstream out(jsonPath);
    out << doc.dump(1) << '\n';
    if (!out) return Fail(jsonPath + ": cannot be written");
    FT_Done_Face(text);
    FT_Done_Face(icons);
    FT_Done_FreeType(library);
    return 0;
}
