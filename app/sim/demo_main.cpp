// A short headless run of the engine on a virtual clock, until the game itself exists.
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/runtime/Runtime.h"

namespace {

class Orbiter : public Engine::Component {
public:
    float radius = 1.0f;
    float degreesPerSecond = 90.0f;
    void Update() override {
        // The angle is kept in degrees and grows by speed times frame time, so the pace doesn't
        // depend on the frame rate. It is not wrapped at 360, because sine and cosine repeat
        // anyway.
        _angle += degreesPerSecond * Engine::Time::deltaTime();
        float rad = _angle * Engine::Mathf::Deg2Rad;
        transform().SetLocalPosition({radius * Engine::Mathf::Cos(rad), 0.0f,
                                      radius * Engine::Mathf::Sin(rad)});
    }

private:
    float _angle = 0.0f;
};

// Unit i gets radius 1 + i and speed 45 * (i + 1), so Unit 0 circles at radius 1 with 45 degrees
// per second and Unit 3 at radius 4 with 180. One second of updates thus takes Unit 3 half a turn,
// to about (-4, 0).
void BuildDemoScene() {
    auto* root = Engine::GameObject::Create("Board");
    for (int i = 0; i < 4; ++i) {
        auto* unit = Engine::GameObject::Create("Unit " + std::to_string(i), &root->transform());
        auto* orbiter = unit->AddComponent<Orbiter>();
        orbiter->radius = 1.0f + static_cast<float>(i);
        orbiter->degreesPerSecond = 45.0f * static_cast<float>(i + 1);
    }
}

}  // namespace

int main() {
    std::puts("tilekeep-demo: a headless demo of the engine (the desktop game is not built yet)");
    // The scene is registered before Start asks for it, and both calls must use the same name.
    Engine::SceneManager::RegisterScene("Demo", BuildDemoScene);
    Engine::Runtime runtime;
    runtime.Start("Demo");
    for (int second = 1; second <= 3; ++second) {
        runtime.RunFor(1.0);
        std::printf("t=%.2fs frames=%d\n", Engine::Time::time(), Engine::Time::frameCount());
        for (auto* unit : Engine::FindObjectsOfType<Orbiter>()) {
            auto p = unit->transform().position();
            std::printf("  %-7s at (%6.2f, %6.2f)\n", unit->gameObject().name().c_str(), p.x, p.z);
        }
    }
    return 0;
}
