/*
 * Reads the live game objects and writes where they are in the window, one JSON object per line.
 * Interface rectangles come from their transforms, while tiles and units are projected through the
 * input system's camera; both then pass through ToWindow, which scales and flips them.
 * LayoutReport gathers the HUD buttons, the offer, the tiles and the units in that order, and the
 * other reports can be called on their own for things that change. Nothing is stored between
 * calls, and a missing object leaves out its lines instead of failing.
 */
#include "app/desktop/LayoutReport.h"

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <nlohmann/json.hpp>

#include "app/sim/runner/Names.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/rendering/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Ads/AdRewardedResourcesController.h"
#include "game/GameGUI/Animators/GUIResourceAdButtonAnimator.h"
#include "game/GameGUI/GUIBuildButton.h"
#include "game/GameGUI/GUIController.h"
#include "game/GameGUI/GUIResourceAdButton.h"
#include "game/GameGUI/GUISpeedButton.h"
#include "game/GameGUI/Popovers/GUILostPopover.h"
#include "game/GameGUI/Popovers/GUIPausePopover.h"
#include "game/GameGUI/Popovers/GUIWinPopover.h"
#include "game/GameInput/InputSystem.h"
#include "game/Gameplay/Controllers/GameController.h"
#include "game/Gameplay/Controllers/PlayerData.h"
#include "game/Gameplay/Tiles/Tile.h"
#include "game/Gameplay/Units/Unit.h"
#include "game/Tutorial/TutorialAnimator.h"
#include "sdk/Mediation/MediationOverlay.h"

