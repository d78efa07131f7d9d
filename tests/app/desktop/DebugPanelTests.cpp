/*
 * Clicks through the desktop debug panel on a rules-test scene and checks what each button does to
 * the board's input, the current level, the interface, the ads service and the purchase reports.
 * The fixture builds the scene first, then the panel on its controller, then switches the board's
 * input on, which the first test needs as its starting state. Buttons are found by their path
 * below "Panel", so the names in the panel's object tree are part of what is tested.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/desktop/debug/DebugPanel.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/GameInput/InputSystem.h"
#include "game/Services/ProgressService.h"
#include "tests/game/rules/RulesTestScene.h"

namespace RulesTests {
namespace {

using Desktop::DebugPanel;

class DebugPanelTest : public RulesTest {
public:
    void SetUp() override {
        // Application keeps its state, the reachability among it, in statics, so it is reset
        // before the scene is built.
        Engine::Application::Reset();
        RulesTest::SetUp();
        panel = DebugPanel::Create(*controller);
        controller->inputSystem->Activate();
    }
    // Presses the panel's button of that name, as a click on it does.
    void Press(const std::string& path) {
        // A fatal assertion here leaves only Press, not the calling test, which then goes on with
        // the button unpressed.
        Engine::Transform* found = panel->transform().Find("Panel/" + path);
        ASSERT_NE(found, nullptr) << path;
        auto* button = found->gameObject().GetComponent<Engine::Button>();
        ASSERT_NE(button, nullptr) << path;
        button->onClick();
    }
    Services::ProgressService* Progress() const {
        return Services::GameServices::Instance()->ProgressService();
    }

    DebugPanel* panel = nullptr;
};

TEST_F(DebugPanelTest, HiddenUntilToggledAndTheBoardTakesNoTouchesWhileOpen) {
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_FALSE(panel->gameObject().activeSelf());
    panel->Toggle();
    EXPECT_TRUE(panel->gameObject().activeSelf());
    EXPECT_FALSE(controller->inputSystem->IsActive());
    Press("Close");
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_TRUE(controller->inputSystem->IsActive());

    // Input that was off (a popover, a lost level) stays off after the panel closes.
    controller->inputSystem->Deactivate();
    // The first call opens and the second closes. Closing has to bring back the input state found
    // at opening, not simply switch input on.
    panel->Toggle();
    panel->Toggle();
    EXPECT_FALSE(controller->inputSystem->IsActive());
}

TEST_F(DebugPanelTest, NextLevelResetLevelAndHidingTheInterface) {
    panel->Toggle();
    Progress()->SetCurrentLevel(4);
    const auto* before = controller->CurrentLevelData();
    Press("Next Level");
    EXPECT_EQ(Progress()->CurrentLevel(), 5);
    EXPECT_NE(controller->CurrentLevelData(), before);
    Press("Reset Level");
    EXPECT_EQ(Progress()->CurrentLevel(), 0);
    // Closed after a new level, the board takes touches.
    panel->Toggle();
    EXPECT_TRUE(controller->inputSystem->IsActive());

    // The panel is closed by now. Press calls onClick directly, so a button works here without
    // being visible.
    Engine::CanvasGroup* hud = gui->canvasGroup.Get();
    Press("Interface");
    EXPECT_TRUE(panel->IsInterfaceHidden());
    EXPECT_FLOAT_EQ(hud->alpha, 0.0f);
    EXPECT_FALSE(hud->blocksRaycasts);
    Press("Interface");
    EXPECT_FLOAT_EQ(hud->alpha, 1.0f);
    EXPECT_TRUE(hud->blocksRaycasts);
}

TEST_F(DebugPanelTest, TheSwitchesTurnTheAdsServiceAndTheNetworkOnAndOff) {
    auto* ads = Quorvel::Services::Ads::AdsService::Instance();
    ASSERT_NE(ads, nullptr);
    // All three switches start off: round 0 turns them on, round 1 off again, so one expected
    // value serves each check.
    for (int round = 0; round < 2; ++round) {
        const bool on = round == 0;
        Press("Ads test mode/Switch");
        Press("No ads/Switch");
        Press("Go offline/Switch");
        EXPECT_EQ(ads->IsTestModeActive(), on);
        EXPECT_EQ(ads->IsNoAdsActive(), on);
        EXPECT_EQ(Engine::Application::internetReachability() ==
                      Engine::NetworkReachability::NotReachable,
                  on);
        auto* text = panel->transform()
                         .Find("Panel/No ads/Switch/Text")
                         ->gameObject()
                         .GetComponent<Engine::Text>();
        EXPECT_EQ(text->text, on ? "ON" : "OFF");
    }
}

TEST_F(DebugPanelTest, ATestPurchaseIsReportedToTheServicesThatTakePurchases) {
    // The logs may already hold lines, so their lengths are taken first and only lines past them
    // count as this purchase's reports.
    const auto appMetricaBefore = AnalyticsTests::AnalyticsLines("appmetrica.jsonl").size();
    const auto tenjinBefore = AnalyticsTests::AnalyticsLines("tenjin.jsonl").size();
    Press("Purchase");
    runtime.RunFrames(2);
    const auto appMetrica = AnalyticsTests::AnalyticsLines("appmetrica.jsonl");
    const auto tenjin = AnalyticsTests::AnalyticsLines("tenjin.jsonl");
    auto reported = [](const std::vector<std::string>& lines, std::size_t from) {
        for (std::size_t i = from; i < lines.size(); ++i)
            if (lines[i].find("2.99") != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(reported(appMetrica, appMetricaBefore));
    EXPECT_TRUE(reported(tenjin, tenjinBefore));
    // The status has to show the transaction id, which the purchase package begins with "GPA.".
    EXPECT_NE(panel->Status().find("GPA."), std::string::npos) << panel->Status();
}

}  // namespace
}  // namespace RulesTests
