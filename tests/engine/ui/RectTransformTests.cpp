/*
 * Checks how rectangles are placed from anchors, pivot, anchored position and size delta, and how
 * canvas scale, reparenting, rotation and copying act on that placement. The tests build boxes on
 * a canvas whose world units are screen pixels, so expected corners can be written directly as
 * screen coordinates. Tests that change the resolution force a canvas update before reading
 * corners, because no frame loop runs here. The last tests check that copies keep their layout and
 * that RectTransform::Of gives the same answer as a dynamic cast.
 */
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/rendering/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "tests/engine/ui/UiTestScene.h"

using namespace Engine;

namespace {

class RectTransformTest : public UiTest::UiTestScene {};

// Compares x and y only, to a hundredth of a pixel; depth is left out because the expected values
// are screen points.
void ExpectNear(const Vector3& actual, const Vector2& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-2f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-2f) << what;
}

// Screen-space corners (bottom-left, top-right) of a child of a 400x200 panel whose bottom-left
// corner is at screen (100, 300) in a screen-sized canvas.
TEST_F(RectTransformTest, AnchorsPivotAndSizeDeltaPlaceTheRectangle) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Vector2 bottomLeft, topRight;
    };
    // The size is the span between the anchors plus the size delta, and the pivot sits at the
    // anchor point plus the anchored position. For the offset case, the panel's centre (300, 400)
    // plus (20, -10) is (320, 390), and half of 100 by 50 to each side gives (270, 365) to (370,
    // 415). With the margin, the width is 400 - 20 = 380.
    const Case cases[] = {
        {"centred fixed size",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {250, 375},
         {350, 425}},
        {"offset from the centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {20, -10},
         {100, 50},
         {270, 365},
         {370, 415}},
        {"bottom-left anchor and pivot",
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 10},
         {40, 30},
         {110, 310},
         {150, 340}},
        {"top-right anchor and pivot",
         {1, 1},
         {1, 1},
         {1, 1},
         {-5, -5},
         {40, 30},
         {455, 465},
         {495, 495}},
        {"stretched over the parent",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {100, 300},
         {500, 500}},
        {"stretched with a margin of 10",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -20},
         {110, 310},
         {490, 490}},
        {"stretched horizontally, fixed height at the top",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, 0},
         {0, 60},
         {100, 440},
         {500, 500}},
        {"pivot at the right edge of a centred box",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {1, 0.5f},
         {0, 0},
         {100, 50},
         {200, 375},
         {300, 425}},
    };
    RectTransform* panel = RectTransform::Create("Panel", &root());
    // With anchors and pivot at zero, the anchored position is the panel's bottom-left corner in
    // screen pixels.
    panel->SetAnchors(Vector2::zero, Vector2::zero);
    panel->SetPivot(Vector2::zero);
    panel->SetSizeDelta({400, 200});
    panel->SetAnchoredPosition({100, 300});
    for (const Case& c : cases) {
        RectTransform* rt = RectTransform::Create(c.name, panel);
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchoredPosition);
        // Corners run clockwise from the bottom-left: 0 bottom-left, 1 top-left, 2 top-right, 3
        // bottom-right.
        const auto corners = rt->GetWorldCorners();
        ExpectNear(corners[0], c.bottomLeft, c.name);
        ExpectNear(corners[2], c.topRight, c.name);
        // The anchored position must also read back as it was set, whatever the anchors and pivot.
        EXPECT_NEAR(rt->anchoredPosition().x, c.anchoredPosition.x, 1e-3f) << c.name;
    }
}

// The canvas follows the screen; layouts anchored to its edges stay at those edges and keep
// their anchored positions.
TEST_F(RectTransformTest, CanvasScalesTheReferenceResolutionToTheScreen) {
    struct Case {
        int width, height;
        float scale;
    };
    // The scale is the geometric mean of the width and height ratios to 1080 by 1920. For 1280 by
    // 720 those are about 1.185 and 0.375, which gives about 0.667.
    const Case cases[] = {{1080, 1920, 1.0f},
                          {540, 960, 0.5f},
                          {1080, 2400, std::sqrt(2400.0f / 1920.0f)},
                          {1280, 720, std::sqrt((1280.0f / 1080.0f) * (720.0f / 1920.0f))}};
    RectTransform* topBar = RectTransform::Create("TopBar", &root());
    // The bar stretches along the top edge. The size delta of -40 leaves 20 units free on each
    // side, and hanging 20 below the edge with a height of 150 puts its bottom 170 down.
    topBar->SetAnchors({0, 1}, {1, 1});
    topBar->SetPivot({0.5f, 1});
    topBar->SetSizeDelta({-40, 150});
    topBar->SetAnchoredPosition({0, -20});
    for (const Case& c : cases) {
        Screen::SetResolution(c.width, c.height);
        // The new resolution reaches the canvas only through an update, so without this call the
        // corners could still be those of the last case.
        Canvas::ForceUpdateCanvases();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << c.width << "x" << c.height;
        const auto corners = topBar->GetWorldCorners();
        const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
        // At 540 by 960 the scale is 0.5, so the top-left corner is at (10, 950) and the
        // bottom-right one at (530, 875).
        ExpectNear(corners[1], {20 * c.scale, h - 20 * c.scale}, "top-left");
        ExpectNear(corners[3], {w - 20 * c.scale, h - 170 * c.scale}, "bottom-right");
        // The canvas scale must not leak into the layout values, which stay in reference units.
        EXPECT_NEAR(topBar->anchoredPosition().y, -20.0f, 1e-3f);
    }
}

