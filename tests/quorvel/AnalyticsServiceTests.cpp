/*
 * Checks how AnalyticsService passes events on to its providers and hands out its controllers. The
 * routing tests build a scene with four recording providers under different flags, send through
 * the service and read back which of them were reached and with what. The controller tests build
 * their own scenes, since what they check depends on whether isInstance is set before the scene's
 * first frame. Both kinds use the AnalyticsTest fixture, whose Start builds the scene and runs
 * that frame.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Debug.h"
#include "quorvel/Services/AnalyticsService/AnalyticsService.h"
#include "tests/quorvel/AnalyticsTestScene.h"

namespace AnalyticsTests {
namespace {

using namespace Quorvel::Services::Analytics;

// Notes every call it receives as "<operation> <event name>".
class RecordingProvider final : public AnalyticsProvider {
public:
    // Kept in the order of arrival. Each overload writes its own leading word, so an entry also
    // tells which overload the service chose.
    std::vector<std::string> calls;

    void SendEvent(const std::string& name) override { calls.push_back("event " + name); }
    void SendEvent(const std::string& name, const std::string& value) override {
        calls.push_back("event " + name + " " + value);
    }
    // Notes the number of values and not the values themselves, so two entries read "values e 2".
    void SendEvent(const std::string& name, const AnalyticsValues& values) override {
        calls.push_back(fmt::format("values {} {}", name, values.size()));
    }
    void SendEvent(const std::string& name, const AnalyticsData& data) override {
        calls.push_back(fmt::format("data {} {}", name, data.size()));
    }
    void SendAdRevenue(const std::string& name, const AdRevenueData& revenue) override {
        calls.push_back(fmt::format("ad revenue {} {}", name, revenue.AdRevenue));
    }
    // The values argument is left out of the note, so a test cannot tell from it what was passed
    // there.
    void SendRevenue(const std::string& name, const RevenueData& revenue,
                     const AnalyticsValues&) override {
        calls.push_back(fmt::format("revenue {} {}", name, revenue.ProductID));
    }
};

// Counts its Initialize calls, so a test can tell being initialised from being linked to a
// service.
class FirstController final : public AnalyticsController {
public:
    AnalyticsProviderType ProviderType() const override { return AnalyticsProviderType::Tenjin; }
    void Initialize() override { ++initialized; }
    int initialized = 0;
};

// Not put into any service here: it is the type a lookup must fail to find.
class SecondController final : public AnalyticsController {
public:
    AnalyticsProviderType ProviderType() const override { return AnalyticsProviderType::None; }
    void Initialize() override {}
};

class AnalyticsServiceTest : public AnalyticsTest {
public:
    // These pointers are null until StartWithProviders has run. The scene's game objects own the
    // components.
    AnalyticsService* service = nullptr;
    RecordingProvider* appMetrica = nullptr;
    RecordingProvider* firebase = nullptr;
    RecordingProvider* both = nullptr;
    RecordingProvider* everything = nullptr;

    // Leaves isInstance unset, so the routing tests work through the service pointer and not
    // through AnalyticsService::Instance(). The four keys cover one flag, another flag, both
    // together and no flag.
    void StartWithProviders() {
        Start([this] {
            service = Add<AnalyticsService>("Analytics Service");
            appMetrica = Add<RecordingProvider>("AppMetrica");
            firebase = Add<RecordingProvider>("Firebase");
            both = Add<RecordingProvider>("AppMetrica and Firebase");
            everything = Add<RecordingProvider>("Everything");
            service->analyticsProviders = {
                {AnalyticsProviderType::AppMetrica, appMetrica},
                {AnalyticsProviderType::Firebase, firebase},
                {AnalyticsProviderType::AppMetrica | AnalyticsProviderType::Firebase, both},
                {AnalyticsProviderType::None, everything},
            };
        });
    }
    // Which providers heard anything, in the dictionary's order.
    std::vector<std::string> Reached() const {
        std::vector<std::string> reached;
        for (const auto& [flags, ref] : service->analyticsProviders) {
            // The static cast holds because StartWithProviders puts nothing but RecordingProviders
            // into the service.
            auto* provider = static_cast<RecordingProvider*>(ref.Get());
            if (!provider->calls.empty()) reached.push_back(provider->gameObject().name());
        }
        return reached;
    }
    // Empties the records between cases, as Reached would otherwise still list providers reached
    // by an earlier send.
    void Forget() {
        for (auto* provider : {appMetrica, firebase, both, everything}) provider->calls.clear();
    }
};

// A provider is reached when its own flags are a subset of the request's. AppMetrica alone does
// not reach the provider registered for both, because Firebase is missing from the request. The
// one registered under None has no flag that could be missing, so it hears each request, even None
// itself.
TEST_F(AnalyticsServiceTest, ASendReachesEveryProviderWhoseFlagsAreAllInTheRequest) {
    StartWithProviders();
    const AnalyticsProviderType appMetricaAndFirebase =
        AnalyticsProviderType::AppMetrica | AnalyticsProviderType::Firebase;
    struct Case {
        AnalyticsProviderType request;
        std::vector<std::string> reached;
    };
    const Case cases[] = {
        {appMetricaAndFirebase,
         {"AppMetrica", "Firebase", "AppMetrica and Firebase", "Everything"}},
        {AnalyticsProviderType::AppMetrica, {"AppMetrica", "Everything"}},
        {AnalyticsProviderType::Firebase | AnalyticsProviderType::Tenjin,
         {"Firebase", "Everything"}},
        {AnalyticsProviderType::Facebook, {"Everything"}},
        {AnalyticsProviderType::None, {"Everything"}},
    };
    for (const Case& c : cases) {
        Forget();
        service->SendEvent(c.request, "e");
        // The request is printed as a number, so a failure tells which case it was.
        EXPECT_EQ(Reached(), c.reached) << static_cast<int>(c.request);
    }
}

// SendEventConcat ends in the overload that takes a name alone: "d" with "3" arrives as "event
// d_3", and an empty value leaves "event c". SendEvent with a value keeps the two apart, as in
// "event b level_5".
TEST_F(AnalyticsServiceTest, EveryOperationIsPassedOnWithItsArguments) {
    StartWithProviders();
    const auto only = AnalyticsProviderType::AppMetrica;
    AdRevenueData adRevenue(0.25, "USD");
    RevenueData revenue;
    revenue.ProductID = "gems";
    service->SendEvent(only, "a");
    service->SendEvent(only, "b", "level_5");
    service->SendEventConcat(only, "c", "");
    service->SendEventConcat(only, "d", "3");
    service->SendEvent(only, "e", AnalyticsValues{{"k", std::string("v")}, {"n", 2.0}});
    service->SendEvent(only, "f", AnalyticsData{{"k", true}});
    service->SendAdRevenue(only, "g", adRevenue);
    service->SendRevenue(only, "h", revenue, {});
    EXPECT_EQ(appMetrica->calls, (std::vector<std::string>{"event a", "event b level_5", "event c",
                                                           "event d_3", "values e 2", "data f 1",
                                                           "ad revenue g 0.25", "revenue h gems"}));
    // The request names AppMetrica alone, so the provider registered for both flags must have
    // heard none of the eight sends.
    EXPECT_EQ(both->calls, std::vector<std::string>{});
}

TEST(AnalyticsServiceNames, ConcatEventNameJoinsWithAnUnderscoreUnlessTheValueIsEmpty) {
    EXPECT_EQ(AnalyticsService::ConcatEventName("level", ""), "level");
    EXPECT_EQ(AnalyticsService::ConcatEventName("level", "3"), "level_3");
}

// Without isInstance the controllers are initialised in the first frame but not yet linked to the
// service. The first GetAnalyticsController call does the linking, and that is also when the twin
// is noticed and refused.
TEST_F(AnalyticsTest, ControllersAreHandedOutByTypeAndSetUpOnlyWhenFirstAskedFor) {
    AnalyticsService* service = nullptr;
    FirstController* first = nullptr;
    FirstController* twin = nullptr;
    Start([&] {
        service = Add<AnalyticsService>("Analytics Service");
        first = Add<FirstController>("First");
        twin = Add<FirstController>("Twin");
        service->controllers = {first, twin};
    });
    // Without isInstance nothing is set up at creation; Start still initialises the controllers.
    EXPECT_EQ(AnalyticsService::Instance(), nullptr);
    EXPECT_EQ(first->AnalyticsService(), nullptr);
    EXPECT_EQ(first->initialized, 1);

    // Capturing starts just before the first lookup, so the twin's error is known to come from
    // that lookup.
    Engine::LogCapture log;
    EXPECT_EQ(service->GetAnalyticsController<FirstController>(), first);
    EXPECT_EQ(first->AnalyticsService(), service);
    // The second of one type is refused and the first kept.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "a second controller of type"));
    EXPECT_EQ(service->GetAnalyticsController<FirstController>(), first);

    // Drops the twin's error, so that the unknown type's message must be the one entry left.
    log.Clear();
    EXPECT_EQ(service->GetAnalyticsController<SecondController>(), nullptr);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, Engine::LogLevel::Error);
    // A search from the back that may start no later than position 0 finds the text only at the
    // very beginning, so this checks the prefix.
    EXPECT_EQ(log.Entries()[0].message.rfind("Unknown controller type ", 0), 0u);
    EXPECT_NE(log.Entries()[0].message.find("SecondController"), std::string::npos);
}

TEST_F(AnalyticsTest, TheInstanceSetsItsControllersUpAtCreationAndASecondCopyRemovesItself) {
    AnalyticsService* service = nullptr;
    FirstController* controller = nullptr;
    Start([&] {
        service = Add<AnalyticsService>("Analytics Service");
        service->isInstance = true;
        controller = Add<FirstController>("First");
        service->controllers = {controller};
    });
    EXPECT_EQ(AnalyticsService::Instance(), service);
    // The link is there although no controller was asked for, unlike in a service without
    // isInstance.
    EXPECT_EQ(controller->AnalyticsService(), service);

    // The next scene brings a copy of its own.
    Engine::Ref<AnalyticsService> copy;
    // The lambda captures locals by reference, which holds because the scene is loaded within this
    // test.
    Engine::SceneManager::RegisterScene("Next Scene", [&] {
        copy = Add<AnalyticsService>("Analytics Service");
        copy->isInstance = true;
    });
    Engine::SceneManager::LoadSceneImmediate("Next Scene");
    // The service outlives the scene change. The copy gets one frame, after which its Ref must be
    // empty and the first service still be the instance.
    runtime.RunFrames(1);
    EXPECT_FALSE(copy);
    EXPECT_EQ(AnalyticsService::Instance(), service);
}

}  // namespace
}  // namespace AnalyticsTests
