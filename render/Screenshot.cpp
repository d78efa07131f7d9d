/*
 * Checks that a pixel buffer matches its stated size, compresses it to PNG in memory through stb,
 * then puts the bytes on disk in one write. Each stage that fails fills `error` and returns false;
 * on success `error` is left as it was.
 */
#include "render/Screenshot.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace Render {

bool WritePng(const std::filesystem::path& file, int width, int height,
              const std::vector<std::uint8_t>& rgba, std::string& error) {
    // The sign test comes first, so the casts to size_t never see a negative number. A 2x3 picture
    // needs exactly 2 * 3 * 4 = 24 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        error = fmt::format("{}: {}x{} pixels do not match {} bytes of RGBA", file.string(), width,
                            height, rgba.size());
        return false;
    }
    // Encoded in memory and written here, so that a failing write or close (a full disk) is
    // seen: stb's own file writer ignores both.
    std::vector<char> png;
    // stb takes a plain function pointer, so the lambda captures nothing and reaches `png` through
    // the context argument.
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<char>*>(context);
        out->insert(out->end(), static_cast<char*>(data), static_cast<char*>(data) + size);
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) {
        error = fmt::format("{}: the picture cannot be encoded", file.string());
        return false;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out) out.write(png.data(), static_cast<std::streamsize>(png.size()));
    // Closing flushes what is still buffered and sets the stream's fail state on error, so the
    // single test below covers opening, writing and closing.
    if (out) out.close();
    if (!out) {
        // Copied before the formatting below can change errno; zero leaves the reason out of the
        // message.
        const int err = errno;
        error = fmt::format("{}: cannot be written{}", file.string(),
                            err ? fmt::format(": {}", std::strerror(err)) : std::string());
        return false;
    }
    return true;
}

}  // namespace Render
