/*
 * Turns mouse and touch input into two reports to the handler: a unit was tapped, or a building
 * was dropped on a tile. Awake makes one hidden preview per building type and subscribes to the
 * build buttons, whose drag event switches Update from TapStep to DragStep. While dragging,
 * _currentTile holds the empty tile under the preview, and the mark and the conquest subscription
 * follow it. Every drag ends in CancelDrag, whether it was dropped or broken off. Activate has to
 * be called before any input is handled.
 */
#include "game/GameInput/InputSystem.h"

#include <fmt/format.h>

#include "engine/base/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/rendering/Camera.h"
#include "game/Data/LevelData.h"
#include "game/GameGUI/GUIBuildButton.h"
#include "game/GameInput/IInputSystemHandler.h"
#include "game/Gameplay/Tiles/Tile.h"
#include "game/Gameplay/Tiles/TileBuildingsMarks.h"
#include "game/Gameplay/Units/Unit.h"
#include "game/Utils/SceneObjectRef.h"

namespace GameInput {

using Gameplay::Model::Player;
using Gameplay::Tiles::Tile;

// A copy starts with no previews, mark or subscriptions of its own: Awake makes them.
InputSystem::InputSystem(const InputSystem& other)
    : Component(other),
      mainCamera(other.mainCamera),
      masks(other.masks),
      buildingContainer(other.buildingContainer),
      buttons(other.buttons),
      buildings(other.buildings),
      tileBuildingsMarksTemplate(other.tileBuildingsMarksTemplate),
      _handler(other._handler) {}

InputSystem::~InputSystem() = default;

void InputSystem::Awake() {
    for (const auto& button : buttons) {
        if (!button) continue;
        button->onDragStarted.Add(this, &InputSystem::StartDrag);
        // Remembered separately, so OnDestroy unsubscribes from exactly these buttons even if the
        // public list has changed since.
        _subscribed.push_back(button);
    }
    _dragEndDropLayerMask = Engine::LayerMask::GetMask("Drag and Drop");
    _tapableLayerMask = Engine::LayerMask::GetMask("Tapable");
    for (const Buildings& entry : buildings) {
        // The first entry with a template wins for a type, and a later one is logged and skipped.
        // An entry without a template registers nothing, so it does not block a later one of the
        // same type.
        if (_buildings.contains(entry.type)) {
            Engine::Debug::LogError(fmt::format("InputSystem: two previews for building type {}",
                                                static_cast<int>(entry.type)));
            continue;
        }
        if (!entry.templateObject) continue;
        Engine::GameObject* preview =
            Engine::Instantiate(entry.templateObject, buildingContainer.Get());
        preview->SetActive(false);
        _buildings[entry.type] = preview;
    }
    if (tileBuildingsMarksTemplate) {
        _buildingsMark = Engine::Instantiate(tileBuildingsMarksTemplate, &transform());
        _buildingsMark->SetActive(false, false);
    }
}

void InputSystem::OnDestroy() {
    for (const auto& button : _subscribed)
        if (button) button->onDragStarted.Remove(this, &InputSystem::StartDrag);
    _subscribed.clear();
    // At most one tile is subscribed to at a time, the current one, so no other needs releasing.
    if (auto* tile = _currentTile.Get())
        tile->onTileConquered.Remove(this, &InputSystem::OnConquered);
}

void InputSystem::Init(Data::LevelData* levelData, const Engine::Vector3& dragOffset,
                       const Engine::Vector3& buildingsMarkOffset,
                       const Engine::Vector3& buildingsMarkScale) {
    _levelData = levelData;
    _offset = dragOffset;
    _buildingsMarkOffset = buildingsMarkOffset;
    _buildingsMarkScale = buildingsMarkScale;
}

void InputSystem::Activate() {
    _isActive = true;
    for (const auto& button : buttons)
        if (button) button->SetCanDragBlocked(false);
}

void InputSystem::Deactivate() {
    _isActive = false;
    // Breaking off the drag here hides the preview and frees the button without reporting a
    // building.
    if (_isDragging) CancelDrag();
    for (const auto& button : buttons)
        if (button) button->SetCanDragBlocked(true);
}

Engine::GameObject* InputSystem::PreviewFor(Gameplay::Buildings::BuildingType type) const {
    const auto it = _buildings.find(type);
    return it == _buildings.end() ? nullptr : it->second.Get();
}

// Inverts the offset that DragStep adds. With a tile centre at x = 4, an offset of 0.5 and a
// preview scale of 2, the finger belongs at 4 - 0.5 * 2 = 3, and DragStep turns a hit at 3 back
// into 3 + 1 = 4. A type without a preview counts as scale 1.
std::optional<Engine::Vector3> InputSystem::FingerPointFor(
    const Tile& tile, Gameplay::Buildings::BuildingType type) const {
    auto* camera = mainCamera.Get();
    if (!camera) return std::nullopt;
    const Engine::GameObject* preview = PreviewFor(type);
    const Engine::Vector3 scale =
        preview ? preview->transform().localScale() : Engine::Vector3(1.0f, 1.0f, 1.0f);
    const Engine::Transform* container = tile.ObjectContainer();
    const Engine::Vector3 centre = container ? container->position() : tile.transform().position();
    const float x = centre.x - _offset.x * scale.x;
    const float z = centre.z - _offset.z * scale.z;
    Engine::RaycastHit surface;
    // The ray drops from 100 units above the centre to find the height of the drag surface, since
    // the finger's own ray meets that surface and not the tile's container.
    if (!Engine::Physics::Raycast(Engine::Vector3(x, centre.y + 100.0f, z),
                                  Engine::Vector3(0.0f, -1.0f, 0.0f), surface,
                                  Engine::Physics::kInfinity, _dragEndDropLayerMask))
        return std::nullopt;
    Engine::Vector3 screen = camera->WorldToScreenPoint(Engine::Vector3(x, surface.point.y, z));
    screen.z = 0.0f;
    return screen;
}

void InputSystem::Update() {
    if (!_isActive) return;
    _isInputDown = Engine::Input::GetMouseButton(0);
    _isInputUp = Engine::Input::GetMouseButtonUp(0);
    if (Engine::Input::touchCount() > 0) {
        const Engine::Touch touch = Engine::Input::GetTouch(0);
        _inputPosition = Engine::Vector3(touch.position.x, touch.position.y, 0.0f);
        // The touch phases can only raise the flags set from the mouse above, never clear them.
        if (touch.phase == Engine::TouchPhase::Began)
            _isInputDown = true;
        else if (touch.phase == Engine::TouchPhase::Ended)
            _isInputUp = true;
    }
    if (_isDragging)
        DragStep();
    else
        TapStep();
}

// Acts on the frame of the press only. The collider that is hit needs a SceneObjectRef, which
// leads to the object carrying the Unit; if any link is missing, the tap is dropped silently.
void InputSystem::TapStep() {
    const bool tapped = Engine::Input::GetMouseButtonDown(0) ||
                        (Engine::Input::touchCount() > 0 &&
                         Engine::Input::GetTouch(0).phase == Engine::TouchPhase::Began);
    auto* camera = mainCamera.Get();
    if (!tapped || !camera || !_handler) return;
    Engine::RaycastHit hit;
    if (!Engine::Physics::Raycast(camera->ScreenPointToRay(_inputPosition), hit,
                                  Engine::Physics::kInfinity, masks))
        return;
    auto* ref = hit.collider->gameObject().GetComponent<Utils::SceneObjectRef>();
    if (!ref || !ref->RefObject) return;
    if (auto* unit = ref->RefObject->GetComponent<Gameplay::Units::Unit>())
        _handler->InputSystemUnitSelected(*unit);
}

void InputSystem::StartDrag(GameGUI::GUIBuildButton* button) {
    if (!_isActive) return;
    std::size_t index = 0;
    while (index < buttons.size() && buttons[index].Get() != button) ++index;
    // An unknown button leaves index equal to buttons.size(). The second test covers a shorter
    // building list: with four buttons and three buildings, the last button has index 3 and is
    // refused.
    if (index >= buttons.size() || index >= buildings.size()) {
        Engine::Debug::LogError("InputSystem: a build button without a building started a drag");
        if (button) button->SetDragActive(false);
        return;
    }
    _isDragging = true;
    _currentBuildingType = buildings[index].type;
    _currentBuilding = PreviewFor(_currentBuildingType);
    if (auto* preview = _currentBuilding.Get()) preview->SetActive(true);
    // The first tile found in the level sets the height for the whole drag. If there is none,
    // _posY keeps its earlier value.
    if (auto* level = _levelData.Get())
        if (auto* tile = level->gameObject().GetComponentInChildren<Tile>())
            if (auto* container = tile->ObjectContainer()) _posY = container->position().y;
    _currentButton = button;
    if (auto* mark = _buildingsMark.Get()) mark->Init(_buildingsMarkOffset, _buildingsMarkScale);
}

// Moves the preview and picks the tile first, then handles the release. If the button is no longer
// held, or the ray misses the drag surface, the tile from an earlier frame stays selected and a
// release still builds there.
void InputSystem::DragStep() {
    auto* camera = mainCamera.Get();
    auto* preview = _currentBuilding.Get();
    Engine::RaycastHit hit;
    if (_isInputDown && camera && preview &&
        Engine::Physics::Raycast(camera->ScreenPointToRay(_inputPosition), hit,
                                 Engine::Physics::kInfinity, _dragEndDropLayerMask)) {
        const Engine::Vector3 scale = preview->transform().localScale();
        // Only x and z follow the hit point. The height comes from _posY, so bumps in the drag
        // surface do not lift the preview.
        const Engine::Vector3 at(hit.point.x + _offset.x * scale.x, _posY + _offset.y * scale.y,
                                 hit.point.z + _offset.z * scale.z);
        preview->transform().SetPosition(at);
        Tile* tile = nullptr;
        Engine::RaycastHit down;
        // This second ray starts at the offset preview, not at the finger, so the tile chosen is
        // the one below the building the player sees. The tile component sits on the parent of the
        // collider.
        if (Engine::Physics::Raycast(at, Engine::Vector3(0.0f, -1.0f, 0.0f), down,
                                     Engine::Physics::kInfinity, _tapableLayerMask))
            if (auto* parent = down.collider->transform().parent())
                tile = parent->gameObject().GetComponent<Tile>();
        if (tile && tile->IsEmpty()) {
            // Runs once per tile entered; without the comparison, each frame spent over a tile
            // would add another subscription. OnTileChanged has to come before the assignment
            // because it unsubscribes from the tile still in _currentTile.
            if (tile != _currentTile.Get()) {
                OnTileChanged();
                _currentTile = tile;
                tile->onTileConquered.Add(this, &InputSystem::OnConquered);
                if (auto* mark = _buildingsMark.Get()) {
                    mark->SetToTile(*tile);
                    mark->SetActive(true, tile->GetOwner() == Player::Main);
                }
            }
            // Snaps the preview to the tile, replacing the free position set above.
            if (auto* container = tile->ObjectContainer())
                preview->transform().SetPosition(container->position());
        } else {
            // Over an occupied tile or none the selection is dropped, so letting go there reports
            // nothing.
            OnTileChanged();
            _currentTile = nullptr;
        }
    }
    if (_isDragging && _isInputUp) {
        // The report has to precede CancelDrag, which clears the tile.
        if (auto* tile = _currentTile.Get())
            if (_handler) _handler->InputSystemBuildingSelected(*tile, _currentBuildingType);
        CancelDrag();
    }
}

// Hides the mark and unsubscribes from the old tile, but leaves _currentTile for the caller to
// replace or clear.
void InputSystem::OnTileChanged() {
    auto* tile = _currentTile.Get();
    if (!tile) return;
    if (auto* mark = _buildingsMark.Get()) mark->SetActive(false, false);
    tile->onTileConquered.Remove(this, &InputSystem::OnConquered);
}

// The tile can change hands while the preview hovers over it, so the mark is set again for the new
// owner.
void InputSystem::OnConquered(Player player) {
    if (auto* mark = _buildingsMark.Get()) mark->SetActive(true, player == Player::Main);
}

void InputSystem::CancelDrag() {
    _isDragging = false;
    // Needs _currentTile still set, or the conquest subscription would stay on the tile.
    OnTileChanged();
    _currentTile = nullptr;
    if (auto* button = _currentButton.Get()) button->SetDragActive(false);
    _currentButton = nullptr;
    _isInputDown = false;
    _isInputUp = false;
    if (auto* preview = _currentBuilding.Get()) preview->SetActive(false);
    _currentBuilding = nullptr;
}

}  // namespace GameInput