// A canvas that keeps the reference width scales a tall phone by its width, and any screen at
// least as wide as the reference's aspect as before.
TEST_F(RectTransformTest, KeepingTheReferenceWidthScalesTallScreensByTheirWidth) {
    struct Case {
        int width, height;
        float scale;
    };
    // For 540 by 1200 the geometric mean would be about 0.56 and leave the canvas only about 966
    // units wide; scaling by width gives 0.5 and the full 1080. At 1536 by 2048 the screen is
    // wider in shape than the reference, so the mean still applies, about 1.23.
    const Case cases[] = {{540, 1200, 0.5f},
                          {1080, 2400, 1.0f},
                          {540, 960, 0.5f},
                          {1280, 720, std::sqrt((1280.0f / 1080.0f) * (720.0f / 1920.0f))},
                          {1536, 2048, std::sqrt((1536.0f / 1080.0f) * (2048.0f / 1920.0f))}};
    canvas->GetComponent<CanvasScaler>()->keepReferenceWidth = true;
    for (const Case& c : cases) {
        Screen::SetResolution(c.width, c.height);
        Canvas::ForceUpdateCanvases();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << c.width << "x" << c.height;
        // The width in canvas units is the screen width divided by the scale, and it may not fall
        // below the reference in any case.
        EXPECT_GE(canvas->rectTransform()->rect().width(), 1080.0f - 0.01f)
            << c.width << "x" << c.height;
    }
}

TEST_F(RectTransformTest, ReparentingKeepsTheWorldPlaceOrTheLayoutAsAsked) {
    RectTransform* left = UiTest::UiTestScene::Box("Left", &root(), {-300, 0}, {200, 200});
    RectTransform* right = UiTest::UiTestScene::Box("Right", &root(), {300, 0}, {200, 200});
    RectTransform* item = UiTest::UiTestScene::Box("Item", left, {10, 20}, {50, 50});
    // Item starts at x = 540 - 300 + 10 = 250 and y = 980.
    const Vector3 before = item->position();
    item->SetParent(right, true);
    ExpectNear(item->position(), {before.x, before.y}, "world position kept");
    // Right's centre is at x = 840, so keeping the world place at 250 turns the anchored x into
    // -590.
    EXPECT_NEAR(item->anchoredPosition().x, -590.0f, 1e-2f);

    // Going back without keeping the world place would leave the anchored x at -590, so the
    // starting layout is set again before the second half.
    item->SetParent(left, false);
    item->SetAnchoredPosition({10, 20});
    item->SetParent(right, false);
    // With the layout kept it is the world place that moves: the same (10, 20) now counts from
    // Right's centre, at (850, 980).
    ExpectNear(item->position(), {540 + 300 + 10, 960 + 20}, "anchored position kept");
}

