/*
 * Tests the small helpers for lists and transforms: random picks, moving an element and clearing
 * an object's children. Random results are checked either by repeating the seed or through
 * properties that hold for any draw, such as the number of elements and the absence of repeats.
 * The transform test needs live objects and a frame loop, so it uses the board fixture, while the
 * others are plain tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/Random.h"
#include "game/Extensions/EnumerableExtensions.h"
#include "game/Extensions/ListExtensions.h"
#include "game/Extensions/TransformExtensions.h"
#include "game/Gameplay/Buildings/BuildingType.h"
#include "tests/game/board/BoardTestScene.h"

namespace BoardTests {
namespace {

using Extensions::EnumerableExtensions;
using Extensions::ListExtensions;

TEST(EnumerableExtensionsTest, RandomObjectOfAnEmptyListIsTheDefault) {
    using Gameplay::Buildings::BuildingType;
    // An empty list gives the type's default value instead of an error: Castle for this enum, null
    // for pointers and 0 for int. A caller cannot tell that apart from a real pick of the same
    // value.
    EXPECT_EQ(EnumerableExtensions::RandomObject(std::vector<BuildingType>{}),
              BuildingType::Castle);
    EXPECT_EQ(EnumerableExtensions::RandomObject(std::vector<Gameplay::Tiles::Tile*>{}), nullptr);
    // The pointer overload treats a null list like an empty one.
    EXPECT_EQ(EnumerableExtensions::RandomObject(static_cast<const std::vector<int>*>(nullptr)), 0);
    EXPECT_TRUE(EnumerableExtensions::RandomObjects(std::vector<int>{}, 3).empty());
}

TEST(EnumerableExtensionsTest, RandomPicksFollowTheSeedAndStayInTheList) {
    const std::vector<int> list{10, 20, 30, 40, 50};
    Engine::Random::InitState(7);
    std::vector<int> first;
    for (int i = 0; i < 50; ++i) first.push_back(EnumerableExtensions::RandomObject(list));
    // Setting the same seed again must replay the same fifty picks.
    Engine::Random::InitState(7);
    std::vector<int> second;
    for (int i = 0; i < 50; ++i) second.push_back(EnumerableExtensions::RandomObject(list));
    EXPECT_EQ(first, second);
    // With even picks, the chance of missing one given element is 0.8^50, about 0.000014. The
    // fixed seed also makes the outcome the same on each run.
    EXPECT_EQ(std::set<int>(first.begin(), first.end()), std::set<int>(list.begin(), list.end()))
        << "fifty picks of five reach every element";
}

TEST(EnumerableExtensionsTest, DistinctDrawsTakeEachIndexOnce) {
    const std::vector<int> list{1, 2, 3, 4, 5, 6};
    struct Case {
        int number;
        std::size_t expectedCount;
    };
    // Asking for 9 of 6 elements yields 6: the number is capped at the size of the list and no
    // element is repeated to fill up.
    for (const Case c : {Case{0, 0}, Case{3, 3}, Case{6, 6}, Case{9, 6}}) {
        const std::vector<int> drawn = EnumerableExtensions::RandomObjects(list, c.number);
        EXPECT_EQ(drawn.size(), c.expectedCount) << c.number;
        // The list holds six different values, so a set as large as the result proves that no
        // index was drawn twice.
        EXPECT_EQ(std::set<int>(drawn.begin(), drawn.end()).size(), drawn.size()) << c.number;
    }
    // Asking for the whole list or more must return it in its own order. For RandomObjects no
    // order is checked.
    EXPECT_EQ(EnumerableExtensions::RandomUniqueObjects(list, 6), list) << "all, in list order";
    EXPECT_EQ(EnumerableExtensions::RandomUniqueObjects(list, 10), list);
    const std::vector<int> some = EnumerableExtensions::RandomUniqueObjects(list, 4);
    EXPECT_EQ(std::set<int>(some.begin(), some.end()).size(), 4u);
}

TEST(EnumerableExtensionsTest, RemoveRandomObjectTakesItOutAndRefusesAnEmptyList) {
    std::vector<int> list{1, 2, 3};
    const int removed = EnumerableExtensions::RemoveRandomObject(list);
    EXPECT_EQ(list.size(), 2u);
    // The values are all different, so a count of 0 shows that the returned element is the one
    // that was removed.
    EXPECT_EQ(std::count(list.begin(), list.end(), removed), 0);
    std::vector<int> empty;
    // Unlike RandomObject, which falls back to a default, removing from an empty list throws.
    EXPECT_THROW(EnumerableExtensions::RemoveRandomObject(empty), std::invalid_argument);
}

TEST(ListExtensionsTest, MoveElementClampsTheTargetToTheCountBeforeTheMove) {
    struct Case {
        int oldIndex;
        int newIndex;
        std::vector<char> expected;
    };
    // The target is the position the element has after the move. For 0 -> 2, taking out 'a' leaves
    // b c d, and inserting at 2 gives b c a d. A target of 99 ends up last and -5 first.
    const Case cases[] = {
        {0, 2, {'b', 'c', 'a', 'd'}},  {3, 0, {'d', 'a', 'b', 'c'}}, {1, 99, {'a', 'c', 'd', 'b'}},
        {2, -5, {'c', 'a', 'b', 'd'}}, {1, 1, {'a', 'b', 'c', 'd'}},
    };
    for (const Case& c : cases) {
        std::vector<char> list{'a', 'b', 'c', 'd'};
        ListExtensions::MoveElement(list, c.oldIndex, c.newIndex);
        EXPECT_EQ(list, c.expected) << c.oldIndex << " -> " << c.newIndex;
    }
    std::vector<char> list{'a'};
    // The source index is not clamped: in a list of one element, index 1 is out of range and
    // throws.
    EXPECT_THROW(ListExtensions::MoveElement(list, 1, 0), std::out_of_range);
}

class DestroyAllChildsTest : public BoardTest {};

TEST_F(DestroyAllChildsTest, ChildrenAreDetachedAtOnceAndDestroyedAtTheEndOfTheFrame) {
    Engine::GameObject* parent = Engine::GameObject::Create("parent");
    const Engine::Ref<Engine::GameObject> a = Engine::GameObject::Create("a", &parent->transform());
    const Engine::Ref<Engine::GameObject> b = Engine::GameObject::Create("b", &parent->transform());
    // Gives the component search below something to find if a child were still attached to the
    // parent.
    b->AddComponent<Gameplay::Tiles::TileCollider>();

    // With false the children leave the parent at once but live on until the frame ends, so
    // references taken earlier in the frame still work.
    Extensions::TransformExtensions::DestroyAllChilds(parent->transform(), false);
    EXPECT_EQ(parent->transform().childCount(), 0);
    EXPECT_EQ(parent->GetComponentInChildren<Gameplay::Tiles::TileCollider>(), nullptr);
    EXPECT_TRUE(a && b) << "still alive until the end of the frame";
    runtime.RunFrames(1);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);

    const Engine::Ref<Engine::GameObject> c = Engine::GameObject::Create("c", &parent->transform());
    // With true the child is destroyed within the call, with no frame needed in between. The
    // parent is left alone.
    Extensions::TransformExtensions::DestroyAllChilds(parent->transform(), true);
    EXPECT_FALSE(c);
    EXPECT_TRUE(parent->IsAlive());
}

}  // namespace
}  // namespace BoardTests
