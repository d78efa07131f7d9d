/*
 * Builds clips either from a plain length or from a WAV file. LoadWav checks the 12-byte file
 * header, then walks the chunks until it meets the sample data, skipping kinds it doesn't know.
 * The format chunk has to come before the data chunk, because the channel count turns the data
 * size into frames. Each failure sets the error text and returns null, so no half-filled clip gets
 * out.
 */
#include "engine/audio/AudioClip.h"

#include <fmt/format.h>

#include <array>
#include <cstring>
#include <fstream>

namespace Engine {

namespace {

// WAV numbers are little-endian; assembling them by shifts gives the same result on any host. The
// bytes 44 AC 00 00 (hex) give 44100.
std::uint32_t U32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, float seconds, int frequency,
                                             int channels) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->frequency = frequency;
    clip->channels = channels;
    // Adding 0.5 rounds to the nearest frame, where the cast alone would cut off. 0.7f is slightly
    // below 0.7, so at 44100 the product is about 30869.9995: cut off it would be 30869, rounded
    // it is 30870.
    clip->frames = static_cast<std::int64_t>(static_cast<double>(seconds) * frequency + 0.5);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& path, std::string& error,
                                              bool withSamples) {
    const std::string file = path.string();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = fmt::format("cannot open the sound file \"{}\"", file);
        return nullptr;
    }
    std::array<unsigned char, 12> riff{};
    if (!in.read(reinterpret_cast<char*>(riff.data()), riff.size()) ||
        std::memcmp(riff.data(), "RIFF", 4) != 0 || std::memcmp(riff.data() + 8, "WAVE", 4) != 0) {
        error = fmt::format("\"{}\" is not a WAV file", file);
        return nullptr;
    }
    bool haveFormat = false;
    int channels = 0;
    int frequency = 0;
    while (true) {
        std::array<unsigned char, 8> chunk{};
        // Running out of file also ends the loop here, so a file without a data chunk is reported
        // instead of being searched forever.
        if (!in.read(reinterpret_cast<char*>(chunk.data()), chunk.size())) {
            error = fmt::format("\"{}\" has no data chunk", file);
            return nullptr;
        }
        const std::uint32_t size = U32(chunk.data() + 4);
        if (std::memcmp(chunk.data(), "fmt ", 4) == 0) {
            std::array<unsigned char, 16> format{};
            if (size < format.size() || !in.read(reinterpret_cast<char*>(format.data()), 16)) {
                error = fmt::format("\"{}\" has a short format chunk", file);
                return nullptr;
            }
            const int tag = U16(format.data());
            channels = U16(format.data() + 2);
            // A rate too large for int turns negative here and is then refused by the lower bound
            // below.
            frequency = static_cast<int>(U32(format.data() + 4));
            const int bits = U16(format.data() + 14);
            if (tag != 1 || bits != 16 || channels < 1 || channels > 2 || frequency < 8000 ||
                frequency > 192000) {
                error = fmt::format("\"{}\" is not 16-bit PCM in one or two channels", file);
                return nullptr;
            }
            haveFormat = true;
            // Skips what is left of a longer format chunk, plus the pad byte that follows an odd
            // size. Size 16 skips nothing, size 18 skips 2 bytes.
            in.seekg(static_cast<std::streamoff>(size - 16 + (size & 1u)), std::ios::cur);
        } else if (std::memcmp(chunk.data(), "data", 4) == 0) {
            if (!haveFormat) {
                error = fmt::format("\"{}\" has its data before its format", file);
                return nullptr;
            }
            auto clip = std::make_shared<AudioClip>();
            clip->name = path.stem().string();
            clip->path = path;
            clip->frequency = frequency;
            clip->channels = channels;
            // A frame is one 16-bit sample per channel, so 10 bytes of stereo make 10 / 4 = 2
            // frames and the spare bytes are ignored. The count comes from the chunk's declared
            // size; the data itself is read only with withSamples.
            clip->frames = static_cast<std::int64_t>(size / (2u * static_cast<unsigned>(channels)));
            if (withSamples) {
                clip->samples.resize(static_cast<std::size_t>(clip->frames * channels));
                const auto bytes = static_cast<std::streamsize>(clip->samples.size() * 2);
                std::vector<unsigned char> raw(static_cast<std::size_t>(bytes));
                if (!in.read(reinterpret_cast<char*>(raw.data()), bytes)) {
                    error = fmt::format("\"{}\" ends inside its data", file);
                    return nullptr;
                }
                // The cast to a signed type restores negative samples: the bytes FF FF read as
                // 65535 and become -1.
                for (std::size_t i = 0; i < clip->samples.size(); ++i)
                    clip->samples[i] = static_cast<std::int16_t>(U16(raw.data() + 2 * i));
            }
            return clip;
        } else {
            in.seekg(static_cast<std::streamoff>(size + (size & 1u)), std::ios::cur);
        }
    }
}

}  // namespace Engine
