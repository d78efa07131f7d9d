#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/async/Delay.h"
#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Random.h"
#include "engine/runtime/Runtime.h"
#include "game/Ads/AdRewardedResourcesController.h"
#include "game/Analytics/AppMetricaAnalyticsController.h"
#include "game/Audio/AudioService.h"
#include "game/Content/GameTemplates.h"
#include "game/Content/LevelBuilder.h"
#include "game/Content/LevelLoader.h"
#include "game/Content/MainScene.h"
#include "game/Data/GameConfig.h"
#include "game/Extensions/TransformExtensions.h"
#include "game/GameGUI/GUIController.h"
#include "game/GameGUI/Popovers/GUILostPopover.h"
#include "game/GameGUI/Popovers/GUIWinPopover.h"
#include "game/Gameplay/Buildings/Building.h"
#include "game/Gameplay/Controllers/GameController.h"
#include "game/Gameplay/Controllers/MatchEvent.h"
#include "game/Gameplay/Tiles/Tile.h"
#include "game/Gameplay/Units/Unit.h"
#include "game/Services/GameServices.h"
#include "quorvel/Services/AdsService/Scripts/AdsService.h"
#include "quorvel/Services/AnalyticsService/AnalyticsService.h"
#include "tests/game/match/HandBuiltMatch.h"
#include "tests/game/match/PrefsFolder.h"
#include "tests/quorvel/AnalyticsFiles.h"

namespace RulesTests {

using Gameplay::Buildings::Building;
using Gameplay::Buildings::BuildingType;
using Gameplay::Controllers::GameController;
using Gameplay::Controllers::MatchEvent;
using Gameplay::Controllers::MatchEventKind;
using Gameplay::Controllers::PlayerData;
using Gameplay::Model::Player;
using Gameplay::Tiles::Tile;
using Gameplay::Units::Unit;
using Gameplay::Units::UnitType;

inline const char* Letter(Player player) {
    switch (player) {
        case Player::Main:
            return "M";
        case Player::Red:
            return "R";
        case Player::Purple:
            return "P";
        case Player::Yellow:
            return "Y";
        default:
            return "-";
    }
}

inline const char* Name(UnitType type) {
    switch (type) {
        case UnitType::Farmer:
            return "Farmer";
        case UnitType::Spy:
            return "Spy";
        default:
            return "Warrior";
    }
}

inline const char* Name(BuildingType type) {
    switch (type) {
        case BuildingType::Castle:
            return "Castle";
        case BuildingType::Farm:
            return "Farm";
        case BuildingType::SpyShelter:
            return "SpyShelter";
        default:
            return "Tower";
    }
}

// "Tile 3,0" -> "3,0".
inline std::string TileName(const Tile* tile) {
    if (!tile) return "-";
    const std::string& name = tile->gameObject().name();
    return name.rfind("Tile ", 0) == 0 ? name.substr(5) : name;
}

// One line per event, so a test compares what happened, in order, with a list of texts.
inline std::string Summary(const MatchEvent& e, const std::string& tile) {
    switch (e.kind) {
        case MatchEventKind::Conquer:
            return fmt::format("Conquer {} {}>{} {} {}", tile, Letter(e.player), Letter(e.other),
                               e.unitType ? Name(*e.unitType) : "-", e.amount);
        case MatchEventKind::Kill:
            return fmt::format("Kill {} {} by {} {}", Name(*e.unitType), Letter(e.player),
                               Letter(e.other), e.amount);
        case MatchEventKind::Life:
            return fmt::format("Life {} {} {} {}", Name(*e.buildingType), Letter(e.player), tile,
                               e.amount);
        case MatchEventKind::Destroyed:
            return fmt::format("Destroyed {} {} by {}", Name(*e.buildingType), Letter(e.player),
                               Letter(e.other));
        case MatchEventKind::Build:
            return fmt::format("Build {} {} {}", Name(*e.buildingType), Letter(e.player), tile);
        case MatchEventKind::Wood:
            return fmt::format("Wood {} {} {}", Letter(e.player), e.detail, e.amount);
        case MatchEventKind::Handover:
            return fmt::format("Handover {} {}>{}", tile, Letter(e.player), Letter(e.other));
        case MatchEventKind::CastleFarmer:
            return fmt::format("CastleFarmer {} {} {}", Letter(e.player), e.detail, tile);
        case MatchEventKind::Eliminated:
            return fmt::format("Eliminated {} by {}", Letter(e.player), Letter(e.other));
        case MatchEventKind::End:
            return fmt::format("End {}", e.detail);
        case MatchEventKind::Turn:
            return fmt::format("Turn {} {}", Letter(e.player), Name(*e.unitType));
    }
    return "?";
}

// The board used by most tests: Red at the top, the human at the bottom, trees between. Every
// building's own unit stands at its edge towards a tile of the same owner, so nothing is touched
// before a test acts.
//   row 0  R R R R R .   castle 0,0  farm 1,0  tower 2,0  spy shelter 3,0
//   row 1  R R R R R .   tree 3,1
//   row 2  . . . . . .   tree 4,2
//   row 3  . . . . . .
//   row 4  M M M M M .
//   row 5  M M M M M .   castle 0,5  farm 1,5  tower 2,5  spy shelter 3,5
// The Red spy stands on the edge of the tree tile 3,1, and one more Red warrior (home: the Red
// tower) in the middle of the empty tile 4,0.
inline constexpr std::string_view kTwoPlayerLevel = R"({
  "name": "Rules",
  "cameraSize": 7,
  "tiles": ["RRRRR.", "RRRRR.", "......", "......", "MMMMM.", "MMMMM."],
  "contents": [
    {"at": [0, 0], "type": "castle"}, {"at": [1, 0], "type": "farm"},
    {"at": [2, 0], "type": "tower"}, {"at": [3, 0], "type": "spyShelter"},
    {"at": [3, 1], "type": "tree"}, {"at": [4, 2], "type": "tree"},
    {"at": [0, 5], "type": "castle"}, {"at": [1, 5], "type": "farm"},
    {"at": [2, 5], "type": "tower"}, {"at": [3, 5], "type": "spyShelter"}
  ],
  "units": [{"type": "warrior", "home": [2, 0], "at": [4, 0]}]
})";

