#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace Engine {
class Rigidbody;
}

namespace Gameplay::Model {

// Shows the body's velocity while the game is inspected; nothing reads it.
class RigidbodyConsole : public Engine::Component {
public:
    RigidbodyConsole();
    RigidbodyConsole(const RigidbodyConsole& other);
    ~RigidbodyConsole() override;

    Engine::Vector3 velocity;

    void Awake() override;
    void Update() override;

private:
    Engine::Ref<Engine::Rigidbody> _rigidbody;
};

}  // namespace Gameplay::Model
