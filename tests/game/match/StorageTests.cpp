/*
 * Checks how settings and progress reach the preference store: typed reads and writes through
 * PreferenceStorage, the number and text forms of DateTime, and the level and sound settings of
 * ProgressService. Many tests write through one layer and read through the other with raw Prefs
 * calls, so they fix the stored form and not just the round trip. Both fixtures hold a
 * PrefsFolder, which points the global store at an empty folder for each test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/platform/Prefs.h"
#include "game/Data/Constants.h"
#include "game/Data/DateTime.h"
#include "game/Data/PreferenceStorage.h"
#include "game/Services/ProgressService.h"
#include "tests/game/match/PrefsFolder.h"

namespace {

using Data::DateTime;
using Data::DateTimeKind;
using Data::FormatException;
using Data::PreferenceStorage;
using Engine::Prefs;

class StorageTest : public ::testing::Test {
protected:
    // Declared before storage, so the store already points at the new folder when storage is built
    // and still does when storage is destroyed.
    MatchTests::PrefsFolder folder;
    PreferenceStorage storage;
};

TEST_F(StorageTest, GetIntOfMissingKeyStoresTheDefault) {
    EXPECT_FALSE(storage.HasKey("Coins"));
    EXPECT_EQ(storage.GetInt("Coins", 7), 7);
    EXPECT_TRUE(Prefs::HasKey("Coins"));
    // The stored default wins over a later, different default.
    EXPECT_EQ(storage.GetInt("Coins", 99), 7);
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("Coins", 0), 7);
}

TEST_F(StorageTest, BoolReadsAnyNonZeroIntegerAsTrue) {
    struct Case {
        int stored;
        bool expected;
    };
    for (const Case& c : {Case{2, true}, Case{1, true}, Case{-1, true}, Case{0, false}}) {
        Prefs::SetInt("Flag", c.stored);
        // The default passed in is the opposite of the expected answer, so a read that fell back
        // to it would fail.
        EXPECT_EQ(storage.GetBool("Flag", !c.expected), c.expected) << "stored " << c.stored;
    }
}

TEST_F(StorageTest, BoolIsWrittenAsOneOrZero) {
    storage.SetBool("Flag", false);
    // The -1 default is neither stored form, so a key that was not written would show up here.
    EXPECT_EQ(Prefs::GetInt("Flag", -1), 0);
    storage.SetBool("Flag", true);
    EXPECT_EQ(Prefs::GetInt("Flag", -1), 1);
    EXPECT_TRUE(storage.GetBool("Missing", true));
    EXPECT_EQ(Prefs::GetInt("Missing", -1), 1);
}

// Unlike the integer, bool and date reads, this one takes no default, and it leaves a missing key
// missing.
TEST_F(StorageTest, GetStringOfMissingKeyIsEmptyAndWritesNothing) {
    EXPECT_EQ(storage.GetString("Name"), "");
    EXPECT_FALSE(Prefs::HasKey("Name"));
    storage.SetString("Name", "Tilekeep");
    EXPECT_EQ(storage.GetString("Name"), "Tilekeep");
}

TEST_F(StorageTest, AddIntStartsFromTheDefaultOfAMissingKey) {
    // The missing key counts as 5, so 5 + 3 stores 8. The second call ignores the default and adds
    // to the stored value: 8 + 3 = 11.
    storage.AddInt("Counter", 3, 5);
    EXPECT_EQ(Prefs::GetInt("Counter", 0), 8);
    storage.AddInt("Counter", 3, 5);
    EXPECT_EQ(Prefs::GetInt("Counter", 0), 11);
    Prefs::Reload();
    EXPECT_EQ(storage.GetInt("Counter", 0), 11);
}

// A day is 24 * 60 * 60 seconds of 10,000,000 ticks, which gives 864000000000. MaxTicks is the
// last tick of the year 9999, so the whole second 23:59:59 starts TicksPerSecond - 1 ticks before
// it.
TEST(DateTimeTest, DatesCountTicksFromYearOne) {
    EXPECT_EQ(DateTime::FromDate(1, 1, 1).ticks, 0);
    EXPECT_EQ(DateTime::FromDate(1, 1, 2).ticks, 864000000000);
    EXPECT_EQ(DateTime::FromDate(2020, 1, 1).ticks, 637134336000000000);
    EXPECT_EQ(DateTime::FromDate(2024, 3, 1).ticks - DateTime::FromDate(2024, 2, 28).ticks,
              2 * 864000000000);  // a leap day between
    EXPECT_EQ(DateTime::FromDate(9999, 12, 31, 23, 59, 59).ticks,
              DateTime::MaxTicks - (DateTime::TicksPerSecond - 1));
}

TEST(DateTimeTest, BinaryFormKeepsTheKindInTheTopTwoBits) {
    const std::int64_t ticks = DateTime::FromDate(2020, 1, 1).ticks;
    struct Case {
        DateTimeKind kind;
        std::int64_t binary;
    };
    // Unspecified sets neither top bit, Utc sets bit 62 and Local sets bit 63. The Local value is
    // built unsigned because 1 shifted by 63 does not fit a signed 64-bit integer; converted back
    // it is negative, so its stored text starts with a minus sign.
    const Case cases[] = {
        {DateTimeKind::Unspecified, ticks},
        {DateTimeKind::Utc, ticks | (std::int64_t{1} << 62)},
        {DateTimeKind::Local,
         static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks) | (std::uint64_t{1} << 63))},
    };
    for (const Case& c : cases) {
        const DateTime value(ticks, c.kind);
        EXPECT_EQ(value.ToBinary(), c.binary);
        EXPECT_EQ(value.ToStorageText(), std::to_string(c.binary));
        EXPECT_EQ(DateTime::FromBinary(c.binary), value);
        EXPECT_EQ(DateTime::FromStorageText(value.ToStorageText()), value);
    }
    EXPECT_LT(DateTime(ticks, DateTimeKind::Local).ToBinary(), 0);
}

TEST(DateTimeTest, TicksBeyondTheLastDayAreRefused) {
    // MaxTicks + 1 is still below bit 62, so it is the range of the ticks that is refused here and
    // not a kind.
    EXPECT_THROW(DateTime::FromBinary(DateTime::MaxTicks + 1), std::out_of_range);
    EXPECT_NO_THROW(DateTime::FromBinary(DateTime::MaxTicks));
}

TEST(DateTimeTest, StorageTextAcceptsBlanksAndASignOnly) {
    EXPECT_EQ(DateTime::FromStorageText(" 42\t").ticks, 42);
    EXPECT_EQ(DateTime::FromStorageText("+42").ticks, 42);
    for (const char* text :
         {"", "   ", "not a number", "12.5", "0x10", "42abc", "+-42", "99999999999999999999"}) {
        // The twenty-digit number is too large for 64 bits, and it is reported as a format error
        // like the malformed texts.
        EXPECT_THROW(DateTime::FromStorageText(text), FormatException) << '"' << text << '"';
    }
}

TEST_F(StorageTest, DateTimeOfMissingKeyIsStoredAsText) {
    const DateTime fallback = DateTime::FromDate(2021, 6, 15, 12, 30, 0, DateTimeKind::Utc);
    EXPECT_EQ(storage.GetDateTime("Last", fallback), fallback);
    // The text is the binary form in decimal, which is how the kind survives storage along with
    // the ticks.
    EXPECT_EQ(Prefs::GetString("Last"), std::to_string(fallback.ToBinary()));

    const DateTime later = DateTime::FromDate(2022, 1, 1, 0, 0, 0, DateTimeKind::Local);
    storage.SetDateTime("Last", later);
    Prefs::Reload();
    EXPECT_EQ(storage.GetDateTime("Last", fallback), later);
}

// The default is for missing keys only: unreadable text throws and is not overwritten.
TEST_F(StorageTest, DateTimeThatIsNotANumberFailsAndStaysStored) {
    Prefs::SetString("Last", "yesterday");
    EXPECT_THROW(storage.GetDateTime("Last", DateTime()), FormatException);
    EXPECT_EQ(Prefs::GetString("Last"), "yesterday");
}

class ProgressServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        progress =
            Engine::GameObject::Create("Services")->AddComponent<Services::ProgressService>();
    }
    // TearDown runs before the members are destroyed, so the service goes away while the store
    // still points at the test's folder.
    void TearDown() override { Engine::ObjectRegistry::Instance().DestroyAll(); }

    MatchTests::PrefsFolder folder;
    Services::ProgressService* progress = nullptr;
};

TEST_F(ProgressServiceTest, FreshInstallReadsDefaultsAndLeavesThemInTheStore) {
    using Keys = Data::Constants::Data;
    EXPECT_EQ(progress->CurrentLevel(), 0);
    EXPECT_TRUE(progress->IsMusicOn());
    EXPECT_TRUE(progress->IsSoundOn());
    EXPECT_EQ(Prefs::GetInt(Keys::CurrentLevel, -1), 0);
    EXPECT_EQ(Prefs::GetInt(Keys::IsMusicOn, -1), 1);
    EXPECT_EQ(Prefs::GetInt(Keys::IsSoundOn, -1), 1);
}

TEST_F(ProgressServiceTest, AnyStoredIndexReadsAsOneThatCanGrowWithoutOverflow) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // Negative values read as 0, and the largest integer reads as one less, so that adding 1 still
    // fits.
    const std::pair<std::int32_t, std::int32_t> cases[] = {
        {-1, 0}, {std::numeric_limits<std::int32_t>::min(), 0}, {kMax, kMax - 1}, {41, 41}};
    for (auto [stored, read] : cases) {
        Prefs::SetInt("CurrentLevel", stored);
        EXPECT_EQ(progress->CurrentLevel(), read) << stored;
        progress->IncreaseCurrentLevel();  // no signed overflow under the sanitizers
        // Not read + 1, because at the top the index cannot grow: kMax - 1 goes up to kMax, which
        // reads as kMax - 1 again.
        EXPECT_GE(progress->CurrentLevel(), read) << stored;
    }
}

TEST_F(ProgressServiceTest, EveryReadAndWriteGoesToTheStore) {
    progress->IncreaseCurrentLevel();
    EXPECT_EQ(Prefs::GetInt("CurrentLevel", -1), 1);

    // No bound: the index keeps growing past the authored levels.
    progress->SetCurrentLevel(72);
    progress->IncreaseCurrentLevel();
    EXPECT_EQ(progress->CurrentLevel(), 73);

    progress->SetIsMusicOn(false);
    progress->SetIsSoundOn(false);
    EXPECT_EQ(Prefs::GetInt("IsMusicOn", -1), 0);
    EXPECT_EQ(Prefs::GetInt("IsSoundOn", -1), 0);

    // Another caller's write is seen at once: nothing is cached.
    Prefs::SetInt("IsMusicOn", 2);
    EXPECT_TRUE(progress->IsMusicOn());
}

}  // namespace
