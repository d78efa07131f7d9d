#pragma once

#include <string>

namespace Gameplay::Controllers {
struct MatchEvent;
}

namespace Sim {

// One match event as a JSON object on one line: "t" (game seconds since the level started),
// "rt" (real seconds since then), "event" and the event's own fields.
std::string TraceLine(const Gameplay::Controllers::MatchEvent& event, double gameSeconds,
                      double realSeconds);

// Seconds rounded to the microsecond, so that lines stay short and equal runs print alike.
double RoundSeconds(double seconds);

}  // namespace Sim
