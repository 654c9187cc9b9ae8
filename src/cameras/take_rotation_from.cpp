/*
 * Late in each frame, turns this object about z by the negated local heading of the tracked
 * object.
 */
#include "cameras/take_rotation_from.h"

#include "platform/engine/engine.h"
#include "platform/engine/guard.h"

void TakeRotationFrom::LateUpdate() {
    NEED_IF_SET(RotationSnatcher);  // every frame
    engine::GameObject* tracked = RotationSnatcher.get();
    const float heading = tracked->transform().localEulerAngles().y;
    // A heading of 90 gives z = -90; x and y stay 0.
    _targetRotation = {0, 0, -heading};
    transform().setEulerAngles(_targetRotation);
}

KICKSTAND_COMPONENT(TakeRotationFrom) {
    c.field("RotationSnatcher", &TakeRotationFrom::RotationSnatcher).field("_targetRotation", &TakeRotationFrom::_targetRotation);
}
