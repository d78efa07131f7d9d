/*
 * Checks Engine::Event: the order in which handlers run, how they are removed, and what happens
 * when a handler changes or destroys the event while it is being raised. Handlers are added in two
 * ways: as an object with a method, removed by naming the same pair, or as a callable through
 * Subscribe, removed with the token it returns. The handlers write to a log or a counter, which is
 * compared after Invoke.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Event.h"

namespace {

using Engine::Event;
using Engine::ScopedSubscription;
using Engine::Subscription;

// The entries tell object, method and value apart, as in a-other:1. OnValue and OnOther have the
// same signature, so Remove can tell them apart only by comparing the method itself.
struct Listener {
    std::vector<std::string>* log = nullptr;
    std::string name;
    void OnValue(int v) { log->push_back(name + ":" + std::to_string(v)); }
    void OnOther(int v) { log->push_back(name + "-other:" + std::to_string(v)); }
    void OnConst(int v) const { log->push_back(name + "-const:" + std::to_string(v)); }
};

struct Base {
    int hits = 0;
    void Hit() { ++hits; }
};
struct Derived : Base {};

class EventTest : public ::testing::Test {
protected:
    std::vector<std::string> log;
    Listener a{&log, "a"};
    Listener b{&log, "b"};
    // Declared last and so destroyed first, before the listeners its handlers point to.
    Event<int> event;
};

TEST_F(EventTest, MembersRunInOrderAndRemoveMatchesObjectAndMethod) {
    event.Add(&a, &Listener::OnValue);
    event.Add(&b, &Listener::OnValue);
    event.Add(&a, &Listener::OnOther);
    event.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "a-other:1"}));

    // Same object with another method, or same method on another object, must not match.
    EXPECT_TRUE(event.Remove(&a, &Listener::OnOther));
    EXPECT_FALSE(event.Remove(&a, &Listener::OnOther));
    EXPECT_TRUE(event.Remove(&b, &Listener::OnValue));
    log.clear();
    event(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a:2"}));
    EXPECT_EQ(event.Count(), 1u);
}

TEST_F(EventTest, SamePairAddedTwiceRunsTwiceAndRemoveTakesTheLastOne) {
    event.Add(&a, &Listener::OnValue);
    event.Add(&b, &Listener::OnValue);
    event.Add(&a, &Listener::OnValue);
    event.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "a:1"}));

    EXPECT_TRUE(event.Remove(&a, &Listener::OnValue));
    log.clear();
    event.Invoke(2);
    // The first a stays ahead of b: the last one was removed.
    EXPECT_EQ(log, (std::vector<std::string>{"a:2", "b:2"}));
}

TEST_F(EventTest, ConstMethodsAndBaseClassMethods) {
    event.Add(static_cast<const Listener*>(&a), &Listener::OnConst);
    event.Invoke(3);
    EXPECT_EQ(log, (std::vector<std::string>{"a-const:3"}));
    EXPECT_TRUE(event.Remove(static_cast<const Listener*>(&a), &Listener::OnConst));
    EXPECT_TRUE(event.Empty());

    Event<> plain;
    Derived d;
    plain.Add(&d, &Base::Hit);
    plain.Invoke();
    EXPECT_EQ(d.hits, 1);
    EXPECT_TRUE(plain.Remove(&d, &Base::Hit));
    plain.Invoke();
    EXPECT_EQ(d.hits, 1);
}

TEST_F(EventTest, DroppedTokenKeepsTheHandlerScopedTokenRemovesIt) {
    int plain = 0, scoped = 0;
    {
        Subscription s = event.Subscribe([&](int) { ++plain; });
    }
    {
        ScopedSubscription s = event.Subscribe([&](int) { ++scoped; });
        event.Invoke(0);
    }
    event.Invoke(0);
    EXPECT_EQ(plain, 2);
    EXPECT_EQ(scoped, 1);
    EXPECT_EQ(event.Count(), 1u);
}

TEST_F(EventTest, TokenUnsubscribesOnceAndSurvivesMovesAndTheEvent) {
    int hits = 0;
    Subscription s = event.Subscribe([&](int) { ++hits; });
    Subscription moved = std::move(s);
    EXPECT_FALSE(s.Unsubscribe());  // NOLINT(bugprone-use-after-move): moved-from is empty
    EXPECT_TRUE(moved.Active());
    EXPECT_TRUE(moved.Unsubscribe());
    EXPECT_FALSE(moved.Unsubscribe());
    event.Invoke(0);
    EXPECT_EQ(hits, 0);

    // The token outlives its event here, so it has to find out that the event is gone without
    // touching it.
    Subscription late;
    {
        Event<int> shortLived;
        late = shortLived.Subscribe([](int) {});
    }
    EXPECT_FALSE(late.Active());
    EXPECT_FALSE(late.Unsubscribe());

    // Release hands the handler back to a plain token: leaving scope keeps it.
    Subscription kept;
    {
        ScopedSubscription scoped = event.Subscribe([&](int) { ++hits; });
        kept = scoped.Release();
    }
    event.Invoke(0);
    EXPECT_EQ(hits, 1);
}

TEST_F(EventTest, HandlerRemovedDuringRaiseBeforeItRunsIsSkipped) {
    // Declared ahead of the handler that uses it and filled in afterwards; by the time of Invoke
    // it holds the third handler's token. The list is remover, b, later, a, and only a is left to
    // run after the remover.
    Subscription later;
    int laterHits = 0;
    event.Subscribe([&](int) {
        event.Remove(&b, &Listener::OnValue);
        later.Unsubscribe();
    });
    event.Add(&b, &Listener::OnValue);
    later = event.Subscribe([&](int) { ++laterHits; });
    event.Add(&a, &Listener::OnValue);
    event.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1"}));
    EXPECT_EQ(laterHits, 0);
    EXPECT_EQ(event.Count(), 2u);
}

TEST_F(EventTest, HandlerRemovingItselfOrEarlierOnesDoesNotDisturbTheRest) {
    Subscription self;
    int selfHits = 0;
    event.Add(&a, &Listener::OnValue);
    self = event.Subscribe([&](int) {
        ++selfHits;
        // The handler goes on using its captures after removing itself, so the event must keep the
        // callable alive until it returns.
        self.Unsubscribe();
        event.Remove(&a, &Listener::OnValue);
    });
    event.Add(&b, &Listener::OnValue);
    event.Invoke(1);
    event.Invoke(2);
    EXPECT_EQ(selfHits, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "b:2"}));
}

TEST_F(EventTest, HandlerAddedDuringRaiseFirstRunsInTheNextRaise) {
    int added = 0;
    bool once = false;
    event.Subscribe([&](int) {
        // This handler runs in both raises; the flag limits the additions to the first. It reads
        // its captures while the list grows, so growth must not move or free the callable that is
        // running.
        if (once) return;
        once = true;
        // Enough additions to make the list grow while it is raised.
        for (int i = 0; i < 64; ++i) event.Subscribe([&](int) { ++added; });
        event.Add(&a, &Listener::OnValue);
    });
    event.Invoke(1);
    EXPECT_EQ(added, 0);
    EXPECT_TRUE(log.empty());
    event.Invoke(2);
    EXPECT_EQ(added, 64);
    EXPECT_EQ(log, (std::vector<std::string>{"a:2"}));
}

TEST_F(EventTest, ClearDuringRaiseStopsTheRestAndNestedRaisesWork) {
    int depth = 0, inner = 0;
    event.Subscribe([&](int v) {
        // Invoke(1) raises depth to 1 and calls Invoke(0), where v > 0 fails and the nesting ends.
        // The counter below goes to 1 in the nested raise and to 2 when the outer one goes on.
        if (v > 0 && depth++ == 0) event.Invoke(v - 1);
    });
    event.Subscribe([&](int) { ++inner; });
    event.Invoke(1);
    EXPECT_EQ(inner, 2);  // once in the nested raise, once in the outer one

    Event<int> clearing;
    int after = 0;
    clearing.Subscribe([&](int) { clearing.Clear(); });
    clearing.Subscribe([&](int) { ++after; });
    clearing.Invoke(0);
    EXPECT_EQ(after, 0);
    EXPECT_TRUE(clearing.Empty());
}

TEST_F(EventTest, EventDestroyedByItsHandlerFinishesTheRaise) {
    auto owned = std::make_unique<Event<int>>();
    int second = 0;
    // Unlike Clear, destroying the event lets the raise go on to the second handler, so Invoke
    // must not depend on the Event object once a handler has run.
    owned->Subscribe([&](int) { owned.reset(); });
    owned->Subscribe([&](int) { ++second; });
    owned->Invoke(0);
    EXPECT_EQ(owned, nullptr);
    EXPECT_EQ(second, 1);
}

TEST_F(EventTest, CopiesStartEmptyAndMovesTakeTheHandlers) {
    event.Add(&a, &Listener::OnValue);
    Event<int> copy = event;
    EXPECT_TRUE(copy.Empty());

    Event<int> moved = std::move(event);
    EXPECT_EQ(moved.Count(), 1u);
    EXPECT_TRUE(event.Empty());  // NOLINT(bugprone-use-after-move): documented as empty
    // A moved-from event can be used again and shares nothing with the one that took its handlers:
    // it raises b alone, and moved raises a alone.
    event.Add(&b, &Listener::OnValue);
    event.Invoke(1);
    moved.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"b:1", "a:2"}));
}

TEST(EventArguments, ReferenceArgumentsReachEveryHandlerUnchanged) {
    Event<const std::string&, int> event;
    std::vector<std::string> seen;
    event.Subscribe([&](const std::string& s, int n) { seen.push_back(s + std::to_string(n)); });
    event.Subscribe([&](const std::string& s, int n) { seen.push_back(s + std::to_string(n)); });
    const std::string text = "x";
    event.Invoke(text, 7);
    EXPECT_EQ(seen, (std::vector<std::string>{"x7", "x7"}));
}

}  // namespace
