#pragma once

#include <map>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/math/Vector3.h"
#include "game/Gameplay/Buildings/BuildingType.h"
#include "game/Gameplay/Model/Player.h"

namespace Data {
class LevelData;
}
namespace Engine {
class Camera;
class GameObject;
class Transform;
}  // namespace Engine
namespace GameGUI {
class GUIBuildButton;
}
namespace Gameplay::Tiles {
class Tile;
class TileBuildingsMarks;
}  // namespace Gameplay::Tiles

namespace GameInput {

class IInputSystemHandler;

// One build button's building: its type and the preview that follows the finger.
struct Buildings {
    Gameplay::Buildings::BuildingType type = Gameplay::Buildings::BuildingType::Farm;
    Engine::ObjectTemplate templateObject;
};

// Taps and drags on the board: a tap on a unit, or a build button dragged onto a tile, reported
// to the handler. Drag mode is entered only from a build button's press.
class InputSystem : public Engine::Component {
public:
    InputSystem() = default;
    InputSystem(const InputSystem& other);
    ~InputSystem() override;

    Engine::Ref<Engine::Camera> mainCamera;
    int masks = 0;
    Engine::Ref<Engine::Transform> buildingContainer;
    std::vector<Engine::Ref<GameGUI::GUIBuildButton>> buttons;
    // Paired with `buttons` by index.
    std::vector<Buildings> buildings;
    Engine::Template<Gameplay::Tiles::TileBuildingsMarks> tileBuildingsMarksTemplate;

    IInputSystemHandler* Handler() const { return _handler; }
    void SetHandler(IInputSystemHandler* handler) { _handler = handler; }

    void Init(Data::LevelData* levelData, const Engine::Vector3& dragOffset,
              const Engine::Vector3& buildingsMarkOffset,
              const Engine::Vector3& buildingsMarkScale);
    void Activate();
    void Deactivate();
    void CancelDrag();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    bool IsActive() const { return _isActive; }
    bool IsDragging() const { return _isDragging; }
    Data::LevelData* LevelData() const { return _levelData.Get(); }
    Engine::Vector3 Offset() const { return _offset; }
    Engine::Vector3 BuildingsMarkOffset() const { return _buildingsMarkOffset; }
    Engine::Vector3 BuildingsMarkScale() const { return _buildingsMarkScale; }
    // What the drag shows now (tests and the desktop report read them).
    Engine::GameObject* CurrentBuilding() const { return _currentBuilding.Get(); }
    Gameplay::Tiles::Tile* CurrentTile() const { return _currentTile.Get(); }
    Gameplay::Tiles::TileBuildingsMarks* BuildingsMark() const { return _buildingsMark.Get(); }
    Engine::GameObject* PreviewFor(Gameplay::Buildings::BuildingType type) const;
    // The screen point (pixels, y up) where a finger dragging `type` puts its preview over the
    // centre of `tile`: the drag offset taken back, on the drag surface. None off the surface.
    std::optional<Engine::Vector3> FingerPointFor(const Gameplay::Tiles::Tile& tile,
                                                  Gameplay::Buildings::BuildingType type) const;

private:
    void StartDrag(GameGUI::GUIBuildButton* button);
    void TapStep();
    void DragStep();
    void OnTileChanged();
    void OnConquered(Gameplay::Model::Player player);

    IInputSystemHandler* _handler = nullptr;
    bool _isActive = false;
    int _dragEndDropLayerMask = 0;
    int _tapableLayerMask = 0;
    Engine::Vector3 _inputPosition;
    Engine::Ref<Data::LevelData> _levelData;
    float _posY = 0.0f;
    bool _isDragging = false;
    Engine::Ref<Engine::GameObject> _currentBuilding;
    Gameplay::Buildings::BuildingType _currentBuildingType =
        Gameplay::Buildings::BuildingType::Farm;
    Engine::Ref<GameGUI::GUIBuildButton> _currentButton;
    bool _isInputDown = false;
    bool _isInputUp = false;
    Engine::Vector3 _offset;
    Engine::Ref<Gameplay::Tiles::Tile> _currentTile;
    Engine::Ref<Gameplay::Tiles::TileBuildingsMarks> _buildingsMark;
    Engine::Vector3 _buildingsMarkOffset;
    Engine::Vector3 _buildingsMarkScale{1.0f, 1.0f, 1.0f};
    std::map<Gameplay::Buildings::BuildingType, Engine::Ref<Engine::GameObject>> _buildings;
    std::vector<Engine::Ref<GameGUI::GUIBuildButton>> _subscribed;
};

}  // namespace GameInput
