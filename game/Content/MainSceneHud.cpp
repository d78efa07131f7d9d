/*
 * Builds the match's interface on one canvas and hands the finished pieces to the GUIController on
 * the canvas's root object. Small builders make one widget each, and BuildHud places them and
 * stores their parts in the controller's fields. Siblings draw in the order they are made, so the
 * sequence in BuildHud is also the stacking: flying labels at the bottom, then the bars, the
 * banner and the offer, the confetti, the error panel and the tutorial hand. Some parts are later
 * fetched by child index, which ties BuildHud to the order in which the builders add children. The
 * returned bindings carry two click actions that the caller fills.
 */
#include "game/Content/MainSceneHud.h"

#include <memory>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiParticleRenderer.h"
#include "game/Content/InterfaceBuilders.h"
#include "game/Content/MainSceneAudio.h"
#include "game/GameGUI/Animators/GUIBuildButtonAnimator.h"
#include "game/GameGUI/Animators/GUIEarnedResourcesAnimator.h"
#include "game/GameGUI/Animators/GUIResourceAdButtonAnimator.h"
#include "game/GameGUI/Animators/GUIResourceAddValueAnimator.h"
#include "game/GameGUI/GUIBuildButton.h"
#include "game/GameGUI/GUIClickAction.h"
#include "game/GameGUI/GUIController.h"
#include "game/GameGUI/GUICurrentLevel.h"
#include "game/GameGUI/GUIResourceAdButton.h"
#include "game/GameGUI/GUISpeedButton.h"
#include "game/Tutorial/TutorialAnimator.h"
#include "game/Tutorial/TutorialAnimatorProfile.h"

