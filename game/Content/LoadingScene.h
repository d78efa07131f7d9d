#pragma once

#include <memory>

namespace Data {
class GameConfig;
}

namespace GameGUI {
class GUILoadingController;
}

namespace Content {

// The first scene of the game: the splash alone, which loads "Main Scene" behind it.
class LoadingScene {
public:
    static constexpr const char* Name = "Loading Scene";

    static void Build();
};

// The splash on a canvas of its own over the match's interface (under the ads): the game's
// name, its emblem, the progress bar and the percentage, with the animator that plays its
// "Hide" clip. The controller sits on the canvas's object with the animator, so that the
// clip's "OnHidden" event reaches it.
GameGUI::GUILoadingController* BuildSplash(std::shared_ptr<const Data::GameConfig> config);

}  // namespace Content
