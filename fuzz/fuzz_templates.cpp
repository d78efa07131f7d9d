// libFuzzer target: Templates.json's text through the template settings loader.
#include <cmath>

#include "fuzz/FuzzCheck.h"
#include "game/Content/TemplateSettings.h"

namespace {

bool IsSize(const Engine::Vector3& v) {
    return v.x > 0.0f && v.y > 0.0f && v.z > 0.0f && v.x <= 10.0f && v.y <= 10.0f && v.z <= 10.0f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto result = Content::TemplateSettings::FromText(Fuzz::Text(data, size), "Templates.json");
    if (!result) {
        Fuzz::RequireCleanError(result.error(), "Templates.json: ");
        return 0;
    }
    // The physics builds boxes and spheres of these: they must be finite and positive.
    const Content::TemplateSettings& s = result.value();
    for (const auto* b : {&s.castle, &s.farm, &s.spyShelter, &s.tower})
        Fuzz::Require(IsSize(b->colliderSize) && b->lives >= 1 && b->lives <= 3, "building");
    Fuzz::Require(IsSize(s.tileBoxSize) && IsSize(s.tileVolumeSize) && IsSize(s.treeColliderSize),
                  "tile or tree size");
    for (const auto* u : {&s.farmer, &s.spy, &s.warrior})
        Fuzz::Require(u->sphereRadius > 0.0f && u->sphereRadius <= 10.0f &&
                          std::isfinite(u->speed.x) && std::isfinite(u->speed.z),
                      "unit");
    return 0;
}