// "Main Scene" with its real HUD, services and templates, on which a test builds a level of its
// own. The board stands still (the match is inactive: bots stopped, units at speed 0) unless a
// test starts it; contacts are made by calling the controller's entry points.
class RulesTest : public ::testing::Test {
public:
    void SetUp() override {
        Engine::Physics::ResetAll();
        Engine::Random::InitState(4242);
        Engine::Time::SetTimeScale(1.0f);
        Content::RegisterScenes();
        runtime.Start(Content::MainScene::Name);
        runtime.RunFrames(1);
        controller = Engine::FindObjectOfType<GameController>();
        ASSERT_NE(controller, nullptr);
        gui = controller->guiController.Get();
        rewarded = controller->adRewardedResourcesController.Get();
        audio = Services::GameServices::Instance()->AudioService();
        appMetrica = Quorvel::Services::Analytics::AnalyticsService::Instance()
                         ->GetAnalyticsController<Analytics::AppMetricaAnalyticsController>();
        ASSERT_NE(gui, nullptr);
        ASSERT_NE(audio, nullptr);
        ASSERT_NE(appMetrica, nullptr);
        audio->keepPlayedSounds = true;
        gui->keepShownAmounts = true;
        subscription = controller->matchEvent.Subscribe([this](const MatchEvent& event) {
            events.push_back(Summary(event, TileName(event.tile)));
        });
    }
    void TearDown() override {
        subscription.Unsubscribe();
        Engine::SceneManager::UnloadAll();
        Engine::ObjectRegistry::Instance().DestroyAll();
        Engine::Physics::ResetAll();
        Engine::Time::SetTimeScale(1.0f);
    }

    // Replaces the current level with one built from `json`; the board stands still.
    void Load(std::string_view json) {
        auto file = Content::LevelLoader::ParseText(json, "rules test level", {},
                                                    Content::LevelLoader::Rules::Board);
        ASSERT_TRUE(file.ok()) << file.error();
        Extensions::TransformExtensions::DestroyAllChilds(*controller->levelContainer, true);
        Extensions::TransformExtensions::DestroyAllChilds(*controller->unitsContainer, true);
        Engine::GameObject* root = Content::LevelBuilder::Build(
            file.value(), *Content::GameTemplates::Shared(), controller->levelContainer.Get());
        MatchTests::InitLevelOn(*controller, *root, file.value().redBotData,
                                file.value().purpleBotData, file.value().yellowBotData);
        controller->SetGameInactive(true);
        // Starts run and the tiles' volumes see the units standing on them.
        runtime.RunFrames(2);
        Reset();
    }

