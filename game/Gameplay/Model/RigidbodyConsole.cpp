/*
 * Copies the velocity of the Rigidbody found in Awake into a public field on every Update; without
 * a body the field is left alone.
 */
#include "game/Gameplay/Model/RigidbodyConsole.h"

#include "engine/physics/Rigidbody.h"

namespace Gameplay::Model {

RigidbodyConsole::RigidbodyConsole() = default;
RigidbodyConsole::RigidbodyConsole(const RigidbodyConsole& other) = default;
RigidbodyConsole::~RigidbodyConsole() = default;

void RigidbodyConsole::Awake() {
    _rigidbody = GetComponent<Engine::Rigidbody>();
}

void RigidbodyConsole::Update() {
    if (_rigidbody) velocity = _rigidbody->velocity();
}

}  // namespace Gameplay::Model
