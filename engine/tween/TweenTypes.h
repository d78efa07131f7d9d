#pragma once

namespace Engine {

// How a tween with more than one loop starts each new loop.
enum class LoopType {
    Restart,      // from the start again
    Yoyo,         // backwards on every other loop
    Incremental,  // on from where the last loop ended (sequences treat it as Restart)
};

// How a rotation tween given as Euler angles turns.
enum class RotateMode {
    Fast,           // the shortest way, never more than 360 degrees
    FastBeyond360,  // by the whole Euler difference, so 0 to 360 is a full turn
    WorldAxisAdd,   // adds the angles about the world axes
    LocalAxisAdd,   // adds the angles about the object's own axes
};

}  // namespace Engine
