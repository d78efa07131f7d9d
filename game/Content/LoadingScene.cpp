/*
 * Builds the splash shown while the game loads: sky, hills, emblem, title, progress bar and
 * percentage on one canvas. LoadingScene::Build loads the config and calls BuildSplash, which lays
 * out the pictures, then adds the animator and the controller that drives bar and text. The clips
 * find their targets by object name, so the names given in BuildSplash and Emblem must match the
 * paths in SplashAnimation.
 */
#include "game/Content/LoadingScene.h"

#include <string>
#include <utility>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ReferenceFitter.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/Content/InterfaceBuilders.h"
#include "game/Content/LoadingSceneLayout.h"
#include "game/Content/MainScene.h"
#include "game/Data/GameConfig.h"
#include "game/GameGUI/GUILoadingController.h"

namespace Content {

namespace {

using Engine::Color;
using Engine::Image;
using Engine::RectTransform;
using Engine::Text;
using Engine::Vector2;
using Engine::Vector3;
namespace L = LoadingSceneLayout;

// The layout header keeps its colours without alpha; here they become opaque. Being constexpr, it
// can initialise the constants below.
constexpr Color Of(const L::Rgb& c) {
    return {c.r, c.g, c.b, 1.0f};
}

constexpr Color kSkyTop = Of(L::kSkyColor);
constexpr Color kHillFar{0.44f, 0.76f, 0.36f};
constexpr Color kHillNear{0.36f, 0.68f, 0.29f};
constexpr Color kTitle = Of(L::kTitleColor);
constexpr Color kGoldDeep{0.90f, 0.58f, 0.10f};
constexpr Color kBarFill = Of(L::kBarFillColor);
// The four players' colours, as their land shows on the board.
constexpr Color kMain{0.20f, 0.45f, 0.95f};
constexpr Color kYellow{0.98f, 0.78f, 0.18f};

// Shared by the emblem, the glow behind it and the "Idle" clip. The clip sets the position
// outright, so a different value there would make the emblem jump when it starts.
constexpr float kEmblemY = 380.0f;
// The length of the "Hide" clip, the time of its last keys and the time of its event, which have
// to stay together.
constexpr float kHideSeconds = 0.45f;

// A round badge: a gold rim round a cream face that holds a two-by-two board in the players'
// colours, the castle standing on it.
void Emblem(Engine::Transform* parent) {
    RectTransform* emblem = Centred("Emblem", parent, {0, kEmblemY}, {480, 480});
    Picture("Shadow", emblem, {0, -18}, {470, 470}, "circle", kSplashShadow);
    Picture("Rim", emblem, {0, 0}, {480, 480}, "circle", kGoldDeep);
    Picture("Rim Light", emblem, {0, 6}, {456, 456}, "circle", kGold);
    Picture("Face", emblem, {0, 0}, {400, 400}, "circle", kTitle);
    // Steps of 128 with tiles of 118 leave gaps of 10 between them. The tile at {-0.5, 0.5} lands
    // at {-64, 60}: half a step each way, then 4 down.
    constexpr float kTile = 118.0f, kStep = 128.0f;
    const std::pair<Vector2, Color> tiles[] = {{{-0.5f, 0.5f}, kMain},
                                               {{0.5f, 0.5f}, kRed},
                                               {{-0.5f, -0.5f}, kPurple},
                                               {{0.5f, -0.5f}, kYellow}};
    for (const auto& [at, color] : tiles)
        Picture("Tile", emblem, at * kStep + Vector2(0, -4), {kTile, kTile}, "button", color,
                Image::Type::Sliced);
    Picture("Castle Shadow", emblem, {6, -10}, {200, 200}, "icon/castle", kSplashShadow)
        ->preserveAspect = true;
    Picture("Castle", emblem, {0, 0}, {200, 200}, "icon/castle", Color::white)->preserveAspect =
        true;
    Picture("Star Shadow", emblem, {4, 224}, {120, 120}, "icon/star", kSplashShadow)
        ->preserveAspect = true;
    Picture("Star", emblem, {0, 230}, {120, 120}, "icon/star", Color::white)->preserveAspect = true;
}

// Nests frame, track, fill area and fill, and puts the slider on the frame. The fill is handed
// over as fillRect, through which the slider shows its value.
Engine::Slider* ProgressBar(Engine::Transform* parent, float y) {
    Image* frame = Picture("Progress Bar", parent, {0, y}, {L::kBarWidth, L::kBarHeight}, "panel",
                           kBrown, Image::Type::Sliced);
    Image* track = Picture("Track", &frame->transform(), {0, 0}, {0, 0}, "panel",
                           Color(0.0f, 0.0f, 0.0f, 0.35f), Image::Type::Sliced);
    track->rectTransform()->Stretch();
    // After Stretch the track would cover the frame; 16 less in width and height leaves the frame
    // visible as a rim.
    track->rectTransform()->SetSizeDelta({-16, -16});
    RectTransform* area = Centred("Fill Area", &track->transform(), {0, 0}, {0, 0});
    area->Stretch();
    Image* fill = Picture("Fill", area, {0, 0}, {0, 0}, "panel", kBarFill, Image::Type::Sliced);
    fill->rectTransform()->SetSizeDelta(Vector2::zero);
    auto* slider = frame->gameObject().AddComponent<Engine::Slider>();
    slider->fillRect = fill->rectTransform();
    // The bar only shows progress, so the player must not be able to drag it.
    slider->interactable = false;
    // A progress bar keeps its colours: it is no disabled control.
    slider->colors.disabledColor = Color::white;
    // Sets the start value without telling any listener of a change.
    slider->SetValueWithoutNotify(0.0f);
    return slider;
}

// "Idle": the emblem bobs while the match loads. "Hide": the splash fades out and swells a
// little, then sends "OnHidden". Both run in real time, so that a paused game still hides it.
std::shared_ptr<Engine::AnimatorController> SplashAnimation() {
    Engine::AnimationClip idle{"Idle", 1.6f};
    idle.loop = true;
    // Paths start at the object that holds the animator, the canvas. The first and last keys are
    // equal, so the loop closes without a jump.
    idle.AddTrack("Fit/Content/Emblem", "RectTransform.anchoredPosition")
        .Key(0.0f, Vector2(0, kEmblemY))
        .Key(0.8f, Vector2(0, kEmblemY + 18))
        .Key(1.6f, Vector2(0, kEmblemY));

    Engine::AnimationClip hide{"Hide", kHideSeconds};
    // The empty path is the canvas object itself, so its CanvasGroup fades everything on the
    // splash, sky and hills included.
    hide.AddTrack("", "CanvasGroup.alpha").Key(0.0f, 1.0f).Key(kHideSeconds, 0.0f);
    hide.AddTrack("Fit/Content", "Transform.localScale")
        .Key(0.0f, Vector3::one)
        .Key(kHideSeconds, Vector3(1.12f, 1.12f, 1.0f));
    // Sent at the moment alpha reaches 0, so whoever waits for it acts when nothing is visible any
    // more.
    hide.AddEvent(kHideSeconds, GameGUI::GUILoadingController::HiddenEventName);

    auto controller = std::make_shared<Engine::AnimatorController>();
    controller->name = "Splash";
    controller->states = {{"Idle", std::move(idle)}, {"Hide", std::move(hide)}};
    // Starting from AnyState, the hide does not depend on which state is playing.
    controller->transitions = {{std::string(Engine::AnimatorController::AnyState), "Hide", "Hide"}};
    controller->defaultState = "Idle";
    return controller;
}

}  // namespace

// Expects nothing of the caller but the config, which the controller keeps. The returned
// controller belongs to the canvas object, so the caller need not store it.
GameGUI::GUILoadingController* BuildSplash(std::shared_ptr<const Data::GameConfig> config) {
    Engine::Canvas* canvas = Engine::CreateCanvas("Loading Splash", 800);
    RectTransform* root = canvas->rectTransform();
    Engine::GameObject& object = root->gameObject();
    auto* group = object.AddComponent<Engine::CanvasGroup>();

    // The sky stops every tap from reaching the match under it.
    Image* sky = Picture("Sky", root, {0, 0}, {0, 0}, nullptr, kSkyTop);
    sky->rectTransform()->Stretch();
    sky->raycastTarget = true;
    // Rolling hills along the bottom, anchored to it so that every screen shows their tops.
    RectTransform* ground = Centred("Ground", root, {0, 0}, {0, 0});
    ground->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    // The centre lies 300 below the screen's bottom edge and the radius is 850, so the top of the
    // hill rises 550 above it. The near hill reaches 950 - 520 = 430.
    Picture("Far Hill", ground, {500, -300}, {1700, 1700}, "circle", kHillFar);
    Picture("Near Hill", ground, {-420, -520}, {1900, 1900}, "circle", kHillNear);

    // The portrait layout, scaled down to fit a wider or shorter screen whole.
    RectTransform* fit = Centred("Fit", root, {0, 0}, {1080, 1920});
    fit->gameObject().AddComponent<Engine::ReferenceFitter>();
    Picture("Glow", fit, {0, kEmblemY}, {1000, 1000}, "circle", Color(1.0f, 1.0f, 1.0f, 0.12f));
    // A layer of its own inside "Fit", so that the "Hide" clip can scale it without touching the
    // object that carries the ReferenceFitter. The glow stays outside and does not swell.
    RectTransform* content = Centred("Content", fit, {0, 0}, {0, 0});
    content->Stretch();
    Emblem(content);

    Text* title = Label("Title", content, {L::kTitleCentre.x, L::kTitleCentre.y},
                        {L::kTitleWidth, L::kTitleHeight}, "Tilekeep", 190, kTitle);
    title->outline = true;
    title->outlineColor = kBrown;
    title->outlineDistance = 5.0f;
    title->shadow = true;
    title->shadowColor = Color(0.0f, 0.0f, 0.0f, 0.30f);
    title->shadowDistance = {0, -12};
    Text* tagline = Label("Tagline", content, {0, -160}, {1000, 80}, "Take the board, tile by tile",
                          52, Color(1.0f, 1.0f, 1.0f, 0.92f));
    tagline->shadow = true;
    tagline->shadowDistance = {0, -4};

    Engine::Slider* bar = ProgressBar(content, L::kBarCentre.y);
    Text* percent = Label("Percent", content, {0, -700}, {400, 90}, "0%", 64, kTitle);
    percent->outline = true;
    percent->outlineColor = Color(0.0f, 0.0f, 0.0f, 0.35f);
    Label("Loading", content, {0, -520}, {600, 70}, "Loading", 46, Color(1.0f, 1.0f, 1.0f, 0.9f));

    auto* animator = object.AddComponent<Engine::Animator>();
    // Unscaled time keeps both clips running while the game's time scale is 0.
    animator->SetUpdateMode(Engine::AnimatorUpdateMode::UnscaledTime);
    animator->SetRuntimeAnimatorController(SplashAnimation());

    auto* splash = object.AddComponent<GameGUI::GUILoadingController>();
    splash->canvasGroup = group;
    splash->progressBar = bar;
    splash->progressText = percent;
    splash->config = std::move(config);
    splash->animator = animator;
    // Without the ads service nothing initialises the mediation SDK.
    splash->waitForMediationSdk = MainScene::AdsEnabled();
    // Called once bar, text and config are set, so that the splash starts from zero progress.
    splash->UpdateProgress(0.0f);
    return splash;
}

void LoadingScene::Build() {
    BuildSplash(Data::GameConfig::Load("GameConfig"));
}

}  // namespace Content
