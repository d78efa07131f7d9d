/*
 * Builds the win, lost and pause popovers in code and hangs them under the GUI controller's
 * canvas. Each builder makes a root with a darkened backdrop, one or two panels, the popover
 * component whose members the buttons call, and an animator whose clips find their targets by
 * object name and report their ends through named events. The popover component has to exist
 * before the buttons are bound to it, and its animator has to be assigned before the closing
 * Hide(false). The finished popover is stored in the controller, which is how the rest of the game
 * reaches it.
 */
#include "game/Content/MainScenePopovers.h"

#include <fmt/format.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiParticleRenderer.h"
#include "game/Content/InterfaceBuilders.h"
#include "game/Content/MainSceneAudio.h"
#include "game/Data/GameConfig.h"
#include "game/GameGUI/Animators/GUILostPopoverAnimator.h"
#include "game/GameGUI/Animators/GUIPausePopoverAnimator.h"
#include "game/GameGUI/Animators/GUIWinPopoverAnimator.h"
#include "game/GameGUI/GUICantLoadTextAdAnimator.h"
#include "game/GameGUI/GUIClickAction.h"
#include "game/GameGUI/GUIController.h"
#include "game/GameGUI/Popovers/GUILostPopover.h"
#include "game/GameGUI/Popovers/GUIPausePopover.h"
#include "game/GameGUI/Popovers/GUIWinPopover.h"
#include "game/Kit/Animators/GUIPulseAnimator.h"

