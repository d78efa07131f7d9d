/*
 * Breaks the text into lines, places a quad for each visible glyph in the element's local space,
 * and emits those quads to the mesh in one or more colours. Layout() guards the work: it compares
 * the current inputs with those of the last layout and calls Relayout() only when one differs.
 * Drawing and line counting share that cached result, while the preferred sizes break the text
 * afresh without wrapping.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <string_view>

#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiMesh.h"

namespace Engine {

namespace {

// The view points into the string that was broken up, so a line must not outlive it or a change to
// it.
struct Line {
    std::string_view text;
    float width = 0.0f;
};

// Paragraphs split at '\n'; with a width, greedy wrapping at spaces (a word wider than the
// width gets a line of its own and overflows).
std::vector<Line> BreakLines(std::string_view text, const Font& font, float size, bool wrap,
                             float width) {
    std::vector<Line> lines;
    std::size_t start = 0;
    // The test includes the end, so empty text yields one empty line and a trailing '\n' adds an
    // empty last line. The result therefore has at least one line.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view paragraph = text.substr(start, end - start);
        if (!wrap || width <= 0.0f) {
            lines.push_back({paragraph, font.MeasureLine(paragraph, size)});
        } else {
            std::size_t lineStart = 0;
            while (true) {
                // Extend word by word while the line fits.
                std::size_t lineEnd = lineStart, scan = lineStart;
                float lineWidth = 0.0f;
                bool first = true;
                while (scan <= paragraph.size()) {
                    std::size_t space = paragraph.find(' ', scan);
                    if (space == std::string_view::npos) space = paragraph.size();
                    // The whole line is measured again with each added word. At 10 units a
                    // character and a width of 50, "aa bb cc" breaks into "aa bb" (exactly 50
                    // fits) and "cc".
                    const std::string_view candidate =
                        paragraph.substr(lineStart, space - lineStart);
                    const float w = font.MeasureLine(candidate, size);
                    // The first word is accepted at any width; otherwise an overlong word would
                    // never be consumed and the loop would not end.
                    if (!first && w > width) break;
                    lineEnd = space;
                    lineWidth = w;
                    first = false;
                    scan = space + 1;
                    if (space == paragraph.size()) break;
                }
                lines.push_back({paragraph.substr(lineStart, lineEnd - lineStart), lineWidth});
                if (lineEnd >= paragraph.size()) break;
                // Skips the space at the break, so it is neither drawn nor counted in the next
                // line's width.
                lineStart = lineEnd + 1;
            }
        }
        if (end == text.size()) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace

Text::Text(const Text& other)
    : Graphic(other),
      text(other.text),
      fontSize(other.fontSize),
      alignment(other.alignment),
      wrap(other.wrap),
      lineSpacing(other.lineSpacing),
      outline(other.outline),
      outlineColor(other.outlineColor),
      outlineDistance(other.outlineDistance),
      shadow(other.shadow),
      shadowColor(other.shadowColor),
      shadowDistance(other.shadowDistance),
      font(other.font) {}

Text::~Text() = default;

const Font& Text::UsedFont() const {
    return font ? *font : UiAtlas::Default().font();
}

// The returned reference is to the cache, whose contents are replaced by the next relayout.
const std::vector<Text::Quad>& Text::Layout() const {
    const RectTransform* rt = rectTransform();
    const Rect r = rt ? rt->rect() : Rect();
    if (r != _laidRect || fontSize != _laidSize || lineSpacing != _laidSpacing ||
        alignment != _laidAlignment || wrap != _laidWrap || text != _laidText)
        Relayout(r);
    return _quads;
}

void Text::Relayout(const Rect& r) const {
    // The inputs are recorded before the early return below, so empty text is not laid out again
    // on each call.
    _laidRect = r;
    _laidSize = fontSize;
    _laidSpacing = lineSpacing;
    _laidAlignment = alignment;
    _laidWrap = wrap;
    _laidText = text;
    _quads.clear();
    const Font& f = UsedFont();
    if (f.size <= 0.0f || text.empty()) {
        _lines = text.empty() ? 0 : 1;
        return;
    }
    const float scale = fontSize / f.size;
    const std::vector<Line> lines = BreakLines(text, f, fontSize, wrap, r.width());
    _lines = static_cast<int>(lines.size());
    const float lineHeight = f.lineHeight * scale * lineSpacing;
    const float block =
        static_cast<float>(lines.size() - 1) * lineHeight + (f.ascender - f.descender) * scale;
    // This relies on the order of TextAnchor, three columns to a row: MiddleRight is 5, so column
    // 2 and row 1.
    const int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    const float top = row == 0   ? r.yMax()
                      : row == 1 ? r.center().y + block * 0.5f
                                 : r.yMin() + block;
    float baseline = top - f.ascender * scale;
    for (const Line& line : lines) {
        float pen = column == 0   ? r.xMin()
                    : column == 1 ? r.center().x - line.width * 0.5f
                                  : r.xMax() - line.width;
        for (std::size_t pos = 0; pos < line.text.size();) {
            // NextCodepoint moves pos on, so a codepoint without a glyph is skipped and takes no
            // width.
            const Font::Glyph* g = f.Find(Font::NextCodepoint(line.text, pos));
            if (!g) continue;
            if (!g->empty) {
                // bearingY is the glyph's top above the baseline: with 30 and a height of 35, the
                // box reaches 5 below it. Empty glyphs only move the pen.
                const Vector2 min{pen + g->bearingX * scale,
                                  baseline + (g->bearingY - g->height) * scale};
                const Vector2 max{min.x + g->width * scale, min.y + g->height * scale};
                _quads.push_back({min, max, g->uvMin, g->uvMax});
            }
            pen += g->advance * scale;
        }
        baseline -= lineHeight;
    }
}

float Text::preferredWidth() const {
    const Font& f = UsedFont();
    float widest = 0.0f;
    for (const Line& line : BreakLines(text, f, fontSize, false, 0.0f))
        widest = std::max(widest, line.width);
    return widest;
}

float Text::preferredHeight() const {
    const Font& f = UsedFont();
    if (f.size <= 0.0f || text.empty()) return 0.0f;
    const float scale = fontSize / f.size;
    const auto lines = static_cast<float>(BreakLines(text, f, fontSize, false, 0.0f).size());
    // The same sum as the block height in Relayout(), with one line per paragraph.
    return (lines - 1.0f) * f.lineHeight * scale * lineSpacing + (f.ascender - f.descender) * scale;
}

int Text::lineCount() const {
    Layout();
    return _lines;
}

void Text::PopulateMesh(UiMesh& mesh) const {
    const std::vector<Quad>& quads = Layout();
    const Color c = drawColor();
    auto emit = [&](const Vector2& offset, const Color& color) {
        for (const Quad& q : quads)
            mesh.AddRect(q.min + offset, q.max + offset, q.uvMin, q.uvMax, color);
    };
    // The shadow and outline take on the text's alpha, so they fade with it: an outline alpha of
    // 0.5 at text alpha 0.5 draws at 0.25.
    if (shadow) emit(shadowDistance, shadowColor * Color(1.0f, 1.0f, 1.0f, c.a));
    if (outline) {
        const float d = outlineDistance;
        const Color oc = outlineColor * Color(1.0f, 1.0f, 1.0f, c.a);
        // Eight shifted copies form the outline, so with a shadow each glyph costs ten quads.
        for (const Vector2& o :
             {Vector2{d, d}, Vector2{-d, d}, Vector2{d, -d}, Vector2{-d, -d}, Vector2{d, 0.0f},
              Vector2{-d, 0.0f}, Vector2{0.0f, d}, Vector2{0.0f, -d}})
            emit(o, oc);
    }
    // The face goes in last, to lie over the shadow and outline.
    emit(Vector2::zero, c);
}

}  // namespace Engine
