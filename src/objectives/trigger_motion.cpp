/*
 * A "Player" entry plays forward the one movement that _thisType selects.
 */
#include "objectives/trigger_motion.h"

#include "objectives/objective_util.h"
#include "platform/components/tween/tween_animation.h"
#include "platform/components/tween/tween_path.h"
#include "platform/engine/engine.h"

void TriggerMotion::OnTriggerEnter(engine::Collider& other) {
    if (!objectives::hasTag(other, "Player")) return;
    if (_thisType == MotionPath) {
        // Checked inside the branch, so a path movement needs no _animation and a tween needs no
        // _path.
        NEED(_path);
        _path->PlayForward();
    } else if (_thisType == MotionAnim) {
        NEED(_animation);
        _animation->PlayForward();
    }
}

KICKSTAND_COMPONENT(TriggerMotion) {
    c.field("_thisType", &TriggerMotion::_thisType)
        .field("_animation", &TriggerMotion::_animation)
        .field("_path", &TriggerMotion::_path);
}
