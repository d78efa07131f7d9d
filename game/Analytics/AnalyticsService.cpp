/*
 * Registers one service that survives scene loads and hands itself to its controllers once.
 */
#include "game/Analytics/AnalyticsService.h"

#include "engine/core/GameObject.h"

namespace Quorvel::Services::Analytics {

void AnalyticsService::Awake() {
    // An object without this flag neither registers nor sets up its controllers here.
    if (!isInstance) return;
    AnalyticsService* registered = s_instance.Get();
    if (registered && registered != this) {
        Engine::Destroy(&gameObject());
        return;
    }
    s_instance = this;
    Engine::DontDestroyOnLoad(&gameObject());
    Construct();
}

void AnalyticsService::Construct() {
    // GetAnalyticsController calls this too, possibly before Awake, so the flag stops a second
    // round of setup.
    if (_isInitialized) return;
    for (const auto& controller : controllers)
        if (controller) controller->SetupService(this);
    _isInitialized = true;
}

std::string AnalyticsService::ConcatEventName(const std::string& eventName,
                                              const std::string& value) {
    return value.empty() ? eventName : eventName + "_" + value;
}

}  // namespace Quorvel::Services::Analytics
