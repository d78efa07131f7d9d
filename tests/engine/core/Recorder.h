/*
 * Turns lifecycle callbacks into a flat list of strings, so a test can compare the order in which
 * objects receive them with an expected sequence. The recorders share one list for the whole
 * program, and nothing here empties it, so entries from earlier use stay until the caller clears
 * it.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace EngineTest {

// Appends "<tag>.<Callback>" for every lifecycle callback it receives.
inline std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

class Recorder : public Engine::Component {
public:
    std::string tag = "r";

    void Awake() override { Log().push_back(tag + ".Awake"); }
    void OnEnable() override { Log().push_back(tag + ".OnEnable"); }
    void Start() override { Log().push_back(tag + ".Start"); }
    void Update() override { Log().push_back(tag + ".Update"); }
    void FixedUpdate() override { Log().push_back(tag + ".FixedUpdate"); }
    void LateUpdate() override { Log().push_back(tag + ".LateUpdate"); }
    void OnDisable() override { Log().push_back(tag + ".OnDisable"); }
    void OnDestroy() override { Log().push_back(tag + ".OnDestroy"); }
};

inline Recorder* MakeRecorder(const std::string& tag, Engine::Transform* parent = nullptr) {
    Engine::ConstructionScope scope;
    auto* go = Engine::GameObject::Create(tag, parent);
    auto* r = go->AddComponent<Recorder>();
    // Set only after AddComponent returns, so a callback run inside that call would be logged
    // under the default "r". The scope declared above lives until the return and therefore covers
    // this assignment.
    r->tag = tag;
    return r;
}

}  // namespace EngineTest