namespace Content {

namespace {

using Engine::Color;
using Engine::Image;
using Engine::RectTransform;
using Engine::Text;
using Engine::TextAnchor;
using Engine::Vector2;

// Puts the button on a 120x120 holder and the icon on the coloured face inside it. A null icon
// leaves the face blank for the caller, as the speed button needs for its text.
Engine::Button* RoundButton(const std::string& name, Engine::Transform* parent,
                            const Vector2& anchor, const Vector2& at, const char* icon,
                            const Color& color) {
    RectTransform* holder = Rect(name, parent, anchor, at, {120, 120});
    Image* face = Face(holder, color);
    // Taps land on the face, while the Button component sits on the holder above it; with raycasts
    // off on the face the button would get no taps there.
    face->raycastTarget = true;
    auto* button = holder->gameObject().AddComponent<Engine::Button>();
    if (icon) Icon("Icon", &face->transform(), {0, 4}, 64, icon, Color::white);
    return button;
}

// A counter pill: icon, amount, and the "+N" flash under it.
Text* Counter(const std::string& name, Engine::Transform* parent, const Vector2& at, float width,
              const char* icon, const Color& tint,
              GameGUI::Animators::GUIResourceAddValueAnimator*& flash) {
    RectTransform* holder = Rect(name, parent, {1.0f, 1.0f}, at, {width, 100});
    Image* face = Face(holder, kCream, "panel");
    // The icon's centre stays 50 units from the left edge at any width: at -75 in a pill 250 wide,
    // at -60 in one of 220. The amount gets the width less 100, moved 30 to the right to clear the
    // icon.
    Icon("Icon", &face->transform(), {-width * 0.5f + 50, 0}, 70, icon, tint);
    Text* amount = Label("Amount", &face->transform(), {30, 0}, {width - 100, 90}, "0", 54, kInk,
                         TextAnchor::MiddleLeft);
    RectTransform* flashRect = Rect("Add Value", holder, {0.5f, 0.0f}, {0, -70}, {width, 70});
    auto* group = flashRect->gameObject().AddComponent<Engine::CanvasGroup>();
    // The flash starts invisible and takes no taps; its animator gets this group and the text to
    // work with.
    group->alpha = 0.0f;
    group->blocksRaycasts = false;
    Text* flashText = Label("Value", flashRect, {0, 0}, {width, 70}, "+0", 48, kGreen);
    flashText->outline = true;
    flashText->outlineColor = Color(1.0f, 1.0f, 1.0f, 0.9f);
    // Handed back through the reference parameter, which each call overwrites, so the caller has
    // to store it before making the next counter.
    flash = flashRect->gameObject().AddComponent<GameGUI::Animators::GUIResourceAddValueAnimator>();
    flash->text = flashText;
    flash->canvasGroup = group;
    return amount;
}

// One of the four build buttons: a coloured face with the building's icon and its price; the
// greyed look swaps the face and the price colours.
GameGUI::GUIBuildButton* BuildButton(const std::string& name, Engine::Transform* parent, float x,
                                     const char* icon, const Color& color) {
    constexpr Vector2 kSize{220, 250};
    RectTransform* holder = Rect(name, parent, {0.5f, 0.0f}, {x, 30}, kSize);
    Image* face = Face(holder, color);
    face->raycastTarget = true;
    Image* iconImage = Icon("Icon", &face->transform(), {0, 40}, 120, icon, Color::white);

    // No Engine::Button is added here. The three buttons that place buildings are handed to the
    // input system, and BuildHud adds a Button to the improve-castle one alone.
    auto* button = holder->gameObject().AddComponent<GameGUI::GUIBuildButton>();
    button->selfRect = holder;
    button->buttonAnimator =
        holder->gameObject().AddComponent<GameGUI::Animators::GUIBuildButtonAnimator>();
    button->iconImage = iconImage;
    button->backgroundImage = face;
    // The same colour the face was made with, so returning from the grey look restores the first
    // one exactly.
    button->activeBackgroundColor = color;
    button->inactiveBackgroundColor = kGrey;
    button->inactiveIconColor = Color(0.9f, 0.9f, 0.9f);

    // Has to stay the face's second child, after the icon: BuildHud fetches the castle's price
    // strip by that index.
    RectTransform* price = Rect("Price", &face->transform(), {0.5f, 0.0f}, {0, 18}, {200, 60});
    AddImage(price, "panel", Color(0.0f, 0.0f, 0.0f, 0.22f), Image::Type::Sliced);
    // Makes one half of the price strip and writes its container, icon and text straight into the
    // button's fields. The halves are 96 wide and centred at -48 and 48, so together they span -96
    // to 96 inside the 200-wide strip.
    auto part = [&](const char* partName, float at, const char* partIcon, const Color& tint,
                    Engine::Ref<RectTransform>& container, Engine::Ref<Image>& image,
                    Engine::Ref<Text>& text) {
        RectTransform* rt = Centred(partName, price, {at, 0}, {96, 56});
        container = rt;
        image = Icon("Icon", rt, {-26, 0}, 40, partIcon, tint);
        text =
            Label("Amount", rt, {20, 0}, {56, 56}, "0", 38, Color::white, TextAnchor::MiddleLeft);
        text->outline = true;
        text->outlineColor = Color(0.0f, 0.0f, 0.0f, 0.35f);
    };
    part("Coins", -48, "icon/coins", kGold, button->coinsContainer, button->coinsImage,
         button->coinsText);
    part("Wood", 48, "icon/wood", kWood, button->woodContainer, button->woodImage,
         button->woodText);
    button->activeCoinsTextColor = Color::white;
    button->inactiveCoinsTextColor = Color(1.0f, 0.55f, 0.5f);
    button->activeWoodTextColor = Color::white;
    button->inactiveWoodTextColor = Color(1.0f, 0.55f, 0.5f);
    return button;
}

// Builds no label yet: the function inside runs when a label is made from the template, with the
// parent it is given. It captures nothing, so it stays valid after this returns. The animator
// holds the icon and the text, so the coins and "+1" set here are only the first contents.
Engine::Template<GameGUI::Animators::GUIEarnedResourcesAnimator> EarnedLabelTemplate() {
    return {
        "Earned Resources", [](Engine::Transform* parent) {
            RectTransform* root = Centred("Earned Resources", parent, {0, 0}, {200, 80});
            auto* animator =
                root->gameObject().AddComponent<GameGUI::Animators::GUIEarnedResourcesAnimator>();
            auto* group = root->gameObject().AddComponent<Engine::CanvasGroup>();
            group->blocksRaycasts = false;
            animator->containerRect = root;
            animator->canvasGroup = group;
            animator->resourcesImage = Icon("Icon", root, {-40, 0}, 60, "icon/coins", kGold);
            Text* text = Label("Value", root, {35, 0}, {110, 70}, "+1", 50, Color::white,
                               TextAnchor::MiddleLeft);
            text->outline = true;
            text->outlineColor = Color(0.0f, 0.0f, 0.0f, 0.5f);
            animator->resourcesText = text;
            return &root->gameObject();
        }};
}

// The level banner under the top bar. Its clips run on real time: "Show" drops it in from above
// with a small overshoot and fades it in, "Hide" lifts it away and fades it out; until the first
// "Show" it is invisible.
GameGUI::GUICurrentLevel* LevelBanner(Engine::Transform* parent) {
    using Engine::Vector3;
    // The clips below write absolute positions, so they are all computed from this one value;
    // moving the banner means changing only this line.
    const Vector2 home{0, -(kHudTopHeight + 60)};
    RectTransform* holder = Rect("Level Banner", parent, {0.5f, 1.0f}, home, {600, 170});
    auto* group = holder->gameObject().AddComponent<Engine::CanvasGroup>();
    group->alpha = 0.0f;
    group->blocksRaycasts = false;
    group->interactable = false;
    // Green: no player's colour, so the banner is never taken for land.
    Image* face = Face(holder, kGreen, "panel");
    Text* word = Label("Word", &face->transform(), {-55, 4}, {300, 120}, "LEVEL", 76, Color::white);
    word->outline = true;
    word->outlineColor = Color(0.12f, 0.35f, 0.08f, 0.6f);
    // A label apart from the word, because only the number is handed to GUICurrentLevel; "LEVEL"
    // stays as it is.
    Text* number = Label("Number", &face->transform(), {135, 4}, {200, 140}, "1", 104, kCream);
    number->outline = true;
    number->outlineColor = Color(0.12f, 0.35f, 0.08f, 1.0f);
    number->outlineDistance = 3.0f;

    Engine::AnimationClip hidden{"Hidden", 0.1f};
    hidden.AddTrack("", "CanvasGroup.alpha").Key(0.0f, 0.0f);
    // The banner is fully opaque after 0.25 s, still on its way down from 140 above its place. At
    // 0.32 s it is 14 too low and 6% too large, and at 0.5 s it is at rest at its normal size.
    Engine::AnimationClip show{"Show", 0.5f};
    show.AddTrack("", "CanvasGroup.alpha").Key(0.0f, 0.0f).Key(0.25f, 1.0f);
    show.AddTrack("", "RectTransform.anchoredPosition")
        .Key(0.0f, home + Vector2(0, 140))
        .Key(0.32f, home + Vector2(0, -14))
        .Key(0.5f, home);
    show.AddTrack("", "Transform.localScale")
        .Key(0.0f, Vector3(0.8f, 0.8f, 1.0f))
        .Key(0.32f, Vector3(1.06f, 1.06f, 1.0f))
        .Key(0.5f, Vector3(1.0f, 1.0f, 1.0f));
    // Starts from the pose in which "Show" ends, so a banner at rest leaves without a jump.
    // Changing the last keys of "Show" means changing the first keys here.
    Engine::AnimationClip hide{"Hide", 0.4f};
    hide.AddTrack("", "CanvasGroup.alpha").Key(0.0f, 1.0f).Key(0.4f, 0.0f);
    hide.AddTrack("", "RectTransform.anchoredPosition")
        .Key(0.0f, home)
        .Key(0.4f, home + Vector2(0, 90));
    hide.AddTrack("", "Transform.localScale")
        .Key(0.0f, Vector3(1.0f, 1.0f, 1.0f))
        .Key(0.4f, Vector3(0.9f, 0.9f, 1.0f));
    auto controller = std::make_shared<Engine::AnimatorController>();
    controller->name = "Level Banner";
    // The clips are moved into the states, so the local hidden, show and hide must not be used
    // after this.
    controller->states = {
        {"Hidden", std::move(hidden)}, {"Show", std::move(show)}, {"Hide", std::move(hide)}};
    const std::string any(Engine::AnimatorController::AnyState);
    // Both transitions leave from any state, so "Show" can start from "Hidden", and also from
    // "Hide" when the next level comes quickly.
    controller->transitions = {{any, "Show", "Show", false}, {any, "Hide", "Hide", false}};
    auto* animator = holder->gameObject().AddComponent<Engine::Animator>();
    animator->SetUpdateMode(Engine::AnimatorUpdateMode::UnscaledTime);
    animator->SetRuntimeAnimatorController(std::move(controller));

    auto* banner = holder->gameObject().AddComponent<GameGUI::GUICurrentLevel>();
    banner->levelText = number;
    banner->animator = animator;
    return banner;
}

// The rewarded offer at the right edge under the counters: a green card with the reward and a
// video badge whose ring runs down while the offer lasts. It waits off screen to the right.
GameGUI::GUIResourceAdButton* ResourceAdButton(Engine::Transform* parent,
                                               GameGUI::GUIController* gui) {
    RectTransform* holder =
        Rect("Resource Ad Button", parent, {1.0f, 1.0f}, {-20, -(kHudTopHeight + 30)}, {250, 200});
    // The content is a separate rect inside the holder so that the animator can slide it sideways
    // while the holder keeps its place on the screen. Stretch makes it follow the holder's size.
    RectTransform* content = Centred("Content", holder, {0, 0}, {250, 200});
    content->Stretch();
    Image* face = Face(content, kGreen);
    face->raycastTarget = true;
    // The button is on the face and reports to the GUI controller, not to the GUIResourceAdButton
    // on the holder.
    auto* button = face->gameObject().AddComponent<Engine::Button>();
    button->onClick.Add(gui, &GameGUI::GUIController::SetOnAdButtonSelected);
    AddClickSound(*button, Audio::AudioName::ButtonRegular);

    auto* adButton = holder->gameObject().AddComponent<GameGUI::GUIResourceAdButton>();
    RectTransform* coins = Centred("Coins", &face->transform(), {-52, -22}, {90, 90});
    Icon("Icon", coins, {0, 0}, 84, "icon/coins", kGold);
    RectTransform* woods = Centred("Woods", &face->transform(), {-52, -22}, {90, 90});
    Icon("Icon", woods, {0, 0}, 84, "icon/wood", kWood);
    // Coins and wood share one spot on the card, so only one of them may be active at a time; the
    // card starts with coins.
    woods->gameObject().SetActive(false);
    adButton->coinsContainer = coins;
    adButton->woodsContainer = woods;
    Text* plus = Label("Plus", &face->transform(), {-6, -20}, {36, 80}, "+", 60, Color::white,
                       TextAnchor::MiddleCenter);
    plus->outline = true;
    plus->outlineColor = Color(0.0f, 0.0f, 0.0f, 0.3f);
    Text* value = Label("Value", &face->transform(), {74, -20}, {124, 90}, "30", 66, Color::white,
                        TextAnchor::MiddleLeft);
    value->outline = true;
    value->outlineColor = Color(0.0f, 0.0f, 0.0f, 0.3f);
    adButton->valueText = value;

    // The video badge on the card's top edge, ringed by the time left.
    RectTransform* badge = Centred("Badge", &face->transform(), {0, 92}, {104, 104});
    AddImage(badge, "circle", kBrown);
    // A faint full ring under the white one of the same size, so the part that has already run
    // down still shows. At 118 across, both stick out 7 units around the 104-wide badge.
    Image* track = AddImage(Centred("Track", badge, {0, 0}, {118, 118}), "ring",
                            Color(1.0f, 1.0f, 1.0f, 0.35f));
    track->preserveAspect = true;
    Image* ring = AddImage(Centred("Time Left", badge, {0, 0}, {118, 118}), "ring", Color::white,
                           Image::Type::Filled);
    // The ring is filled around the circle beginning at the top, and the animator takes that fill
    // from 1 (full) to 0 (empty).
    ring->fillMethod = Image::FillMethod::Radial360;
    ring->fillOrigin = static_cast<int>(Image::Origin360::Top);
    Icon("Video", badge, {0, 0}, 56, "icon/video", Color::white);

    auto* animator =
        holder->gameObject().AddComponent<GameGUI::Animators::GUIResourceAdButtonAnimator>();
    animator->contentTransform = content;
    animator->progressImage = ring;
    // The holder is 250 wide and ends 20 units from the screen's right edge, so its left side is
    // 270 from that edge. A shift of 320 puts the content fully outside with 50 to spare; a wider
    // card would need a larger value.
    animator->hiddenXValue = 320.0f;
    animator->duration = 0.4f;
    animator->ease = Engine::Ease::OutBack;
    animator->startProgress = 1.0f;
    animator->endProgress = 0.0f;
    adButton->animator = animator;
    return adButton;
}

// One win burst: the system (not drawn in the world) and the interface renderer that the HUD
// copies to show it; `turn` aims the renderer's up axis, along which the cone flies.
void ConfettiBurst(Engine::Transform* parent, const std::string& name, const Vector2& anchor,
                   const Vector2& at, float turn, bool explosion,
                   Engine::Ref<Engine::ParticleSystem>& systemRef,
                   Engine::Ref<Engine::UiParticleRenderer>& rendererRef) {
    RectTransform* area = Rect(name, parent, anchor, at, {10, 10});
    auto* system = area->gameObject().AddComponent<Engine::ParticleSystem>();
    // Neither starts by itself nor repeats: the burst goes off when the HUD plays it. Unscaled
    // time keeps it at the same pace whatever the game speed is.
    system->playOnAwake = false;
    system->loop = false;
    system->duration = 0.5f;
    system->useUnscaledTime = true;
    system->drawInWorld = false;
    system->rateOverTime = 0.0f;
    const int count = explosion ? 90 : 70;
    // All the particles come from this one burst, since the steady rate is 0. The smallest and
    // largest counts are equal, so it is exactly 90 for the explosion and 70 for a side burst.
    system->bursts = {Engine::ParticleBurst{0.0f, count, count, 1, 0.01f}};
    system->startLifetime = {2.2f, 3.2f};
    // The side bursts have to climb from the bottom corners, so they start at 11 to 17 against a
    // stronger pull; the explosion begins at the top and needs only 4 to 9 to spread.
    system->startSpeed =
        explosion ? Engine::ParticleRange(4.0f, 9.0f) : Engine::ParticleRange(11.0f, 17.0f);
    system->startSize = {0.16f, 0.28f};
    system->startRotation = {0.0f, 360.0f};
    system->angularVelocity = {-420.0f, 420.0f};
    system->startColors = {kRed, kGold, kGreen, kBlue, kPurple, kOrange};
    system->gravityModifier = explosion ? 0.9f : 1.2f;
    system->shapeType =
        explosion ? Engine::ParticleShapeType::Circle : Engine::ParticleShapeType::Cone;
    system->shapeAngle = 26.0f;
    system->shapeRadius = 0.3f;
    // Full colour for three quarters of a particle's life, then a fade. With lives of 2.2 to 3.2 s
    // the fade takes about 0.55 to 0.8 s.
    system->colorOverLifetime.Key(0.0f, Color::white)
        .Key(0.75f, Color::white)
        .Key(1.0f, Color::clear);

    // The turn is applied to the renderer's own rect, and the system's rect stays upright.
    RectTransform* rendererRect = Rect(name + " UI", parent, anchor, at, {10, 10});
    rendererRect->SetLocalEulerAngles({0, 0, turn});
    auto* renderer = rendererRect->gameObject().AddComponent<Engine::UiParticleRenderer>();
    // Turns the system's units into canvas units: particle sizes of 0.16 to 0.28 become 16 to 28.
    renderer->scale = 100.0f;
    systemRef = system;
    rendererRef = renderer;
}

// One pointing hand: the white silhouette with its dark outline on top, placed so that the
// fingertip is at the container's origin. A left hand is the right one mirrored.
Image* Hand(const std::string& name, RectTransform* container, bool left) {
    // With this size and the pivot below, the fingertip is 76 units from the left side of the
    // image and about 175 above its bottom, so the hand hangs down from the point it shows.
    constexpr float kSize = 190.0f;
    // Where the fingertip is in the icon's square, as a pivot.
    constexpr Vector2 kFingertip{0.40f, 0.92f};
    RectTransform* rt = Rect(name, container, {0.5f, 0.5f}, {0, 0}, {kSize, kSize});
    rt->SetPivot(kFingertip);
    // Set again after the pivot, so that it is the new pivot, the fingertip, that sits at the
    // container's origin.
    rt->SetAnchoredPosition({0, 0});
    // Scaling works around the pivot, so mirroring flips the hand but leaves the fingertip where
    // it was.
    if (left) rt->SetLocalScale(Engine::Vector3(-1.0f, 1.0f, 1.0f));
    Image* fill = AddImage(rt, "icon/hand_fill", Color::white);
    // A child of the fill, so the outline is mirrored and moved along with it. Only the fill is
    // returned, and the outline is reached through it.
    RectTransform* outline = Rect("Outline", rt, {0.5f, 0.5f}, {0, 0}, {0, 0});
    outline->Stretch();
    AddImage(outline, "icon/hand", kInk);
    return fill;
}

// The animator stays on an active object of its own: on the container, which starts hidden, its
// Awake would wait for the first hint and hide it.
Tutorial::TutorialAnimator* TutorialHand(RectTransform* root) {
    RectTransform* holder = Centred("Tutorial", root, {0, 0}, {0, 0});
    holder->Stretch();
    auto* animator = holder->gameObject().AddComponent<Tutorial::TutorialAnimator>();
    // The container has no size; it is just the point the finger touches, and moving it moves both
    // hands.
    RectTransform* container = Centred("Tutorial Hand", holder, {0, 0}, {0, 0});
    animator->handContainerTransform = container;
    animator->leftHandImage = Hand("Left Hand", container, true);
    animator->rightHandImage = Hand("Right Hand", container, false);
    animator->animatorProfile = Animation_Profiles::TutorialAnimatorProfile::Load();
    // Called after the container, both hands and the profile are set, so the animator has them
    // when it acts.
    animator->StopCurrentAnimation(false);
    return animator;
}

}  // namespace

// Makes the widgets from the bottom of the stack to the top and fills the controller's fields
// along the way. The two click actions it returns have no action yet, because the game controller
// they call is built after the HUD.
HudBindings BuildHud() {
    // UI buttons get their taps through an event system, so the scene needs this object even
    // though nothing here refers to it again.
    Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    Engine::Canvas* canvas = Engine::CreateCanvas("GUI");
    // The bars are laid out across the reference width; a taller phone must not cut them.
    canvas->GetComponent<Engine::CanvasScaler>()->keepReferenceWidth = true;
    // The fit has to follow the flag above, since the flag changes how the canvas is scaled to the
    // screen.
    canvas->FitToScreen();
    RectTransform* root = canvas->rectTransform();
    // Both go on the canvas's own object: the group then covers the whole interface, and MainScene
    // finds the canvas from the controller.
    auto* gui = root->gameObject().AddComponent<GameGUI::GUIController>();
    gui->canvasGroup = root->gameObject().AddComponent<Engine::CanvasGroup>();

    // Flying labels sit under the bars.
    RectTransform* resources = Centred("Resources", root, {0, 0}, {0, 0});
    resources->Stretch();
    gui->resourcesTransform = resources;
    gui->earnedResourcesTemplate = EarnedLabelTemplate();

    // The top bar: pause and level on the left, the counters and the speed on the right.
    RectTransform* top = Rect("Top Bar", root, {0.5f, 1.0f}, {0, 0}, {0, kHudTopHeight});
    // With the anchors at both top corners, a width of 0 in the size delta means exactly the
    // parent's width. The size is set again because its meaning changes with the anchors.
    top->SetAnchors({0, 1}, {1, 1});
    top->SetSizeDelta({0, kHudTopHeight});
    HudBindings bindings;
    bindings.controller = gui;
    Engine::Button* pause =
        RoundButton("Pause Button", top, {0, 1}, {30, -25}, "icon/pause", kBlue);
    bindings.pause = pause->gameObject().AddComponent<GameGUI::GUIClickAction>();
    AddClickSound(*pause, Audio::AudioName::ButtonRegular);

    // Across 1080 units the bar holds pause at 30 to 150, this at 170 to 400, coins at 410 to 660,
    // wood at 690 to 910 and speed at 930 to 1050. Only 10 units are free between the level and
    // the coins, so widening either makes them overlap.
    RectTransform* level = Rect("Current Level", top, {0, 1}, {170, -35}, {230, 100});
    Face(level, kCream, "panel");
    Text* levelText = Label("Level Text", level, {0, 0}, {220, 90}, "Level", 46, kInk);
    gui->levelText = levelText;

    // Shared by both counters: each call to Counter replaces the pointer, so it is stored in the
    // controller before the next call.
    GameGUI::Animators::GUIResourceAddValueAnimator* flash = nullptr;
    gui->coinsText = Counter("Coins", top, {-420, -35}, 250, "icon/coins", kGold, flash);
    gui->coinsAddValueAnimator = flash;
    gui->woodText = Counter("Wood", top, {-170, -35}, 220, "icon/wood", kWood, flash);
    gui->woodAddValueAnimator = flash;

    Engine::Button* speed = RoundButton("Speed Button", top, {1, 1}, {-30, -25}, nullptr, kOrange);
    auto* speedButton = speed->gameObject().AddComponent<GameGUI::GUISpeedButton>();
    AddClickSound(*speed, Audio::AudioName::ButtonSpeedupClick);
    // RoundButton returns only the button, so the face is fetched as the holder's second child. A
    // change in what Face adds to the holder would put the text on the wrong object.
    Text* speedText = Label("Speed Text", speed->transform().GetChild(1), {0, 4}, {110, 80}, "1x",
                            50, Color::white);
    speedText->outline = true;
    speedText->outlineColor = Color(0.0f, 0.0f, 0.0f, 0.3f);
    speedButton->speedText = speedText;
    speedButton->speeds = {1.0f, 2.0f, 3.0f};
    gui->speedButton = speedButton;

    // The bottom bar: the four build buttons, the castle's level on the improve button.
    RectTransform* bottom =
        Rect("Build Bar", root, {0.5f, 0.0f}, {0, kBannerRoom}, {0, kBuildBarHeight});
    // Stretched across the bottom edge like the top bar, but raised by kBannerRoom, so the strip
    // below it stays free.
    bottom->SetAnchors({0, 0}, {1, 0});
    bottom->SetSizeDelta({0, kBuildBarHeight});
    // The four buttons stand 245 apart and are 220 wide, which leaves gaps of 25. They span -477.5
    // to 477.5, with 62.5 free on each side of the 1080 reference width.
    gui->buildFarmButton = BuildButton("Build Farm", bottom, -367.5f, "icon/farm", kGreen);
    gui->buildSpyShelterButton =
        BuildButton("Build Spy Shelter", bottom, -122.5f, "icon/spy", Color(0.58f, 0.28f, 0.80f));
    gui->buildTowerButton = BuildButton("Build Tower", bottom, 122.5f, "icon/tower", kBlue);
    GameGUI::GUIBuildButton* improve =
        BuildButton("Improve Castle", bottom, 367.5f, "icon/castle", kOrange);
    gui->improveCastle = improve;
    bindings.improveCastle = improve->gameObject().AddComponent<GameGUI::GUIClickAction>();
    // The click sound needs an Engine::Button, and BuildButton adds none, so it is made here.
    AddClickSound(*improve->gameObject().AddComponent<Engine::Button>(),
                  Audio::AudioName::ButtonRegular);
    // The second child of the button is its face, and the face's second child is the price strip,
    // after the icon. Both indexes are read before the badge and "MAX" are added, which go behind
    // them in the list and do not shift them.
    Engine::Transform* improveFace = improve->transform().GetChild(1);
    // The cast gives null when that child is not a RectTransform, so a changed child order may
    // show up only where the field is used.
    gui->improveCastleResourcesRect = dynamic_cast<RectTransform*>(improveFace->GetChild(1));
    RectTransform* badge = Rect("Castle Level", improveFace, {1, 1}, {10, 10}, {84, 84});
    AddImage(badge, "circle", kBrown);
    Text* castleLevel = Label("Level", badge, {0, 2}, {80, 80}, "1", 48, Color::white);
    gui->castleLevelText = castleLevel;
    // Lies over the price strip, so it starts hidden while the price is shown; the controller
    // holds both and can swap one for the other.
    Text* max = Label("Max", improveFace, {0, -82}, {200, 60}, "MAX", 44, Color::white);
    max->outline = true;
    max->outlineColor = Color(0.0f, 0.0f, 0.0f, 0.35f);
    max->gameObject().SetActive(false);
    gui->improveCastleMaxText = max;

    gui->currentLevel = LevelBanner(root);
    gui->resourceAdButton = ResourceAdButton(root, gui);

    // The win confetti flies from the bottom corners over the board; the top bursts last.
    RectTransform* confetti = Centred("Confetti", root, {0, 0}, {0, 0});
    confetti->Stretch();
    // A negative turn leans the up axis to the right, so from the left corner the cone flies in
    // towards the middle; the right burst mirrors it with +20 and an x of -60.
    ConfettiBurst(confetti, "Left Confetti", {0, 0}, {60, kHudBottomHeight}, -20.0f, false,
                  gui->leftConfettiParticle, gui->leftUiParticles);
    ConfettiBurst(confetti, "Right Confetti", {1, 0}, {-60, kHudBottomHeight}, 20.0f, false,
                  gui->rightConfettiParticle, gui->rightUiParticles);
    // No turn is needed here, because this burst spreads from a circle instead of flying along a
    // cone.
    ConfettiBurst(confetti, "Top Explosion", {0.5f, 1.0f}, {0, -(kHudTopHeight + 260)}, 0.0f, true,
                  gui->explosionParticles, gui->explosionUiParticle);

    // A level that cannot be loaded says so where the board would be.
    RectTransform* error = Centred("Level Error", root, {0, 0}, {960, 520});
    Image* errorFace = Face(error, kCream, "panel");
    Text* errorText = Label("Text", &errorFace->transform(), {0, 0}, {880, 460}, "", 38, kInk);
    errorText->wrap = true;
    gui->levelErrorPanel = error;
    gui->levelErrorText = errorText;
    error->gameObject().SetActive(false);

    // Over the build buttons; the popovers, added after the HUD, draw over the hand.
    gui->tutorialAnimator = TutorialHand(root);
    return bindings;
}

}  // namespace Content
