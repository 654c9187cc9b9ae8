/*
 * Adds the mouse movement to two stored angles, builds one rotation from them and sets the camera
 * back from the target along that rotation's forward axis. Position and rotation share the same
 * quaternion, which keeps the target in the centre of the view.
 */
#include "platform/components/kits/car_orbit_camera.h"

#include "platform/engine/engine.h"

void CarOrbitCamera::LateUpdate() {
    engine::GameObject* t = target.get();
    if (!t) return;
    const float dt = engine().time().deltaTime();
    x += engine().input().getAxis("Mouse X") * xSpeed * dt;
    // Only this angle is limited; x may grow past 360.
    y = engine::mathf::clamp(y - engine().input().getAxis("Mouse Y") * ySpeed * dt, yMinLimit, yMaxLimit);
    const engine::Quaternion rot = engine::Quaternion::euler(y, x, 0);
    transform().setRotation(rot);
    transform().setPosition(t->transform().position() - rot * engine::Vector3::forward() * distance);
}

KICKSTAND_COMPONENT(CarOrbitCamera) {
    c.field("target", &CarOrbitCamera::target)
        .field("distance", &CarOrbitCamera::distance)
        .field("xSpeed", &CarOrbitCamera::xSpeed)
        .field("ySpeed", &CarOrbitCamera::ySpeed)
        .field("yMinLimit", &CarOrbitCamera::yMinLimit)
        .field("yMaxLimit", &CarOrbitCamera::yMaxLimit)
        .field("x", &CarOrbitCamera::x)
        .field("y", &CarOrbitCamera::y);
}
