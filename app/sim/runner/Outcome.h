#pragma once

#include <string>

namespace Gameplay::Controllers {
struct MatchEvent;
}

namespace Sim {

// Watches a match's events for what decided the human's (last) fall: who took its castle and with
// which kind of unit ("Red warrior"), or only who ("Red") when no unit did it.
class Outcome {
public:
    void Observe(const Gameplay::Controllers::MatchEvent& event);
    // Empty while the human stands.
    const std::string& DecidedBy() const { return _decidedBy; }

private:
    std::string _castleTakenBy;
    std::string _decidedBy;
};

}  // namespace Sim
