#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "sdk/Analytics/Value.h"

namespace Quorvel::Services::Analytics {

// An event parameter's value: a text, an integer, a double or a bool.
using AnalyticsValue = Sdk::Analytics::Value;
// Event parameters as a map...
using AnalyticsValues = std::map<std::string, AnalyticsValue>;
// ...or as pairs in the caller's order.
using AnalyticsData = std::vector<std::pair<std::string, AnalyticsValue>>;

}  // namespace Quorvel::Services::Analytics
