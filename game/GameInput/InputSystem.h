#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace Data {
class LevelData;
}
namespace GameGUI {
class GUIBuildButton;
}

namespace GameInput {

class IInputSystemHandler;

// Taps and drags on the board. This issue keeps its handler, level and offsets and switches the
// build buttons' drag block; reading touches comes with the input issue.
class InputSystem : public Engine::Component {
public:
    std::vector<Engine::Ref<GameGUI::GUIBuildButton>> buttons;

    IInputSystemHandler* Handler() const { return _handler; }
    void SetHandler(IInputSystemHandler* handler) { _handler = handler; }

    void Init(Data::LevelData* levelData, const Engine::Vector3& dragOffset,
              const Engine::Vector3& buildingsMarkOffset,
              const Engine::Vector3& buildingsMarkScale);
    void Activate();
    void Deactivate();
    void CancelDrag();

    bool IsActive() const { return _isActive; }
    bool IsDragging() const { return _isDragging; }
    Data::LevelData* LevelData() const { return _levelData.Get(); }
    Engine::Vector3 Offset() const { return _offset; }
    Engine::Vector3 BuildingsMarkOffset() const { return _buildingsMarkOffset; }
    Engine::Vector3 BuildingsMarkScale() const { return _buildingsMarkScale; }

private:
    IInputSystemHandler* _handler = nullptr;
    bool _isActive = false;
    Engine::Ref<Data::LevelData> _levelData;
    bool _isDragging = false;
    Engine::Vector3 _offset;
    Engine::Vector3 _buildingsMarkOffset;
    Engine::Vector3 _buildingsMarkScale{1.0f, 1.0f, 1.0f};
};

}  // namespace GameInput
