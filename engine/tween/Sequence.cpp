#include "engine/tween/Sequence.h"

#include <algorithm>
#include <utility>

#include "engine/tween/TweenManager.h"

namespace Engine {

namespace {

// The timeline can change only before the sequence starts, and not once it is nested.
Detail::TweenData* Buildable(Detail::TweenData* s) {
    return s && !s->IsNested() && !s->startupDone ? s : nullptr;
}

void Shift(Detail::TweenData& s, float by) {
    for (Detail::SequenceItem& item : s.items) {
        item.start += by;
        item.end += by;
    }
    s.duration += by;
}

void InsertNested(Detail::TweenData& s, Detail::TweenData& t, float atPosition) {
    // A nested tween's delay becomes part of its place; it can neither loop forever nor die alone.
    atPosition += t.delay;
    s.lastInsertTime = atPosition;
    if (t.loops < 0) t.loops = 1;
    t.delay = t.elapsedDelay = 0.0f;
    t.delayComplete = true;
    t.autoKill = false;
    t.parent = s.index;
    const float end = atPosition + t.FullDuration();
    s.items.push_back({atPosition, end, t.index, {}});
    s.duration = std::max(s.duration, end);
}

// The sequence, if it can still be built, and the tween, if it may join it: live, not nested
// elsewhere, not started and not the sequence itself.
std::pair<Detail::TweenData*, Detail::TweenData*> Nestable(Detail::TweenData* s,
                                                           Detail::TweenData* t) {
    s = Buildable(s);
    if (!s || !t || t->IsNested() || t == s || t->startupDone) return {nullptr, nullptr};
    return {s, t};
}

}  // namespace

Sequence& Sequence::Append(const Tween& tween) {
    if (auto [s, t] = Nestable(Data(), tween.Data()); s) InsertNested(*s, *t, s->duration);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (auto [s, t] = Nestable(Data(), tween.Data()); s) InsertNested(*s, *t, s->lastInsertTime);
    return *this;
}

Sequence& Sequence::Insert(float atPosition, const Tween& tween) {
    if (auto [s, t] = Nestable(Data(), tween.Data()); s)
        InsertNested(*s, *t, std::max(atPosition, 0.0f));
    return *this;
}

Sequence& Sequence::Prepend(const Tween& tween) {
    if (auto [s, t] = Nestable(Data(), tween.Data()); s) {
        if (t->loops < 0) t->loops = 1;
        Shift(*s, t->delay + t->FullDuration());
        InsertNested(*s, *t, 0.0f);
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (Detail::TweenData* s = Buildable(Data())) {
        s->lastInsertTime = s->duration;
        s->duration += std::max(seconds, 0.0f);
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (Detail::TweenData* s = Buildable(Data())) {
        Shift(*s, std::max(seconds, 0.0f));
        s->lastInsertTime = 0.0f;
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (Detail::TweenData* s = Buildable(Data())) InsertCallback(s->duration, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float atPosition, std::function<void()> callback) {
    if (Detail::TweenData* s = Buildable(Data())) {
        atPosition = std::max(atPosition, 0.0f);
        s->lastInsertTime = atPosition;
        s->items.push_back({atPosition, atPosition, Detail::kNoTween, std::move(callback)});
        s->duration = std::max(s->duration, atPosition);
    }
    return *this;
}

}  // namespace Engine
