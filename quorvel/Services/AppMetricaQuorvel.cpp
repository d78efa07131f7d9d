#include "quorvel/Services/AppMetricaQuorvel.h"

#include "quorvel/Data/QuorvelSettings.h"

namespace Quorvel::Services {

void AppMetricaQuorvel::Awake() {
    // A missing or broken asset has been reported by Load; the component's own settings serve.
    const auto settings = _loadSettingsFromQuorvelSettings ? QuorvelSettings::Load() : nullptr;
    if (settings) {
        apiKey = settings->appMetricaApiKey;
        exceptionsReporting = settings->exceptionReporting;
        sessionTimeoutSec = settings->sessionTimeoutSec;
        locationTracking = settings->locationTracking;
        logs = settings->logs;
        handleFirstActivationAsUpdate = settings->handleFirstActivationAsUpdate;
        statisticsSending = settings->statisticSending;
    }
    AppMetricaActivation::Awake();
}

}  // namespace Quorvel::Services