namespace Desktop {

namespace {

using Json = nlohmann::ordered_json;
using Gameplay::Buildings::BuildingType;

// Screen pixels (y up, the engine's) to window pixels (y down).
struct ToWindow {
    // Window pixels per screen pixel on each axis, then the window's height, needed to flip y. A
    // 1080x1920 screen in a 540x960 window gives 0.5 for both scales, so the point (100, 1900)
    // becomes (50, 960 - 950) = (50, 10).
    float sx, sy, height;
    Json Point(float x, float y) const {
        return Json::array({std::lround(x * sx), std::lround(height - y * sy)});
    }
};

Json RectJson(const Engine::Transform& transform, const ToWindow& to) {
    const auto* rect = dynamic_cast<const Engine::RectTransform*>(&transform);
    // A JSON null stands for a transform that has no rectangle; the callers test for it and drop
    // the whole line.
    if (!rect) return nullptr;
    const auto corners = rect->GetWorldCorners();
    // Takes the extremes of all corners, so the box is upright and encloses the rectangle even
    // when that is rotated or mirrored and corner 0 is not the lower left one.
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const auto& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    // y still points up here, so the top edge is maxY, which Point turns into the smallest window
    // y. The width and height need only the scale, not the flip.
    const Json topLeft = to.Point(minX, maxY);
    return {{"x", topLeft[0]},
            {"y", topLeft[1]},
            {"w", std::lround((maxX - minX) * to.sx)},
            {"h", std::lround((maxY - minY) * to.sy)}};
}

// Writes a HUD button whether or not it can be pressed now, unlike AddPopoverButton. A null button
// adds nothing, and a null price means that the line carries none.
void AddButton(std::string& out, const char* name, const Engine::Transform* button,
               const Data::GameResources* price, const ToWindow& to) {
    if (!button) return;
    Json line{{"button", name}};
    Json rect = RectJson(*button, to);
    if (rect.is_null()) return;
    // The ordered JSON type keeps the order of insertion, so the name comes first, then x, y, w
    // and h, then the price.
    line.update(rect);
    if (price) line["price"] = {{"coins", price->coins}, {"woods", price->woods}};
    out += line.dump() + '\n';
}

ToWindow WindowOf(int windowWidth, int windowHeight) {
    // The screen must already have non-zero sides, as both are divisors here.
    return {windowWidth / static_cast<float>(Engine::Screen::width()),
            windowHeight / static_cast<float>(Engine::Screen::height()),
            static_cast<float>(windowHeight)};
}

// A button a finger can press now: active, taking presses, fully opaque and at its size (no
// clip is moving or fading it).
bool Pressable(const Engine::Transform* button) {
    if (!button || !button->gameObject().activeInHierarchy()) return false;
    // An object without a Button component passes; only a component that is switched off turns it
    // down.
    if (const auto* b = button->gameObject().GetComponent<Engine::Button>(); b && !b->interactable)
        return false;
    // A canvas group can block or fade a button whose own fields show nothing of it. The limit
    // just below 1 leaves room for rounding in the alpha.
    if (!Engine::CanvasGroup::AllowsInteraction(*button) ||
        !Engine::CanvasGroup::AllowsRaycasts(*button) ||
        Engine::CanvasGroup::EffectiveAlpha(*button) < 0.999f)
        return false;
    // Up to the canvas, which its scaler scales to the screen.
    for (const Engine::Transform* t = button; t && !t->gameObject().GetComponent<Engine::Canvas>();
         t = t->parent()) {
        // Within 0.001 of 1 counts as settled on x and y: 1.0005 passes, 0.95 in the middle of a
        // clip does not. A parent's scale counts as much as the button's own, since a popover can
        // be scaled as a whole.
        const Engine::Vector3 s = t->localScale();
        if (std::abs(s.x - 1.0f) > 1e-3f || std::abs(s.y - 1.0f) > 1e-3f) return false;
    }
    return true;
}

void AddPopoverButton(std::string& out, const char* name, const Engine::Transform* button,
                      const ToWindow& to, const char* state = nullptr) {
    // Also turns down null, so callers can pass in the result of Find unchecked.
    if (!Pressable(button)) return;
    Json line{{"button", name}};
    Json rect = RectJson(*button, to);
    if (rect.is_null()) return;
    line.update(rect);
    if (state) line["state"] = state;
    out += line.dump() + '\n';
}

// The one of a switch's two rectangles that shows, with the state it shows.
void AddSwitch(std::string& out, const char* name, const Engine::RectTransform* on,
               const Engine::RectTransform* off, const ToWindow& to) {
    // The on side is tried first and the off side only in the else, so at most one line comes out
    // even if both are active. The chosen side still has to be pressable to be printed.
    if (on && on->gameObject().activeSelf())
        AddPopoverButton(out, name, on, to, "on");
    else if (off && off->gameObject().activeSelf())
        AddPopoverButton(out, name, off, to, "off");
}

}  // namespace

std::string PopoverReport(const Gameplay::Controllers::GameController& controller, int windowWidth,
                          int windowHeight) {
    const ToWindow to = WindowOf(windowWidth, windowHeight);
    std::string out;
    const auto* gui = controller.guiController.Get();
    if (!gui) return out;
    // Find goes by object names under the popover, so renaming the panel or the button there makes
    // this line disappear without an error.
    if (const auto* win = gui->winPopover.Get(); win && win->IsShown())
        AddPopoverButton(out, "win.continue", win->transform().Find("Panel/Continue Button"), to);
    if (const auto* lost = gui->lostPopover.Get(); lost && lost->IsShown()) {
        // All three buttons of this popover are tried, and Pressable sorts out which of them its
        // present state offers.
        if (const auto* b = lost->recoverButton.Get())
            AddPopoverButton(out, "lost.recover", &b->transform(), to);
        if (const auto* b = lost->noThanksButton.Get())
            AddPopoverButton(out, "lost.nothanks", &b->transform(), to);
        if (const auto* content = lost->lostContent.Get())
            AddPopoverButton(out, "lost.done", content->Find("Done Button"), to);
    }
    if (const auto* pause = gui->pausePopover.Get(); pause && pause->IsShown()) {
        AddPopoverButton(out, "pause.continue", pause->transform().Find("Panel/Continue Button"),
                         to);
        AddPopoverButton(out, "pause.restart", pause->transform().Find("Panel/Restart Button"), to);
        AddSwitch(out, "pause.music", pause->musicOnToggleRect.Get(),
                  pause->musicOffToggleRect.Get(), to);
        AddSwitch(out, "pause.sound", pause->soundOnToggleRect.Get(),
                  pause->soundOffToggleRect.Get(), to);
    }
    return out;
}

std::string AdReport(const Sdk::Mediation::MediationOverlay& overlay, int windowWidth,
                     int windowHeight) {
    // No ad gives an empty string, so a caller can append the result without a check.
    if (!overlay.IsAdShown()) return {};
    std::string out = Json{{"ad", "shown"}, {"countdown", overlay.CountdownText()}}.dump() + '\n';
    // The ad line stands alone until the overlay shows its close button and that button is
    // pressable as well.
    if (const auto* close = overlay.CloseButton(); close && overlay.IsCloseButtonShown())
        AddPopoverButton(out, "ad.close", &close->transform(), WindowOf(windowWidth, windowHeight));
    return out;
}

std::string LayoutReport(const Gameplay::Controllers::GameController& controller, int windowWidth,
                         int windowHeight) {
    const float screenW = static_cast<float>(Engine::Screen::width());
    const float screenH = static_cast<float>(Engine::Screen::height());
    const ToWindow to{windowWidth / screenW, windowHeight / screenH,
                      static_cast<float>(windowHeight)};
    std::string out;
    if (auto* gui = controller.guiController.Get()) {
        auto build = [&](const char* name, const GameGUI::GUIBuildButton* b) {
            // Price() has to return a reference for its address to be taken here. AddButton reads
            // it at once and does not keep the pointer.
            if (b) AddButton(out, name, &b->transform(), &b->Price(), to);
        };
        build("farm", gui->buildFarmButton.Get());
        build("spyShelter", gui->buildSpyShelterButton.Get());
        build("tower", gui->buildTowerButton.Get());
        build("improveCastle", gui->improveCastle.Get());
        if (auto* speed = gui->speedButton.Get())
            AddButton(out, "speed", &speed->transform(), nullptr, to);
        AddButton(out, "pause", gui->transform().Find("Top Bar/Pause Button"), nullptr, to);
    }
    // Called even without a GUI, as OfferReport makes its own null checks.
    out += OfferReport(controller, windowWidth, windowHeight);
    const auto* input = controller.inputSystem.Get();
    const Engine::Camera* camera = input ? input->mainCamera.Get() : nullptr;
    // Tiles and units have to be projected, so without a camera the report ends after the buttons
    // and the offer.
    if (!camera) return out;
    for (const Gameplay::Tiles::Tile* tile : controller.Tiles()) {
        const auto cell = Sim::TileCell(*tile);
        // A tile without a cell has no coordinates to be named by, so it gets no line.
        if (!cell) continue;
        const auto centre = camera->WorldToScreenPoint(tile->transform().position());
        Json line{{"tile", Json::array({cell->first, cell->second})},
                  {"owner", Sim::PlayerName(tile->GetOwner())},
                  {"empty", tile->IsEmpty()},
                  {"centre", to.Point(centre.x, centre.y)}};
        // The key is absent when there is no finger point for this tile, so a reader has to test
        // for it. The point is worked out for a farm.
        if (const auto drop = input->FingerPointFor(*tile, BuildingType::Farm))
            line["drop"] = to.Point(drop->x, drop->y);
        out += line.dump() + '\n';
    }
    return out + UnitsReport(controller, windowWidth, windowHeight);
}

std::string OfferReport(const Gameplay::Controllers::GameController& controller, int windowWidth,
                        int windowHeight) {
    const auto* gui = controller.guiController.Get();
    const auto* button = gui ? gui->resourceAdButton.Get() : nullptr;
    const auto* animator = button ? button->animator.Get() : nullptr;
    const auto* content = animator ? animator->contentTransform.Get() : nullptr;
    // content is non-null only when every step before it was, so animator can be used here without
    // a check of its own.
    if (!content || !animator->IsShown()) return {};
    const float screenW = static_cast<float>(Engine::Screen::width());
    const float screenH = static_cast<float>(Engine::Screen::height());
    const ToWindow to{windowWidth / screenW, windowHeight / screenH,
                      static_cast<float>(windowHeight)};
    Json line{{"button", "offer"}};
    // Measures the animator's content and not the button's own transform, because the content is
    // what the animation moves.
    Json rect = RectJson(*content, to);
    if (rect.is_null()) return {};
    line.update(rect);
    const bool coins = button->coinsContainer && button->coinsContainer->gameObject().activeSelf();
    const std::string amount = button->valueText ? button->valueText->text : std::string();
    // An absent or inactive coins container makes the reward woods. atoi takes a leading plus, so
    // "+50" gives 50, and a label with no number at its start gives 0.
    line["reward"] = {{coins ? "coins" : "woods", std::atoi(amount.c_str())}};
    return line.dump() + '\n';
}

std::string HandReport(const Gameplay::Controllers::GameController& controller, int windowWidth,
                       int windowHeight) {
    const float screenW = static_cast<float>(Engine::Screen::width());
    const float screenH = static_cast<float>(Engine::Screen::height());
    const ToWindow to{windowWidth / screenW, windowHeight / screenH,
                      static_cast<float>(windowHeight)};
    const auto* gui = controller.guiController.Get();
    const auto* hand = gui ? gui->tutorialAnimator.Get() : nullptr;
    // Starts as hidden and is overwritten below, so one line comes out in every state, also with
    // no GUI or no hand.
    Json line{{"hand", "hidden"}};
    if (hand && hand->IsShowing()) {
        line["hand"] = "shown";
        // Both ends are treated as screen points already, so they need no camera, unlike tiles and
        // units.
        line["from"] = to.Point(hand->StartPosition().x, hand->StartPosition().y);
        line["to"] = to.Point(hand->TargetScreenPosition().x, hand->TargetScreenPosition().y);
    } else if (hand && hand->IsFadingOut()) {
        line["hand"] = "fading";
    }
    return line.dump() + '\n';
}

std::string UnitsReport(const Gameplay::Controllers::GameController& controller, int windowWidth,
                        int windowHeight) {
    const float screenW = static_cast<float>(Engine::Screen::width());
    const float screenH = static_cast<float>(Engine::Screen::height());
    const ToWindow to{windowWidth / screenW, windowHeight / screenH,
                      static_cast<float>(windowHeight)};
    const auto* input = controller.inputSystem.Get();
    const Engine::Camera* camera = input ? input->mainCamera.Get() : nullptr;
    std::string out;
    if (!camera) return out;
    for (const auto player : controller.Players()) {
        const auto* record = controller.GetPlayerData(player);
        if (!record) continue;
        for (const auto& unit : record->Units()) {
            if (!unit) continue;
            // There is no test for being in view: a unit at screen x -20 with a scale of 0.5 is
            // reported at -10.
            const auto at = camera->WorldToScreenPoint(unit->transform().position());
            // The owner is the player whose record holds the unit, not something asked of the unit
            // itself.
            out += Json{{"unit", Sim::UnitTypeName(unit->UnitType())},
                        {"owner", Sim::PlayerName(player)},
                        {"at", to.Point(at.x, at.y)}}
                       .dump() +
                   '\n';
        }
    }
    return out;
}

}  // namespace Desktop
