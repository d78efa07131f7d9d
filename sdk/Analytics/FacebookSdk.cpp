/*
 * Simulates an SDK whose initialisation finishes later: Init logs the call and starts a coroutine
 * that waits the configured seconds, sets the flag, logs again and calls back. The calls share one
 * static state with the log, the flag and a generation counter. Reset clears the flag and advances
 * the counter, which silences coroutines still waiting.
 */
#include "sdk/Analytics/FacebookSdk.h"

#include <utility>

#include "engine/async/Delay.h"
#include "engine/async/Task.h"
#include "sdk/Analytics/CallLog.h"
#include "sdk/Analytics/StandInSettings.h"

namespace Sdk::Analytics {

namespace {

struct FacebookState {
    CallLog log{"facebook.jsonl"};
    bool initialized = false;
    // Advances on Reset, so that an initialisation started before it ends unseen.
    unsigned generation = 0;
};

FacebookState& TheFacebookState() {
    static FacebookState state;
    return state;
}

// Parameters are taken by value because the coroutine must own them after Init has returned.
Engine::Task<> CompleteInit(float seconds, bool succeeds, unsigned generation,
                            std::function<void()> onInitComplete) {
    co_await Engine::DelaySeconds(seconds);
    FacebookState& state = TheFacebookState();
    // Started at generation 0 and reset to 1 meanwhile, it stops here: no flag, line or callback.
    if (state.generation != generation) co_return;
    state.initialized = succeeds;
    state.log.Write({{"call", "init_completed"}, {"initialized", succeeds}});
    if (onInitComplete) onInitComplete();
}

}  // namespace

bool FacebookSdk::IsInitialized() {
    FacebookState& state = TheFacebookState();
    state.log.Write({{"call", "is_initialized"}, {"result", state.initialized}});
    return state.initialized;
}

void FacebookSdk::Init(std::function<void()> onInitComplete,
                       std::function<void(bool)> /*onHideUnity*/) {
    FacebookState& state = TheFacebookState();
    state.log.Write({{"call", "init"}});
    const StandInSettings& settings = StandInSettings::Current();
    CompleteInit(settings.facebookInitializeSeconds, settings.facebookInitializeSucceeds,
                 state.generation, std::move(onInitComplete));
}

void FacebookSdk::ActivateApp() {
    TheFacebookState().log.Write({{"call", "activate_app"}});
}

void FacebookSdk::Reset() {
    FacebookState& state = TheFacebookState();
    state.initialized = false;
    ++state.generation;
}

}  // namespace Sdk::Analytics
