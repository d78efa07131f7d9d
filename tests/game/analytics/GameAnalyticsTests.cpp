/*
 * Plays level, building and ad events through the real controller and through a scripted match,
 * then compares what reaches the per-service files with exact expectations. The first group calls
 * the controller directly or fells castles in the rules scene, and reads events back as short
 * "name key=value" texts or as whole JSON lines. The second group shows a paid interstitial and
 * follows one revenue amount through AppMetrica, Firebase and Tenjin. Time moves only through the
 * runtime, so how long each test runs decides which events have been sent when it looks.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "quorvel/Services/AnalyticsService/RevenueTexts.h"
#include "sdk/Mediation/MediationSdk.h"
#include "tests/game/rules/RulesTestScene.h"
#include "tests/quorvel/AnalyticsFiles.h"
#include "tests/support/StandInNetwork.h"

namespace RulesTests {
namespace {

using Analytics::AdsTypes;
using Analytics::AppMetricaAnalyticsController;

using GameAnalyticsTest = RulesTest;

TEST_F(GameAnalyticsTest, EachCallSendsItsEventToAppMetricaOnly) {
    // A list rather than a single text, because a call may send nothing: the fall of the human
    // castle expects an empty list.
    struct Case {
        std::function<void(AppMetricaAnalyticsController&)> call;
        std::vector<std::string> events;
    };
    // Each text is the event name, a space, then key=value, so LevelStart(4) gives the key level_4
    // with an empty value and the text ends in "=". Tower and SpyShelter share bought_barracks,
    // but only Tower has a value when destroyed. Player::None leaves the key empty, and the ad
    // type cast from 9 still sends its event under the rewarded key with no value.
    const Case cases[] = {
        {[](auto& c) { c.LevelStart(4); }, {"level_start level_4="}},
        {[](auto& c) { c.LevelFinish(0); }, {"level_finish level_0="}},
        {[](auto& c) { c.LevelFail(12); }, {"level_fail level_12="}},
        {[](auto& c) { c.BoughtBuilding(BuildingType::Farm); }, {"bought_building bought_farm="}},
        {[](auto& c) { c.BoughtBuilding(BuildingType::Tower); },
         {"bought_building bought_barracks="}},
        {[](auto& c) { c.BoughtBuilding(BuildingType::SpyShelter); },
         {"bought_building bought_barracks="}},
        {[](auto& c) { c.BuildingDestroyed(Player::Main, BuildingType::Farm); },
         {"building_destroyed blue_destroyed=farm_destroyed"}},
        {[](auto& c) { c.BuildingDestroyed(Player::Main, BuildingType::Castle); }, {}},
        {[](auto& c) { c.BuildingDestroyed(Player::Red, BuildingType::SpyShelter); },
         {"building_destroyed red_destroyed="}},
        {[](auto& c) { c.BuildingDestroyed(Player::Purple, BuildingType::Tower); },
         {"building_destroyed lilac_destroyed=barracks_destroyed"}},
        {[](auto& c) { c.BuildingDestroyed(Player::Yellow, BuildingType::Castle); },
         {"building_destroyed yellow_destroyed=kingdom_destroyed"}},
        {[](auto& c) { c.BuildingDestroyed(Player::None, BuildingType::Farm); },
         {"building_destroyed =farm_destroyed"}},
        {[](auto& c) { c.AdsSuccess(AdsTypes::Interstitial); }, {"ads_success ads_success_int="}},
        {[](auto& c) { c.AdsSuccess(AdsTypes::Resurrection); },
         {"ads_success ads_success_rew=rew_resurrection"}},
        {[](auto& c) { c.AdsSuccess(AdsTypes::Coins); },
         {"ads_success ads_success_rew=rew_get_coins"}},
        {[](auto& c) { c.AdsSuccess(AdsTypes::Wood); },
         {"ads_success ads_success_rew=rew_get_wood"}},
        {[](auto& c) { c.AdsSuccess(static_cast<AdsTypes>(9)); }, {"ads_success ads_success_rew="}},
    };
    // The comparison is by line count before and after, since these files need not be empty when
    // the test begins.
    const std::size_t firebase = AnalyticsTests::AnalyticsLines("firebase.jsonl").size();
    const std::size_t tenjin = AnalyticsTests::AnalyticsLines("tenjin.jsonl").size();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Clears the earlier cases' events, so each comparison sees its own call alone.
        Reset();
        cases[i].call(*appMetrica);
        EXPECT_EQ(ReportedSinceReset(), cases[i].events) << "case " << i;
    }
    EXPECT_EQ(AnalyticsTests::AnalyticsLines("firebase.jsonl").size(), firebase);
    EXPECT_EQ(AnalyticsTests::AnalyticsLines("tenjin.jsonl").size(), tenjin);
}

TEST_F(GameAnalyticsTest, WinningTheFirstLevelSendsItsStartThenItsFinish) {
    // The scene built the stored level (index 0) on its first frame.
    EXPECT_EQ(AnalyticsTests::AppMetricaEvents(),
              (std::vector<std::string>{"level_start level_0="}));
    Load(kTwoPlayerLevel);
    ContinueAfterAWin();
    Fell(Player::Red, Player::Main);
    runtime.RunFor(3.0);
    const auto all = AnalyticsTests::AppMetricaEvents();
    // Guards the indexing below: with fewer than two entries, size() - 2 would wrap round to a
    // huge unsigned index.
    ASSERT_GE(all.size(), 3u);
    EXPECT_EQ(all[0], "level_start level_0=");
    // Counted from the end, so building events sent during the match can lie between the first
    // start and this finish without breaking the test.
    EXPECT_EQ(all[all.size() - 2], "level_finish level_0=");
    // The win builds the next level.
    EXPECT_EQ(all.back(), "level_start level_1=");
}

TEST_F(GameAnalyticsTest, TheHumanCastleFallingSendsTheFailAndNoBuildingEvent) {
    Load(kTwoPlayerLevel);
    GiveUpAfterALoss();
    Fell(Player::Main, Player::Red);
    runtime.RunFor(1.0);
    // After one second the fail is reported but the level has not been rebuilt, and no
    // building_destroyed appears for the human castle.
    EXPECT_EQ(ReportedSinceReset(), (std::vector<std::string>{"level_fail level_0="}));
    // Declining the second chance builds the same level again: its start is sent again.
    runtime.RunFor(4.0);
    // Reading does not consume the events: the fail seen above is still first in the list.
    EXPECT_EQ(ReportedSinceReset(),
              (std::vector<std::string>{"level_fail level_0=", "level_start level_0="}));
}

// The whole AppMetrica file of a short scripted match, as a person reads it.
TEST_F(GameAnalyticsTest, TheStandInFileOfAScriptedMatch) {
    Load(kTwoPlayerLevel);
    Record(Player::Main).AddCoins(100);
    Record(Player::Main).AddWoods(100);
    controller->InputSystemBuildingSelected(*TileAt(4, 4), BuildingType::Farm);
    // The Red tower's warrior runs into the human's farm.
    controller->UnitCollidedWithBuilding(*HomeUnit(2, 0), *BuildingAt(1, 5));
    Fell(Player::Red, Player::Main);
    runtime.RunFor(1.0);

    // Builds one exact line of the file. Lines are compared as text, so the order of the JSON keys
    // and the lack of spaces matter as much as the values.
    auto event = [](const std::string& name, const std::string& key, const std::string& value) {
        return R"({"call":"report_event","name":")" + name + R"(","parameters":[{"key":")" + key +
               R"(","type":"string","value":")" + value + R"("}]})";
    };
    // Follows every event in the expected list, so each event is sent on at once rather than left
    // in the buffer.
    const std::string flush = R"({"call":"send_events_buffer"})";
    const std::vector<std::string> expected = {
        R"({"call":"activate","api_key":"","exceptions_reporting":true,"session_timeout":60,"location_tracking":false,"logs":false,"handle_first_activation_as_update":false,"statistics_sending":false})",
        event("level_start", "level_0", ""),
        flush,
        event("bought_building", "bought_farm", ""),
        flush,
        // The farm goes down with its farmer: both report it.
        event("building_destroyed", "blue_destroyed", "farm_destroyed"),
        flush,
        event("building_destroyed", "blue_destroyed", "farm_destroyed"),
        flush,
        event("building_destroyed", "red_destroyed", "kingdom_destroyed"),
        flush,
        event("level_finish", "level_0", ""),
        flush,
    };
    // Compares the whole file, so an extra, missing or reordered line fails. One second after the
    // castle falls there is no level_start for level_1 yet; the win test above finds it after
    // three.
    EXPECT_EQ(AnalyticsTests::AnalyticsLines("appmetrica.jsonl"), expected);
}

// The match scene on the stand-in network made exact, its ads left on screen until the test ends
// them.
class PaidAdTest : public RulesTest {
public:
    // The network is reset before the base set-up runs, so whatever that set-up starts already
    // meets the scripted presenter.
    void SetUp() override {
        Engine::Application::Reset();
        presenter = AdsTests::ResetNetwork();
        RulesTest::SetUp();
    }
    // Mirrors SetUp: the scene's fixture is torn down first, while the mediation SDK it used is
    // still in place.
    void TearDown() override {
        RulesTest::TearDown();
        Sdk::Mediation::MediationSdk::Reset();
    }
    std::shared_ptr<AdsTests::ScriptedPresenter> presenter;
};

TEST_F(PaidAdTest, APaidInterstitialIsReportedOnceToEachRevenueService) {
    Load(kTwoPlayerLevel);
    // Past the first session's interstitial cool-down, then a win shows the interstitial.
    runtime.RunFor(125.0);
    ContinueAfterAWin();
    Fell(Player::Red, Player::Main);
    runtime.RunFor(2.6);
    // The ad must be on screen here, because Finish below is what ends it.
    ASSERT_TRUE(presenter->current);
    presenter->Finish(true);
    runtime.RunFor(0.5);

    // Revenue lines for other ad formats may be in the file too; only interstitial ones count
    // towards "once".
    std::vector<nlohmann::json> appMetrica;
    for (const auto& line : AnalyticsTests::AnalyticsCalls("appmetrica.jsonl", "report_ad_revenue"))
        if (line["ad_type"] == "Interstitial") appMetrica.push_back(line);
    ASSERT_EQ(appMetrica.size(), 1u);
    EXPECT_EQ(appMetrica[0]["ad_network"], "Applovin");
    EXPECT_EQ(appMetrica[0]["currency"], "USD");
    const double amount = appMetrica[0]["ad_revenue"];
    // The exact price is not fixed here, only that it is positive. This amount then becomes the
    // reference for the other two services.
    EXPECT_GT(amount, 0.0);

    std::vector<nlohmann::json> firebase;
    // Index 3 is the ad_format parameter, a position the list of names below confirms.
    for (const auto& line : AnalyticsTests::AnalyticsCalls("firebase.jsonl", "log_event"))
        if (line["parameters"][3]["value"] == "Interstitial") firebase.push_back(line);
    ASSERT_EQ(firebase.size(), 1u);
    EXPECT_EQ(firebase[0]["name"], "ad_impression");
    std::vector<std::string> names;
    for (const auto& parameter : firebase[0]["parameters"]) names.push_back(parameter["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name",
                                               "ad_format", "value", "currency"}));
    EXPECT_EQ(firebase[0]["parameters"][0]["value"], "Applovin");
    // Firebase's value passes through a float, so the expected number is narrowed and widened the
    // same way. An amount of 0.1 would be read back as about 0.1000000015, which is not equal to
    // the original double.
    EXPECT_EQ(firebase[0]["parameters"][4]["value"].get<double>(),
              static_cast<double>(static_cast<float>(amount)));
    EXPECT_EQ(firebase[0]["parameters"][5]["value"], "USD");

    const auto tenjin = AnalyticsTests::AnalyticsCalls("tenjin.jsonl", "send_event");
    std::vector<std::string> interstitials;
    for (const auto& line : tenjin)
        if (line["name"] == "ad_revenue_interstitial") interstitials.push_back(line["value"]);
    // Tenjin gets the amount as text in the event's value. Comparing the whole list checks both
    // the text and that there is just one such event.
    EXPECT_EQ(interstitials,
              std::vector<std::string>{Quorvel::Services::Analytics::DecimalText(amount)});
}

}  // namespace
}  // namespace RulesTests
