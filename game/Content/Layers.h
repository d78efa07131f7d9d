#pragma once

namespace Content {

// The game's physics layers, named in one place at start-up, and which of them meet.
class Layers {
public:
    static constexpr int Default = 0;
    static constexpr int Tile = 8;
    static constexpr int Tapable = 9;
    static constexpr int DragAndDrop = 10;
    static constexpr int Unit = 11;
    static constexpr int Building = 12;
    static constexpr int Border = 13;
    static constexpr int UnitTap = 14;

    static constexpr const char* TileName = "Tile";
    static constexpr const char* TapableName = "Tapable";
    static constexpr const char* DragAndDropName = "Drag and Drop";
    static constexpr const char* UnitName = "Unit";
    static constexpr const char* BuildingName = "Building";
    static constexpr const char* BorderName = "Border";
    static constexpr const char* UnitTapName = "Unit Tap";

    // Names the layers and sets the collision matrix; safe to call again.
    static void Register();

    // What a unit's trigger sphere cast looks for.
    static int UnitCollisionMask();
    // What a tap on the board may hit: the units' tap areas.
    static int TapMask();
};

}  // namespace Content
