/*
 * Runs a timed camera shot. Each activation schedules DisableMe and looks up the bike, and Update
 * then turns towards it and moves closer until DisableMe switches the object off.
 */
#include "objectives/disable_this_gameobject.h"

#include "platform/engine/engine.h"
#include "platform/engine/guard.h"

void DisableThisGameobject::OnEnable() {
    Invoke("DisableMe", time);
    playerBike = engine().findWithTag("Player");
    isLookAtPlayer = true;
    // On the first activation Start has not stored a pose yet, so applying it would throw the
    // camera to the origin.
    if (isSecondTime) {
        transform().setPosition(actionCameraPosition);
        transform().setRotation(actionCameraRotation);
    }
}

void DisableThisGameobject::Start() {
    actionCameraPosition = transform().position();
    actionCameraRotation = transform().rotation();
}

void DisableThisGameobject::Update() {
    if (!isLookAtPlayer) return;
    NEED_IF_SET(playerBike);  // every frame
    engine::GameObject* bike = playerBike.get();
    transform().lookAt(bike->transform().position());
    // Follows lookAt, so forward already points at the bike. At speed 5 a frame of 0.02 s moves
    // the camera 0.1 units.
    transform().translate(engine::Vector3::forward() * (engine().time().deltaTime() * static_cast<float>(cameraFollowSpeed)));
}

void DisableThisGameobject::DisableMe() {
    isLookAtPlayer = false;
    isSecondTime = true;
    gameObject().setActive(false);
}

KICKSTAND_COMPONENT(DisableThisGameobject) {
    c.field("time", &DisableThisGameobject::time)
        .field("playerBike", &DisableThisGameobject::playerBike)
        .field("isLookAtPlayer", &DisableThisGameobject::isLookAtPlayer)
        .field("actionCameraPosition", &DisableThisGameobject::actionCameraPosition)
        .field("isSecondTime", &DisableThisGameobject::isSecondTime)
        .field("cameraFollowSpeed", &DisableThisGameobject::cameraFollowSpeed)
        .op("DisableMe", &DisableThisGameobject::DisableMe);
}
