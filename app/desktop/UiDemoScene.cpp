/*
 * Builds one screen that shows the interface widgets side by side, with the game's own palette and
 * builders. The helpers each make one kind of widget and return the part a caller may want to
 * change; Build places them from top to bottom on a single canvas. Places and colours that the
 * screenshot test reads come from UiDemoLayout, so scene and test share one set of numbers. The
 * confetti and the looping clip are added last, because they need the positions and the named
 * objects made before them. Register hands Build to the scene manager without running it.
 */
#include "app/desktop/UiDemoScene.h"

#include <fmt/format.h>

#include <memory>
#include <string>

#include "app/desktop/UiDemoLayout.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiParticleRenderer.h"
#include "game/Content/InterfaceBuilders.h"

namespace Desktop {

namespace {

using Content::Centred;
using Content::FillParent;
using Content::kBlue;
using Content::kBrown;
using Content::kCream;
using Content::kGold;
using Content::kGreen;
using Content::kInk;
using Content::kOrange;
using Content::kPurple;
using Content::kRed;
using Content::kShadow;
using Content::Outlined;
using Content::Picture;
using Engine::Color;
using Engine::Image;
using Engine::RectTransform;
using Engine::Text;
using Engine::TextAnchor;
using Engine::Vector2;

// The demo's sky; the rest of its colours are the game's palette.
constexpr Color kSky{0.42f, 0.70f, 0.94f};

// The layout's colours carry no alpha, so they are made opaque here.
Color Of(const UiDemoLayout::Rgb& c) {
    return {c.r, c.g, c.b, 1.0f};
}

// Wrapping text, named after what it says.
Text* Label(Engine::Transform* parent, const Vector2& at, const Vector2& size,
            const std::string& text, float fontSize, const Color& color,
            TextAnchor alignment = TextAnchor::MiddleCenter) {
    // The text is part of the object's name, so changing the words also changes the path by which
    // the label can be found.
    Text* label =
        Content::Label("Label " + text, parent, at, size, text, fontSize, color, alignment);
    label->wrap = true;
    return label;
}

// Spans its parent's width less a margin on each side, at a height and a y.
void SpanWidth(RectTransform* rt, float margin, float y, float height) {
    // The anchors already span the parent from side to side, so the width given here is added to
    // the parent's: a margin of 30 gives -60, which is 1020 units on a canvas 1080 wide.
    rt->SetAnchors({0, 0.5f}, {1, 0.5f});
    rt->SetSizeDelta({-2 * margin, height});
    rt->SetAnchoredPosition({0, y});
}

// Placed from the parent's left edge.
void FromLeft(RectTransform* rt, float x, float y) {
    // With the pivot on the left edge as well, x is where the rectangle begins and not its middle.
    // It replaces the position the label was created with.
    rt->SetAnchors({0, 0.5f}, {0, 0.5f});
    rt->SetPivot({0, 0.5f});
    rt->SetAnchoredPosition({x, y});
}

// A rounded panel with a soft shadow below it and an outline around it, in a holder named
// `name` (which sizes them all); children go on the returned face.
RectTransform* Panel(const std::string& name, Engine::Transform* parent, const Vector2& at,
                     const Vector2& size, const Color& fill, const Color& outline) {
    // Only the holder has a size of its own; shadow, face and outline are created with size zero
    // and then made to fill it. To move or resize a panel, change the holder, which is the parent
    // of the returned face.
    RectTransform* holder = Centred(name, parent, at, size);
    FillParent(Picture("Shadow", holder, {0, 0}, {0, 0}, "shadow", kShadow, Image::Type::Sliced)
                   ->rectTransform(),
               14.0f, {0, -10});
    Image* face = Picture("Face", holder, {0, 0}, {0, 0}, "panel", fill, Image::Type::Sliced);
    FillParent(face->rectTransform());
    FillParent(Picture("Outline", &face->transform(), {0, 0}, {0, 0}, "outline", outline,
                       Image::Type::Sliced)
                   ->rectTransform());
    return face->rectTransform();
}

// A casual button: the lipped face in a colour, a caption and an optional icon.
Engine::Button* MakeButton(const std::string& name, Engine::Transform* parent, const Vector2& at,
                           const Vector2& size, const Color& color, const std::string& caption,
                           const char* icon = nullptr) {
    // The shadow is a sibling of the button and not its child, so code that moves the button later
    // has to move the shadow too. It reaches 12 units beyond the face on each side, around a
    // centre 8 units lower.
    Picture(name + " Shadow", parent, at + Vector2(0, -8), size + Vector2(24, 24), "shadow",
            kShadow, Image::Type::Sliced);
    Image* face = Picture(name, parent, at, size, "button", color, Image::Type::Sliced);
    face->raycastTarget = true;
    auto* button = face->gameObject().AddComponent<Engine::Button>();
    // Icon, caption offset and font all follow the height. A 280x120 button with both gets a 66
    // unit icon centred at x -74, and its caption moves 36 units to the right to make room.
    const float iconSize = size.y * 0.55f;
    float captionX = 0.0f;
    if (icon && !caption.empty()) {
        Picture("Icon", &face->transform(), {-size.x * 0.5f + size.y * 0.55f, 4},
                {iconSize, iconSize}, icon, Color::white)
            ->preserveAspect = true;
        captionX = size.y * 0.3f;
    } else if (icon) {
        // An icon without a caption sits in the middle.
        Picture("Icon", &face->transform(), {0, 4}, {iconSize, iconSize}, icon, Color::white)
            ->preserveAspect = true;
    }
    if (!caption.empty()) {
        Outlined(
            Label(&face->transform(), {captionX, 4}, size, caption, size.y * 0.38f, Color::white),
            0.25f, 2.0f);
    }
    return button;
}

Engine::Slider* MakeSlider(const std::string& name, Engine::Transform* parent, const Vector2& at,
                           float width, const Color& fill, float value, bool interactive) {
    Image* track = Picture(name, parent, at, {width, 44}, "panel", Color(0.0f, 0.0f, 0.0f, 0.22f),
                           Image::Type::Sliced);
    // A read-only bar is no target for the pointer, so it takes no drags.
    track->raycastTarget = interactive;
    track->pixelsPerUnitMultiplier = 1.4f;
    RectTransform* area = Centred("Fill Area", &track->transform(), {0, 0}, {0, 0});
    area->Stretch();
    Image* bar = Picture("Fill", area, {0, 0}, {0, 0}, "panel", fill, Image::Type::Sliced);
    bar->pixelsPerUnitMultiplier = 1.4f;
    // The bar adds no size of its own, so its extent comes from its anchors alone.
    bar->rectTransform()->SetSizeDelta(Vector2::zero);
    auto* slider = track->gameObject().AddComponent<Engine::Slider>();
    slider->fillRect = bar->rectTransform();
    slider->interactable = interactive;
    // A read-only bar keeps its colours: it is no disabled control.
    if (!interactive) slider->colors.disabledColor = Color::white;
    if (interactive) {
        // Only a slider that can be dragged gets a knob. At 72 units it is larger than the 44 unit
        // track, by 14 above and 14 below.
        RectTransform* handleArea = Centred("Handle Area", &track->transform(), {0, 0}, {0, 0});
        handleArea->Stretch();
        Image* knob = Picture("Handle", handleArea, {0, 0}, {72, 72}, "knob", Color::white);
        slider->handleRect = knob->rectTransform();
    }
    // Comes last, when the fill and the handle are already assigned, so the first value finds both
    // in place.
    slider->SetValueWithoutNotify(value);
    return slider;
}

// A burst of confetti every two seconds, drawn in the canvas: authored in units of 100 canvas
// units, flying up from a cone and falling back under gravity.
void Confetti(Engine::Transform* parent, const Vector2& at) {
    RectTransform* area = Centred("Confetti", parent, at, {10, 10});
    auto* system = area->gameObject().AddComponent<Engine::ParticleSystem>();
    system->duration = 2.0f;
    system->loop = true;
    // Unscaled, like the looping clip, so the game's time scale does not slow or stop the demo.
    system->useUnscaledTime = true;
    // With no steady rate, the pieces all come from the burst. The longest life of 1.9 s is
    // shorter than the 2 s loop, so one burst is gone before the next begins.
    system->rateOverTime = 0.0f;
    system->bursts = {Engine::ParticleBurst{0.0f, 48, 48, 1, 0.01f}};
    system->startLifetime = {1.4f, 1.9f};
    system->startSpeed = {6.0f, 9.5f};
    system->startSize = {0.12f, 0.2f};
    system->startRotation = {0.0f, 360.0f};
    system->angularVelocity = {-360.0f, 360.0f};
    system->startColors = {kRed, kGold, kGreen, kBlue, kPurple, kOrange};
    system->gravityModifier = 1.2f;
    system->shapeType = Engine::ParticleShapeType::Cone;
    system->shapeAngle = 35.0f;
    system->shapeRadius = 0.2f;
    // Colours stay full for the first 80% of a piece's life and fade in the rest: a piece that
    // lives 1.5 s fades during its last 0.3 s.
    system->colorOverLifetime.Key(0.0f, Color::white)
        .Key(0.8f, Color::white)
        .Key(1.0f, Color::clear);
    auto* renderer = area->gameObject().AddComponent<Engine::UiParticleRenderer>();
    // Turns the system's units into canvas units: sizes of 0.12 to 0.2 become 12 to 20, and speeds
    // of 6 to 9.5 become 600 to 950 a second.
    renderer->scale = 100.0f;
    // The renderer is given its own object, on which the particle system was added above.
    renderer->SetParticleSystemInstance(area->gameObject());
    system->Play();
}

// A looping clip on the canvas, in unscaled time: the star pulses, the hand taps, the timer
// ring fills once a loop.
void LoopingClip(Engine::GameObject& canvas, const Vector2& handHome) {
    using Engine::CurveInterpolation;
    // The length matches the last key of each track, so no track ends early or is cut off.
    Engine::AnimationClip loop{"Loop", 1.2f};
    loop.loop = true;
    // Tracks find their targets by object names below the canvas: the holder "Icons", its "Face",
    // then the icon's name. Renaming any of these in Build or Panel breaks the link. The first and
    // last keys are equal, so the pulse repeats without a jump.
    loop.AddTrack("Icons/Face/star", "Transform.localScale")
        .Key(0.0f, Engine::Vector3(1.0f, 1.0f, 1.0f))
        .Key(0.6f, Engine::Vector3(1.25f, 1.25f, 1.0f))
        .Key(1.2f, Engine::Vector3(1.0f, 1.0f, 1.0f));
    // The keys hold full positions and not offsets, which is why the hand's resting place is
    // passed in. It taps during the first 0.6 s and rests for the other half of the loop.
    loop.AddTrack("Icons/Face/hand", "RectTransform.anchoredPosition")
        .Key(0.0f, handHome)
        .Key(0.3f, handHome + Vector2(8, -16))
        .Key(0.6f, handHome)
        .Key(1.2f, handHome);
    // A linear key makes the ring fill at an even pace, half full at 0.6 s, before it drops back
    // to empty as the loop restarts.
    loop.AddTrack("Looping Ring", "Image.fillAmount")
        .Key(0.0f, 0.0f, CurveInterpolation::Linear)
        .Key(1.2f, 1.0f);
    auto controller = std::make_shared<Engine::AnimatorController>();
    controller->name = "UiDemo";
    // A single state holds the clip. The clip is moved from here, so all tracks have to be added
    // before this line.
    controller->states = {{"Loop", std::move(loop)}};
    auto* animator = canvas.AddComponent<Engine::Animator>();
    animator->SetUpdateMode(Engine::AnimatorUpdateMode::UnscaledTime);
    animator->SetRuntimeAnimatorController(std::move(controller));
}

void Caption(Engine::Transform* parent, float y, const std::string& text) {
    // The position passed to Label is a placeholder, since FromLeft sets the real one, 40 units in
    // from the left edge.
    FromLeft(
        Label(parent, {0, 0}, {920, 50}, text, 34, kInk, TextAnchor::MiddleLeft)->rectTransform(),
        40, y);
}

}  // namespace

void UiDemoScene::Build() {
    namespace L = UiDemoLayout;
    Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    Engine::Canvas* canvas = Engine::CreateCanvas("Canvas");
    // Parent of every top-level widget. Apart from the rows placed by SpanWidth and FromLeft,
    // positions below are measured from its centre, with y up.
    RectTransform* root = canvas->rectTransform();

    Image* sky = Picture("Sky", root, {0, 0}, {0, 0}, nullptr, kSky);
    sky->rectTransform()->Stretch();

    // Title: the label colour the screenshot looks for, with an outline and a drop shadow.
    Text* title =
        Label(root, {L::kLabelCentre.x, L::kLabelCentre.y}, {L::kLabelWidth, L::kLabelHeight},
              "Tilekeep interface", 92, Of(L::kLabelColor));
    title->outline = true;
    title->outlineColor = Color(0.40f, 0.20f, 0.05f, 1.0f);
    title->outlineDistance = 3.0f;
    title->shadow = true;
    title->shadowDistance = {0, -8};

    // A HUD bar: resources and a pause button.
    // Wide rows span the screen less a margin, so that they fit every phone's width.
    RectTransform* hud = Panel("HUD", root, {0, 670}, {1000, 130}, kCream, kBrown);
    // Panel returned the face, so the holder to be stretched is its parent. This replaces the
    // width of 1000 given above, while y and height are repeated and have to be kept equal to it.
    // SpanWidth does not test for null; the cast holds because Panel makes the holder a
    // RectTransform.
    SpanWidth(dynamic_cast<RectTransform*>(hud->parent()), 30, 670, 130);
    Picture("Coins", hud, {-420, 0}, {80, 80}, "icon/coins", kGold)->preserveAspect = true;
    Label(hud, {-270, 0}, {200, 80}, "1 250", 52, kInk, TextAnchor::MiddleLeft);
    Picture("Wood", hud, {-100, 0}, {80, 80}, "icon/wood", Color(0.55f, 0.35f, 0.16f))
        ->preserveAspect = true;
    Label(hud, {40, 0}, {200, 80}, "36", 52, kInk, TextAnchor::MiddleLeft);
    MakeButton("Pause", hud, {420, 0}, {100, 100}, kBlue, "", "icon/pause");

    // Buttons: captions, an icon, a disabled one.
    Caption(root, 555, "Buttons (the right one is not interactable)");
    MakeButton("Play", root, {-330, 460}, {280, 120}, kGreen, "Play", "icon/play");
    MakeButton("Upgrade", root, {0, 460}, {300, 120}, kOrange, "Upgrade", "icon/upgrade");
    MakeButton("Locked", root, {340, 460}, {260, 120}, kRed, "Locked")->interactable = false;

    // Round icon buttons.
    Caption(root, 375, "Icon buttons");
    const char* roundIcons[] = {"icon/pause",    "icon/play",     "icon/speed",
                                "icon/restart",  "icon/music_on", "icon/music_off",
                                "icon/sound_on", "icon/sound_off"};
    const Color roundColors[] = {kBlue, kGreen, kOrange, kPurple, kBlue, kRed, kBlue, kRed};
    // The icon and colour arrays run in parallel and both need 8 entries. Centres go from x -420
    // to 420 in steps of 120, which leaves 16 units between buttons 104 wide.
    for (int i = 0; i < 8; ++i)
        MakeButton(fmt::format("Round {}", i), root,
                   {-420.0f + 120.0f * static_cast<float>(i), 300}, {104, 104}, roundColors[i], "",
                   roundIcons[i]);

    // A slider and a progress bar.
    FromLeft(Label(root, {0, 0}, {360, 60}, "Music volume", 38, kInk, TextAnchor::MiddleLeft)
                 ->rectTransform(),
             40, 200);
    // The same helper makes both bars: this one can be dragged and has a knob, the progress bar
    // below is read-only.
    MakeSlider("Volume", root, {190, 200}, 560, kBlue, 0.65f, true);
    FromLeft(Label(root, {0, 0}, {360, 60}, "Level progress", 38, kInk, TextAnchor::MiddleLeft)
                 ->rectTransform(),
             40, 115);
    MakeSlider("Progress", root, {190, 115}, 560, kGreen, 0.4f, false);

    // Filled images: the half-drawn countdown ring, a looping one, and a tinted panel.
    const Vector2 ringAt{L::kRingCentre.x, L::kRingCentre.y};
    // A faint full ring at the same place and size, so the half that the coloured ring leaves out
    // can still be seen.
    Picture("Ring Track", root, ringAt, {L::kRingSize, L::kRingSize}, "ring",
            Color(0.0f, 0.0f, 0.0f, 0.12f));
    Image* ring = Picture("Ring", root, ringAt, {L::kRingSize, L::kRingSize}, "ring",
                          Of(L::kRingColor), Image::Type::Filled);
    ring->fillMethod = Image::FillMethod::Radial360;
    // The origin is stored as a plain integer whose meaning depends on the fill method, so the two
    // have to be changed together.
    ring->fillOrigin = static_cast<int>(Image::Origin360::Top);
    ring->fillAmount = 0.5f;
    Label(root, {ringAt.x, ringAt.y}, {160, 80}, "50%", 50, kInk);
    Label(root, {ringAt.x, ringAt.y - 150}, {300, 50}, "Radial fill 0.5", 32, kInk);

    // The clip's fill track looks this name up directly under the canvas. No fill amount is set
    // here, because the clip writes it.
    Image* looping = Picture("Looping Ring", root, {0, ringAt.y}, {170, 170}, "circle", kGold,
                             Image::Type::Filled);
    looping->fillMethod = Image::FillMethod::Radial360;
    looping->fillOrigin = static_cast<int>(Image::Origin360::Top);
    Picture("Timer", looping->rectTransform(), {0, 0}, {90, 90}, "icon/speed", kBrown)
        ->preserveAspect = true;
    Label(root, {0, ringAt.y - 150}, {300, 50}, "Looping fill", 32, kInk);

    Image* tinted =
        Picture("Tinted", root, {L::kTintedCentre.x, L::kTintedCentre.y},
                {L::kTintedSize, L::kTintedSize}, "panel", Of(L::kTintColor), Image::Type::Sliced);
    Label(&tinted->transform(), {0, 0}, {L::kTintedSize, 80}, "Tint", 44, Color::white)->outline =
        true;
    Label(root, {L::kTintedCentre.x, L::kTintedCentre.y - 150}, {300, 50}, "Sliced, tinted", 32,
          kInk);

    // The icon set.
    RectTransform* icons = Panel("Icons", root, {0, -390}, {1000, 320}, kCream, kBrown);
    // Again the holder is stretched, and the icons keep their places around the centre of the
    // face.
    SpanWidth(dynamic_cast<RectTransform*>(icons->parent()), 30, -390, 320);
    const char* names[] = {"coins",   "wood",  "farm",   "spy",  "tower", "castle",
                           "upgrade", "video", "trophy", "star", "hand",  "settings"};
    // One tint for each name above, in the same order.
    const Color tints[] = {kGold,   Color(0.55f, 0.35f, 0.16f),
                           kGreen,  kPurple,
                           kBlue,   kRed,
                           kOrange, kRed,
                           kGold,   kGold,
                           kInk,    kInk};
    Vector2 trophyAt, handAt;
    for (int i = 0; i < 12; ++i) {
        // Two rows of six: x runs from -390 to 390 in steps of 156. The trophy, number 8, lands in
        // column 2 of the second row at (-78, -55), and the hand, number 10, at (234, -55).
        const float x = -390.0f + 156.0f * static_cast<float>(i % 6);
        const float y = i < 6 ? 95.0f : -55.0f;
        // The bare name becomes the object's name, which the clip's paths for the star and the
        // hand depend on; only the sprite gets the "icon/" prefix.
        Image* icon = Picture(names[i], icons, {x, y}, {84, 84},
                              (std::string("icon/") + names[i]).c_str(), tints[i]);
        icon->preserveAspect = true;
        // The label's top edge is at y - 44, just below the icon's bottom edge at y - 42.
        Label(icons, {x, y - 64}, {160, 40}, names[i], 28, kInk);
        // Kept for the confetti and the clip at the end of Build. Both positions are relative to
        // the icons' face, so they only fit things that share that parent.
        if (std::string(names[i]) == "trophy") trophyAt = {x, y};
        if (std::string(names[i]) == "hand") handAt = {x, y};
    }

    // A faded group: alpha multiplies down, and it takes no clicks.
    RectTransform* faded = Panel("Faded", root, {-250, -680}, {460, 170}, kCream, kBrown);
    // The group goes on the holder and not on the returned face; otherwise the panel's shadow, the
    // face's sibling, would stay at full strength.
    auto* group = faded->parent()->gameObject().AddComponent<Engine::CanvasGroup>();
    group->alpha = 0.5f;
    group->interactable = false;
    MakeButton("In Group", faded, {0, 10}, {300, 100}, kPurple, "Group 50%");
    // A rewarded ad: the video badge on a button.
    MakeButton("Watch", root, {260, -680}, {400, 130}, kGreen, "+50", "icon/video");

    // Wrapped text with a shadow, beside a picture that is not in the atlas.
    Text* body = Label(root, {-170, -850}, {640, 170},
                       "Text wraps at spaces inside its rectangle and is measured by the font's "
                       "own glyph metrics.",
                       36, kInk, TextAnchor::UpperLeft);
    body->shadow = true;
    body->shadowColor = Color(1.0f, 1.0f, 1.0f, 0.6f);
    body->shadowDistance = {2, -3};

    Image* picture = Picture("Picture", root, {L::kPictureCentre.x, L::kPictureCentre.y},
                             {L::kPictureWidth, L::kPictureWidth}, nullptr, Color::white);
    // The square box only sets the limits: a 640x360 picture keeps its shape and is drawn 300 wide
    // and 168.75 high.
    picture->preserveAspect = true;
    // If the file is not found, the image stays without a picture and the rest of the scene is
    // still built.
    if (auto file = Engine::Resources::Path(L::kPictureAsset, "png")) picture->SetPicture(*file);

    // Uses the icons' face as parent, so the burst starts from the middle of the trophy.
    Confetti(icons, trophyAt);
    // Runs after the icons and the looping ring exist, since the clip refers to them by name.
    LoopingClip(canvas->gameObject(), handAt);
}

void UiDemoScene::Register() {
    Engine::SceneManager::RegisterScene(Name, &UiDemoScene::Build);
}

}  // namespace Desktop