    // Takes every life of the castle of `player`, as warriors of `by` would.
    void Fell(Player player, Player by) {
        Building* castle = Record(player).Castle();
        while (castle->NumberOfLives() > 0) controller->TryDestroyBuilding(by, *castle, true);
    }

    // The player presses the popover's buttons, in order, as soon as it shows.
    using LostPopover = GameGUI::Popovers::GUILostPopover;
    using WinPopover = GameGUI::Popovers::GUIWinPopover;
    template <class P>
    static Engine::Task<> PressWhenShown(Engine::Ref<P> popover,
                                         std::vector<void (P::*)()> presses) {
        while (popover && !popover->IsShown()) co_await Engine::NextFrame();
        for (auto press : presses)
            if (P* p = popover.Get()) (p->*press)();
    }
    static Engine::Task<> PressWhenLostPopoverShows(Engine::Ref<LostPopover> popover,
                                                    void (LostPopover::*press)()) {
        return PressWhenShown<LostPopover>(popover, {press});
    }
    // Continue on the win popover; give up and done on the lost one.
    void ContinueAfterAWin() { PressWhenShown<WinPopover>(gui->winPopover, {&WinPopover::OnDone}); }
    void GiveUpAfterALoss() {
        PressWhenShown<LostPopover>(gui->lostPopover,
                                    {&LostPopover::OnNoThanks, &LostPopover::OnDone});
    }

    // The player presses the watch-an-ad button once the lost popover shows, and the ads service
    // (in test mode) reports every ad as watched at once.
    void TakeTheSecondChance() {
        PressWhenLostPopoverShows(gui->lostPopover, &LostPopover::OnRecover);
        auto* ads = Quorvel::Services::Ads::AdsService::Instance();
        ASSERT_NE(ads, nullptr);
        ads->SetIsTestModeActive(true);
    }

    // Forgets what happened so far.
    void Reset() {
        events.clear();
        audio->ClearPlayedSounds();
        gui->ClearShownAmounts();
        reportedBefore = AnalyticsTests::AnalyticsLines("appmetrica.jsonl").size();
    }

    // AppMetrica's events since the last Reset, as AnalyticsTests::AppMetricaEvents writes them.
    std::vector<std::string> ReportedSinceReset() const {
        return AnalyticsTests::AppMetricaEvents(reportedBefore);
    }

    Tile* TileAt(int column, int row) const {
        const std::string name = fmt::format("Tile {},{}", column, row);
        for (Tile* tile : controller->Tiles())
            if (tile->gameObject().name() == name) return tile;
        ADD_FAILURE() << "no tile " << name;
        return nullptr;
    }
    Building* BuildingAt(int column, int row) const { return TileAt(column, row)->Building(); }
    // The unit living in the building on that tile.
    Unit* HomeUnit(int column, int row) const { return BuildingAt(column, row)->Unit(); }
    // The first unit of `player` of that type standing on that tile.
    Unit* UnitOn(int column, int row, Player player, UnitType type) const {
        for (const auto& unit : TileAt(column, row)->CurrentUnits())
            if (unit && unit->Player() == player && unit->UnitType() == type) return unit.Get();
        ADD_FAILURE() << "no unit on " << column << "," << row;
        return nullptr;
    }

    PlayerData& Record(Player player) const {
        PlayerData* record = controller->GetPlayerData(player);
        if (!record) throw std::runtime_error(std::string("no record for ") + Letter(player));
        return *record;
    }
    bool InPlay(const Unit& unit) const {
        const PlayerData* record = controller->GetPlayerData(unit.Player());
        return record && record->HasUnit(unit);
    }

    MatchTests::PrefsFolder prefs;
    Engine::Runtime runtime;
    GameController* controller = nullptr;
    GameGUI::GUIController* gui = nullptr;
    Ads::AdRewardedResourcesController* rewarded = nullptr;
    Audio::AudioService* audio = nullptr;
    Analytics::AppMetricaAnalyticsController* appMetrica = nullptr;
    std::vector<std::string> events;
    std::size_t reportedBefore = 0;
    Engine::ScopedSubscription subscription;
};

}  // namespace RulesTests
