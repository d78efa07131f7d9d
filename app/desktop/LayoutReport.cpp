#include "app/desktop/LayoutReport.h"

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "app/sim/runner/Names.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/rendering/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Ads/AdRewardedResourcesController.h"
#include "game/GameGUI/Animators/GUIResourceAdButtonAnimator.h"
#include "game/GameGUI/GUIBuildButton.h"
#include "game/GameGUI/GUIController.h"
#include "game/GameGUI/GUIResourceAdButton.h"
#include "game/GameGUI/GUISpeedButton.h"
#include "game/GameInput/InputSystem.h"
#include "game/Gameplay/Controllers/GameController.h"
#include "game/Gameplay/Controllers/PlayerData.h"
#include "game/Gameplay/Tiles/Tile.h"
#include "game/Gameplay/Units/Unit.h"

namespace Desktop {

namespace {

using Json = nlohmann::ordered_json;
using Gameplay::Buildings::BuildingType;

// Screen pixels (y up, the engine's) to window pixels (y down).
struct ToWindow {
    float sx, sy, height;
    Json Point(float x, float y) const {
        return Json::array({std::lround(x * sx), std::lround(height - y * sy)});
    }
};

Json RectJson(const Engine::Transform& transform, const ToWindow& to) {
    const auto* rect = dynamic_cast<const Engine::RectTransform*>(&transform);
    if (!rect) return nullptr;
    const auto corners = rect->GetWorldCorners();
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const auto& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    const Json topLeft = to.Point(minX, maxY);
    return {{"x", topLeft[0]},
            {"y", topLeft[1]},
            {"w", std::lround((maxX - minX) * to.sx)},
            {"h", std::lround((maxY - minY) * to.sy)}};
}

void AddButton(std::string& out, const char* name, const Engine::Transform* button,
               const Data::GameResources* price, const ToWindow& to) {
    if (!button) return;
    Json line{{"button", name}};
    Json rect = RectJson(*button, to);
    if (rect.is_null()) return;
    line.update(rect);
    if (price) line["price"] = {{"coins", price->coins}, {"woods", price->woods}};
    out += line.dump() + '\n';
}

}  // namespace

std::string LayoutReport(const Gameplay::Controllers::GameController& controller, int windowWidth,
                         int windowHeight) {
    const float screenW = static_cast<float>(Engine::Screen::width());
    const float screenH = static_cast<float>(Engine::Screen::height());
    const ToWindow to{windowWidth / screenW, windowHeight / screenH,
                      static_cast<float>(windowHeight)};
    std::string out;
    if (auto* gui = controller.guiController.Get()) {
        auto build = [&](const char* name, const GameGUI::GUIBuildButton* b) {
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
    out += OfferReport(controller, windowWidth, windowHeight);
    const auto* input = controller.inputSystem.Get();
    const Engine::Camera* camera = input ? input->mainCamera.Get() : nullptr;
    if (!camera) return out;
    for (const Gameplay::Tiles::Tile* tile : controller.Tiles()) {
        const auto cell = Sim::TileCell(*tile);
        if (!cell) continue;
        const auto centre = camera->WorldToScreenPoint(tile->transform().position());
        Json line{{"tile", Json::array({cell->first, cell->second})},
                  {"owner", Sim::PlayerName(tile->GetOwner())},
                  {"empty", tile->IsEmpty()},
                  {"centre", to.Point(centre.x, centre.y)}};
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
    if (!content || !animator->IsShown()) return {};
    const float screenW = static_cast<float>(Engine::Screen::width());
    const float screenH = static_cast<float>(Engine::Screen::height());
    const ToWindow to{windowWidth / screenW, windowHeight / screenH,
                      static_cast<float>(windowHeight)};
    Json line{{"button", "offer"}};
    Json rect = RectJson(*content, to);
    if (rect.is_null()) return {};
    line.update(rect);
    const bool coins = button->coinsContainer && button->coinsContainer->gameObject().activeSelf();
    const std::string amount = button->valueText ? button->valueText->text : std::string();
    line["reward"] = {{coins ? "coins" : "woods", std::atoi(amount.c_str())}};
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
            const auto at = camera->WorldToScreenPoint(unit->transform().position());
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
