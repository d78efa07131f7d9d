#pragma once

#include "quorvel/Data/AdType.h"

namespace Quorvel::Services {

// One entry of the start-load order.
struct AdTypeOrder {
    bool isStartLoadImmediately = false;
    AdType adType = AdType::None;
};

}  // namespace Quorvel::Services
