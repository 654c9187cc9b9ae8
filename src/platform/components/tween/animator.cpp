/*
 * Runs a single clip: Awake records the base pose, and Update adds frame time scaled by `speed`
 * and poses the object from that base.
 */
#include "platform/components/tween/animator.h"

#include "platform/engine/engine.h"
#include "platform/engine/registry.h"

namespace engine::tween {

KICKSTAND_COMPONENT(Animator) {
    c.field("clip", &Animator::clip)
        .field("speed", &Animator::speed)
        .property<float>("phase", [](const Animator& a) { return a.phase(); }, [](Animator&, float) {});
}

void Animator::Awake() {
    basePosition_ = transform().localPosition;
    baseRotation_ = transform().localRotation;
}

void Animator::Update() {
    // Tested before advancing, so the frame that passes the end still sets the final pose.
    if (clip.endedAt(time_)) return;
    time_ += static_cast<double>(engine().time().deltaTime()) * speed;
    clip.apply(transform(), basePosition_, baseRotation_, clip.phaseAt(time_));
}

}  // namespace engine::tween
