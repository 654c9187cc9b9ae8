/*
 * Follows the car by easing the camera's yaw and height toward it in exponential steps, while the
 * horizontal distance is met exactly each frame. The smoothing state is the camera's own
 * transform, read back on each call, so moving the camera elsewhere changes where the next step
 * starts.
 */
#include "platform/components/kits/car_chase_camera.h"

#include <cmath>

#include "platform/engine/engine.h"

namespace {
// Moves `current` toward `target` by the share an exponential approach at `rate` covers in `dt`.
float approach(float current, float target, float rate, float dt) {
    if (!(rate > 0) || !(dt > 0)) return target;
    return current + (target - current) * (1.0f - std::exp(-rate * dt));
}
float deltaAngle(float from, float to) {
    // Takes the short way round: from 350 to 10, fmod gives -340, and adding 360 turns that into
    // +20.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}
}  // namespace

void CarChaseCamera::LateUpdate() {
    engine::GameObject* car = playerCar.get();
    if (!car) return;
    const float dt = engine().time().deltaTime();
    const engine::Transform& target = car->transform();
    const float wantedYaw = target.eulerAngles().y;
    const float wantedHeight = target.position().y + height;
    float yaw = transform().eulerAngles().y;
    yaw += deltaAngle(yaw, wantedYaw) * (rotationDamping > 0 && dt > 0 ? 1.0f - std::exp(-rotationDamping * dt) : 1.0f);
    const float y = approach(transform().position().y, wantedHeight, heightDamping, dt);
    // Only the yaw is used, so the car's pitch and roll on slopes do not swing the camera up, down
    // or sideways.
    const engine::Vector3 back = engine::Quaternion::euler(0, yaw, 0) * engine::Vector3::forward() * distance;
    engine::Vector3 pos = target.position() - back;
    pos.y = y;
    transform().setPosition(pos);
    transform().lookAt(target.position() + engine::Vector3{0, lookHeight, 0});
}

KICKSTAND_COMPONENT(CarChaseCamera) {
    c.field("playerCar", &CarChaseCamera::playerCar)
        .field("playerRigid", &CarChaseCamera::playerRigid)
        .field("distance", &CarChaseCamera::distance)
        .field("height", &CarChaseCamera::height)
        .field("rotationDamping", &CarChaseCamera::rotationDamping)
        .field("heightDamping", &CarChaseCamera::heightDamping)
        .field("lookHeight", &CarChaseCamera::lookHeight);
}
