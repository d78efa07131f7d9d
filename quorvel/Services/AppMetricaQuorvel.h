#pragma once

#include "sdk/Analytics/AppMetricaSdk.h"

namespace Quorvel::Services {

// Activates AppMetrica, with the settings of the shared services asset unless told otherwise.
class AppMetricaQuorvel final : public Sdk::Analytics::AppMetricaActivation {
public:
    bool _loadSettingsFromQuorvelSettings = true;

    void Awake() override;
};

}  // namespace Quorvel::Services
