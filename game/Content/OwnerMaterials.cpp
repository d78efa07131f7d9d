/*
 * Turns the tuned colours into materials and picks the one for an owner. Create makes a separate
 * material for each colour, and For chooses among the five owner ones. The outline and cross
 * colours are fixed here, so the tuning does not reach them.
 */
#include "game/Content/OwnerMaterials.h"

#include "game/Gameplay/Model/OwnerColor.h"

namespace Content {

namespace {

std::shared_ptr<Engine::Material> Make(const char* name, const Engine::Color& color) {
    auto material = std::make_shared<Engine::Material>(name);
    material->SetColor(color);
    return material;
}

}  // namespace

OwnerMaterials OwnerMaterials::Create(const TemplateSettings& settings) {
    OwnerMaterials m;
    m.unowned = Make("Unowned", settings.unownedColor);
    m.main = Make("Main", settings.mainColor);
    m.red = Make("Red", settings.redColor);
    m.purple = Make("Purple", settings.purpleColor);
    m.yellow = Make("Yellow", settings.yellowColor);
    m.outline = Make("Outline", Engine::Color(0.2f, 0.9f, 0.3f, 1.0f));
    m.redCross = Make("RedCross", Engine::Color(0.95f, 0.1f, 0.1f, 1.0f));
    return m;
}

const std::shared_ptr<Engine::Material>& OwnerMaterials::For(Gameplay::Model::Player owner) const {
    // The five arguments share one type, so a swapped pair would still compile and colour the
    // wrong owner.
    return Gameplay::Model::ForOwner(owner, unowned, main, red, purple, yellow);
}

}  // namespace Content
