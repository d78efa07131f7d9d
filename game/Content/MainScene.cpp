/*
 * Builds the match scene in code: it creates objects, adds their components and wires them
 * together by pointer, so the order of creation matters. MainScene::Build loads the configuration
 * first and stops without one, then makes the services, the ground and camera, the HUD with its
 * popovers, the input and, last, the game controller that refers to them. What an earlier object
 * needs from a later one, such as the speed button's controller, is filled in at the end.
 * RegisterScenes hands the builders to the scene manager, which runs them on a load, and
 * StartupProblem lets a program ask beforehand whether the data files can be read.
 */
#include "game/Content/MainScene.h"

#include <memory>

#include "engine/base/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/Quaternion.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Ads/AdController.h"
#include "game/Ads/AdRewardedResourcesController.h"
#include "game/Analytics/AppMetricaAnalyticsController.h"
#include "game/Audio/AudioService.h"
#include "game/Content/GameTemplates.h"
#include "game/Content/Layers.h"
#include "game/Content/LoadingScene.h"
#include "game/Content/MainSceneAudio.h"
#include "game/Content/MainSceneHud.h"
#include "game/Content/MainScenePopovers.h"
#include "game/Content/TemplateSettings.h"
#include "game/Data/GameConfig.h"
#include "game/GameGUI/GUIBuildButton.h"
#include "game/GameGUI/GUIClickAction.h"
#include "game/GameGUI/GUIController.h"
#include "game/GameGUI/GUISpeedButton.h"
#include "game/GameInput/InputSystem.h"
#include "game/Gameplay/Controllers/GameController.h"
#include "game/Services/GameServices.h"
#include "game/Services/ProgressService.h"
#include "game/Utils/CameraSizeModifier.h"
#include "quorvel/Services/AdsService/Scripts/AdsProviders/AppLovinAdsProvider.h"
#include "quorvel/Services/AdsService/Scripts/AdsProviders/FakeAdWindow.h"
#include "quorvel/Services/AdsService/Scripts/AdsProviders/QuorvelAdsProvider.h"
#include "quorvel/Services/AdsService/Scripts/AdsService.h"
#include "quorvel/Services/AnalyticsService/AnalyticsService.h"
#include "quorvel/Services/AnalyticsService/Controllers/AppMetricaRevenueAnalyticsController.h"
#include "quorvel/Services/AnalyticsService/Controllers/FirebaseRevenueAnalyticsController.h"
#include "quorvel/Services/AnalyticsService/Controllers/ProvidersRevenueAnalyticsController.h"
#include "quorvel/Services/AnalyticsService/Controllers/TenjinRevenueAnalyticsController.h"
#include "quorvel/Services/AnalyticsService/Providers/AppmetricaAnalyticsProvider.h"
#include "quorvel/Services/AnalyticsService/Providers/FacebookAnalyticsProvider.h"
#include "quorvel/Services/AnalyticsService/Providers/FirebaseAnalyticsProvider.h"
#include "quorvel/Services/AnalyticsService/Providers/TenjinAnalyticsProvider.h"
#include "quorvel/Services/AppMetricaQuorvel.h"

