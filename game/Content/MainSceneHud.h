#pragma once

namespace GameGUI {
class GUIClickAction;
class GUIController;
}  // namespace GameGUI

namespace Content {

// What the scene binds once the match controller exists.
struct HudBindings {
    GameGUI::GUIController* controller = nullptr;
    GameGUI::GUIClickAction* pause = nullptr;
    GameGUI::GUIClickAction* improveCastle = nullptr;
};

// "Main Scene"'s interface on the 1080 x 1920 reference screen: the top bar (pause, level,
// coins, woods, speed) and the four build buttons along the bottom, both anchored to their
// edges so that the board keeps the middle of any screen.
HudBindings BuildHud();

// Canvas units the bars take from the top and the bottom of the screen. The build bar sits
// above the strip a banner ad takes at the bottom centre (the mediation overlay's banner is as
// tall), so a banner never hides the buttons or their prices.
inline constexpr float kHudTopHeight = 170.0f;
inline constexpr float kBuildBarHeight = 300.0f;
inline constexpr float kBannerRoom = 150.0f;
inline constexpr float kHudBottomHeight = kBuildBarHeight + kBannerRoom;

}  // namespace Content
