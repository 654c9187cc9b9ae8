#pragma once
// A state-free animator: plays its one clip while it is enabled, from the local pose the object had
// when the animator woke. A scene leaves it disabled to hold a door or a gate shut until something
// enables it.

#include "platform/components/tween/animation_clip_data.h"
#include "platform/engine/component.h"

namespace engine::tween {

class Animator : public Component {
public:
    AnimationClipData clip;
    float speed = 1;

    /// Seconds of clip time played so far.
    double playedTime() const { return time_; }
    /// Share of the clip's motion shown now, 0..1.
    float phase() const { return clip.phaseAt(time_); }

    void Awake() override;
    void Update() override;

private:
    double time_ = 0;
    Vector3 basePosition_{};
    Quaternion baseRotation_{};
};

}  // namespace engine::tween
