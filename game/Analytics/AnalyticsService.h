#pragma once

#include <string>
#include <typeinfo>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/Analytics/AnalyticsController.h"

namespace Quorvel::Services::Analytics {

// Routes analytics to the providers and hands out its controllers by type. The providers arrive
// with the analytics issue; until then nothing is sent.
class AnalyticsService : public Engine::Component {
public:
    bool isInstance = false;
    std::vector<Engine::Ref<AnalyticsController>> controllers;

    static AnalyticsService* Instance() { return s_instance.Get(); }

    void Awake() override;

    // The controller of concrete type T, or null with the error "Unknown controller type {0}".
    template <class T>
    T* GetAnalyticsController();

    static std::string ConcatEventName(const std::string& eventName, const std::string& value);

private:
    void Construct();

    bool _isInitialized = false;
    static inline Engine::Ref<AnalyticsService> s_instance;
};

template <class T>
T* AnalyticsService::GetAnalyticsController() {
    Construct();
    for (const auto& controller : controllers)
        if (controller && typeid(*controller.Get()) == typeid(T))
            return static_cast<T*>(controller.Get());
    Engine::Debug::LogError("Unknown controller type " +
                            Engine::DemangledTypeName(typeid(T).name()));
    return nullptr;
}

}  // namespace Quorvel::Services::Analytics
