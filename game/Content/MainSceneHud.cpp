#include "game/Content/MainSceneHud.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Content/MainSceneAudio.h"
#include "game/GameGUI/Animators/GUIBuildButtonAnimator.h"
#include "game/GameGUI/Animators/GUIEarnedResourcesAnimator.h"
#include "game/GameGUI/Animators/GUIResourceAddValueAnimator.h"
#include "game/GameGUI/GUIBuildButton.h"
#include "game/GameGUI/GUIClickAction.h"
#include "game/GameGUI/GUIController.h"
#include "game/GameGUI/GUISpeedButton.h"

namespace Content {

namespace {

using Engine::Color;
using Engine::Image;
using Engine::RectTransform;
using Engine::Text;
using Engine::TextAnchor;
using Engine::Vector2;

constexpr Color kCream{1.0f, 0.97f, 0.89f};
constexpr Color kBrown{0.42f, 0.26f, 0.14f};
constexpr Color kInk{0.23f, 0.17f, 0.14f};
constexpr Color kGreen{0.37f, 0.78f, 0.26f};
constexpr Color kOrange{1.0f, 0.58f, 0.16f};
constexpr Color kBlue{0.20f, 0.45f, 0.95f};
constexpr Color kGold{0.98f, 0.80f, 0.16f};
constexpr Color kWood{0.62f, 0.40f, 0.18f};
constexpr Color kGrey{0.62f, 0.62f, 0.64f};
constexpr Color kGreyInk{0.45f, 0.45f, 0.47f};
constexpr Color kShadow{0.0f, 0.0f, 0.0f, 0.28f};

// A rectangle anchored at one point of its parent (anchor and pivot alike), at an offset.
RectTransform* Rect(const std::string& name, Engine::Transform* parent, const Vector2& anchor,
                    const Vector2& at, const Vector2& size) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    return rt;
}

RectTransform* Centred(const std::string& name, Engine::Transform* parent, const Vector2& at,
                       const Vector2& size) {
    return Rect(name, parent, {0.5f, 0.5f}, at, size);
}

Image* AddImage(RectTransform* rt, const char* sprite, const Color& color,
                Image::Type type = Image::Type::Simple) {
    Image* image = rt->gameObject().AddComponent<Image>();
    if (sprite) image->SetSprite(sprite);
    image->color = color;
    image->type = type;
    image->raycastTarget = false;
    return image;
}

Image* Icon(const std::string& name, Engine::Transform* parent, const Vector2& at, float size,
            const char* sprite, const Color& color) {
    Image* image = AddImage(Centred(name, parent, at, {size, size}), sprite, color);
    image->preserveAspect = true;
    return image;
}

Text* Label(const std::string& name, Engine::Transform* parent, const Vector2& at,
            const Vector2& size, const std::string& text, float fontSize, const Color& color,
            TextAnchor alignment = TextAnchor::MiddleCenter) {
    Text* label = Centred(name, parent, at, size)->gameObject().AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = alignment;
    label->wrap = false;
    label->raycastTarget = false;
    return label;
}

// A lipped, rounded face with a soft shadow; returns the face.
Image* Face(RectTransform* holder, const Color& color, const char* sprite = "button") {
    RectTransform* shadow = Centred("Shadow", holder, {0, -8}, {0, 0});
    shadow->Stretch();
    shadow->SetSizeDelta({20, 20});
    shadow->SetAnchoredPosition({0, -8});
    AddImage(shadow, "shadow", kShadow, Image::Type::Sliced);
    RectTransform* face = Centred("Face", holder, {0, 0}, {0, 0});
    face->Stretch();
    return AddImage(face, sprite, color, Image::Type::Sliced);
}

Engine::Button* RoundButton(const std::string& name, Engine::Transform* parent,
                            const Vector2& anchor, const Vector2& at, const char* icon,
                            const Color& color) {
    RectTransform* holder = Rect(name, parent, anchor, at, {120, 120});
    Image* face = Face(holder, color);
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
    Icon("Icon", &face->transform(), {-width * 0.5f + 50, 0}, 70, icon, tint);
    Text* amount = Label("Amount", &face->transform(), {30, 0}, {width - 100, 90}, "0", 54, kInk,
                         TextAnchor::MiddleLeft);
    RectTransform* flashRect = Rect("Add Value", holder, {0.5f, 0.0f}, {0, -70}, {width, 70});
    auto* group = flashRect->gameObject().AddComponent<Engine::CanvasGroup>();
    group->alpha = 0.0f;
    group->blocksRaycasts = false;
    Text* flashText = Label("Value", flashRect, {0, 0}, {width, 70}, "+0", 48, kGreen);
    flashText->outline = true;
    flashText->outlineColor = Color(1.0f, 1.0f, 1.0f, 0.9f);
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

    auto* button = holder->gameObject().AddComponent<GameGUI::GUIBuildButton>();
    button->selfRect = holder;
    button->buttonAnimator =
        holder->gameObject().AddComponent<GameGUI::Animators::GUIBuildButtonAnimator>();
    button->iconImage = iconImage;
    button->backgroundImage = face;
    button->activeBackgroundColor = color;
    button->inactiveBackgroundColor = kGrey;
    button->inactiveIconColor = Color(0.9f, 0.9f, 0.9f);

    RectTransform* price = Rect("Price", &face->transform(), {0.5f, 0.0f}, {0, 18}, {200, 60});
    AddImage(price, "panel", Color(0.0f, 0.0f, 0.0f, 0.22f), Image::Type::Sliced);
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

}  // namespace

HudBindings BuildHud() {
    Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    Engine::Canvas* canvas = Engine::CreateCanvas("GUI");
    // The bars are laid out across the reference width; a taller phone must not cut them.
    canvas->GetComponent<Engine::CanvasScaler>()->keepReferenceWidth = true;
    canvas->FitToScreen();
    RectTransform* root = canvas->rectTransform();
    auto* gui = root->gameObject().AddComponent<GameGUI::GUIController>();
    gui->canvasGroup = root->gameObject().AddComponent<Engine::CanvasGroup>();

    // Flying labels sit under the bars.
    RectTransform* resources = Centred("Resources", root, {0, 0}, {0, 0});
    resources->Stretch();
    gui->resourcesTransform = resources;
    gui->earnedResourcesTemplate = EarnedLabelTemplate();

    // The top bar: pause and level on the left, the counters and the speed on the right.
    RectTransform* top = Rect("Top Bar", root, {0.5f, 1.0f}, {0, 0}, {0, kHudTopHeight});
    top->SetAnchors({0, 1}, {1, 1});
    top->SetSizeDelta({0, kHudTopHeight});
    HudBindings bindings;
    bindings.controller = gui;
    Engine::Button* pause =
        RoundButton("Pause Button", top, {0, 1}, {30, -25}, "icon/pause", kBlue);
    bindings.pause = pause->gameObject().AddComponent<GameGUI::GUIClickAction>();
    AddClickSound(*pause, Audio::AudioName::ButtonRegular);

    RectTransform* level = Rect("Current Level", top, {0, 1}, {170, -35}, {230, 100});
    Face(level, kCream, "panel");
    Text* levelText = Label("Level Text", level, {0, 0}, {220, 90}, "Level", 46, kInk);
    gui->levelText = levelText;

    GameGUI::Animators::GUIResourceAddValueAnimator* flash = nullptr;
    gui->coinsText = Counter("Coins", top, {-420, -35}, 250, "icon/coins", kGold, flash);
    gui->coinsAddValueAnimator = flash;
    gui->woodText = Counter("Wood", top, {-170, -35}, 220, "icon/wood", kWood, flash);
    gui->woodAddValueAnimator = flash;

    Engine::Button* speed = RoundButton("Speed Button", top, {1, 1}, {-30, -25}, nullptr, kOrange);
    auto* speedButton = speed->gameObject().AddComponent<GameGUI::GUISpeedButton>();
    AddClickSound(*speed, Audio::AudioName::ButtonSpeedupClick);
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
    bottom->SetAnchors({0, 0}, {1, 0});
    bottom->SetSizeDelta({0, kBuildBarHeight});
    gui->buildFarmButton = BuildButton("Build Farm", bottom, -367.5f, "icon/farm", kGreen);
    gui->buildSpyShelterButton =
        BuildButton("Build Spy Shelter", bottom, -122.5f, "icon/spy", Color(0.58f, 0.28f, 0.80f));
    gui->buildTowerButton = BuildButton("Build Tower", bottom, 122.5f, "icon/tower", kBlue);
    GameGUI::GUIBuildButton* improve =
        BuildButton("Improve Castle", bottom, 367.5f, "icon/castle", kOrange);
    gui->improveCastle = improve;
    bindings.improveCastle = improve->gameObject().AddComponent<GameGUI::GUIClickAction>();
    AddClickSound(*improve->gameObject().AddComponent<Engine::Button>(),
                  Audio::AudioName::ButtonRegular);
    Engine::Transform* improveFace = improve->transform().GetChild(1);
    gui->improveCastleResourcesRect = dynamic_cast<RectTransform*>(improveFace->GetChild(1));
    RectTransform* badge = Rect("Castle Level", improveFace, {1, 1}, {10, 10}, {84, 84});
    AddImage(badge, "circle", kBrown);
    Text* castleLevel = Label("Level", badge, {0, 2}, {80, 80}, "1", 48, Color::white);
    gui->castleLevelText = castleLevel;
    Text* max = Label("Max", improveFace, {0, -82}, {200, 60}, "MAX", 44, Color::white);
    max->outline = true;
    max->outlineColor = Color(0.0f, 0.0f, 0.0f, 0.35f);
    max->gameObject().SetActive(false);
    gui->improveCastleMaxText = max;

    // A level that cannot be loaded says so where the board would be.
    RectTransform* error = Centred("Level Error", root, {0, 0}, {960, 520});
    Image* errorFace = Face(error, kCream, "panel");
    Text* errorText = Label("Text", &errorFace->transform(), {0, 0}, {880, 460}, "", 38, kInk);
    errorText->wrap = true;
    gui->levelErrorPanel = error;
    gui->levelErrorText = errorText;
    error->gameObject().SetActive(false);
    return bindings;
}

}  // namespace Content
