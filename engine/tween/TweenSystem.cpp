#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

TweenSystem* theTweens = nullptr;

// The signed turn from `from` to `to` in degrees, the short way, in [-180, 180).
float ShortTurn(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d < -180) d += 360;
    if (d >= 180) d -= 360;
    return d;
}

bool SameAngles(const Vec3& a, const Vec3& b) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(ShortTurn(a[i], b[i])) > 1e-3f) return false;
    return true;
}

}  // namespace

TweenSystem::TweenSystem() {
    theTweens = this;
}
TweenSystem::~TweenSystem() {
    if (theTweens == this) theTweens = nullptr;
}
TweenSystem* TweenSystem::instance() {
    return theTweens;
}

void TweenSystem::Start(GameObject& object, Kind kind, const Vec3& target, float seconds,
                        EaseType ease, std::function<void()> onComplete, bool uiClock) {
    const uint64_t id = object.instanceId();
    auto running = std::find_if(tweens_.begin(), tweens_.end(), [&](const Entry& e) {
        return !e.done && e.objectId == id && e.kind == kind;
    });
    if (running != tweens_.end()) {
        // A door asked to open on every physics step must turn once, not restart each step.
        if (kind == Kind::Rotation && SameAngles(running->to, target)) return;
        running->done = true;  // replaced: ends where it stands, without its onComplete
    }

    Entry e;
    e.object = &object;
    e.objectId = id;
    e.kind = kind;
    e.to = target;
    if (kind == Kind::Scale) {
        e.from = object.transform().localScale();
    } else {
        e.from = math::ToEuler(object.transform().rotation());
        for (int i = 0; i < 3; ++i) e.delta[i] = ShortTurn(e.from[i], target[i]);
    }
    e.uiClock = uiClock;
    e.startTick = uiClock ? Time::uiTicks() : Time::ticks();
    e.durationTicks = Time::TicksFor(std::max(0.0f, seconds));
    e.ease = ease;
    e.onComplete = std::move(onComplete);
    tweens_.push_back(std::move(e));
}

void TweenSystem::Stop(GameObject& object) {
    for (Entry& e : tweens_)
        if (e.objectId == object.instanceId()) e.done = true;
}

bool TweenSystem::IsTweening(const GameObject& object) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const Entry& e) {
        return !e.done && e.objectId == object.instanceId();
    });
}

void TweenSystem::Apply(Entry& e, float progress) {
    Transform& t = e.object->transform();
    if (e.kind == Kind::Scale) {
        t.SetLocalScale(progress >= 1 ? e.to : e.from + (e.to - e.from) * Ease(e.ease, progress));
    } else {
        t.SetRotation(
            math::FromEuler(progress >= 1 ? e.to : e.from + e.delta * Ease(e.ease, progress)));
    }
}

void TweenSystem::Update() {
    const int64_t now = Time::ticks(), uiNow = Time::uiTicks();
    std::vector<std::function<void()>> completed;
    // Index loop over the tweens present now: a callback may start new ones, which wait for
    // the next frame.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = tweens_[i];
        if (e.done) continue;
        GameObject* obj = e.object.get();
        if (!obj) {
            e.done = true;  // its object is gone: the tween ends with it
            continue;
        }
        const int64_t elapsed = (e.uiClock ? uiNow : now) - e.startTick;
        const float progress = e.durationTicks <= 0
                                   ? 1.0f
                                   : static_cast<float>(static_cast<double>(elapsed) /
                                                        static_cast<double>(e.durationTicks));
        // Hidden before its end, a tween ends where it stands. Hidden in the frame it ends (a
        // panel that waits out its scale-out, then hides), it still lands on its target.
        if (!obj->activeInHierarchy() && progress < 1) {
            e.done = true;
            continue;
        }
        Apply(e, std::min(progress, 1.0f));
        if (progress >= 1) {
            e.done = true;
            if (e.onComplete) completed.push_back(std::move(e.onComplete));
        }
    }
    std::erase_if(tweens_, [](const Entry& e) { return e.done; });
    for (auto& f : completed) f();
}

}  // namespace engine
