#pragma once
// The tweening package: moves an object to a position and turns it to Euler angles over a duration.
//
//   engine::tween::moveTo(camera, anchor.position(), 1.0f);
//   engine::tween::rotateTo(camera, anchor.eulerAngles(), 1.0f);   // the shortest way round
//
// A tween is driven by a Tweener component that the first call adds to the moved object; it advances
// every frame in Update, on scaled game time unless the options ask for real time, so a paused game
// (time scale 0) freezes its tweens. An inactive object's tweens wait until it is active again.
// Time counts from the call: a tween started between frames takes the next frame's time, one started
// during a frame first advances in the frame after (whatever the order of the components), so a
// tween of `seconds` lands after exactly `seconds` of frame time.
// Several tweens may run on one object at once: they advance in the order they were started, so of two
// moves the later one wins. Every tween uses kDefaultEase (a sine ease-in-out) unless told otherwise.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/components/tween/ease.h"

namespace engine {
class GameObject;
}

namespace engine::tween {

using TweenId = uint64_t;

struct Options {
    Ease ease = kDefaultEase;
    /// Advance on real time, ignoring the time scale.
    bool unscaledTime = false;
    /// Round every position the move passes through to whole units.
    bool snapping = false;
    /// Runs once, right after the tween has set its final value (not when it is killed).
    std::function<void()> onComplete;
};

class Tweener : public Component {
public:
    Tweener() = default;
    /// A copied object (Instantiate) starts without tweens.
    Tweener(const Tweener& other) : Component(other) {}

    /// Starts a move of this object's world position from where it is now to `to`. `seconds` <= 0
    /// sets the end at once.
    TweenId addMove(const Vector3& to, float seconds, Options options = {});
    /// Starts a turn of this object's world rotation from where it is now to the rotation of the Euler
    /// angles `euler` (degrees), along the shortest arc.
    TweenId addRotate(const Vector3& euler, float seconds, Options options = {});
    /// Starts a turn by the relative Euler angles `delta` (degrees) from this object's world Euler angles
    /// now, through every degree of it: (720, 0, 0) makes two whole turns about x, not none. Used on
    /// an object with a rigid body, whose pose follows the transform.
    TweenId addRotateBy(const Vector3& delta, float seconds, Options options = {});
    /// Stops a tween where it is; its completion callback does not run.
    void kill(TweenId id);
    void killAll();
    bool isRunning(TweenId id) const;
    int runningCount() const { return static_cast<int>(tracks_.size()); }

    void Update() override;

private:
    enum class Kind { Move, Rotate, RotateBy };
    struct Track {
        TweenId id;
        Kind kind;
        Vector3 fromPosition, toPosition;
        Quaternion fromRotation, toRotation;
        Vector3 fromEuler, deltaEuler;  // RotateBy: Euler angles swept linearly, whole turns kept
        double elapsed = 0;
        float duration;
        /// The frame in which the tween was started; that frame's time passed before it began.
        int64_t startFrame = 0;
        Options options;
    };
    TweenId start(Track track);
    void apply(const Track& t, float progress);

    std::vector<Track> tracks_;
    TweenId nextId_ = 1;
};

/// The object's Tweener, added when it has none.
Tweener& tweenerOf(GameObject& target);
/// Moves `target` to the world position `to` over `seconds`.
TweenId moveTo(GameObject& target, const Vector3& to, float seconds, Options options = {});
/// Turns `target` to the world Euler angles `euler` (degrees) the shortest way over `seconds`.
TweenId rotateTo(GameObject& target, const Vector3& euler, float seconds, Options options = {});
/// A running tween: the Tweener that drives it and its id. Reads as not running once the tween has
/// ended, was killed or its object was destroyed.
struct TweenHandle {
    Ref<Tweener> tweener;
    TweenId id = 0;
    bool isRunning() const {
        const Tweener* t = tweener.get();
        return t && t->isRunning(id);
    }
    void kill() {
        if (Tweener* t = tweener.get()) t->kill(id);
    }
};
/// Turns the rigid body on `body` (its object) by the relative Euler angles `delta` over `seconds`,
/// whole turns included; `options.onComplete` runs when the turn has ended. A body destroyed before
/// the end ends the tween quietly: no callback.
TweenHandle rotateBodyBy(GameObject& body, const Vector3& delta, float seconds, Options options = {});
/// Stops every tween on `target` (no completion callbacks).
void killTweens(GameObject& target);

}  // namespace engine::tween