TEST_F(RectTransformTest, AWorldPointProjectedByTheCameraPlacesALabelOverIt) {
    GameObject* cameraObject = GameObject::Create("Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform().SetPosition({0, 10, -10});
    cameraObject->transform().SetEulerAngles({45, 0, 0});
    Camera* camera = cameraObject->AddComponent<Camera>();

    RectTransform* holder = UiTest::UiTestScene::Box("Holder", &root(), {0, 0}, {500, 500});
    RectTransform* label = UiTest::UiTestScene::Box("Label", holder, {0, 0}, {120, 40});
    const Vector3 world(2.0f, 0.5f, 3.0f);
    const Vector3 screen = camera->WorldToScreenPoint(world);
    // World units on this canvas are screen pixels, so the projected point can be used as a
    // position directly, even though the label sits inside a holder.
    label->SetPosition(screen);
    const auto corners = label->GetWorldCorners();
    // The label's pivot is its centre, so the midpoint of two opposite corners must land on the
    // projected point.
    EXPECT_NEAR((corners[0].x + corners[2].x) * 0.5f, screen.x, 1e-2f);
    EXPECT_NEAR((corners[0].y + corners[2].y) * 0.5f, screen.y, 1e-2f);
    // And back: the screen point is the label's pivot in its own space.
    Vector2 local;
    // An assertion, because local has no value to read unless the conversion succeeds.
    ASSERT_TRUE(
        RectTransform::ScreenPointToLocalPointInRectangle(*label, {screen.x, screen.y}, local));
    EXPECT_NEAR(local.x, 0.0f, 1e-2f);
    EXPECT_NEAR(local.y, 0.0f, 1e-2f);
}

TEST_F(RectTransformTest, ScreenPointsMeetRotatedAndScaledRectangles) {
    RectTransform* box = UiTest::UiTestScene::Box("Box", &root(), {0, 0}, {200, 100});
    // Scaling makes the box 400 by 200, and the quarter turn then swaps the sides, so it reaches
    // 100 to the left and right and 200 up and down.
    box->SetLocalRotation(Quaternion::Euler(0, 0, 90));
    box->SetLocalScale({2, 2, 1});
    // Turned a quarter, the box is 200 wide and 400 tall on screen, around the centre.
    EXPECT_TRUE(RectTransform::RectangleContainsScreenPoint(*box, {540 + 90, 960 + 190}));
    // 110 to the right is past the turned edge at 100, though it would be inside the scaled box if
    // the turn were ignored.
    EXPECT_FALSE(RectTransform::RectangleContainsScreenPoint(*box, {540 + 110, 960}));
    Vector2 local;
    ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(*box, {540, 960 + 100}, local));
    // The point is 100 pixels above the centre. Undoing the scale of 2 gives 50, and undoing the
    // quarter turn makes up into the box's own x direction.
    EXPECT_NEAR(local.x, 50.0f, 1e-2f);
    EXPECT_NEAR(local.y, 0.0f, 1e-2f);
}

TEST_F(RectTransformTest, InstantiatedElementsAreRectanglesWithTheSameLayout) {
    RectTransform* panel = UiTest::UiTestScene::Box("Panel", &root(), {100, 50}, {300, 200});
    RectTransform* child = RectTransform::Create("Child", panel);
    // The child spans the panel's full width and its lower half: 300 - 10 = 290 wide and 200 / 2 =
    // 100 tall.
    child->SetAnchors({0, 0}, {1, 0.5f});
    child->SetSizeDelta({-10, 0});
    GameObject* copy = Instantiate(panel->gameObject(), &root());
    // The cast shows that the copy's transform is a rectangle too and not a plain transform with
    // copied values.
    auto* copyRect = dynamic_cast<RectTransform*>(&copy->transform());
    ASSERT_NE(copyRect, nullptr);
    EXPECT_NEAR(copyRect->anchoredPosition().x, 100.0f, 1e-3f);
    auto* copyChild = dynamic_cast<RectTransform*>(copy->transform().GetChild(0));
    ASSERT_NE(copyChild, nullptr);
    // Stretched sizes come from the parent, so this also shows that the copied child is laid out
    // against the copied panel.
    EXPECT_NEAR(copyChild->rect().width(), 290.0f, 1e-3f);
    EXPECT_NEAR(copyChild->rect().height(), 100.0f, 1e-3f);
}

TEST_F(RectTransformTest, OfAnswersAsDynamicCastDoes) {
    RectTransform* panel = UiTest::UiTestScene::Box("Panel", &root(), {0, 0}, {300, 200});
    Transform* plain = &GameObject::Create("Plain", panel)->transform();
    Transform* rectUnderPlain = RectTransform::Create("Under plain", plain);
    // Copied after Plain was added to the panel, so the copy has a plain child to test as well.
    Transform* copy = &Instantiate(panel->gameObject(), &root())->transform();
    // Covers null, a rectangle, a plain transform under a rectangle, a rectangle under a plain
    // transform, and a copy with its plain child.
    const Transform* const cases[] = {nullptr,        panel, plain,
                                      rectUnderPlain, copy,  copy->GetChild(0)};
    for (const Transform* t : cases) {
        const auto* expected = dynamic_cast<const RectTransform*>(t);
        EXPECT_EQ(RectTransform::Of(t), expected) << (t ? t->gameObject().name() : "null");
        // The call through a non-const pointer has to agree with the const one.
        EXPECT_EQ(RectTransform::Of(const_cast<Transform*>(t)), expected);
    }
    EXPECT_EQ(RectTransform::Of(copy), copy) << "a copy is a rectangle";
    EXPECT_EQ(RectTransform::Of(copy->GetChild(0)), nullptr) << "a plain child stays plain";
    // A rectangle under a plain transform reads no parent rectangle.
    EXPECT_EQ(RectTransform::Of(rectUnderPlain)->parentRect().width(), 0.0f);
}

}  // namespace
