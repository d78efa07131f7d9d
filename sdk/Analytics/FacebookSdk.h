#pragma once

#include <functional>

namespace Sdk::Analytics {

// Stand-in for the Facebook SDK: records every call in analytics/facebook.jsonl. Initialising
// completes after the stand-in settings' latency, on the main thread.
class FacebookSdk {
public:
    static bool IsInitialized();
    // `onInitComplete` runs when initialisation ends, succeeded or not; `onHideUnity` is kept for
    // the visibility changes, of which the stand-in has none.
    static void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity);
    static void ActivateApp();

    // Forgets the initialisation (tests, the sim between runs).
    static void Reset();
};

}  // namespace Sdk::Analytics