namespace Content {

namespace {

using Engine::AnimationClip;
using Engine::Color;
using Engine::CurveInterpolation;
using Engine::Image;
using Engine::RectTransform;
using Engine::Text;
using Engine::TextAnchor;
using Engine::Vector2;
using Engine::Vector3;

constexpr Color kDim{0.04f, 0.06f, 0.12f, 0.62f};
// Same red, green and blue as kDim with alpha 0, so a fade between the two changes the opacity and
// not the hue.
constexpr Color kNoDim{0.04f, 0.06f, 0.12f, 0.0f};

// The panel: 860 x 880 canvas units with a ribbon 75 units over its top edge, so that it fits
// the 1080 units of a landscape screen's height.
constexpr Vector2 kPanelSize{860, 880};
// Half of the panel's height of 880, which puts the ribbon's centre on the top edge. With the
// ribbon 150 tall, the top ends up 440 + 75 = 515 units above the centre, inside the 540 that half
// of a 1080 screen offers.
constexpr float kRibbonY = 440.0f;

// The screen behind a popover: darkened, and it takes every press meant for the board or HUD.
void Dim(Engine::Transform* root) {
    // The object name is the path DimTo animates; renaming one without the other would leave the
    // backdrop out of the clips.
    Image* dim = AddImage(Filling("Dim", root), nullptr, kDim);
    dim->raycastTarget = true;
}

// A cream panel with shadow and outline, holding the popover's content; it carries a canvas
// group of its own so that the clips fade it.
RectTransform* Panel(const std::string& name, Engine::Transform* parent, const std::string& title,
                     const Color& ribbon) {
    // The name given here is also the path the clips use, so it has to match the string passed to
    // PanelIn, PanelOut, PanelHidden and Active.
    RectTransform* panel = Centred(name, parent, {0, 0}, kPanelSize);
    panel->gameObject().AddComponent<Engine::CanvasGroup>();
    AddImage(Filling("Shadow", panel, 16.0f, {0, -14}), "shadow", kShadow, Image::Type::Sliced);
    AddImage(Filling("Face", panel), "panel", kCream, Image::Type::Sliced);
    AddImage(Filling("Outline", panel), "outline", kBrown, Image::Type::Sliced);
    RectTransform* band = Centred("Ribbon", panel, {0, kRibbonY}, {640, 150});
    AddImage(Filling("Shadow", band, 10.0f, {0, -8}), "shadow", kShadow, Image::Type::Sliced);
    AddImage(Filling("Face", band), "button", ribbon, Image::Type::Sliced);
    // Long titles get a smaller size, so that they stay inside the ribbon.
    const float size = title.size() > 10 ? 64.0f : 78.0f;
    // "SECOND CHANCE" has 13 characters and gets size 64, while "VICTORY!" with 8 keeps 78. The
    // length is counted in bytes, so accented or non-Latin titles in UTF-8 would reach the limit
    // sooner.
    Outlined(Label("Title", band, {0, 6}, {620, 130}, title, size, Color::white), 0.35f);
    return panel;
}

// A big lipped button with a caption and an optional icon on its left; the face takes presses.
Engine::Button* BigButton(const std::string& name, Engine::Transform* parent, const Vector2& at,
                          const Vector2& size, const Color& color, const std::string& caption,
                          const char* icon, const std::function<void()>& action) {
    // The holder carries the Button and the click action, while the raycast target is its Face
    // child. A click therefore depends on the press passing from the face up to its parent.
    RectTransform* holder = Centred(name, parent, at, size);
    AddImage(Filling("Shadow", holder, 12.0f, {0, -10}), "shadow", kShadow, Image::Type::Sliced);
    Image* face = AddImage(Filling("Face", holder), "button", color, Image::Type::Sliced);
    face->raycastTarget = true;
    float captionX = 0.0f;
    // Positions scale with the button. At 540 x 150 the icon is 75 units big and centred at x =
    // -270 + 93 = -177, and the caption moves right by 48 to make room. A null icon leaves the
    // caption in the middle.
    if (icon) {
        Icon("Icon", &face->transform(), {-size.x * 0.5f + size.y * 0.62f, 4}, size.y * 0.5f, icon,
             Color::white);
        captionX = size.y * 0.32f;
    }
    Outlined(Label("Caption", &face->transform(), {captionX, 4}, {size.x - 40, size.y}, caption,
                   size.y * 0.4f, Color::white));
    auto* button = holder->gameObject().AddComponent<Engine::Button>();
    holder->gameObject().AddComponent<GameGUI::GUIClickAction>()->action = action;
    AddClickSound(*button, Audio::AudioName::ButtonRegular);
    return button;
}

// Binds a click to a member of the popover, through a handle that goes null with it.
template <class P>
std::function<void()> Call(P* popover, void (P::*member)()) {
    const Engine::Ref<P> ref(popover);
    return [ref, member] {
        if (P* p = ref.Get()) (p->*member)();
    };
}

// The popover's root over the whole canvas: its canvas group and an animator in unscaled time.
RectTransform* PopoverRoot(const std::string& name, Engine::Transform* parent) {
    RectTransform* root = Filling(name, parent);
    // The clips built below fade the panels' own groups and the backdrop's colour, and leave this
    // group's alpha alone. The animator is not added here but by AddAnimator, after the content
    // has been built.
    root->gameObject().AddComponent<Engine::CanvasGroup>();
    return root;
}

// Puts the animator on the popover's root, so the clip paths such as "Dim" and "Panel" are
// relative to that root, and the clips' events arrive on the object that also holds the popover's
// animator component.
Engine::Animator* AddAnimator(RectTransform* root,
                              std::shared_ptr<const Engine::AnimatorController> controller) {
    auto* animator = root->gameObject().AddComponent<Engine::Animator>();
    // Unscaled time keeps the clips running when the game's time scale is zero; in scaled time a
    // popover shown then would stay stuck on its first frame and its end events would not come.
    animator->SetUpdateMode(Engine::AnimatorUpdateMode::UnscaledTime);
    animator->SetRuntimeAnimatorController(std::move(controller));
    return animator;
}

// Keys of a panel coming in: it pops from small to a little over its size, and fades in.
void PanelIn(AnimationClip& clip, const std::string& path, float from, float to) {
    // The peak falls at 70% of the span and full opacity at 50%. From 0 to 0.4 that is 0.28 s and
    // 0.2 s; from 0.25 to 0.65, as in the lost popover, it is 0.53 s and 0.45 s.
    const float length = to - from;
    clip.AddTrack(path, "Transform.localScale")
        .Key(from, Vector3(0.6f, 0.6f, 1.0f))
        .Key(from + length * 0.7f, Vector3(1.06f, 1.06f, 1.0f))
        .Key(to, Vector3(1.0f, 1.0f, 1.0f));
    clip.AddTrack(path, "CanvasGroup.alpha")
        .Key(from, 0.0f, CurveInterpolation::Linear)
        .Key(from + length * 0.5f, 1.0f)
        .Key(to, 1.0f);
}

// Keys of a panel going out: it shrinks a little and fades, without the overshoot of PanelIn. They
// start at full size and full alpha, so a clip using them assumes that the panel has finished
// coming in. The panel ends up transparent but still active; switching it off takes a separate
// Active track.
void PanelOut(AnimationClip& clip, const std::string& path, float from, float to) {
    clip.AddTrack(path, "Transform.localScale")
        .Key(from, Vector3(1.0f, 1.0f, 1.0f))
        .Key(to, Vector3(0.7f, 0.7f, 1.0f));
    clip.AddTrack(path, "CanvasGroup.alpha")
        .Key(from, 1.0f, CurveInterpolation::Linear)
        .Key(to, 0.0f);
}

// Holds the same scale and alpha as the first keys of PanelIn, so going from the hidden pose to
// Show makes no jump. Change the two together.
void PanelHidden(AnimationClip& clip, const std::string& path) {
    clip.AddTrack(path, "Transform.localScale").Key(0.0f, Vector3(0.6f, 0.6f, 1.0f));
    clip.AddTrack(path, "CanvasGroup.alpha").Key(0.0f, 0.0f);
}

// Fades the backdrop between two colours. Passing the same colour twice holds it steady, which the
// hidden poses and the "Lost" clip rely on.
void DimTo(AnimationClip& clip, float from, float to, const Color& start, const Color& end) {
    clip.AddTrack("Dim", "Image.color").Key(from, start, CurveInterpolation::Linear).Key(to, end);
}

// Switches an object on or off inside a clip, written as 1 or 0. Constant interpolation makes the
// change a clean step at `at`, with no values in between.
void Active(AnimationClip& clip, const std::string& path, float at, bool before, bool after) {
    auto& curve = clip.AddTrack(path, "GameObject.active");
    curve.Key(0.0f, before ? 1.0f : 0.0f, CurveInterpolation::Constant);
    // A state that holds from time 0 needs one key, so the second is skipped when `at` is 0 and
    // both states agree. Active(show, lost, 0, false, false) writes a single 0, while
    // Active(lostClip, recover, 0.25, true, false) writes 1 at 0 s and 0 at 0.25 s.
    if (at > 0.0f || before != after)
        curve.Key(at, after ? 1.0f : 0.0f, CurveInterpolation::Constant);
}

// A transition taken on a trigger from whatever state is playing, so a controller lists one per
// target state and not one per pair. The triggers used here have the same names as their states.
Engine::AnimatorTransition On(const char* trigger, const char* to) {
    return {std::string(Engine::AnimatorController::AnyState), trigger, to, false};
}

// Show and Hide of one panel, after a "Hidden" pose; Show ends with `showEvent` (when given),
// Hide with OnHideFinished.
std::shared_ptr<Engine::AnimatorController> ShowHideController(const char* name,
                                                               const char* showEvent) {
    // The default state, so a freshly built popover stays transparent until its "Show" trigger
    // arrives.
    AnimationClip hidden{"Hidden", 0.05f};
    DimTo(hidden, 0.0f, 0.05f, kNoDim, kNoDim);
    PanelHidden(hidden, "Panel");
    AnimationClip show{"Show", 0.4f};
    DimTo(show, 0.0f, 0.25f, kNoDim, kDim);
    PanelIn(show, "Panel", 0.0f, 0.4f);
    // The event sits on the clip's last moment, when the panel has reached full size. The pause
    // popover passes null and gets no callback here.
    if (showEvent) show.AddEvent(0.4f, showEvent);
    AnimationClip hide{"Hide", 0.25f};
    DimTo(hide, 0.0f, 0.25f, kDim, kNoDim);
    PanelOut(hide, "Panel", 0.0f, 0.25f);
    // Placed at the end of the fade, so whoever handles it acts once the panel and the backdrop
    // are fully transparent.
    hide.AddEvent(0.25f, "OnHideFinished");
    auto controller = std::make_shared<Engine::AnimatorController>();
    controller->name = name;
    // The clips are moved from here on, so keys and events have to be added above.
    controller->states = {
        {"Hidden", std::move(hidden)}, {"Show", std::move(show)}, {"Hide", std::move(hide)}};
    controller->transitions = {On("Show", "Show"), On("Hide", "Hide")};
    controller->defaultState = "Hidden";
    return controller;
}

// The trophy beats with a burst of sparks: a looping clip sends "Pulse" to its pulse animator.
void BeatingTrophy(Engine::Transform* panel) {
    // The renderer and the particle system live on separate objects at the trophy's centre, and
    // the pulse animator is given both. Move the three positions together, or the sparks will
    // leave the cup.
    RectTransform* sparks = Centred("Sparks", panel, {0, 205}, {10, 10});
    auto* renderer = sparks->gameObject().AddComponent<Engine::UiParticleRenderer>();
    renderer->scale = 100.0f;
    renderer->SetSprite("spark");

    RectTransform* burst = Centred("Spark Burst", panel, {0, 205}, {10, 10});
    auto* system = burst->gameObject().AddComponent<Engine::ParticleSystem>();
    // The system must not start by itself: it waits to be set off with the pulse. With looping off
    // and a zero emission rate, the particles come from the burst entry alone.
    system->playOnAwake = false;
    system->loop = false;
    system->duration = 1.0f;
    // Same clock as the trophy's animator, so sparks and beats stay together whatever the time
    // scale is.
    system->useUnscaledTime = true;
    system->rateOverTime = 0.0f;
    system->bursts = {Engine::ParticleBurst{0.0f, 16, 16, 1, 0.01f}};
    system->startLifetime = {0.7f, 1.0f};
    system->startSpeed = {4.0f, 7.0f};
    system->startSize = {0.4f, 0.65f};
    system->startColors = {kGold, kOrange, Color(1.0f, 0.9f, 0.4f)};
    system->shapeType = Engine::ParticleShapeType::Circle;
    system->shapeRadius = 0.4f;
    // Sparks keep their colour for the first 60% of their life and then fade away: one that lives
    // 1.0 s starts to fade at 0.6 s, one that lives 0.7 s at 0.42 s.
    system->colorOverLifetime.Key(0.0f, Color::white)
        .Key(0.6f, Color::white)
        .Key(1.0f, Color::clear);

    RectTransform* trophy = Centred("Trophy", panel, {0, 205}, {270, 270});
    AddImage(Centred("Glow", trophy, {0, 0}, {330, 330}), "circle",
             Color(1.0f, 0.92f, 0.55f, 0.55f));
    Icon("Cup", trophy, {0, 0}, 230, "icon/trophy", kGold);
    // Has to share an object with the animator added below, since that is where the clip's "Pulse"
    // event is sent.
    auto* pulse = trophy->gameObject().AddComponent<::Kit::Animators::GUIPulseAnimator>();
    pulse->targetPulseScale = 1.12f;
    pulse->pulseDuration = 0.5f;
    pulse->particle = renderer;
    pulse->particleSystem = system;
    pulse->particleDestroyTime = 1.5f;

    // The clip has no tracks and serves purely as a timer. The event comes at 0.4 s of every 1.8 s
    // loop, so a pulse of 0.5 s is over at 0.9 s, long before the next one at 2.2 s.
    AnimationClip beat{"Beat", 1.8f};
    beat.loop = true;
    beat.AddEvent(0.4f, "Pulse");
    auto controller = std::make_shared<Engine::AnimatorController>();
    controller->name = "Trophy";
    controller->states = {{"Beat", std::move(beat)}};
    auto* animator = trophy->gameObject().AddComponent<Engine::Animator>();
    animator->SetUpdateMode(Engine::AnimatorUpdateMode::UnscaledTime);
    animator->SetRuntimeAnimatorController(std::move(controller));
}

void BuildWinPopover(GameGUI::GUIController& gui, Engine::Transform* canvas) {
    RectTransform* root = PopoverRoot("Win Popover", canvas);
    Dim(root);
    RectTransform* panel = Panel("Panel", root, "VICTORY!", kOrange);
    BeatingTrophy(panel);
    // Gives "Star 0" to "Star 2" at x = -260, 0 and 260. The middle one, where i is 0, is larger
    // (140 against 110) and sits 15 units lower than its neighbours.
    for (int i = -1; i <= 1; ++i)
        Icon(fmt::format("Star {}", i + 1), panel,
             {260.0f * static_cast<float>(i), i ? 10.0f : -5.0f}, i ? 110.0f : 140.0f, "icon/star",
             kGold);
    // "Level" ends just left of the middle and the number starts just right of it.
    Label("Level Caption", panel, {-120, -110}, {300, 100}, "Level", 66, kInk,
          TextAnchor::MiddleRight);
    Text* level = Label("Level Number", panel, {178, -106}, {240, 110}, "1", 84, kBlue,
                        TextAnchor::MiddleLeft);
    // The controller keeps the label so that the number can be set later; until then it reads "1".
    gui.winPopoverCurrentLevelText = level;
    Label("Complete", panel, {0, -195}, {760, 80}, "complete!", 54, kSoftInk);

    // Added before the button, because Call needs the component to bind to.
    auto* popover = root->gameObject().AddComponent<GameGUI::Popovers::GUIWinPopover>();
    BigButton("Continue Button", panel, {0, -330}, {540, 150}, kGreen, "Continue", "icon/play",
              Call(popover, &GameGUI::Popovers::GUIWinPopover::OnDone));

    auto* animator = root->gameObject().AddComponent<GameGUI::Animators::GUIWinPopoverAnimator>();
    animator->animator = AddAnimator(root, ShowHideController("Win Popover", "OnWinFinished"));
    popover->animator = animator;
    gui.winPopover = popover;
    // Comes last, when the panel and the animator are in place, and leaves the popover hidden at
    // the start.
    popover->Hide(false);
}

// The notice that pops over the watch-an-ad button, rises, fades and removes itself.
Engine::Template<RectTransform> CantLoadAdNoticeTemplate() {
    // Nothing is built at this point: the function runs when the template is instantiated under a
    // parent, and each notice gets its own clip and controller.
    return {"Cant Load Ad Notice", [](Engine::Transform* parent) {
                RectTransform* root = Centred("Cant Load Ad Notice", parent, {0, 0}, {640, 110});
                auto* group = root->gameObject().AddComponent<Engine::CanvasGroup>();
                // Starts transparent so that nothing flashes before the clip's first key is
                // applied.
                group->alpha = 0.0f;
                // The notice appears over a button, so it must let presses through to what lies
                // beneath.
                group->blocksRaycasts = false;
                group->interactable = false;
                // The clip moves and scales this child and leaves the root's position alone, so
                // the notice can be placed anywhere and still rise from that spot.
                RectTransform* body = Centred("Body", root, {0, 0}, {640, 110});
                AddImage(Filling("Shadow", body, 10.0f, {0, -8}), "shadow", kShadow,
                         Image::Type::Sliced);
                AddImage(Filling("Face", body), "panel", Color(0.16f, 0.14f, 0.22f, 0.94f),
                         Image::Type::Sliced);
                Icon("Icon", body, {-255, 0}, 64, "icon/video", kOrange);
                Label("Text", body, {35, 2}, {540, 100}, "Ad is not loaded yet", 46, Color::white);

                AnimationClip clip{"Show", 1.8f};
                // The empty path means the animator's own object. The notice is fully opaque from
                // 0.15 s to 1.35 s, then takes the remaining 0.45 s to fade.
                clip.AddTrack("", "CanvasGroup.alpha")
                    .Key(0.0f, 0.0f, CurveInterpolation::Linear)
                    .Key(0.15f, 1.0f)
                    .Key(1.35f, 1.0f, CurveInterpolation::Linear)
                    .Key(1.8f, 0.0f);
                // A quick rise of 110 units in the first 0.3 s, then a slow drift of 40 more until
                // the end.
                clip.AddTrack("Body", "Transform.localPosition")
                    .Key(0.0f, Vector3(0.0f, 20.0f, 0.0f))
                    .Key(0.3f, Vector3(0.0f, 130.0f, 0.0f))
                    .Key(1.8f, Vector3(0.0f, 170.0f, 0.0f));
                clip.AddTrack("Body", "Transform.localScale")
                    .Key(0.0f, Vector3(0.6f, 0.6f, 1.0f))
                    .Key(0.22f, Vector3(1.08f, 1.08f, 1.0f))
                    .Key(0.35f, Vector3(1.0f, 1.0f, 1.0f));
                // Must stay at the clip's end: it tells the notice component below that the fade
                // is over.
                clip.AddEvent(1.8f, "OnAnimationFinished");
                auto controller = std::make_shared<Engine::AnimatorController>();
                controller->name = "Cant Load Ad Notice";
                controller->states = {{"Show", std::move(clip)}};
                auto* animator = root->gameObject().AddComponent<Engine::Animator>();
                animator->SetUpdateMode(Engine::AnimatorUpdateMode::UnscaledTime);
                animator->SetRuntimeAnimatorController(std::move(controller));
                auto* notice =
                    root->gameObject().AddComponent<GameGUI::GUICantLoadTextAdAnimator>();
                // Despite the field's name, this is the notice's own root and not the transform it
                // was created under.
                notice->parentObject = &root->gameObject();
                return &root->gameObject();
            }};
}

// Clips for a popover with two panels under one root. "Show" brings in the second-chance panel.
// From there "HideDefeat" closes the popover, or "Lost" swaps in the defeat panel, which
// "HideLost" later closes. Each of these four ends with an event of its own, so the receiver can
// tell which step is over.
std::shared_ptr<Engine::AnimatorController> LostController() {
    // These names have to equal the ones BuildLostPopover gives its two panels, or the tracks will
    // find no target.
    const char* recover = "Recover Content";
    const char* lost = "Lost Content";
    AnimationClip hidden{"Hidden", 0.05f};
    DimTo(hidden, 0.0f, 0.05f, kNoDim, kNoDim);
    PanelHidden(hidden, recover);
    Active(hidden, lost, 0.0f, false, false);

    AnimationClip show{"Show", 0.4f};
    DimTo(show, 0.0f, 0.25f, kNoDim, kDim);
    // "Lost" leaves the second-chance panel off and the defeat panel on, and "HideLost" does not
    // undo it. These two tracks restore the starting arrangement when the popover is shown again.
    Active(show, recover, 0.0f, true, true);
    Active(show, lost, 0.0f, false, false);
    PanelIn(show, recover, 0.0f, 0.4f);
    show.AddEvent(0.4f, "OnShowFinished");

    // Takes out the second-chance panel, not the defeat panel, whatever the name suggests.
    AnimationClip hideDefeat{"HideDefeat", 0.3f};
    DimTo(hideDefeat, 0.0f, 0.3f, kDim, kNoDim);
    PanelOut(hideDefeat, recover, 0.0f, 0.3f);
    hideDefeat.AddEvent(0.3f, "OnHideDefeatFinished");

    // The second-chance panel gives way to the defeat panel.
    AnimationClip lostClip{"Lost", 0.65f};
    DimTo(lostClip, 0.0f, 0.25f, kDim, kDim);
    PanelOut(lostClip, recover, 0.0f, 0.25f);
    // The swap falls at 0.25 s, exactly when the old panel has faded to nothing and the new one
    // begins its PanelIn, so neither change is seen as a cut. The backdrop stays at kDim
    // throughout. Move all the 0.25 s times in this clip together.
    Active(lostClip, recover, 0.25f, true, false);
    Active(lostClip, lost, 0.25f, false, true);
    PanelIn(lostClip, lost, 0.25f, 0.65f);
    lostClip.AddEvent(0.65f, "OnLostFinished");

    AnimationClip hideLost{"HideLost", 0.3f};
    DimTo(hideLost, 0.0f, 0.3f, kDim, kNoDim);
    PanelOut(hideLost, lost, 0.0f, 0.3f);
    hideLost.AddEvent(0.3f, "OnHideLostFinished");

    auto controller = std::make_shared<Engine::AnimatorController>();
    controller->name = "Lost Popover";
    controller->states = {{"Hidden", std::move(hidden)},
                          {"Show", std::move(show)},
                          {"HideDefeat", std::move(hideDefeat)},
                          {"Lost", std::move(lostClip)},
                          {"HideLost", std::move(hideLost)}};
    controller->transitions = {On("Show", "Show"), On("HideDefeat", "HideDefeat"),
                               On("Lost", "Lost"), On("HideLost", "HideLost")};
    controller->defaultState = "Hidden";
    return controller;
}

void BuildLostPopover(GameGUI::GUIController& gui, Engine::Transform* canvas,
                      const Data::GameConfig& config) {
    using GameGUI::Popovers::GUILostPopover;
    RectTransform* root = PopoverRoot("Lost Popover", canvas);
    Dim(root);
    // Added before the content, since the widgets below are stored in its fields and its members
    // are bound to the buttons.
    auto* popover = root->gameObject().AddComponent<GUILostPopover>();

    RectTransform* recover = Panel("Recover Content", root, "SECOND CHANCE", kOrange);
    RectTransform* castle = Centred("Castle", recover, {0, 215}, {260, 260});
    AddImage(Centred("Glow", castle, {0, 0}, {300, 300}), "circle",
             Color(0.55f, 0.75f, 1.0f, 0.5f));
    Icon("Icon", castle, {0, 0}, 200, "icon/castle", kBlue);
    Icon("Badge", castle, {95, -85}, 100, "icon/video", kRed);
    // The sentence runs on into the rewards row below it, so text and row need to stay next to
    // each other.
    Text* prompt = Label("Prompt", recover, {0, 25}, {720, 130},
                         "Your castle has fallen!\nWatch a video to rebuild it with", 44, kInk);
    prompt->wrap = true;
    RectTransform* rewards = Centred("Rewards", recover, {0, -85}, {560, 100});
    AddImage(Filling("Face", rewards), "panel", Color(0.0f, 0.0f, 0.0f, 0.08f),
             Image::Type::Sliced);
    Icon("Coins Icon", rewards, {-200, 0}, 76, "icon/coins", kGold);
    // The amounts are formatted once, during the build: a recoveryCoins of 50 would give "+50".
    // The popover keeps both labels, so the texts can still be changed later.
    popover->coinsText =
        Label("Coins", rewards, {-85, 0}, {150, 90}, fmt::format("+{}", config.recoveryCoins), 56,
              kInk, TextAnchor::MiddleLeft);
    Icon("Woods Icon", rewards, {80, 0}, 76, "icon/wood", kWood);
    popover->woodsText =
        Label("Woods", rewards, {195, 0}, {150, 90}, fmt::format("+{}", config.recoveryWoods), 56,
              kInk, TextAnchor::MiddleLeft);
    popover->recoverButton =
        BigButton("Recover Button", recover, {0, -235}, {560, 150}, kGreen, "Rebuild", "icon/video",
                  Call(popover, &GUILostPopover::OnRecover));
    // The give-up choice is a quiet text button under the offer.
    RectTransform* noThanks = Centred("No Thanks Button", recover, {0, -370}, {420, 90});
    // Fully transparent, yet it is the raycast target: it gives the bare caption a press area of
    // 420 x 90.
    Image* noThanksFace =
        AddImage(Filling("Face", noThanks), "panel", Color(0, 0, 0, 0.0f), Image::Type::Sliced);
    noThanksFace->raycastTarget = true;
    Label("Caption", noThanks, {0, 0}, {400, 80}, "No, thanks", 46, kSoftInk);
    popover->noThanksButton = noThanks->gameObject().AddComponent<Engine::Button>();
    // Built by hand and not with BigButton, as it has no lip or colour and uses the closing sound.
    AddClickSound(*popover->noThanksButton, Audio::AudioName::ButtonClose);
    noThanks->gameObject().AddComponent<GameGUI::GUIClickAction>()->action =
        Call(popover, &GUILostPopover::OnNoThanks);

    RectTransform* lost = Panel("Lost Content", root, "DEFEAT", kRed);
    RectTransform* fallen = Centred("Fallen Castle", lost, {0, 190}, {280, 280});
    AddImage(Centred("Glow", fallen, {0, 0}, {300, 300}), "circle", Color(0.0f, 0.0f, 0.0f, 0.08f));
    Icon("Icon", fallen, {0, 0}, 210, "icon/castle", kGrey);
    Icon("Cross", fallen, {0, -10}, 250, "icon/close", Color(0.90f, 0.24f, 0.20f, 0.85f));
    Text* message = Label("Message", lost, {0, -40}, {720, 130},
                          "Your kingdom has fallen.\nRaise it again!", 46, kInk);
    message->wrap = true;
    BigButton("Done Button", lost, {0, -250}, {540, 150}, kBlue, "Try again", "icon/restart",
              Call(popover, &GUILostPopover::OnDone));
    // Both panels share the same centre, so the defeat panel starts switched off, in agreement
    // with the "Hidden" clip, until "Lost" turns it on.
    lost->gameObject().SetActive(false);

    popover->recoverContent = recover;
    popover->lostContent = lost;
    // Hands over the recipe and not a built notice, so the popover can create one when it needs
    // it.
    popover->cantLoadAdNoticeTemplate = CantLoadAdNoticeTemplate();
    auto* animator = root->gameObject().AddComponent<GameGUI::Animators::GUILostPopoverAnimator>();
    animator->animator = AddAnimator(root, LostController());
    popover->animator = animator;
    gui.lostPopover = popover;
    popover->Hide(false);
}

// One switch row: the icon, the name, and a pill that shows the state; pressing the visible
// pill sets the other state.
void SwitchRow(Engine::Transform* panel, const std::string& name, float y, const char* iconOn,
               const char* iconOff, const std::function<void()>& turnOn,
               const std::function<void()>& turnOff, Engine::Ref<RectTransform>& onRect,
               Engine::Ref<RectTransform>& offRect) {
    // The name serves as both the visible label and the start of the row's object name, so "Music"
    // gives "Music Row".
    RectTransform* row = Centred(name + " Row", panel, {0, y}, {720, 130});
    AddImage(Filling("Face", row), "panel", Color(0.0f, 0.0f, 0.0f, 0.07f), Image::Type::Sliced);
    AddImage(Centred("Icon Back", row, {-285, 0}, {100, 100}), "circle", kBlue);
    Label("Name", row, {-60, 2}, {300, 100}, name, 56, kInk, TextAnchor::MiddleLeft);

    // Builds one of the two pills. It captures by reference, which is fine because it runs before
    // SwitchRow returns; the actions it stores are copies.
    auto pill = [&](const char* pillName, bool isOn) {
        // Both pills lie on the same spot. The icon belongs to the pill so that it is shown and
        // hidden with it: at -505 from a holder at 220 it lands at x = -285, over the circle made
        // above.
        RectTransform* holder = Centred(pillName, row, {220, 0}, {220, 100});
        AddImage(Filling("Shadow", holder, 8.0f, {0, -6}), "shadow", kShadow, Image::Type::Sliced);
        Image* face =
            AddImage(Filling("Face", holder), "button", isOn ? kGreen : kGrey, Image::Type::Sliced);
        face->raycastTarget = true;
        AddImage(Centred("Knob", holder, {isOn ? 60.0f : -60.0f, 4}, {80, 80}), "knob",
                 Color::white);
        Outlined(Label("State", holder, {isOn ? -38.0f : 38.0f, 4}, {120, 80}, isOn ? "ON" : "OFF",
                       40, Color::white));
        // The row's icon follows the switch: crossed out while it is off.
        Icon("Icon", holder, {-505, 2}, 62, isOn ? iconOn : iconOff, Color::white);
        AddClickSound(*holder->gameObject().AddComponent<Engine::Button>(),
                      Audio::AudioName::ButtonRegular);
        // The actions are crossed on purpose: the pill that reads ON is pressed to switch off. For
        // music, "On Switch" calls HandleOffMusic and "Off Switch" calls HandleOnMusic.
        holder->gameObject().AddComponent<GameGUI::GUIClickAction>()->action =
            isOn ? turnOff : turnOn;
        return holder;
    };
    // The references are the popover's own fields. Both pills are left active here, and the
    // popover uses these handles to show the one that fits the setting.
    onRect = pill("On Switch", true);
    offRect = pill("Off Switch", false);
}

void BuildPausePopover(GameGUI::GUIController& gui, Engine::Transform* canvas) {
    using GameGUI::Popovers::GUIPausePopover;
    RectTransform* root = PopoverRoot("Pause Popover", canvas);
    Dim(root);
    auto* popover = root->gameObject().AddComponent<GUIPausePopover>();
    RectTransform* panel = Panel("Panel", root, "PAUSED", kBlue);
    // The handlers go in as turn-on first, then turn-off, and the rects in the same order. Both
    // pairs have matching types, so swapping them would compile and reverse the switch.
    SwitchRow(panel, "Music", 215, "icon/music_on", "icon/music_off",
              Call(popover, &GUIPausePopover::HandleOnMusic),
              Call(popover, &GUIPausePopover::HandleOffMusic), popover->musicOnToggleRect,
              popover->musicOffToggleRect);
    SwitchRow(panel, "Sound", 55, "icon/sound_on", "icon/sound_off",
              Call(popover, &GUIPausePopover::HandleOnSounds),
              Call(popover, &GUIPausePopover::HandleOffSounds), popover->soundOnToggleRect,
              popover->soundOffToggleRect);
    BigButton("Continue Button", panel, {0, -145}, {560, 150}, kGreen, "Continue", "icon/play",
              Call(popover, &GUIPausePopover::OnContinue));
    BigButton("Restart Button", panel, {0, -320}, {560, 140}, kOrange, "Restart", "icon/restart",
              Call(popover, &GUIPausePopover::OnRestart));

    auto* animator = root->gameObject().AddComponent<GameGUI::Animators::GUIPausePopoverAnimator>();
    // No event at the end of "Show"; "Hide" still reports with OnHideFinished.
    animator->animator = AddAnimator(root, ShowHideController("Pause Popover", nullptr));
    popover->pausePopoverAnimator = animator;
    gui.pausePopover = popover;
    popover->Hide(false);
}

}  // namespace

// Builds the popovers as children of the controller's own transform, so the controller must
// already sit on the canvas. The config is read during the call and not kept. Call it once per
// controller: a second call would build another set and replace the stored handles, leaving the
// first set in the scene.
void BuildPopovers(GameGUI::GUIController& gui, const Data::GameConfig& config) {
    Engine::Transform* canvas = &gui.transform();
    BuildWinPopover(gui, canvas);
    BuildLostPopover(gui, canvas, config);
    BuildPausePopover(gui, canvas);
}

}  // namespace Content