namespace Content {

namespace {

using Engine::GameObject;
using Engine::Vector3;

// The narrowest screen (width over height) that shows a level's whole width unwidened.
constexpr float kTargetRatio = 0.5f;

// Returns the new component and not its object, so a child can be made and stored in a field or
// list in one expression.
template <class T>
T* AddChild(const char* name, Engine::Transform* parent) {
    return GameObject::Create(name, parent)->AddComponent<T>();
}

// The self-promotion window on a canvas of its own over the game: the picture's place with the
// game's name (a button to its store page), the countdown, and the close button.
Quorvel::Services::Ads::FakeAdWindow* BuildFakeAdWindow() {
    using Engine::Color;
    using Engine::RectTransform;
    using Engine::Vector2;
    Engine::Canvas* canvas = Engine::CreateCanvas("Fake Ad Canvas", 900);
    // The self-promotion provider keeps a pointer to this window, and the ads service outlives
    // scene loads, so the canvas has to outlive them too.
    Engine::DontDestroyOnLoad(&canvas->gameObject());
    RectTransform* windowRect = RectTransform::Create("Fake Ad Window", canvas->rectTransform());
    windowRect->Stretch();
    auto* window = windowRect->gameObject().AddComponent<Quorvel::Services::Ads::FakeAdWindow>();

    // Leaves the anchors as Create made them; a caller that changes them afterwards must set the
    // position again, as topRight does below.
    auto rect = [](const char* name, Engine::Transform* parent, Vector2 at, Vector2 size) {
        RectTransform* rt = RectTransform::Create(name, parent);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(at);
        return rt;
    };
    auto label = [&](const char* name, Engine::Transform* parent, Vector2 at, Vector2 size,
                     const char* text, float fontSize) {
        auto* t = rect(name, parent, at, size)->gameObject().AddComponent<Engine::Text>();
        t->text = text;
        t->fontSize = fontSize;
        t->color = Color(1.0f, 0.97f, 0.89f);
        // Captions take no taps, so a tap on "Tap to see it in the store" or on the "X" lands on
        // the button's image behind it.
        t->raycastTarget = false;
        return t;
    };
    // Made before the picture, the timer and the close button, because later siblings draw over
    // earlier ones.
    auto* backdrop =
        RectTransform::Create("Backdrop", windowRect)->gameObject().AddComponent<Engine::Image>();
    backdrop->rectTransform()->Stretch();
    backdrop->color = Color(0.05f, 0.06f, 0.10f, 0.96f);

    // The picture's place fills the window but for a band at the top for the countdown and
    // the close button; the picture is fitted inside it on any screen.
    RectTransform* pictureRect = RectTransform::Create("Picture", windowRect);
    pictureRect->Stretch();
    // On a stretched rect the size delta is added to the parent's size. On the 1080x1920 reference
    // screen the picture's place is 960x1620 with its centre 110 below the middle, so it starts
    // 260 under the top edge and ends 40 above the bottom one.
    pictureRect->SetSizeDelta({-120, -300});
    pictureRect->SetAnchoredPosition({0, -110});
    auto* picture = pictureRect->gameObject().AddComponent<Engine::Image>();
    picture->color = Color(0.25f, 0.55f, 0.85f);
    picture->preserveAspect = true;
    picture->gameObject().AddComponent<Engine::Button>();
    window->_adImage = picture;
    // The name and captions stand in for a picture that cannot be shown.
    RectTransform* placeholder = rect("Placeholder", &picture->transform(), {0, 0}, {0, 0});
    placeholder->Stretch();
    window->placeholder = placeholder;
    window->gameNameText = label("Game", placeholder, {0, 300}, {860, 160}, "", 96);
    label("Play", placeholder, {0, -420}, {860, 100}, "Tap to see it in the store", 52);
    label("Maker", placeholder, {0, -620}, {860, 80}, "TEST AD - QUORVEL GAMES", 44);

    // The anchors are set before the position, since the position is measured from them. The timer
    // and the close button get the same 140x140 square; the close button is made later and so
    // draws over the timer while both are active.
    auto topRight = [](RectTransform* rt) {
        rt->SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
        rt->SetAnchoredPosition({-100, -110});
        return rt;
    };
    window->_timerText = label("Timer", windowRect, {0, 0}, {140, 140}, "", 80);
    topRight(window->_timerText->rectTransform());
    auto* close = topRight(rect("Close", windowRect, {0, 0}, {140, 140}))
                      ->gameObject()
                      .AddComponent<Engine::Image>();
    close->SetSprite("circle");
    close->color = Color(0.90f, 0.24f, 0.20f);
    window->_closeAdButton = close->gameObject().AddComponent<Engine::Button>();
    label("X", &close->transform(), {0, 0}, {120, 120}, "X", 80);
    // Hidden from the first frame: the scene is drawn once before the ads service starts.
    windowRect->gameObject().SetActive(false);
    return window;
}

// The ads service with the mediation provider first and the offline self-promotion after it.
// A scene built again keeps the service that survived the first.
void BuildAdsService() {
    using namespace Quorvel::Services::Ads;
    // Must come before anything is created: the window's canvas is kept across loads, so building
    // first and checking later would leave one more canvas behind after each load.
    if (AdsService::Instance()) return;
    GameObject* object = GameObject::Create("Ads Service");
    auto* service = object->AddComponent<AdsService>();
    service->isInstance = true;
    service->adsSettings.isAppOpenAdsActive = true;
    auto* mediation = AddChild<AppLovinAdsProvider>("AppLovin Ads Provider", &object->transform());
    mediation->loadSettingsFromQuorvelSettings = true;
    auto* self = AddChild<QuorvelAdsProvider>("Quorvel Ads Provider", &object->transform());
    // The window and its provider point at each other, so both have to exist before either link is
    // set.
    FakeAdWindow* window = BuildFakeAdWindow();
    window->provider = self;
    self->_fakeAdWindow = window;
    self->ads = {
        {"HarborHustle", "com.quorvel.harborhustle", "Harbor Hustle", "harborhustle"},
        {"SkyOrchard", "com.quorvel.skyorchard", "Sky Orchard", "skyorchard"},
        {"MarbleMines", "com.quorvel.marblemines", "Marble Mines", "marblemines"},
    };
    service->adsProviders = {mediation, self};
}

// Hangs everything under one "Analytics Service" object: the activation child, the service itself,
// the providers that talk to each analytics library and the controllers that decide what is
// reported. Unlike BuildAdsService it does not look for an existing service first, so each scene
// build makes the whole tree again.
void BuildAnalytics() {
    using namespace Quorvel::Services::Analytics;
    GameObject* analytics = GameObject::Create("Analytics Service");
    // Created first, so that AppMetrica is activated before anything reports to it.
    AddChild<Quorvel::Services::AppMetricaQuorvel>("AppMetrica Activation",
                                                   &analytics->transform());
    auto* service = analytics->AddComponent<AnalyticsService>();
    service->isInstance = true;
    Engine::Transform* providers =
        &GameObject::Create("Providers", &analytics->transform())->transform();
    // Each provider is listed under its type. The purchase controller below names its two targets
    // by type and not by pointer, so a type it names has to be in this list.
    service->analyticsProviders = {
        {AnalyticsProviderType::AppMetrica,
         AddChild<AppmetricaAnalyticsProvider>("AppMetrica Provider", providers)},
        {AnalyticsProviderType::Facebook,
         AddChild<FacebookAnalyticsProvider>("Facebook Provider", providers)},
        {AnalyticsProviderType::Firebase,
         AddChild<FirebaseAnalyticsProvider>("Firebase Provider", providers)},
        {AnalyticsProviderType::Tenjin,
         AddChild<TenjinAnalyticsProvider>("Tenjin Provider", providers)},
    };
    Engine::Transform* controllers =
        &GameObject::Create("Controllers", &analytics->transform())->transform();
    service->controllers.push_back(
        AddChild<::Analytics::AppMetricaAnalyticsController>("AppMetrica Events", controllers));
    // One controller per service takes the ads' revenue: Firebase as its ad impression event,
    // Tenjin under a name per format (AppMetrica's record carries no name).
    auto addRevenue = [&](RevenueAnalyticsController* controller, const char* interstitial,
                          const char* rewarded, const char* banner, const char* mrec) {
        // The four event names are set before the controller is handed to the service, so the
        // service is not given one that is half filled in.
        controller->revenuePaidInterstitialKey = interstitial;
        controller->revenuePaidRewardedKey = rewarded;
        controller->revenuePaidBannerKey = banner;
        controller->revenuePaidMrecKey = mrec;
        service->controllers.push_back(controller);
    };
    addRevenue(AddChild<AppMetricaRevenueAnalyticsController>("AppMetrica Ad Revenue", controllers),
               "ad_revenue", "ad_revenue", "ad_revenue", "ad_revenue");
    addRevenue(AddChild<FirebaseRevenueAnalyticsController>("Firebase Ad Revenue", controllers),
               "ad_impression", "ad_impression", "ad_impression", "ad_impression");
    // The only one of the three with four different names: an interstitial is reported as
    // "ad_revenue_interstitial", a banner as "ad_revenue_banner", while the two above use one name
    // for all formats.
    addRevenue(AddChild<TenjinRevenueAnalyticsController>("Tenjin Ad Revenue", controllers),
               "ad_revenue_interstitial", "ad_revenue_rewarded", "ad_revenue_banner",
               "ad_revenue_mrec");
    // Firebase only warns about purchases, so they go to the two services that take them.
    auto* purchases =
        AddChild<ProvidersRevenueAnalyticsController>("Purchase Revenue", controllers);
    purchases->_revenueEventName = "purchase";
    purchases->_providers = {AnalyticsProviderType::AppMetrica, AnalyticsProviderType::Tenjin};
    service->controllers.push_back(purchases);
}

// Makes the progress and audio services under one holder, then analytics, then the ads if they are
// on. It has to run before AddAudioServiceContainer, which finds the audio service through
// GameServices::Instance().
void BuildServices() {
    // Both services remove a second copy of themselves when the scene is loaded again.
    GameObject* services = GameObject::Create("Game Services");
    auto* holder = services->AddComponent<Services::GameServices>();
    holder->progressService =
        AddChild<Services::ProgressService>("Progress Service", &services->transform());
    holder->audioService = BuildAudioService(&services->transform());

    BuildAnalytics();

    // The switch is read only here, during a build. Turning the ads off after a scene has been
    // built does not remove a service that is already alive.
    if (MainScene::AdsEnabled()) BuildAdsService();
}

}  // namespace

// Every object is made before it is assigned to another's field, so moving a block up usually
// means moving what it refers to as well. The game controller comes near the end because it takes
// the input, ads, HUD, camera and templates.
void MainScene::Build() {
    // RegisterScenes does this too; repeating it means Build does not depend on that call having
    // come first, and the layers are registered before TapMask() is read below.
    Layers::Register();
    std::shared_ptr<const Data::GameConfig> config = Data::GameConfig::Load("GameConfig");
    // Stops before any object or service is created, so a failed load leaves the scene empty
    // rather than half built.
    if (!config) {
        Engine::Debug::LogError("Main Scene: no match without its configuration");
        return;
    }
    auto templates = GameTemplates::Shared();

    BuildServices();

    // The ground plane under the board; the camera scales it with its size.
    GameObject* ground = GameObject::Create("Ground");
    ground->transform().SetPosition(Vector3(0.0f, -0.6f, 0.0f));
    // The bounds are a thin slab reaching 5 units from the centre along x and z. They are local,
    // so they grow with the transform when the camera sizing scales the plane.
    ground->AddComponent<Engine::MeshRenderer>("Ground")->localBounds =
        Engine::Bounds(Vector3::zero, Vector3(10.0f, 0.01f, 10.0f));

    // 12 is only the starting size. The modifier added next is given the camera, the ground, the
    // configuration and the bars' heights, and does the sizing from there.
    Engine::Camera* camera = CreateMainCamera(12.0f);
    GameObject* cameraObject = &camera->gameObject();
    auto* cameraSize = cameraObject->AddComponent<Utils::CameraSizeModifier>();
    cameraSize->planeTransform = &ground->transform();
    cameraSize->config = config;
    // The 1080x1920 reference screen has a ratio of 0.5625, above 0.5, so its view is not widened;
    // a 1080x2400 phone has 0.45 and gets a wider one.
    cameraSize->targetRatio = kTargetRatio;
    cameraSize->mainCamera = camera;

    GameObject* adsObject = GameObject::Create("Ads");
    auto* adController = adsObject->AddComponent<Ads::AdController>();
    auto* rewarded = adsObject->AddComponent<Ads::AdRewardedResourcesController>();

    // Kept until the end of Build: the pause and improve-castle actions in it can be filled only
    // once the game controller exists.
    const HudBindings hud = BuildHud();
    // BuildHud puts the GUI controller on the canvas's own object, which is why the canvas is
    // found beside it. Moving the controller to a child would make this lookup fail.
    cameraSize->hudCanvas = hud.controller->gameObject().GetComponent<Engine::Canvas>();
    cameraSize->hudTop = kHudTopHeight;
    cameraSize->hudBottom = kHudBottomHeight;
    GameGUI::GUIController* guiController = hud.controller;
    GameGUI::GUISpeedButton* speedButton = guiController->speedButton.Get();
    // Called after BuildHud so that the popovers draw over the bars and the tutorial hand.
    BuildPopovers(*guiController, *config);
    guiController->mainCamera = cameraSize;

    GameObject* inputObject = GameObject::Create("Input System");
    auto* input = inputObject->AddComponent<GameInput::InputSystem>();
    input->mainCamera = camera;
    input->masks = Layers::TapMask();
    input->buildingContainer = &GameObject::Create("Building Previews")->transform();
    // Buttons and buildings are both listed as farm, spy shelter, tower; keep the two in the same
    // order when adding one. The improve-castle button is left out because it places nothing and
    // has a click action of its own.
    input->buttons = {guiController->buildFarmButton, guiController->buildSpyShelterButton,
                      guiController->buildTowerButton};
    for (auto type :
         {Gameplay::Buildings::BuildingType::Farm, Gameplay::Buildings::BuildingType::SpyShelter,
          Gameplay::Buildings::BuildingType::Tower})
        input->buildings.push_back(GameInput::Buildings{type, templates->PreviewFor(type)});
    input->tileBuildingsMarksTemplate = templates->buildingsMark;

    // The containers for units and for the level are children of the controller's object, so they
    // are destroyed together with it.
    GameObject* controllerObject = GameObject::Create("Game Controller");
    auto* controller = controllerObject->AddComponent<Gameplay::Controllers::GameController>();
    controller->unitsContainer =
        &GameObject::Create("Units", &controllerObject->transform())->transform();
    controller->levelContainer =
        &GameObject::Create("Level", &controllerObject->transform())->transform();
    controller->inputSystem = input;
    controller->adRewardedResourcesController = rewarded;
    controller->adController = adController;
    controller->farmTemplate = templates->farm;
    controller->spyShelterTemplate = templates->spyShelter;
    controller->towerTemplate = templates->tower;
    controller->castleTemplate = templates->castle;
    controller->woodTemplate = templates->wood;
    controller->botControllerTemplate = templates->botController;
    controller->gameConfig = config;
    controller->guiController = guiController;
    controller->mainCamera = cameraSize;
    // The link back to the controller, which did not exist yet when BuildHud made the button.
    speedButton->gameController = controller;
    // Each action captures its own copy of this reference, since the local is gone once Build
    // returns. It is tested on every tap, so a tap without a live controller does nothing.
    const Engine::Ref<Gameplay::Controllers::GameController> controllerRef(controller);
    hud.pause->action = [controllerRef] {
        if (controllerRef) controllerRef->OnPause();
    };
    hud.improveCastle->action = [controllerRef] {
        if (controllerRef) controllerRef->OnImproveCastle();
    };
    // Comes last, when the HUD and the popovers have added their buttons and the services exist to
    // be looked up.
    AddAudioServiceContainer(guiController->gameObject());
}

// Reads the two files in turn and returns the first error, so if both are broken only the
// GameConfig message is seen until that file is repaired. Nothing read here is kept: Build loads
// the configuration itself.
std::string MainScene::StartupProblem() {
    if (auto config = Data::GameConfig::Read("GameConfig"); !config) return config.error();
    if (auto templates = TemplateSettings::Read(); !templates) return templates.error();
    return {};
}

// From (0, 12, -12) a 45-degree downward pitch looks straight at the origin, about 17 units away
// and well between the clip planes at 0.1 and 200. The view is orthographic, so moving the camera
// along that line does not change how large things appear; only orthographicSize does.
Engine::Camera* CreateMainCamera(float orthographicSize) {
    Engine::GameObject* cameraObject = Engine::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform().SetPosition(Engine::Vector3(0.0f, 12.0f, -12.0f));
    cameraObject->transform().SetRotation(Engine::Quaternion::Euler(45.0f, 0.0f, 0.0f));
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = orthographicSize;
    camera->nearClipPlane = 0.1f;
    camera->farClipPlane = 200.0f;
    return camera;
}

// Stores only the scene names and the functions that build them; no scene object is made here. It
// has to run before a scene is first loaded by name.
void RegisterScenes() {
    Layers::Register();
    Engine::SceneManager::RegisterScene(MainScene::Name, &MainScene::Build);
    Engine::SceneManager::RegisterScene(LoadingScene::Name, &LoadingScene::Build);
}

}  // namespace Content
