/*
 * Every frame copies the shared BikeCamera::HudFlag onto the visibility of the needle and speed
 * objects; the other references are only exposed by name here.
 */
#include "cameras/camera_set_player.h"

#include "platform/engine/engine.h"
#include "platform/components/kits/bike_camera.h"

void CameraSetPlayer::Update() {
    const bool show = BikeCamera::HudFlag;
    // An empty reference is skipped, and setActive is called only when the state differs.
    if (engine::GameObject* n = Hneedle.get(); n && n->activeSelf() != show) n->setActive(show);
    if (engine::GameObject* s = Hspeed.get(); s && s->activeSelf() != show) s->setActive(show);
}

KICKSTAND_COMPONENT(CameraSetPlayer) {
    c.field("PlayerBiker", &CameraSetPlayer::PlayerBiker)
        .field("View1", &CameraSetPlayer::View1)
        .field("View2", &CameraSetPlayer::View2)
        .field("View3", &CameraSetPlayer::View3)
        .field("Hneedle", &CameraSetPlayer::Hneedle)
        .field("Hspeed", &CameraSetPlayer::Hspeed);
}
