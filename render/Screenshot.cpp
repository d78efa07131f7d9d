#include "render/Screenshot.h"

#include <fmt/format.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace Render {

bool WritePng(const std::filesystem::path& file, int width, int height,
              const std::vector<std::uint8_t>& rgba, std::string& error) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        error = fmt::format("{}: {}x{} pixels do not match {} bytes of RGBA", file.string(), width,
                            height, rgba.size());
        return false;
    }
    if (!stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4)) {
        error = fmt::format("{}: cannot be written", file.string());
        return false;
    }
    return true;
}

}  // namespace Render
