/*
 * Points the object at Target, either at once and with pitch, or by a gradual turn on the level.
 */
#include "objectives/look_at_dest.h"

#include "platform/engine/engine.h"
#include "platform/engine/guard.h"

void lookAtDest::LateUpdate() {
    NEED_IF_SET(Target);  // no target: the arrow keeps its rotation
    engine::GameObject* target = Target.get();
    engine::Transform& t = transform();
    if (!smooth) {
        t.lookAt(target->transform().position());
        return;
    }
    engine::Vector3 flat = target->transform().position() - t.position();
    flat.y = 0;
    if (flat.sqrMagnitude() < 1e-12f) return;  // straight above or below: no heading to turn to
    const engine::Quaternion wanted = engine::Quaternion::lookRotation(flat, engine::Vector3::up());
    // With damping 6, a frame of 1/60 s covers a tenth of the remaining turn; frames longer than
    // 1/6 s are clamped to 1 and land on the heading without overshooting.
    const float fraction = engine::mathf::clamp01(engine().time().deltaTime() * damping);
    t.setRotation(engine::Quaternion::slerp(t.rotation(), wanted, fraction));
}

KICKSTAND_COMPONENT(lookAtDest) {
    c.field("Target", &lookAtDest::Target).field("smooth", &lookAtDest::smooth).field("damping", &lookAtDest::damping);
}
