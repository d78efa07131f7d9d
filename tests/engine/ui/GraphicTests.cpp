/*
 * Checks what UI graphics produce: the meshes images build, the layout and measure of text, and
 * the vertices the draw list gathers from whole canvases. Most image tests set a fill, slice or
 * aspect mode, have the image populate a mesh and compare its area or corners with figures worked
 * out from the rectangle. The group tests check the alpha and interactability a control gets from
 * the canvas groups above it, including a chain object that keeps its answer between calls.
 * Sprites and glyph metrics come from the default atlas, so several expectations are ratios or
 * bounds and not fixed sizes.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiMesh.h"
#include "tests/engine/ui/UiTestScene.h"

using namespace Engine;

namespace {

class GraphicTest : public UiTest::UiTestScene {};

// Uses a new mesh on each call so that no earlier fill is counted in the area.
float FilledArea(Image& image) {
    UiMesh mesh;
    image.PopulateMesh(mesh);
    return mesh.Area();
}

TEST_F(GraphicTest, FilledImagesCoverTheirShareOfTheRectangle) {
    struct Case {
        const char* name;
        Image::FillMethod method;
        int origin;
        bool clockwise;
    };
    // The meaning of the origin depends on the method: for linear fills 0 is left or bottom and 1
    // is right or top, while for radial ones 0 is the bottom, 2 the top and 3 the left.
    const Case cases[] = {
        {"horizontal from the left", Image::FillMethod::Horizontal, 0, true},
        {"horizontal from the right", Image::FillMethod::Horizontal, 1, true},
        {"vertical from the bottom", Image::FillMethod::Vertical, 0, true},
        {"vertical from the top", Image::FillMethod::Vertical, 1, true},
        {"radial from the bottom, clockwise", Image::FillMethod::Radial360, 0, true},
        {"radial from the top, counter-clockwise", Image::FillMethod::Radial360, 2, false},
        {"radial from the left", Image::FillMethod::Radial360, 3, true},
    };
    // A wide rectangle, so that radial fills cross its corners at uneven angles.
    Image* image = ImageBox("Fill", &root(), {0, 0}, {300, 100});
    image->SetSprite("ring");
    image->type = Image::Type::Filled;
    for (const Case& c : cases) {
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        // Starts below zero so that an amount of 0, which covers nothing, still passes the strict
        // greater-than check.
        float previous = -1.0f;
        for (float amount : {0.0f, 0.125f, 0.3f, 0.5f, 0.8f, 1.0f}) {
            image->fillAmount = amount;
            // The full rectangle is 300 by 100, hence 30000.
            const float share = FilledArea(*image) / 30000.0f;
            // Linear fills grow with the amount; radial ones by angle, so only monotonically.
            if (c.method != Image::FillMethod::Radial360) {
                // For example, an amount of 0.3 must cover 9000 of the 30000.
                EXPECT_NEAR(share, amount, 1e-4f) << c.name;
            }
            // An eighth of a turn from the bottom covers a triangle with two sides of 50, or 1250,
            // about 0.04 of the whole; from the left it covers 6250, about 0.21. Only growth can
            // be asked of every method.
            EXPECT_GT(share, previous) << c.name << " at " << amount;
            previous = share;
        }
        // The comparison is exact: an empty fill must leave no sliver behind.
        image->fillAmount = 0.0f;
        EXPECT_EQ(FilledArea(*image), 0.0f) << c.name;
        image->fillAmount = 0.5f;
        // A line through the centre halves a rectangle at any angle, so half a turn covers 15000
        // whatever the origin and direction.
        EXPECT_NEAR(FilledArea(*image), 15000.0f, 1.0f) << c.name;
        image->fillAmount = 1.0f;
        EXPECT_NEAR(FilledArea(*image), 30000.0f, 1.0f) << c.name;
    }
}

// Half a turn from the bottom, clockwise, covers the left half; from the top, the right half.
TEST_F(GraphicTest, RadialFillSweepsFromItsOriginInItsDirection) {
    Image* image = ImageBox("Ring", &root(), {0, 0}, {200, 200});
    image->type = Image::Type::Filled;
    image->fillMethod = Image::FillMethod::Radial360;
    image->fillAmount = 0.5f;
    struct Case {
        int origin;
        bool clockwise;
        bool leftHalf;
    };
    for (const Case& c :
         {Case{0, true, true}, Case{0, false, false}, Case{2, true, false}, Case{2, false, true}}) {
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        UiMesh mesh;
        image->PopulateMesh(mesh);
        // The rectangle is centred on x = 0, so a fill of the left half has its vertices between
        // -100 and 0 and their mean is negative; a fill of the right half gives a positive mean.
        float sumX = 0.0f;
        for (const UiVertex& v : mesh.vertices) sumX += v.x;
        const float meanX = sumX / static_cast<float>(mesh.vertices.size());
        EXPECT_EQ(meanX < 0.0f, c.leftHalf)
            << "origin " << c.origin << " clockwise " << c.clockwise;
    }
}

TEST_F(GraphicTest, SlicedImagesKeepTheirCornersAtTheBorderSize) {
    Image* image = ImageBox("Panel", &root(), {0, 0}, {600, 300});
    image->SetSprite("panel");
    // Stops the test if the atlas gives this sprite no border, since the nine pieces checked below
    // depend on it.
    ASSERT_TRUE(image->sprite.hasBorder());
    image->type = Image::Type::Sliced;
    UiMesh mesh;
    image->PopulateMesh(mesh);
    // Nine pieces of two triangles each, with three vertices per triangle and none shared, make
    // 54.
    EXPECT_EQ(mesh.vertices.size(), 9u * 6u);
    // The pieces must tile the rectangle without gaps or overlaps, so their areas add up to the
    // whole.
    EXPECT_NEAR(mesh.Area(), 600.0f * 300.0f, 1.0f);
    // The bottom-left corner piece is border-sized, and shows the sprite's whole corner.
    const float border = image->sprite.border.x;
    const UiVertex& corner = mesh.vertices[2];  // the first quad's top-right
    EXPECT_NEAR(corner.x, -300.0f + border, 1e-3f);
    EXPECT_NEAR(corner.y, -150.0f + border, 1e-3f);
    // Smaller than its borders, the corners shrink together and nothing folds over.
    image->rectTransform()->SetSizeDelta({40, 40});
    // The mesh is reused, so the pieces of the larger panel have to go first.
    mesh.Clear();
    image->PopulateMesh(mesh);
    // 40 by 40 is 1600, so the squeezed pieces still cover the box exactly once.
    EXPECT_NEAR(mesh.Area(), 1600.0f, 1e-2f);
}

TEST_F(GraphicTest, PreserveAspectFitsTheSpriteInsideTheRectangle) {
    Image* image = ImageBox("Icon", &root(), {0, 0}, {300, 100});
    image->SetSprite("icon/coins");
    image->preserveAspect = true;
    UiMesh mesh;
    image->PopulateMesh(mesh);
    // The height of 100 is the limit for any sprite up to three times as wide as it is tall, which
    // gives a width of 100 times the aspect. A square sprite would cover 10000, against 30000 if
    // it were stretched.
    const float aspect = image->sprite.size.x / image->sprite.size.y;
    EXPECT_NEAR(mesh.Area(), 100.0f * 100.0f * aspect, 1.0f);
}

TEST_F(GraphicTest, TextIsMeasuredByTheFontsGlyphMetrics) {
    // The font comes from this atlas, so without it there are no metrics to measure by.
    ASSERT_TRUE(UiAtlas::Default().loaded());
    const Font& font = UiAtlas::Default().font();
    Text* text = RectTransform::Create("Label", &root())->gameObject().AddComponent<Text>();
    text->text = "Conquer";
    text->fontSize = 40.0f;
    const float at40 = text->preferredWidth();
    EXPECT_GT(at40, 40.0f);
    text->fontSize = 80.0f;
    // Doubling the size must double the width, so no rounding to whole units may creep in per
    // glyph.
    EXPECT_NEAR(text->preferredWidth(), 2.0f * at40, 1e-3f);
    // Font metrics are given at font.size, so they are scaled by 80 / font.size. The descender is
    // subtracted, which adds the depth below the baseline: 30 and -10 at size 40 would give a
    // height of 80.
    EXPECT_NEAR(text->preferredHeight(), (font.ascender - font.descender) * 80.0f / font.size,
                1e-3f);
    // Narrow letters make a narrower word than wide ones of the same count.
    text->text = "iiii";
    const float narrow = text->preferredWidth();
    text->text = "WWWW";
    // Both words have four letters, so a width based on the letter count alone would fail here.
    EXPECT_GT(text->preferredWidth(), 2.0f * narrow);
    // A second paragraph adds a line height.
    text->text = "Conquer\nthe board";
    // Two lines are one line height apart, and the glyph height is added once, so the total is not
    // simply twice the height of one line.
    EXPECT_NEAR(text->preferredHeight(),
                (font.lineHeight + font.ascender - font.descender) * 80.0f / font.size, 1e-3f);
}

TEST_F(GraphicTest, TextWrapsAtSpacesAndAlignsInItsRectangle) {
    Text* text = RectTransform::Create("Label", &root())->gameObject().AddComponent<Text>();
    text->text = "Build farms to grow your army";
    text->fontSize = 40.0f;
    // One unit wider than the text needs, so that rounding cannot push the last word to a second
    // line.
    text->rectTransform()->SetSizeDelta({text->preferredWidth() + 1.0f, 400});
    EXPECT_EQ(text->lineCount(), 1);
    text->rectTransform()->SetSizeDelta({250, 400});
    // The exact breaks depend on the glyph metrics, so only a minimum number of lines is asked
    // for.
    EXPECT_GE(text->lineCount(), 3);
    for (const Text::Quad& q : text->Layout()) {
        // The rectangle reaches from -125 to 125; the 4 extra units leave room for a glyph's quad
        // to stick out a little past the edge.
        EXPECT_GE(q.min.x, -125.0f - 4.0f);
        EXPECT_LE(q.max.x, 125.0f + 4.0f);
    }
    // The rectangle is still 250 wide, so the single line comes from the flag and not from a
    // better fit.
    text->wrap = false;
    EXPECT_EQ(text->lineCount(), 1);

    text->text = "Gold";
    text->rectTransform()->SetSizeDelta({400, 200});
    text->alignment = TextAnchor::UpperLeft;
    // The rectangle now spans 200 to either side and 100 up and down. The first glyph must start
    // near the left edge and have its top within one font size, 40 units, of the upper edge.
    const Text::Quad first = text->Layout().front();
    EXPECT_NEAR(first.min.x, -200.0f, 6.0f);
    EXPECT_LE(first.max.y, 100.0f);
    EXPECT_GT(first.max.y, 60.0f);
    text->alignment = TextAnchor::LowerRight;
    // For the lower right corner the last glyph is the one that ends at the edge, so back() is
    // read here.
    EXPECT_NEAR(text->Layout().back().max.x, 200.0f, 6.0f);
    EXPECT_LT(text->Layout().back().min.y, -60.0f);
}

TEST_F(GraphicTest, CanvasGroupsMultiplyAlphaAndPassOnInteractability) {
    RectTransform* panel = Box("Panel", &root(), {0, 0}, {500, 500});
    auto* outer = panel->gameObject().AddComponent<CanvasGroup>();
    RectTransform* inner = Box("Inner", panel, {0, 0}, {300, 300});
    auto* innerGroup = inner->gameObject().AddComponent<CanvasGroup>();
    RectTransform* leaf = Box("Leaf", inner, {0, 0}, {100, 100});
    Image* image = leaf->gameObject().AddComponent<Image>();
    image->color = Color(1, 1, 1, 0.8f);

    outer->alpha = 0.5f;
    innerGroup->alpha = 0.5f;
    // Groups multiply, 0.5 times 0.5, and the image's own alpha is not part of this figure. It
    // joins in the draw list, where the vertex ends up at 0.8 times 0.25, or 0.2.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*leaf), 0.25f);
    UiDrawList list;
    list.Build();
    // An assertion, because front() below needs at least one vertex in the list.
    ASSERT_EQ(list.graphics, 1);
    EXPECT_FLOAT_EQ(list.vertices.front().a, 0.8f * 0.25f);

    outer->interactable = false;
    EXPECT_FALSE(CanvasGroup::AllowsInteraction(*leaf));
    // The two flags are answered separately: a group that is not interactable still lets raycasts
    // hit what it holds.
    EXPECT_TRUE(CanvasGroup::AllowsRaycasts(*leaf));
    // Ignoring the parents cuts off the outer group entirely, both its lock and its alpha, so the
    // 0.5 below is the inner group's own.
    innerGroup->ignoreParentGroups = true;
    EXPECT_TRUE(CanvasGroup::AllowsInteraction(*leaf));
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*leaf), 0.5f);
    innerGroup->ignoreParentGroups = false;
    // A disabled group counts for nothing. The parents are no longer ignored, so this time the 0.5
    // comes from the outer group.
    innerGroup->SetEnabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*leaf), 0.5f);

    // Fully faded: nothing to draw.
    outer->alpha = 0.0f;
    list.Build();
    // A graphic with no alpha left is dropped from the list instead of being sent with invisible
    // vertices.
    EXPECT_EQ(list.graphics, 0);
}

// A kept chain answers as the walk does after each change to the groups, their flags and the
// parents above the control.
TEST_F(GraphicTest, AKeptGroupChainFollowsEveryChangeAboveTheControl) {
    RectTransform* panel = Box("Panel", &root(), {0, 0}, {500, 500});
    RectTransform* inner = Box("Inner", panel, {0, 0}, {300, 300});
    RectTransform* other = Box("Other", &root(), {0, 0}, {300, 300});
    RectTransform* leaf = Box("Leaf", inner, {0, 0}, {100, 100});
    auto* button = leaf->gameObject().AddComponent<Button>();
    // One chain lives through all the steps, so an answer kept too long would show up as a
    // mismatch with the fresh walk.
    CanvasGroup::Chain chain;
    // Filled in by the steps below, whose lambdas capture these pointers by reference.
    CanvasGroup* outer = nullptr;
    CanvasGroup* innerGroup = nullptr;
    struct Step {
        const char* name;
        std::function<void()> change;
        bool allowed;
    };
    // Each step builds on the state the earlier ones left, so their order matters. Once the inner
    // group is destroyed, its pointer dangles and no later step may use it; the panel's group,
    // enabled and still locked, decides again from there.
    const Step steps[] = {
        {"no groups", [] {}, true},
        {"a locked group comes above",
         [&] {
             outer = panel->gameObject().AddComponent<CanvasGroup>();
             outer->interactable = false;
         },
         false},
        {"it is unlocked", [&] { outer->interactable = true; }, true},
        {"it is locked again", [&] { outer->interactable = false; }, false},
        {"it is disabled", [&] { outer->SetEnabled(false); }, true},
        {"it is enabled", [&] { outer->SetEnabled(true); }, false},
        {"an inner group ignores the parents",
         [&] {
             innerGroup = inner->gameObject().AddComponent<CanvasGroup>();
             innerGroup->ignoreParentGroups = true;
         },
         true},
        {"the inner group is locked", [&] { innerGroup->interactable = false; }, false},
        {"the inner group is destroyed", [&] { DestroyImmediate(innerGroup); }, false},
        {"the control moves under an unlocked panel", [&] { leaf->SetParent(other); }, true},
        {"that panel moves under the locked one", [&] { other->SetParent(panel); }, false},
        {"the control's own object gains a group that ignores the parents",
         [&] { leaf->gameObject().AddComponent<CanvasGroup>()->ignoreParentGroups = true; }, true},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(CanvasGroup::AllowsInteraction(*leaf), step.allowed) << step.name;
        // The static walk, the kept chain and the button must agree after each change.
        EXPECT_EQ(chain.AllowsInteraction(*leaf), step.allowed) << step.name;
        EXPECT_EQ(button->IsInteractable(), step.allowed) << step.name;
        // Asked again with nothing changed: the kept answer.
        EXPECT_EQ(chain.AllowsInteraction(*leaf), step.allowed) << step.name;
    }
    // Another transform asked of the same chain is walked afresh: the panel's lock holds it.
    EXPECT_FALSE(CanvasGroup::AllowsInteraction(*inner));
    // The last answer for the leaf was true because its own group ignores the parents. Inner has
    // no group left of its own, so a chain that reused the leaf's answer would be wrong here.
    EXPECT_FALSE(chain.AllowsInteraction(*inner));
}

TEST_F(GraphicTest, TheDrawListFollowsCanvasOrderThenHierarchyInScreenPixels) {
    // This canvas is made before the boxes on the root canvas, yet its graphic is expected last,
    // so the sort order decides and not the order of creation.
    Canvas* front = CreateCanvas("Front", 5);
    Image* top = ImageBox("OnFront", front->rectTransform(), {0, 0}, {10, 10});
    top->color = Color::red;
    Image* first = ImageBox("First", &root(), {-100, 0}, {20, 20});
    first->color = Color::green;
    Image* second = ImageBox("Second", &root(), {100, 0}, {20, 20});
    second->color = Color::blue;
    // Must not be counted, which is why three graphics are expected and not four.
    ImageBox("Inactive", &root(), {0, 0}, {20, 20})->gameObject().SetActive(false);

    // The resolution changes before the build and no canvas update is forced here, so the list has
    // to work with the new scale by itself.
    Screen::SetResolution(540, 960);
    UiDrawList list;
    list.Build();
    ASSERT_EQ(list.graphics, 3);
    ASSERT_EQ(list.batches.size(), 1u);  // one atlas, one batch
    // Each plain image takes six vertices, so this reads the first vertex of the given graphic.
    const auto colourAt = [&](int graphic) { return list.vertices[graphic * 6u]; };
    EXPECT_EQ(colourAt(0).g, 1.0f);
    EXPECT_EQ(colourAt(1).b, 1.0f);
    EXPECT_EQ(colourAt(2).r, 1.0f);
    // At half the reference resolution the first box is 10 pixels wide around x = 220.
    float minX = 1e9f, maxX = -1e9f;
    for (int i = 0; i < 6; ++i) {
        minX = std::min(minX, list.vertices[static_cast<std::size_t>(i)].x);
        maxX = std::max(maxX, list.vertices[static_cast<std::size_t>(i)].x);
    }
    // The screen's centre is at 270. The box's offset of -100 and its half width of 10 are both
    // halved, so it spans 215 to 225.
    EXPECT_NEAR(minX, 270.0f - 50.0f - 5.0f, 1e-3f);
    EXPECT_NEAR(maxX, 270.0f - 50.0f + 5.0f, 1e-3f);
}

}  // namespace
