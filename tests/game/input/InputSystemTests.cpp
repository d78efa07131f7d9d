/*
 * Plays build-button drags and unit taps through a loaded two-player scene and checks what the
 * input system shows and what the match records. The fixture's helpers write the mouse state and
 * then run one frame, so a gesture is a series of frames that must go in order: press, moves,
 * release. Results are read from the input system's current tile and preview, the outline and
 * cross marks, and the list of recorded events. The mouse state is static and would outlive a
 * test, so it is reset on both sides of each one.
 */
#include <algorithm>

#include "engine/input/Input.h"
#include "engine/rendering/Camera.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "game/GameGUI/GUIBuildButton.h"
#include "game/GameInput/InputSystem.h"
#include "game/Gameplay/Tiles/TileBuildingsMarks.h"
#include "tests/game/rules/RulesTestScene.h"

namespace RulesTests {
namespace {

using Engine::Input;
using Engine::Vector2;
using GameGUI::GUIBuildButton;

// The human drags build buttons and taps units with the mouse (standing in for a finger) on
// "Main Scene"'s own HUD and board.
class InputSystemTest : public RulesTest {
public:
    void SetUp() override {
        RulesTest::SetUp();
        Input::Reset();
        Load(kTwoPlayerLevel);
        input = controller->inputSystem.Get();
        ASSERT_NE(input, nullptr);
        // Funds go in before UpdateGUI so that the refresh already sees them; without an active
        // farm button no drag below could start, which is why that is asserted.
        Record(Player::Main).AddCoins(500);
        Record(Player::Main).AddWoods(500);
        controller->UpdateGUI();
        input->Activate();
        farm = gui->BuildFarmButton();
        ASSERT_TRUE(farm->IsActive());
        // Comes last because tests compare the whole event list, so nothing recorded during setup
        // may remain in it.
        Reset();
    }
    void TearDown() override {
        Input::Reset();
        RulesTest::TearDown();
    }

    // Where the finger goes for the farm's preview to sit on the tile.
    Vector2 DropOn(const Tile* tile) const {
        // With no finger point for the tile, the expectation fails but the test carries on with a
        // default point instead of reading an empty optional.
        const auto p = input->FingerPointFor(*tile, BuildingType::Farm);
        EXPECT_TRUE(p.has_value());
        return p ? Vector2(p->x, p->y) : Vector2();
    }
    Vector2 ScreenOf(const Unit* unit) const {
        const auto p = input->mainCamera->WorldToScreenPoint(unit->transform().position());
        return {p.x, p.y};
    }
    // The button's rect position is used directly as a screen point, while a unit's world position
    // has to go through the camera.
    static Vector2 ScreenOf(const GUIBuildButton* button) {
        const auto p = button->RectTransform()->position();
        return {p.x, p.y};
    }

    // Position and button are set after BeginFrame and before the frame runs, so that one frame
    // sees both together.
    void Press(const Vector2& at) {
        Input::BeginFrame();
        Input::SetMousePosition(at);
        Input::SetMouseButton(0, true);
        runtime.RunFrames(1);
    }
    // Leaves the button state alone, so after Press the move counts as a drag with the button
    // still held.
    void MoveTo(const Vector2& at) {
        Input::BeginFrame();
        Input::SetMousePosition(at);
        runtime.RunFrames(1);
    }
    void Release(const Vector2& at) {
        Input::BeginFrame();
        Input::SetMousePosition(at);
        Input::SetMouseButton(0, false);
        runtime.RunFrames(1);
    }
    // Press on the button, move onto the tile in a few steps, hold there a frame.
    void DragOnto(const GUIBuildButton* button, const Vector2& to) {
        const Vector2 from = ScreenOf(button);
        Press(from);
        // Steps cover 1/4, 2/4, 3/4 and 4/4 of the way, so the last one already lands on the
        // target and the extra MoveTo is the frame of holding still.
        for (int i = 1; i <= 4; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / 4.0f));
        MoveTo(to);
    }
    bool OutlineShown() const { return input->BuildingsMark()->outline->activeSelf(); }
    bool CrossShown() const { return input->BuildingsMark()->redCross->activeSelf(); }

