/*
 * Writes a provider's debug text to the engine's error log while isDebugLogMessagesActive is set,
 * and otherwise drops it.
 */
#include "quorvel/Services/AnalyticsService/Providers/AnalyticsProvider.h"

#include "engine/base/Debug.h"

namespace Quorvel::Services::Analytics {

void AnalyticsProvider::DebugMessage(const std::string& message) {
    if (isDebugLogMessagesActive) Engine::Debug::LogError(message);
}

}  // namespace Quorvel::Services::Analytics
