/*
 * Keeps one process-wide table of 32 layer names and translates between names, indices and bit
 * masks. Lookups scan the table from layer 0, so a name given to two layers resolves to the lower
 * one. Access is not synchronised, so renaming must not overlap with lookups on other threads.
 */
#include "engine/physics/LayerMask.h"

#include <array>

#include "engine/base/Debug.h"

namespace Engine {

namespace {
std::array<std::string, LayerMask::kLayerCount> BuiltInNames() {
    std::array<std::string, LayerMask::kLayerCount> names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

std::array<std::string, LayerMask::kLayerCount>& Names() {
    // Built on first use, so it is ready even for calls made during static initialisation.
    static std::array<std::string, LayerMask::kLayerCount> names = BuiltInNames();
    return names;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view layerName) {
    // Unnamed layers hold an empty string, which would otherwise match.
    if (layerName.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kLayerCount; ++i)
        if (names[i] == layerName) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[layer];
}

bool LayerMask::HasName(int layer, std::string_view name) {
    if (layer < 0 || layer >= kLayerCount) return name.empty();
    return Names()[layer] == name;
}

int LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
    std::uint32_t mask = 0;
    for (std::string_view name : layerNames) {
        int layer = NameToLayer(name);
        // The unsigned shift keeps bit 31 usable; Default and Water give 1 | 16 = 17.
        if (layer >= 0) mask |= 1u << layer;
    }
    return static_cast<int>(mask);
}

bool LayerMask::SetLayerName(int layer, std::string_view name) {
    if (layer < 0 || layer >= kLayerCount) {
        Debug::LogError(
            fmt::format("LayerMask::SetLayerName: layer {} is out of range 0..31", layer));
        return false;
    }
    Names()[layer] = std::string(name);
    return true;
}

void LayerMask::ResetLayerNames() {
    Names() = BuiltInNames();
}

}  // namespace Engine