    // Both pointers are borrowed from the loaded scene and fetched again in SetUp for each test;
    // the fixture never deletes them.
    GameInput::InputSystem* input = nullptr;
    GUIBuildButton* farm = nullptr;
};

TEST_F(InputSystemTest, FarmDraggedOntoOwnEmptyTileIsBuiltWithTheOutlineShownOnTheWay) {
    Tile* tile = TileAt(4, 4);
    DragOnto(farm, DropOn(tile));
    EXPECT_TRUE(input->IsDragging());
    EXPECT_TRUE(farm->IsDragging());
    EXPECT_EQ(input->CurrentTile(), tile);
    EXPECT_TRUE(OutlineShown());
    EXPECT_FALSE(CrossShown());
    ASSERT_NE(input->CurrentBuilding(), nullptr);
    EXPECT_TRUE(input->CurrentBuilding()->activeSelf());
    // The preview must sit at the tile's object container, not merely near the finger. Height is
    // left out of the comparison.
    const auto snapped = input->CurrentBuilding()->transform().position();
    const auto container = tile->ObjectContainer()->position();
    EXPECT_NEAR(snapped.x, container.x, 1e-4f);
    EXPECT_NEAR(snapped.z, container.z, 1e-4f);

    Release(DropOn(tile));
    // Comparing the full vector also rejects a second build or a stray extra event.
    EXPECT_EQ(events, (std::vector<std::string>{"Build Farm M 4,4"}));
    EXPECT_FALSE(input->IsDragging());
    EXPECT_FALSE(farm->IsDragging());
    EXPECT_EQ(input->CurrentBuilding(), nullptr);
    EXPECT_FALSE(OutlineShown());
    // The preview is hidden on release, not destroyed, so it can still be asked for here.
    EXPECT_FALSE(input->PreviewFor(BuildingType::Farm)->activeSelf());
}

TEST_F(InputSystemTest, ReleaseBeforeTheBoardPlacesNothingAndRestoresTheButton) {
    const Vector2 at = ScreenOf(farm);
    Press(at);
    EXPECT_TRUE(farm->IsDragging());
    runtime.RunFrames(3);  // the shrink tween
    EXPECT_LT(farm->transform().localScale().x, 1.0f);
    Release(at);
    // Leaves frames for the scale to grow back; checked straight after the release, it could still
    // be partway.
    runtime.RunFrames(20);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(input->IsDragging());
    EXPECT_FALSE(farm->IsDragging());
    EXPECT_FLOAT_EQ(farm->transform().localScale().x, 1.0f);
}

// The drop on an enemy tile reaches the handler, which builds nothing; a tree tile gets no mark
// and no current tile at all.
TEST_F(InputSystemTest, EnemyTileShowsTheCrossAndTreeTileNoMarkNeitherBuilds) {
    Tile* red = TileAt(4, 1);
    DragOnto(farm, DropOn(red));
    EXPECT_EQ(input->CurrentTile(), red);
    EXPECT_TRUE(CrossShown());
    EXPECT_FALSE(OutlineShown());
    Release(DropOn(red));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(red->Building(), nullptr);

    // The same button is dragged again, so this part also relies on the refused drop having ended
    // the first drag fully. Over the tree the drag itself goes on, only without a tile.
    Tile* tree = TileAt(4, 2);
    DragOnto(farm, DropOn(tree));
    EXPECT_TRUE(input->IsDragging());
    EXPECT_EQ(input->CurrentTile(), nullptr);
    EXPECT_FALSE(CrossShown());
    EXPECT_FALSE(OutlineShown());
    Release(DropOn(tree));
    EXPECT_TRUE(events.empty());
}

TEST_F(InputSystemTest, MarkFollowsAConquestUnderThePreviewButNotOfATileLeftBehind) {
    Tile* red = TileAt(4, 1);
    Tile* other = TileAt(2, 1);
    DragOnto(farm, DropOn(red));
    ASSERT_TRUE(CrossShown());
    // No frame runs between raising the event and the checks, so the mark has to change inside the
    // event call rather than on the next mouse move.
    red->onTileConquered.Invoke(Player::Main);
    EXPECT_TRUE(OutlineShown());
    EXPECT_FALSE(CrossShown());
    red->onTileConquered.Invoke(Player::Red);
    EXPECT_TRUE(CrossShown());

    MoveTo(DropOn(other));
    ASSERT_EQ(input->CurrentTile(), other);
    // The finger is now over another tile that shows the cross. If the mark still listened to the
    // tile left behind, this event would switch it to the outline.
    red->onTileConquered.Invoke(Player::Main);
    EXPECT_TRUE(CrossShown());
    EXPECT_FALSE(OutlineShown());
}

TEST_F(InputSystemTest, DeactivatingMidDragHidesEverythingAndLaterPressesStartNothing) {
    Tile* tile = TileAt(4, 4);
    DragOnto(farm, DropOn(tile));
    ASSERT_TRUE(OutlineShown());
    input->Deactivate();
    EXPECT_FALSE(input->IsDragging());
    EXPECT_FALSE(OutlineShown());
    EXPECT_FALSE(input->PreviewFor(BuildingType::Farm)->activeSelf());
    Release(DropOn(tile));
    EXPECT_TRUE(events.empty());

    // Input stays deactivated after the release, so a complete new gesture must leave both the
    // input system and the button idle.
    DragOnto(farm, DropOn(tile));
    EXPECT_FALSE(input->IsDragging());
    EXPECT_FALSE(farm->IsDragging());
    Release(DropOn(tile));
    EXPECT_TRUE(events.empty());
}

TEST_F(InputSystemTest, GreyedButtonAndASecondPressStartNoDrag) {
    GUIBuildButton* tower = gui->BuildTowerButton();
    // Switched off by hand, so the refusal does not depend on prices or on the funds given in
    // SetUp.
    tower->SetIsActive(false);
    Press(ScreenOf(tower));
    EXPECT_FALSE(input->IsDragging());
    EXPECT_FALSE(tower->IsDragging());
    Release(ScreenOf(tower));

    Press(ScreenOf(farm));
    ASSERT_TRUE(farm->IsDragging());
    int started = 0;
    // Subscribed after the first press, so that drag's own start is not counted and any count
    // above zero comes from the second pointer-down.
    auto counting = farm->onDragStarted.Subscribe([&](GUIBuildButton*) { ++started; });
    Engine::PointerEventData data;
    farm->OnPointerDown(data);
    EXPECT_EQ(started, 0);
}

// A tap turns a unit of the human and reaches the handler for any other; a tap in drag mode is
// no tap.
TEST_F(InputSystemTest, TapTurnsOnlyTheHumansUnitAndNotDuringADrag) {
    Unit* mine = HomeUnit(1, 5);
    Unit* theirs = HomeUnit(1, 0);
    const auto mineForward = mine->transform().forward();
    const auto theirsForward = theirs->transform().forward();

    Press(ScreenOf(theirs));
    Release(ScreenOf(theirs));
    EXPECT_TRUE(events.empty());
    EXPECT_FLOAT_EQ(theirs->transform().forward().z, theirsForward.z);

    Press(ScreenOf(mine));
    Release(ScreenOf(mine));
    EXPECT_EQ(events, (std::vector<std::string>{"Turn M Farmer"}));
    // A negative dot product means the unit now faces more than 90 degrees away from its earlier
    // direction.
    EXPECT_LT(Engine::Vector3::Dot(mine->transform().forward(), mineForward), 0.0f);

    Reset();
    DragOnto(farm, ScreenOf(mine));
    Release(ScreenOf(mine));
    // Counts only the turn event, since the drop ends a farm drag and may record something of its
    // own.
    EXPECT_EQ(std::count(events.begin(), events.end(), "Turn M Farmer"), 0);
}

}  // namespace
}  // namespace RulesTests
