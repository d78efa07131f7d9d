/*
 * Checks AudioClip::LoadWav against WAV files built byte by byte. Wav puts a file together from
 * the numbers Put writes, the fixture's Write stores it in a directory of the test's own, and the
 * tests load it and look at the clip or at the error text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

using namespace Engine;

namespace {

namespace fs = std::filesystem;

// Writes the lowest bytes of v with the least significant first, as WAV needs: 8000 in four bytes
// is 0x1F40 and becomes 40 1F 00 00.
void Put(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xffu));
}

// A WAV file with a chunk before its format, as some writers add.
std::string Wav(int channels, int bits, int frequency, const std::vector<std::int16_t>& samples,
                int tag = 1) {
    std::string data;
    for (std::int16_t s : samples) Put(data, static_cast<std::uint16_t>(s), 2);
    std::string out = "RIFF";
    // The RIFF size counts what follows it: 4 for WAVE, 12 for the padded LIST chunk, 24 for the
    // format chunk, 8 for the data header, then the samples. Eight samples give 48 + 16 = 64.
    Put(out, static_cast<std::uint32_t>(4 + 8 + 3 + 1 + 8 + 16 + 8 + data.size()), 4);
    out += "WAVE";
    out += "LIST";
    // The size says 3, without the padding byte, so a reader that does not round up to an even
    // offset looks for the format chunk one byte too early.
    Put(out, 3, 4);
    out += "abc";
    out.push_back('\0');  // padding of the odd chunk
    out += "fmt ";
    Put(out, 16, 4);
    Put(out, static_cast<std::uint32_t>(tag), 2);
    Put(out, static_cast<std::uint32_t>(channels), 2);
    Put(out, static_cast<std::uint32_t>(frequency), 4);
    Put(out, static_cast<std::uint32_t>(frequency * channels * bits / 8), 4);
    Put(out, static_cast<std::uint32_t>(channels * bits / 8), 2);
    Put(out, static_cast<std::uint32_t>(bits), 2);
    out += "data";
    Put(out, static_cast<std::uint32_t>(data.size()), 4);
    return out + data;
}

class AudioClipTest : public ::testing::Test {
protected:
    fs::path Write(const std::string& name, const std::string& bytes) {
        const fs::path path = dir / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    void SetUp() override {
        dir =
            fs::temp_directory_path() /
            ("tilekeep-clips-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(AudioClipTest, AWavFileGivesItsLengthAndOnRequestItsSamples) {
    const std::vector<std::int16_t> samples = {0, 1000, -1000, 32767, -32768, 5, 6, 7};
    // Eight samples over two channels make 4 frames, which last 4 / 8000 s.
    const fs::path path = Write("pop.wav", Wav(2, 16, 8000, samples));
    std::string error;
    auto header = AudioClip::LoadWav(path, error);
    ASSERT_NE(header, nullptr) << error;
    EXPECT_EQ(header->name, "pop");
    EXPECT_EQ(header->channels, 2);
    EXPECT_EQ(header->frames, 4);
    EXPECT_FLOAT_EQ(header->length(), 4.0f / 8000.0f);
    EXPECT_TRUE(header->samples.empty());
    auto full = AudioClip::LoadWav(path, error, true);
    ASSERT_NE(full, nullptr) << error;
    EXPECT_EQ(full->samples, samples);
}

TEST_F(AudioClipTest, AFileThatIsNoSixteenBitPcmWavIsRefusedWithItsName) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    };
    // With Wav's layout the format chunk's body starts at byte 32 and the data chunk at 48. A cut
    // at 40 leaves 8 of the format's 16 bytes, and a cut at 48 drops the data chunk whole.
    const Case cases[] = {
        {"text.wav", "hello, this is no sound", "is not a WAV file"},
        {"eight.wav", Wav(1, 8, 8000, {1, 2}), "is not 16-bit PCM"},
        {"float.wav", Wav(1, 16, 8000, {1, 2}, 3), "is not 16-bit PCM"},
        {"surround.wav", Wav(6, 16, 8000, {1, 2, 3, 4, 5, 6}), "is not 16-bit PCM"},
        {"cut.wav", Wav(1, 16, 8000, {1, 2, 3}).substr(0, 40), "has a short format chunk"},
        {"nodata.wav", Wav(1, 16, 8000, {1, 2, 3}).substr(0, 48), "has no data chunk"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(AudioClip::LoadWav(Write(c.name, c.bytes), error, true), nullptr) << c.name;
        EXPECT_NE(error.find(c.name), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    std::string error;
    EXPECT_EQ(AudioClip::LoadWav(dir / "missing.wav", error), nullptr);
    EXPECT_NE(error.find("cannot open the sound file"), std::string::npos) << error;
    // Samples promised by the header but not in the file.
    std::string shortData = Wav(1, 16, 8000, {1, 2, 3, 4});
    // Cuts two of the four samples, while the data chunk still promises 8 bytes.
    shortData.resize(shortData.size() - 4);
    EXPECT_EQ(AudioClip::LoadWav(Write("short.wav", shortData), error, true), nullptr);
    EXPECT_NE(error.find("ends inside its data"), std::string::npos) << error;
}

}  // namespace
