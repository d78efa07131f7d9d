/*
 * Tests what the player reads on the match screen by calling the HUD or the controller and then
 * inspecting texts, colours, active flags and alpha. The first fixture loads a two-player level
 * and covers prices, counters, the castle level, the speed button and short-lived labels. The
 * second runs on a temporary copy of the assets in which one level is unusable, and covers what
 * happens to the stored progress and to the error panel. That copy and the stored level index have
 * to be in place before the base fixture's set-up runs.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Data/Constants.h"
#include "game/GameGUI/Animators/GUIEarnedResourcesAnimator.h"
#include "game/GameGUI/Animators/GUIResourceAddValueAnimator.h"
#include "game/GameGUI/GUIBuildButton.h"
#include "game/GameGUI/GUISpeedButton.h"
#include "game/Services/GameServices.h"
#include "game/Services/ProgressService.h"
#include "tests/game/rules/RulesTestScene.h"

namespace RulesTests {
namespace {

using GameGUI::GUIBuildButton;

// "Main Scene"'s HUD as the match controller drives it.
class HudTest : public RulesTest {
public:
    void SetUp() override {
        RulesTest::SetUp();
        Load(kTwoPlayerLevel);
    }
    // An unset reference counts as hidden. activeSelf reads the object's own flag, so a hidden
    // parent does not change the answer.
    static bool Shown(const Engine::Ref<Engine::RectTransform>& rect) {
        return rect && rect->gameObject().activeSelf();
    }
};

TEST_F(HudTest, PricesHideTheirEmptyParts) {
    GUIBuildButton* button = gui->BuildFarmButton();
    struct Case {
        int coins, woods;
        bool coinsShown, woodsShown;
    };
    // One button goes through all the cases, so parts have to come back as well as disappear: the
    // last case needs both containers after the one before it hid both.
    for (const Case c : {Case{10, 0, true, false}, Case{0, 5, false, true},
                         Case{0, 0, false, false}, Case{15, 20, true, true}}) {
        button->SetPrice({c.coins, c.woods});
        EXPECT_EQ(Shown(button->coinsContainer), c.coinsShown) << c.coins << "," << c.woods;
        EXPECT_EQ(Shown(button->woodContainer), c.woodsShown) << c.coins << "," << c.woods;
        // The texts are written even while their container is hidden: a price of 10 and 0 still
        // leaves "0" in the wood text.
        EXPECT_EQ(button->coinsText->text, std::to_string(c.coins));
        EXPECT_EQ(button->woodText->text, std::to_string(c.woods));
    }
}

TEST_F(HudTest, ButtonsGreyOutWithoutThePriceAndCountersFollowTheResources) {
    PlayerData& main = Record(Player::Main);
    // Adding the negative balance brings the coins to exactly 0 whatever the level started with.
    main.AddCoins(-main.Coins());
    controller->UpdateGUI();
    GUIBuildButton* farm = gui->BuildFarmButton();
    EXPECT_FALSE(farm->IsActive());
    EXPECT_EQ(farm->backgroundImage->color.r, farm->inactiveBackgroundColor.r);
    EXPECT_EQ(gui->coinsText->text, "0");

    main.AddCoins(123);
    main.AddWoods(45);
    controller->UpdateGUI();
    EXPECT_TRUE(farm->IsActive());
    EXPECT_EQ(farm->backgroundImage->color.r, farm->activeBackgroundColor.r);
    EXPECT_EQ(farm->coinsText->color.g, farm->activeCoinsTextColor.g);
    EXPECT_EQ(gui->coinsText->text, "123");
    // The wood was not cleared first, so the expected number is read from the record; the coins
    // began at 0 and can be compared with a literal.
    EXPECT_EQ(gui->woodText->text, std::to_string(main.Woods()));
}

TEST_F(HudTest, MaximumCastleLevelSwapsThePriceForTheMaxText) {
    // The fifth argument is the level to show and the last one tells that it is the maximum, which
    // is what swaps the price for the text. The castle's level number stays visible in both
    // states.
    gui->UpdateButtonsActiveState(true, true, true, true, 2, false);
    EXPECT_EQ(gui->castleLevelText->text, "2");
    EXPECT_TRUE(Shown(gui->improveCastleResourcesRect));
    EXPECT_FALSE(gui->improveCastleMaxText->gameObject().activeSelf());
    gui->UpdateButtonsActiveState(true, true, true, false, 3, true);
    EXPECT_EQ(gui->castleLevelText->text, "3");
    EXPECT_FALSE(Shown(gui->improveCastleResourcesRect));
    EXPECT_TRUE(gui->improveCastleMaxText->gameObject().activeSelf());
}

TEST_F(HudTest, AmountFlashesOnlyForPositiveAmounts) {
    Engine::CanvasGroup* group = gui->coinsAddValueAnimator->canvasGroup.Get();
    // Neither zero nor a loss may start the flash, so after ten frames the alpha is still exactly
    // 0.
    for (int amount : {0, -5}) {
        gui->AnimateAddCoins(amount);
        runtime.RunFrames(10);
        EXPECT_EQ(group->alpha, 0.0f) << amount;
    }
    gui->AnimateAddCoins(20);
    // Twenty frames in, the flash is well visible; 120 frames later it has faded out by itself.
    runtime.RunFrames(20);
    EXPECT_GT(group->alpha, 0.5f);
    EXPECT_EQ(gui->coinsAddValueAnimator->text->text, "+20");
    runtime.RunFrames(120);
    EXPECT_NEAR(group->alpha, 0.0f, 1e-4f);
}

TEST_F(HudTest, SpeedButtonCyclesItsListAndResets) {
    GameGUI::GUISpeedButton* speed = gui->SpeedButton();
    speed->speeds = {1.0f, 2.0f, 3.0f};
    // The reset follows the change of list, so that the cycle starts at its first entry. Each
    // click moves on before it shows: from 1x the four clicks give 2x, 3x, back to 1x, then 2x.
    speed->ResetSpeed();
    std::vector<std::string> shown;
    for (int i = 0; i < 4; ++i) {
        speed->OnClick();
        shown.push_back(speed->speedText->text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"2x", "3x", "1x", "2x"}));
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 2.0f);
    speed->ResetSpeed();
    EXPECT_EQ(speed->speedText->text, "1x");
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.0f);

    // With an empty list there is no entry to step to, so a click has to leave the speed at 1x and
    // must not index the list.
    speed->speeds.clear();
    speed->OnClick();
    EXPECT_EQ(speed->speedText->text, "1x");
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.0f);
}

// A label rises over the tile in the canvas and is gone two seconds later.
TEST_F(HudTest, FlyingLabelRisesFadesAndIsDestroyed) {
    Engine::Transform* labels = gui->resourcesTransform.Get();
    // The container may already hold children. A new label is appended, so its index equals the
    // old count.
    const int before = labels->childCount();
    gui->ShowGetWoodsForTileAnimation(TileAt(2, 3), 1);
    ASSERT_EQ(labels->childCount(), before + 1);
    Engine::Transform* label = labels->GetChild(before);
    auto* animator =
        label->gameObject().GetComponent<GameGUI::Animators::GUIEarnedResourcesAnimator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->resourcesText->text, "+1");
    EXPECT_EQ(animator->resourcesImage->sprite.name, animator->woodsSprite);
    const float startY = label->position().y;
    // After 60 frames the label has almost faded but still exists; removal comes later and is
    // checked after 130 frames in total.
    runtime.RunFrames(60);
    EXPECT_GT(label->position().y, startY);
    EXPECT_LT(animator->canvasGroup->alpha, 0.05f);
    runtime.RunFrames(70);
    EXPECT_EQ(labels->childCount(), before);
}

}  // namespace
}  // namespace RulesTests

namespace RulesTests {
namespace {

namespace fs = std::filesystem;

// The game's assets with Level 2 broken; "Main Scene" starts at the stored level `StartIndex`.
class BrokenLevelTest : public RulesTest {
public:
    // Called from SetUp and not from a constructor, where a derived fixture's override would not
    // be reached yet.
    virtual int StartIndex() const { return 0; }
    void SetUp() override {
        // Remembered before the root changes: it is the source of the copy and the value TearDown
        // restores.
        _savedRoot = Engine::Resources::Root();
        _folder = fs::temp_directory_path() / fmt::format("tilekeep-broken-{}", ::getpid());
        fs::remove_all(_folder);
        fs::copy(_savedRoot, _folder, fs::copy_options::recursive);
        // This is valid JSON but no usable level, since "tiles" is a plain number. The temporary
        // stream closes at the end of the statement, so the text is on disk before the scene reads
        // it.
        std::ofstream(_folder / "levels" / "Level 2.json") << R"({"name": "broken", "tiles": 5})";
        Engine::Resources::SetRoot(_folder);
        // Stored before the base set-up, because the scene built there starts at this index.
        Engine::Prefs::SetInt(Data::Constants::Data::CurrentLevel, StartIndex());
        RulesTest::SetUp();
        progress = Services::GameServices::Instance()->ProgressService();
        ASSERT_NE(progress, nullptr);
    }
    void TearDown() override {
        // The scene is taken down while its assets still exist; after that the root is restored
        // and the copy deleted.
        RulesTest::TearDown();
        Engine::Resources::SetRoot(_savedRoot);
        fs::remove_all(_folder);
    }
    Services::ProgressService* progress = nullptr;

private:
    fs::path _savedRoot, _folder;
};

class StartOnBrokenLevelTest : public BrokenLevelTest {
public:
    // Stored indices count from zero, so 1 means "Level 2", the broken one.
    int StartIndex() const override { return 1; }
};

TEST_F(BrokenLevelTest, NextLevelThatCannotLoadIsNeverStored) {
    ASSERT_EQ(progress->CurrentLevel(), 0);
    // The step from index 0 leads to the broken level. The stored index must stay 0 and the
    // running level must stay loaded, otherwise the next start would end on a level that cannot be
    // played.
    controller->PlayNextLevel();
    EXPECT_EQ(progress->CurrentLevel(), 0);
    EXPECT_TRUE(controller->LevelError().empty());
    EXPECT_NE(controller->CurrentLevelData(), nullptr);
}

TEST_F(StartOnBrokenLevelTest, LevelThatCannotLoadSaysWhyOnScreenUntilOneLoads) {
    EXPECT_EQ(controller->CurrentLevelData(), nullptr);
    // Kept as a copy, so the panel's text can be compared with the message as it was at this
    // moment.
    const std::string error = controller->LevelError();
    EXPECT_NE(error.find("Level 2 cannot be loaded"), std::string::npos) << error;
    EXPECT_NE(error.find("Level 2.json"), std::string::npos) << error;
    EXPECT_TRUE(gui->levelErrorPanel->gameObject().activeSelf());
    EXPECT_EQ(gui->levelErrorText->text, error);

    // Moving on from index 1 reaches index 2, a level that loads, which must both store the index
    // and take the error panel away.
    controller->PlayNextLevel();
    EXPECT_EQ(progress->CurrentLevel(), 2);
    EXPECT_TRUE(controller->LevelError().empty());
    EXPECT_FALSE(gui->levelErrorPanel->gameObject().activeSelf());
}

}  // namespace
}  // namespace RulesTests
