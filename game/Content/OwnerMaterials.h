#pragma once

#include <memory>

#include "engine/rendering/Material.h"
#include "game/Content/TemplateSettings.h"
#include "game/Gameplay/Model/Player.h"

namespace Content {

// One shared material per owner colour; tiles, buildings and units all draw with these.
struct OwnerMaterials {
    std::shared_ptr<Engine::Material> unowned;
    std::shared_ptr<Engine::Material> main;
    std::shared_ptr<Engine::Material> red;
    std::shared_ptr<Engine::Material> purple;
    std::shared_ptr<Engine::Material> yellow;
    // The placement mark's outline and cross.
    std::shared_ptr<Engine::Material> outline;
    std::shared_ptr<Engine::Material> redCross;

    static OwnerMaterials Create(const TemplateSettings& settings);

    const std::shared_ptr<Engine::Material>& For(Gameplay::Model::Player owner) const;
};

}  // namespace Content
