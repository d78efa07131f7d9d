#pragma once

namespace Data {
class GameConfig;
}
namespace GameGUI {
class GUIController;
}

namespace Content {

// The match popovers (win, lost, pause) over the whole HUD canvas, hidden, with their clips;
// binds them and the win popover's level text to `gui`. The second-chance panel shows the
// recovery amounts of `config`. Each panel fits the height of a landscape screen too.
void BuildPopovers(GameGUI::GUIController& gui, const Data::GameConfig& config);

}  // namespace Content
