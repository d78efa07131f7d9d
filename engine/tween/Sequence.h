#pragma once

#include <functional>

#include "engine/tween/Tween.h"

namespace Engine {

// Tweens and callbacks placed on one timeline. Nested tweens belong to the sequence: they no
// longer answer controls of their own. The timeline is fixed once the sequence starts.
class Sequence : public Detail::TweenSettings<Sequence> {
public:
    Sequence() = default;
    operator Tween() const { return Tween(_index, _generation); }  // NOLINT

    // At the end of the timeline.
    Sequence& Append(const Tween& tween);
    // At the start of the last appended item (or interval, or callback).
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float atPosition, const Tween& tween);
    // At the start, moving everything else later.
    Sequence& Prepend(const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atPosition, std::function<void()> callback);

private:
    friend struct Detail::TweenHandleAccess;
    using TweenSettings::TweenSettings;
};

}  // namespace Engine
