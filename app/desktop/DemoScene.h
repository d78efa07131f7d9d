#pragma once

namespace Desktop {

// "Demo": every model of the renderer on its own tile, in the owners' colours, under the same
// camera as the match, with a playing particle effect. For looking at the models.
class DemoScene {
public:
    static constexpr const char* Name = "Demo";

    static void Build();
    static void Register();
};

}  // namespace Desktop
