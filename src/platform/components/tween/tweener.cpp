/*
 * Runs any number of tweens on one object, each held as a track with its start value, target and
 * clock. The add methods capture the current world pose and hand the track to start, which stores
 * it or, without a duration, finishes it on the spot. Update then advances the tracks in order,
 * removes the finished ones and only after that runs their callbacks. The free functions find or
 * add the Tweener on a target and forward to it.
 */
#include "platform/components/tween/tweener.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/registry.h"

namespace engine::tween {

KICKSTAND_COMPONENT(Tweener) {
    c.property<int>("runningCount", [](const Tweener& t) { return t.runningCount(); }, [](Tweener&, int) {});
}

namespace {
// A float frame time summed over a whole duration can fall a hair short of it (60 × 1/60 s).
constexpr double kEndSlack = 1e-5;

// Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
Vector3 snapped(const Vector3& v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }
}  // namespace

TweenId Tweener::addMove(const Vector3& to, float seconds, Options options) {
    Track t{};
    t.kind = Kind::Move;
    t.fromPosition = transform().position();
    t.toPosition = to;
    t.duration = seconds;
    t.options = std::move(options);
    return start(std::move(t));
}

TweenId Tweener::addRotate(const Vector3& euler, float seconds, Options options) {
    Track t{};
    t.kind = Kind::Rotate;
    t.fromRotation = transform().rotation();
    t.toRotation = Quaternion::euler(euler);
    t.duration = seconds;
    t.options = std::move(options);
    return start(std::move(t));
}

TweenId Tweener::addRotateBy(const Vector3& delta, float seconds, Options options) {
    Track t{};
    t.kind = Kind::RotateBy;
    // Kept as angles, since a quaternion can't tell 720 degrees from none.
    t.fromEuler = transform().eulerAngles();
    t.deltaEuler = delta;
    t.duration = seconds;
    t.options = std::move(options);
    return start(std::move(t));
}

TweenId Tweener::start(Track track) {
    track.id = nextId_++;
    track.startFrame = engine().time().frameCount();
    // Such a track is never stored, so its callback runs before the caller has the id, and
    // isRunning is false for it. Stored tracks therefore have a duration above 0, which lets
    // Update use a negative one as its removal mark.
    if (track.duration <= 0) {
        apply(track, 1.0f);
        if (track.options.onComplete) track.options.onComplete();
        return track.id;
    }
    tracks_.push_back(std::move(track));
    return tracks_.back().id;
}

void Tweener::apply(const Track& t, float progress) {
    const float k = evaluate(t.options.ease, progress);
    if (t.kind == Kind::Move) {
        // The end uses the target itself and not an interpolated value, so no rounding error
        // remains.
        Vector3 p = progress >= 1.0f ? t.toPosition : Vector3::lerp(t.fromPosition, t.toPosition, k);
        transform().setPosition(t.options.snapping ? snapped(p) : p);
    } else if (t.kind == Kind::Rotate) {
        transform().setRotation(progress >= 1.0f ? t.toRotation : Quaternion::slerp(t.fromRotation, t.toRotation, k));
    } else {
        // From 10 with a delta of 720, k 0.5 gives 370: one whole turn done, one to go.
        transform().setRotation(Quaternion::euler(t.fromEuler + t.deltaEuler * (progress >= 1.0f ? 1.0f : k)));
    }
}

void Tweener::kill(TweenId id) {
    // An unknown or finished id matches nothing and is ignored.
    std::erase_if(tracks_, [id](const Track& t) { return t.id == id; });
}

void Tweener::killAll() { tracks_.clear(); }

bool Tweener::isRunning(TweenId id) const {
    for (const Track& t : tracks_)
        if (t.id == id) return true;
    return false;
}

void Tweener::Update() {
    if (tracks_.empty()) return;
    const Time& clock = engine().time();
    // Callbacks are gathered here because one that adds a tween would grow `tracks_` while the
    // loop below still holds references into it.
    std::vector<std::function<void()>> finished;
    for (Track& t : tracks_) {
        // Started earlier in this frame (by a component that updates before this one).
        if (t.startFrame == clock.frameCount()) continue;
        t.elapsed += t.options.unscaledTime ? clock.unscaledDeltaTime() : clock.deltaTime();
        // With a duration of 1, an elapsed time of 0.999995 counts as done instead of costing
        // another frame.
        const bool done = t.elapsed + kEndSlack >= t.duration;
        apply(t, done ? 1.0f : static_cast<float>(t.elapsed / t.duration));
        if (done) {
            // Moved out of the track so that it outlives the removal below.
            if (t.options.onComplete) finished.push_back(std::move(t.options.onComplete));
            t.duration = -1;  // marks the track for removal below
        }
    }
    // By the time callbacks run, isRunning is already false for the finished tweens.
    std::erase_if(tracks_, [](const Track& t) { return t.duration < 0; });
    // Callbacks last: one may start a new tween on this object.
    for (auto& f : finished) f();
}

Tweener& tweenerOf(GameObject& target) {
    if (Tweener* t = target.getComponent<Tweener>()) return *t;
    return *target.addComponent<Tweener>();
}

TweenId moveTo(GameObject& target, const Vector3& to, float seconds, Options options) {
    return tweenerOf(target).addMove(to, seconds, std::move(options));
}

TweenId rotateTo(GameObject& target, const Vector3& euler, float seconds, Options options) {
    return tweenerOf(target).addRotate(euler, seconds, std::move(options));
}

TweenHandle rotateBodyBy(GameObject& body, const Vector3& delta, float seconds, Options options) {
    Tweener& t = tweenerOf(body);
    const TweenId id = t.addRotateBy(delta, seconds, std::move(options));
    // The handle needs both parts, as ids are counted per Tweener and repeat between objects.
    return TweenHandle{Ref<Tweener>(&t), id};
}

void killTweens(GameObject& target) {
    // Looks the component up directly, since tweenerOf would add one just to clear it.
    if (Tweener* t = target.getComponent<Tweener>()) t->killAll();
}

}  // namespace engine::tween
