/*
 * Checks the sound catalogue that ships with the game, both its entries and the audio data behind
 * them. The first two tests load the real catalogue: one matches it against the AudioName values,
 * the other reloads each clip and measures peak, RMS and offset, plus the jump where the theme
 * loops. The last two feed small JSON texts to ParseCatalogue to pin down which problems are
 * errors that reject the catalogue and which merely log a warning.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/base/Debug.h"
#include "game/Audio/AudioConfig.h"
#include "game/Audio/AudioExtensions.h"

namespace {

using Audio::AudioConfig;
using Audio::AudioExtensions;
using Audio::AudioName;

// The loop below casts 0 to 17 to AudioName, so the enumerators must run without gaps from 0 and
// this count must change together with the enum.
constexpr int kNames = 18;

TEST(ShippedSoundsTest, TheCatalogueHasOneReadableClipForEveryName) {
    Engine::LogCapture log;
    auto catalogue = AudioConfig::LoadCatalogue();
    ASSERT_TRUE(catalogue.ok()) << catalogue.error();
    // A clip file that cannot be opened is logged as a warning while loading still succeeds, so
    // ok() alone would not notice it.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);
    std::map<std::string, const AudioConfig*> byName;
    // emplace keeps the first entry of a repeated name, which leaves the map smaller than the
    // catalogue. The map holds pointers into the catalogue, so the catalogue has to outlive it.
    for (const AudioConfig& c : catalogue.value()) byName.emplace(c.Name, &c);
    EXPECT_EQ(byName.size(), catalogue.value().size()) << "a name is there twice";
    for (int i = 0; i < kNames; ++i) {
        const std::string name = AudioExtensions::ToName(static_cast<AudioName>(i));
        const auto it = byName.find(name);
        ASSERT_NE(it, byName.end()) << name;
        ASSERT_NE(it->second->AudioClip, nullptr) << name;
        EXPECT_GT(it->second->AudioClip->length(), 0.05f) << name;
        EXPECT_GT(it->second->Volume, 0.0f) << name;
    }
}

// Values are fractions of full scale: a sample of 16384 counts as 16384 / 32768 = 0.5.
struct Levels {
    double peak = 0.0;  // of full scale
    double rms = 0.0;
    double dc = 0.0;
};

// Takes the samples of all channels together, without separating them. The list must not be empty,
// as the sums are divided by its size.
Levels Measure(const std::vector<std::int16_t>& s) {
    Levels l;
    double sum = 0.0, squares = 0.0;
    for (std::int16_t x : s) {
        l.peak = std::max(l.peak, std::abs(x / 32768.0));
        sum += x / 32768.0;
        squares += (x / 32768.0) * (x / 32768.0);
    }
    l.rms = std::sqrt(squares / static_cast<double>(s.size()));
    l.dc = sum / static_cast<double>(s.size());
    return l;
}

// Converts a fraction of full scale to decibels: 1.0 gives 0, 0.5 about -6 and 0.1 gives -20. Zero
// gives minus infinity, so a silent clip fails the lower limits below.
double Db(double v) {
    return 20.0 * std::log10(v);
}

// Heard by numbers: every effect is loud enough and never clips, nothing carries an offset,
// and the theme is a long stereo loop that sits under the effects and joins without a click.
TEST(ShippedSoundsTest, TheClipsAreLevelledAndTheThemeLoopsSeamlessly) {
    auto catalogue = AudioConfig::LoadCatalogue();
    ASSERT_TRUE(catalogue.ok()) << catalogue.error();
    const std::string themeName = AudioExtensions::ToName(AudioName::MusicGameplayLoop);
    // Starts at full scale, the highest peak Measure can return, so that the first effect replaces
    // it or equals it.
    double quietestEffect = 1.0;
    std::vector<std::int16_t> theme;
    int themeChannels = 0;
    for (const AudioConfig& c : catalogue.value()) {
        SCOPED_TRACE(c.Name);
        ASSERT_NE(c.AudioClip, nullptr);
        std::string error;
        auto clip = Engine::AudioClip::LoadWav(c.AudioClip->path, error, true);
        ASSERT_NE(clip, nullptr) << error;
        const Levels l = Measure(clip->samples);
        // 10^(-1/20) is about 0.891, so a sample may reach roughly 29204 of 32768.
        EXPECT_LT(l.peak, std::pow(10.0, -1.0 / 20.0));  // 1 dB of room
        EXPECT_LT(std::abs(l.dc), 0.005);
        // The theme is set aside here and skips the effect limits, which would reject it for its
        // length alone: it has to last at least 30 s, an effect less than 4 s.
        if (c.Name == themeName) {
            theme = clip->samples;
            themeChannels = clip->channels;
            EXPECT_GE(clip->length(), 30.0f);
            continue;
        }
        // As fractions of full scale, the peak must exceed about 0.355 and the RMS about 0.063.
        EXPECT_GT(Db(l.peak), -9.0);
        EXPECT_GT(Db(l.rms), -24.0);
        EXPECT_LT(clip->length(), 4.0f);
        quietestEffect = std::min(quietestEffect, l.peak);
    }
    // Also stops the test when the catalogue has no theme entry: the count is then still 0, and
    // Measure would be given an empty list.
    ASSERT_EQ(themeChannels, 2);
    const Levels t = Measure(theme);
    EXPECT_LT(t.peak, quietestEffect);
    // The theme's RMS has to lie between about 0.018 and 0.1 of full scale, quiet but still
    // audible.
    EXPECT_LT(Db(t.rms), -20.0);
    EXPECT_GT(Db(t.rms), -35.0);

    // The step from the last frame to the first is no larger than the steps inside the music.
    for (int ch = 0; ch < 2; ++ch) {
        // Stereo samples are interleaved, so neighbours in one channel are two apart. Channel 1
        // starts at index 3 and compares it with index 1, then 5 with 3, and so on.
        std::vector<int> steps;
        for (std::size_t i = static_cast<std::size_t>(ch) + 2; i < theme.size(); i += 2)
            steps.push_back(std::abs(theme[i] - theme[i - 2]));
        std::sort(steps.begin(), steps.end());
        // The 99th percentile is used instead of the maximum, so that a few sharp attacks in the
        // music cannot excuse a loud seam. With 1000 sorted steps this is index 990.
        const int p99 = steps[steps.size() * 99 / 100];
        // Compares the channel's sample in the first frame, at index ch, with the one in the last
        // frame, at size - 2 + ch.
        const int seam = std::abs(theme[static_cast<std::size_t>(ch)] -
                                  theme[theme.size() - 2 + static_cast<std::size_t>(ch)]);
        EXPECT_LE(seam, p99) << "channel " << ch;
    }
}

TEST(ShippedSoundsTest, ABadCatalogueNamesTheFileAndTheField) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each text breaks one rule, and the expected message gives the file and, where a field is at
    // fault, its path, with array entries counted from 0. In the line break case the JSON escape
    // becomes a real newline in the value, and the message must show it escaped again so that it
    // stays on one line.
    const Case cases[] = {
        {"[]", "AudioConfig.json: expected an object"},
        {R"({"configs": {}})", "AudioConfig.json: /configs: expected an array"},
        {R"({"configs": [], "extra": 1})", "AudioConfig.json: /extra: unknown"},
        {R"({"configs": [{"AudioClip": "a.wav"}]})", "AudioConfig.json: /configs/0/Name: missing"},
        {R"({"configs": [{"Name": "a"}]})", "AudioConfig.json: /configs/0/AudioClip: missing"},
        {R"({"configs": [{"Name": "a", "AudioClip": "../GameConfig.json"}]})",
         "AudioConfig.json: /configs/0/AudioClip: \"../GameConfig.json\" is not a file name"},
        {R"({"configs": [{"Name": "a", "AudioClip": "../a\nb.wav"}]})",
         "AudioConfig.json: /configs/0/AudioClip: \"../a\\nb.wav\" is not a file name"},
        {R"({"configs": [{"Name": "a", "AudioClip": "a.wav", "Volume": 2}]})",
         "AudioConfig.json: /configs/0/Volume:"},
        {R"({"configs": [{"Name": "a", "AudioClip": "a.wav", "Loud": true}]})",
         "AudioConfig.json: /configs/0/Loud: unknown"},
        {R"({"configs": [)", "AudioConfig.json: not valid JSON"},
    };
    for (const Case& c : cases) {
        // The folder need not exist, because a clip that cannot be opened is not an error. Each
        // failure therefore comes from the text itself.
        auto result = AudioConfig::ParseCatalogue(c.text, "AudioConfig.json", "/nonexistent");
        ASSERT_FALSE(result.ok()) << c.text;
        // rfind with position 0 matches at the very start or not at all, so this is a prefix test.
        // It lets the Volume case leave the wording after the colon open.
        EXPECT_EQ(result.error().rfind(c.error, 0), 0u) << result.error();
    }
}

TEST(ShippedSoundsTest, AMissingClipFileIsAWarningAndLeavesTheEntrySilent) {
    // The capture has to exist before parsing, since the warning is logged during the call.
    Engine::LogCapture log;
    auto result = AudioConfig::ParseCatalogue(
        R"({"configs": [{"Name": "a", "AudioClip": "gone.wav", "Volume": 0.5},
                        {"Name": "b", "AudioClip": "coin_collect.wav"}]})",
        "AudioConfig.json", AudioConfig::SoundFolder());
    ASSERT_TRUE(result.ok()) << result.error();
    ASSERT_EQ(result.value().size(), 2u);
    // The entry stays in the list with its own volume and a null clip, so code that plays a
    // catalogue entry has to expect a missing clip.
    EXPECT_EQ(result.value()[0].AudioClip, nullptr);
    EXPECT_FLOAT_EQ(result.value()[0].Volume, 0.5f);
    ASSERT_NE(result.value()[1].AudioClip, nullptr);
    // The second entry gives no Volume and gets the default of 1. Its clip is named after the
    // entry, "b", and not after the file coin_collect.wav.
    EXPECT_FLOAT_EQ(result.value()[1].Volume, 1.0f);
    EXPECT_EQ(result.value()[1].AudioClip->name, "b");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning,
                             "AudioConfig.json: /configs/0/AudioClip: cannot open the sound file"));
}

}  // namespace
