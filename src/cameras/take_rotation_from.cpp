#include "cameras/take_rotation_from.h"

#include "platform/engine/engine.h"

void TakeRotationFrom::LateUpdate() {
    engine::GameObject* tracked = RotationSnatcher.get();
    if (!tracked) return;
    const float heading = tracked->transform().localEulerAngles().y;
    _targetRotation = {0, 0, -heading};
    transform().setEulerAngles(_targetRotation);
}

KICKSTAND_COMPONENT(TakeRotationFrom) {
    c.field("RotationSnatcher", &TakeRotationFrom::RotationSnatcher).field("_targetRotation", &TakeRotationFrom::_targetRotation);
}
