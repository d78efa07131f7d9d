/*
 * Builds a panel of buttons and switches over the running match and carries out their actions.
 * Create makes the widgets once, hidden, keeps Refs to the texts that change later and binds the
 * buttons to methods of the panel. Toggle opens and closes it, switching the board's input off for
 * that time and using _inputWasActive to decide whether to switch it back on. The other actions
 * first change the game or a service, then end in SetStatus, which calls Refresh to read the shown
 * state back from where it lives.
 */
#include "app/desktop/debug/DebugPanel.h"

#include <fmt/format.h>

#include <functional>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Content/InterfaceBuilders.h"
#include "game/GameGUI/GUIController.h"
#include "game/GameInput/InputSystem.h"
#include "game/Gameplay/Controllers/GameController.h"
#include "game/Services/GameServices.h"
#include "game/Services/ProgressService.h"
#include "quorvel/Services/AdsService/Scripts/AdsService.h"
#include "quorvel/Services/AnalyticsService/AnalyticsService.h"
#include "quorvel/Services/AnalyticsService/Controllers/ProvidersRevenueAnalyticsController.h"
#include "sdk/Purchasing/PurchasingSdk.h"

namespace Desktop {

namespace {

using Content::AddImage;
using Content::Centred;
using Content::Label;
using Content::Outlined;
using Engine::Color;
using Engine::Image;
using Engine::RectTransform;
using Engine::Text;
using Engine::TextAnchor;
using Engine::Vector2;

// Components run from 0 to 1, the fourth being alpha. kOff is more than the colour of a switch
// that is off: the close button's face and the key hint at the bottom use it too, so a change here
// shows in all three.
constexpr Color kPanel{0.16f, 0.18f, 0.22f, 0.96f};
constexpr Color kRow{1.0f, 1.0f, 1.0f, 0.08f};
constexpr Color kButton{0.27f, 0.52f, 0.95f};
constexpr Color kOn{0.37f, 0.78f, 0.26f};
constexpr Color kOff{0.45f, 0.47f, 0.52f};
constexpr Color kPurchase{0.98f, 0.62f, 0.16f};
constexpr Color kSoft{0.80f, 0.84f, 0.90f};

// A wide button with a caption; returns its caption.
Text* ActionButton(Engine::Transform* parent, const std::string& name, float y,
                   const std::string& caption, const Color& color, std::function<void()> onClick) {
    RectTransform* rt = Centred(name, parent, {0, y}, {760, 110});
    Image* face = AddImage(rt, "button", color, Image::Type::Sliced);
    face->raycastTarget = true;
    auto* button = rt->gameObject().AddComponent<Engine::Button>();
    button->onClick.Subscribe(std::move(onClick));
    // The caption is returned rather than the button so that Create can keep it where the wording
    // changes, as for the interface button.
    return Outlined(Label("Text", rt, {0, 4}, {740, 100}, caption, 46, Color::white), 0.25f, 2.0f);
}

// A row with a name and an on / off pill that switches it; returns the pill's text.
Text* Switch(Engine::Transform* parent, const std::string& name, float y,
             std::function<void()> onClick) {
    // The row spans -380 to 380 around its centre. The name covers -360 to 180 and the pill 180 to
    // 360, so they meet without overlapping; widening one means narrowing the other.
    RectTransform* row = Centred(name, parent, {0, y}, {760, 110});
    AddImage(row, "panel", kRow, Image::Type::Sliced);
    Label("Text", row, {-90, 0}, {540, 100}, name, 44, Color::white, TextAnchor::MiddleLeft);
    RectTransform* pill = Centred("Switch", row, {270, 0}, {180, 84});
    Image* face = AddImage(pill, "button", kOff, Image::Type::Sliced);
    face->raycastTarget = true;
    auto* button = pill->gameObject().AddComponent<Engine::Button>();
    button->onClick.Subscribe(std::move(onClick));
    // SetSwitch finds the pill's face through this text's parent, so the text has to stay a direct
    // child of the object that carries the Image.
    return Label("Text", pill, {0, 3}, {170, 80}, "OFF", 42, Color::white);
}

void SetSwitch(Text* text, bool on) {
    if (!text) return;
    text->text = on ? "ON" : "OFF";
    if (auto* face = text->transform().parent()->gameObject().GetComponent<Image>())
        face->color = on ? kOn : kOff;
}

// Looked up afresh on each use and may be null: the toggles then only report it, and Refresh shows
// both ads switches as off.
Quorvel::Services::Ads::AdsService* Ads() {
    return Quorvel::Services::Ads::AdsService::Instance();
}

// The reachability itself is the state of the offline switch; the panel keeps no copy that could
// drift from it.
bool Offline() {
    return Engine::Application::internetReachability() == Engine::NetworkReachability::NotReachable;
}

}  // namespace

DebugPanel* DebugPanel::Create(Gameplay::Controllers::GameController& controller) {
    Engine::Canvas* canvas = Engine::CreateCanvas("Debug Panel", 800);
    RectTransform* root = canvas->rectTransform();
    // The active scene may be the loading one, which goes once the match is shown.
    Engine::DontDestroyOnLoad(&root->gameObject());
    auto* panel = root->gameObject().AddComponent<DebugPanel>();
    panel->gameController = &controller;
    const Engine::Ref<DebugPanel> self(panel);
    // Wraps a method as a button handler. The Ref is resolved at the press, not at the binding, so
    // a press does nothing once the Ref no longer yields a panel.
    auto call = [self](void (DebugPanel::*action)()) {
        return [self, action] {
            if (auto* p = self.Get()) (p->*action)();
        };
    };

    // A dim backdrop that takes the presses meant for the board.
    RectTransform* backdrop = Centred("Backdrop", root, {0, 0}, {0, 0});
    // Created with no size, the backdrop gets its extent from this call.
    backdrop->Stretch();
    Image* dim = AddImage(backdrop, nullptr, Color(0.0f, 0.0f, 0.0f, 0.45f), Image::Type::Sliced);
    dim->type = Image::Type::Simple;
    dim->raycastTarget = true;

    // The box reaches from -660 to 660 vertically, and the children's y values count from its
    // centre. Rows are 110 high at steps of 130, which leaves gaps of 20; the steps of 150 before
    // the switches and before the purchase set the groups apart.
    RectTransform* box = Centred("Panel", root, {0, 0}, {860, 1320});
    AddImage(box, "panel", kPanel, Image::Type::Sliced);
    Label("Text", box, {-60, 580}, {620, 100}, "Debug", 64, Color::white, TextAnchor::MiddleLeft);
    panel->_levelText =
        Label("Text", box, {0, 500}, {760, 60}, "", 36, kSoft, TextAnchor::MiddleLeft);
    RectTransform* close = Centred("Close", box, {350, 580}, {100, 100});
    Image* closeFace = AddImage(close, "button", kOff, Image::Type::Sliced);
    closeFace->raycastTarget = true;
    close->gameObject().AddComponent<Engine::Button>()->onClick.Subscribe(
        call(&DebugPanel::Toggle));
    Label("Text", close, {0, 4}, {90, 90}, "X", 50, Color::white);

    ActionButton(box, "Next Level", 390, "Next level", kButton, call(&DebugPanel::NextLevel));
    ActionButton(box, "Reset Level", 260, "Reset level (to level 1)", kButton,
                 call(&DebugPanel::ResetLevel));
    panel->_interfaceText = ActionButton(box, "Interface", 130, "Hide the interface", kButton,
                                         call(&DebugPanel::ToggleInterface));
    panel->_testModeText = Switch(box, "Ads test mode", -20, call(&DebugPanel::ToggleTestMode));
    panel->_noAdsText = Switch(box, "No ads", -150, call(&DebugPanel::ToggleNoAds));
    panel->_offlineText = Switch(box, "Go offline", -280, call(&DebugPanel::ToggleOffline));
    ActionButton(box, "Purchase", -430, "Test purchase (2.99 USD)", kPurchase,
                 call(&DebugPanel::SimulatePurchase));
    Text* status = Label("Text", box, {0, -540}, {760, 80}, "", 34, kSoft);
    status->wrap = true;
    panel->_statusText = status;
    Label("Text", box, {0, -612}, {760, 50}, "F1 or ` closes this panel", 30, kOff);

    // Matches the initial _isOpen of false; Toggle flips the flag and derives the active state
    // from it, so the two must start out in agreement.
    root->gameObject().SetActive(false);
    return panel;
}

void DebugPanel::Toggle() {
    _isOpen = !_isOpen;
    auto* controller = gameController.Get();
    auto* input = controller ? controller->inputSystem.Get() : nullptr;
    if (_isOpen) {
        // Remembers whether the board was taking touches, so that closing does not switch on input
        // that was already off before the panel opened. A missing input system counts as off.
        _inputWasActive = input && input->IsActive();
        if (_inputWasActive) input->Deactivate();
        // Filled in before the panel is shown, since values may have changed elsewhere while it
        // was hidden.
        Refresh();
    } else if (_inputWasActive && input) {
        input->Activate();
    }
    gameObject().SetActive(_isOpen);
}

void DebugPanel::NextLevel() {
    if (auto* controller = gameController.Get()) controller->PlayNextLevel();
    // If the panel was opened while input was off, the flag is false and closing would skip
    // Activate, leaving the new level without touches.
    _inputWasActive = true;  // a new level takes touches
    SetStatus("Next level built");
}

void DebugPanel::ResetLevel() {
    if (auto* controller = gameController.Get()) controller->ResetLevel();
    // Needed for the same reason as in NextLevel: the restarted level must get its input when the
    // panel closes.
    _inputWasActive = true;
    SetStatus("Back to level 1");
}

void DebugPanel::ToggleInterface() {
    _isInterfaceHidden = !_isInterfaceHidden;
    auto* controller = gameController.Get();
    auto* gui = controller ? controller->guiController.Get() : nullptr;
    if (auto* group = gui ? gui->canvasGroup.Get() : nullptr) {
        group->alpha = _isInterfaceHidden ? 0.0f : 1.0f;
        // Alpha 0 alone would leave unseen buttons that still catch presses, so raycasts are
        // switched off along with it.
        group->blocksRaycasts = !_isInterfaceHidden;
    }
    SetStatus(_isInterfaceHidden ? "Interface hidden" : "Interface shown");
}

void DebugPanel::ToggleTestMode() {
    if (auto* ads = Ads()) {
        ads->SetIsTestModeActive(!ads->IsTestModeActive());
        // The message reads the value back from the service instead of assuming that the setter
        // took effect.
        SetStatus(ads->IsTestModeActive() ? "Ads test mode: every ad succeeds at once"
                                          : "Ads test mode off");
    } else {
        SetStatus("No ads service in this game");
    }
}

void DebugPanel::ToggleNoAds() {
    if (auto* ads = Ads()) {
        ads->SetIsNoAdsActive(!ads->IsNoAdsActive());
        SetStatus(ads->IsNoAdsActive() ? "No ads: banner hidden, interstitials skipped"
                                       : "Ads back on");
    } else {
        SetStatus("No ads service in this game");
    }
}

void DebugPanel::ToggleOffline() {
    // Computed before the change, because Offline() gives the opposite answer after it. Going back
    // online sets the local network kind, whatever kind of connection was reported before.
    const bool offline = !Offline();
    Engine::Application::SetInternetReachability(
        offline ? Engine::NetworkReachability::NotReachable
                : Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    SetStatus(offline ? "Offline: only self-promotion ads" : "Online again");
}

void DebugPanel::SimulatePurchase() {
    using Quorvel::Services::Analytics::AnalyticsService;
    using Quorvel::Services::Analytics::ProvidersRevenueAnalyticsController;
    auto* analytics = AnalyticsService::Instance();
    auto* revenue = analytics
                        ? analytics->GetAnalyticsController<ProvidersRevenueAnalyticsController>()
                        : nullptr;
    // Checked before CompletePurchase, so no purchase is completed when there is no controller to
    // report it to.
    if (!revenue) {
        SetStatus("No purchase reporting in this game");
        return;
    }
    const Sdk::Purchasing::Product product =
        Sdk::Purchasing::PurchasingSdk::CompletePurchase("tilekeep.coins.small", "USD", 2.99);
    revenue->SendRevenue(product);
    SetStatus(fmt::format("Purchase {} reported (2.99 USD)", product.transactionID));
}

// Stores the line and redraws everything, so an action must make its change before calling this or
// the switches would show the old state.
void DebugPanel::SetStatus(std::string status) {
    _status = std::move(status);
    Refresh();
}

// Runs when the panel opens and after each status change, not every frame; a value changed
// elsewhere while the panel is open shows up at the next action. Each text is tested, so a missing
// one is skipped.
void DebugPanel::Refresh() {
    auto* ads = Ads();
    SetSwitch(_testModeText.Get(), ads && ads->IsTestModeActive());
    SetSwitch(_noAdsText.Get(), ads && ads->IsNoAdsActive());
    SetSwitch(_offlineText.Get(), Offline());
    if (auto* text = _interfaceText.Get())
        text->text = _isInterfaceHidden ? "Show the interface" : "Hide the interface";
    if (auto* text = _statusText.Get()) text->text = _status;
    if (auto* text = _levelText.Get()) {
        auto* services = Services::GameServices::Instance();
        auto* progress = services ? services->ProgressService() : nullptr;
        // The stored index counts from 0, so a stored 0 reads "Stored level: 1". Without a
        // progress service the line is left empty.
        text->text = progress ? fmt::format("Stored level: {}", progress->CurrentLevel() + 1)
                              : std::string();
    }
}

}  // namespace Desktop
