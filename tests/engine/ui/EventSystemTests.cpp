/*
 * Feeds made-up touch and mouse input to the event system over a small canvas scene and checks
 * which objects hear which pointer events, and in what order. Handler components append
 * "<object>:<event>" strings to a log owned by the fixture, which they reach through a global
 * pointer set in SetUp and cleared in TearDown. The input helpers begin an input frame, change one
 * finger's state and run one event system update, so a test reads as a row of frames followed by a
 * comparison with the log. The button and slider tests look at tints, values and subscriptions
 * instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Slider.h"
#include "tests/engine/ui/UiTestScene.h"

using namespace Engine;

namespace {

// Components are created by type through AddComponent, with no log handed to them, so they find
// the running test's log here. Handlers use it without a null check, so they may only be called
// between SetUp and TearDown.
std::vector<std::string>* g_log = nullptr;

// Writes every event it hears as "<object>:<event>".
class Recorder final : public Component,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerClickHandler,
                       public IPointerEnterHandler,
                       public IPointerExitHandler,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler {
public:
    void OnPointerDown(PointerEventData&) override { Log("down"); }
    void OnPointerUp(PointerEventData&) override { Log("up"); }
    void OnPointerClick(PointerEventData&) override { Log("click"); }
    void OnPointerEnter(PointerEventData&) override { Log("enter"); }
    void OnPointerExit(PointerEventData&) override { Log("exit"); }
    void OnBeginDrag(PointerEventData&) override { Log("begin-drag"); }
    void OnDrag(PointerEventData&) override { Log("drag"); }
    void OnEndDrag(PointerEventData&) override { Log("end-drag"); }

private:
    void Log(const char* what) { g_log->push_back(gameObject().name() + ":" + what); }
};

// Clicks only: a parent that hears what its plain children are clicked with.
class ClickOnly final : public Component, public IPointerClickHandler {
public:
    // With no down or up handler here, a press on a child can reach this object only through its
    // click handler.
    void OnPointerClick(PointerEventData&) override {
        g_log->push_back(gameObject().name() + ":click");
    }
};

// A button-like target: presses and clicks, no drags.
class PressOnly final : public Component,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler {
public:
    void OnPointerDown(PointerEventData&) override { Log("down"); }
    void OnPointerUp(PointerEventData&) override { Log("up"); }
    void OnPointerClick(PointerEventData&) override { Log("click"); }

private:
    void Log(const char* what) { g_log->push_back(gameObject().name() + ":" + what); }
};

// Holds the log and the event system that the helpers drive; no engine loop runs here, so nothing
// happens until a test calls Frame or a helper that does.
class EventSystemTest : public UiTest::UiTestScene {
protected:
    void SetUp() override {
        UiTestScene::SetUp();
        g_log = &log;
        events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    }
    void TearDown() override {
        // The base tears down first, while g_log still points at the log, so a handler called
        // during teardown would still have somewhere to write.
        UiTestScene::TearDown();
        g_log = nullptr;
    }

    // One frame of input: the finger's state, then the event system's update.
    void Frame() { events->Update(); }
    // BeginFrame comes before the touch so that the update sees the touch as part of the new
    // frame. Press, Move and Lift all use finger 1, which makes them one continuous gesture.
    void Press(const Vector2& at) {
        Input::BeginFrame();
        Input::TouchDown(1, at);
        Frame();
    }
    void Move(const Vector2& at) {
        Input::BeginFrame();
        Input::TouchMove(1, at);
        Frame();
    }
    void Lift(const Vector2& at) {
        Input::BeginFrame();
        Input::TouchUp(1, at);
        Frame();
    }
    // Takes two frames with no movement between them, so a tap cannot turn into a drag.
    void Tap(const Vector2& at) {
        Press(at);
        Lift(at);
    }
    // The Image is what the pointer's raycast hits; the Recorder beside it only listens.
    Recorder* RecorderBox(const char* name, Transform* parent, const Vector2& position,
                          const Vector2& size) {
        Image* image = ImageBox(name, parent, position, size);
        return image->gameObject().AddComponent<Recorder>();
    }
    // Screen point of a canvas position relative to the centre (the canvas is the screen).
    static Vector2 At(float x, float y) { return {540.0f + x, 960.0f + y}; }

    std::vector<std::string> log;
    EventSystem* events = nullptr;
};

using Log = std::vector<std::string>;

// Siblings added later lie in front. Back spans x from -200 to 200 and Front from -50 to 150, so a
// tap at 50 is over both and must reach Front alone.
TEST_F(EventSystemTest, TheFrontMostTargetTakesThePress) {
    RecorderBox("Back", &root(), {0, 0}, {400, 400});
    RecorderBox("Front", &root(), {50, 0}, {200, 200});
    Tap(At(50, 0));
    EXPECT_EQ(log, (Log{"Front:enter", "Front:down", "Front:up", "Front:click", "Front:exit"}));
    log.clear();
    // At x = -150 the point is left of Front's edge at -50 but still inside Back.
    Tap(At(-150, 0));
    EXPECT_EQ(log, (Log{"Back:enter", "Back:down", "Back:up", "Back:click", "Back:exit"}));
    log.clear();
    // At x = 450 the point is on the screen, whose half width is 540, but outside both boxes.
    Tap(At(450, 0));
    EXPECT_TRUE(log.empty());
}

TEST_F(EventSystemTest, EventsGoToTheNearestAncestorWithAHandler) {
    RectTransform* panel = Box("Panel", &root(), {0, 0}, {400, 400});
    panel->gameObject().AddComponent<ClickOnly>();
    ImageBox("Icon", panel, {0, 0}, {100, 100});
    // The tap hits Icon, which has no handlers, and the click climbs to Panel. Panel has no image
    // of its own, so the hit can only come through its child.
    Tap(At(0, 0));
    EXPECT_EQ(log, (Log{"Panel:click"}));
}

TEST_F(EventSystemTest, GroupsThatDoNotBlockRaycastsLetThePointerThrough) {
    RecorderBox("Back", &root(), {0, 0}, {400, 400});
    RectTransform* overlay = Box("Overlay", &root(), {0, 0}, {400, 400});
    auto* group = overlay->gameObject().AddComponent<CanvasGroup>();
    RecorderBox("Front", overlay, {0, 0}, {400, 400});
    // The flag sits on Overlay, the parent, so this also shows that it covers the images below the
    // group.
    group->blocksRaycasts = false;
    Tap(At(0, 0));
    EXPECT_EQ(log.front(), "Back:enter");

    // Raycast targets off: the same.
    group->blocksRaycasts = true;
    // Child 0 of Overlay is Front; this time its own image opts out while the group blocks again.
    overlay->GetChild(0)->gameObject().GetComponent<Image>()->raycastTarget = false;
    log.clear();
    Tap(At(0, 0));
    EXPECT_EQ(log.front(), "Back:enter");
}

TEST_F(EventSystemTest, ANonInteractableGroupBlocksItsButtonsAndWhatIsBehind) {
    RecorderBox("Back", &root(), {0, 0}, {400, 400});
    RectTransform* popover = Box("Popover", &root(), {0, 0}, {300, 300});
    auto* group = popover->gameObject().AddComponent<CanvasGroup>();
    Image* face = ImageBox("Button", popover, {0, 0}, {200, 100});
    auto* button = face->gameObject().AddComponent<Button>();
    int clicks = 0;
    auto subscription = button->onClick.Subscribe([&] { ++clicks; });

    // A first tap that counts proves the button is reachable, so the later taps that do not count
    // are down to the flags.
    Tap(At(0, 0));
    EXPECT_EQ(clicks, 1);
    // The group stops the button from reacting, but its image still takes the raycast. Back
    // therefore hears nothing, and the log stays empty.
    group->interactable = false;
    Tap(At(0, 0));
    EXPECT_EQ(clicks, 1);
    // The streamed message is evaluated only when the check fails, that is when the log has an
    // entry, so front() is not called on an empty log.
    EXPECT_TRUE(log.empty()) << log.front();
    // Frame updates only the event system, so the button's own LateUpdate is called by hand to
    // bring its tint in line with the group.
    button->LateUpdate();
    EXPECT_EQ(face->tint(), button->colors.disabledColor);

    // With the group open again, the button's own flag must be enough to refuse the click.
    group->interactable = true;
    button->interactable = false;
    Tap(At(0, 0));
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ButtonsLookHoveredPressedAndDisabled) {
    Image* face = ImageBox("Button", &root(), {0, 0}, {200, 100});
    auto* button = face->gameObject().AddComponent<Button>();
    EXPECT_EQ(face->tint(), button->colors.normalColor);
    Press(At(0, 0));
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(face->tint(), button->colors.pressedColor);
    Move(At(300, 0));  // dragged off: still pressed until released
    EXPECT_EQ(face->tint(), button->colors.pressedColor);
    // The release is at x = 300, beyond the face's edge at 100, so the button returns to its
    // normal colour and not to the highlighted one.
    Lift(At(300, 0));
    EXPECT_EQ(face->tint(), button->colors.normalColor);
    // The mouse hovering (as the first finger) highlights it.
    Input::BeginFrame();
    Input::SetMousePosition(At(0, 0));
    Frame();
    EXPECT_EQ(face->tint(), button->colors.highlightedColor);
    // The mouse is still over the button here, so the disabled colour has to win over the
    // highlight.
    button->interactable = false;
    button->LateUpdate();
    EXPECT_EQ(face->tint(), button->colors.disabledColor);
}

// A copied button (an object template's) tints its own face and raises its own onClick.
TEST_F(EventSystemTest, ACopiedButtonWorksOnItsOwnFace) {
    Image* face = ImageBox("Button", &root(), {-200, 0}, {200, 100});
    auto* button = face->gameObject().AddComponent<Button>();
    int originalClicks = 0, copyClicks = 0;
    auto first = button->onClick.Subscribe([&] { ++originalClicks; });
    // The copy is made after the original has a subscriber, so the zero count below also shows
    // that the copy's clicks do not reach that subscriber.
    GameObject* copy = Instantiate(face->gameObject(), &root());
    // The copy starts at the original's place, x = -200; moving it to 200 separates the two so
    // that a press can hit only one.
    dynamic_cast<RectTransform&>(copy->transform()).SetAnchoredPosition({200, 0});
    auto* copied = copy->GetComponent<Button>();
    // The graphic reference must be redirected to the copy's own image; otherwise pressing the
    // copy would tint the original.
    EXPECT_EQ(copied->targetGraphic.Get(), copy->GetComponent<Image>());
    auto second = copied->onClick.Subscribe([&] { ++copyClicks; });
    Tap(At(200, 0));
    EXPECT_EQ(originalClicks, 0);
    EXPECT_EQ(copyClicks, 1);
    // Pressed and not lifted, because the pressed colour shows only while the finger is down.
    Press(At(200, 0));
    EXPECT_EQ(copy->GetComponent<Image>()->tint(), copied->colors.pressedColor);
    EXPECT_EQ(face->tint(), button->colors.normalColor);
}

TEST_F(EventSystemTest, AClickNeedsDownAndUpOnTheSameObject) {
    RecorderBox("Left", &root(), {-200, 0}, {200, 200});
    RecorderBox("Right", &root(), {200, 0}, {200, 200});
    Press(At(-200, 0));
    // Far enough to be a drag; Recorder handles drags, so no click either way.
    events->pixelDragThreshold = 10000.0f;
    Move(At(200, 0));
    Lift(At(200, 0));
    // The up goes to Left, where the press began, although the finger is over Right by then. Enter
    // and exit follow the finger instead.
    EXPECT_EQ(
        log, (Log{"Left:enter", "Left:down", "Left:exit", "Right:enter", "Left:up", "Right:exit"}));
}

// A touch the system takes away (focus lost, a gesture) lets go without clicking.
TEST_F(EventSystemTest, ACanceledTouchReleasesWithoutAClick) {
    RecorderBox("Button", &root(), {0, 0}, {200, 200});
    Press(At(0, 0));
    Input::BeginFrame();
    Input::CancelTouches();
    Frame();
    EXPECT_EQ(log, (Log{"Button:enter", "Button:down", "Button:up", "Button:exit"}));
}

TEST_F(EventSystemTest, DragEventsComeInOrderAndCancelTheClick) {
    RecorderBox("Handle", &root(), {0, 0}, {200, 200});
    Press(At(0, 0));
    Move(At(4, 0));  // under the threshold
    // This move crosses the threshold, so begin-drag and the first drag arrive in the same frame;
    // the move to 60 gives the second drag.
    Move(At(30, 0));
    Move(At(60, 0));
    Move(At(60, 0));  // no movement, no drag event
    Lift(At(60, 0));
    // One object takes both the press and the drag, and the lift at x = 60 is still inside its
    // half width of 100, so a click is expected between up and end-drag.
    EXPECT_EQ(log,
              (Log{"Handle:enter", "Handle:down", "Handle:begin-drag", "Handle:drag", "Handle:drag",
                   "Handle:up", "Handle:click", "Handle:end-drag", "Handle:exit"}));
}

TEST_F(EventSystemTest, ADragTakenByAnotherObjectEndsThePressWithoutAClick) {
    RectTransform* list = Box("List", &root(), {0, 0}, {400, 400});
    list->gameObject().AddComponent<Recorder>();
    // Item handles presses but not drags, so the press stays with Item while the drag goes up to
    // List.
    ImageBox("Item", list, {0, 0}, {100, 100})->gameObject().AddComponent<PressOnly>();
    Press(At(0, 0));
    // At y = 40 the finger is still over Item, whose half height is 50. The press therefore ends
    // because List takes the drag, not because the finger left; Item hears its up between List's
    // begin-drag and first drag.
    Move(At(0, 40));
    Lift(At(0, 40));
    EXPECT_EQ(log, (Log{"List:enter", "Item:down", "List:begin-drag", "Item:up", "List:drag",
                        "List:end-drag", "List:exit"}));
    // Without a drag, the item's press is a click, and the list hears only the hover.
    log.clear();
    Tap(At(0, 0));
    EXPECT_EQ(log, (Log{"List:enter", "Item:down", "Item:up", "Item:click", "List:exit"}));
}

TEST_F(EventSystemTest, ThePointerIsOverTheInterfaceOnlyAboveARaycastTarget) {
    ImageBox("Panel", &root(), {0, 0}, {200, 200});
    Input::BeginFrame();
    // No update runs in this test, so the answers must come from the current input state and not
    // from the last frame.
    Input::SetMousePosition(At(0, 0));
    EXPECT_TRUE(events->IsPointerOverGameObject());
    // Pointer -1 is the mouse, the same as passing no id.
    EXPECT_TRUE(events->IsPointerOverGameObject(-1));
    Input::SetMousePosition(At(300, 0));
    EXPECT_FALSE(events->IsPointerOverGameObject());
    // The mouse is off the panel by now, so a true answer for finger 3 must come from that
    // finger's own position. Finger 4 never touched, so it is over nothing.
    Input::TouchDown(3, At(0, 50));
    EXPECT_TRUE(events->IsPointerOverGameObject(3));
    EXPECT_FALSE(events->IsPointerOverGameObject(4));
}

TEST_F(EventSystemTest, TheMouseHoversAndClicksAsTheFirstFinger) {
    RecorderBox("Button", &root(), {0, 0}, {200, 200});
    Input::BeginFrame();
    Input::SetMousePosition(At(0, 0));
    // Hovering for a frame before the button goes down means enter is logged once, ahead of the
    // press.
    Frame();
    Input::BeginFrame();
    Input::SetMouseButton(0, true);
    Frame();
    Input::BeginFrame();
    Input::SetMouseButton(0, false);
    Frame();
    Input::BeginFrame();
    Input::SetMousePosition(At(500, 0));
    Frame();
    EXPECT_EQ(log,
              (Log{"Button:enter", "Button:down", "Button:up", "Button:click", "Button:exit"}));
}

TEST_F(EventSystemTest, SlidersFollowThePointerWithinTheirRange) {
    RectTransform* track = Box("Slider", &root(), {0, 0}, {400, 40});
    track->gameObject().AddComponent<Image>();
    RectTransform* fill = RectTransform::Create("Fill", track);
    // The fill lies over the track, so it is kept out of raycasts and the pointer meets the track
    // that carries the slider.
    fill->gameObject().AddComponent<Image>()->raycastTarget = false;
    // With no size of its own the fill's width comes from its anchors, so it is the track's width
    // times the value's share: 400 at value 10 and 200 at value 5.
    fill->SetSizeDelta(Vector2::zero);
    auto* slider = track->gameObject().AddComponent<Slider>();
    slider->fillRect = fill;
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    std::vector<float> changes;
    auto subscription = slider->onValueChanged.Subscribe([&](float v) { changes.push_back(v); });

    Press(At(-100, 0));                // a quarter along
    EXPECT_EQ(slider->value(), 3.0f);  // 2.5 rounds up
    // x = 100 is 300 of 400 along the track, so 7.5, which rounds to 8. The next move passes the
    // right edge at 200 and stops at 10, and the lift in the same place reports no further change.
    Move(At(100, 0));
    Move(At(300, 0));  // past the end
    Lift(At(300, 0));
    EXPECT_EQ(changes, (std::vector<float>{3.0f, 8.0f, 10.0f}));
    EXPECT_NEAR(fill->rect().width(), 400.0f, 1e-3f);

    slider->SetValue(5.0f);
    EXPECT_NEAR(fill->rect().width(), 200.0f, 1e-3f);
    // Values set from code are held to the range too: -3 becomes the minimum, 0.
    slider->SetValue(-3.0f);
    EXPECT_EQ(slider->value(), 0.0f);

    // As a progress bar it ignores the pointer.
    slider->interactable = false;
    changes.clear();
    // This point is 350 of 400 along, so 8.75, while the value is 0; a slider that still followed
    // the pointer would report a change.
    Tap(At(150, 0));
    EXPECT_TRUE(changes.empty());
}

}  // namespace
