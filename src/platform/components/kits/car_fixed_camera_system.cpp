/*
 * Scans the list of posts every late update, takes the nearest one and writes its position to the
 * view camera, which is then turned to the player. The choice keeps no memory of the previous
 * post, so the view cuts over as soon as another post is closer. currentPoint is only written
 * here, never read back.
 */
#include "platform/components/kits/car_fixed_camera_system.h"

#include <limits>

#include "platform/engine/engine.h"

void CarFixedCameraSystem::LateUpdate() {
    engine::GameObject* p = player.get();
    engine::GameObject* cam = viewCamera.get();
    if (!canTrackNow || !p || !cam) {
        currentPoint = -1;
        return;
    }
    const engine::Vector3 at = p->transform().position();
    float best = std::numeric_limits<float>::infinity();
    int bestIndex = -1;
    for (size_t i = 0; i < cameraPoints.size(); ++i) {
        const engine::GameObject* post = cameraPoints[i].get();
        if (!post) continue;
        const float d = engine::Vector3::distance(post->transform().position(), at);
        // Strictly less: of two posts at the same distance the earlier in the list wins.
        if (d < best) {
            best = d;
            bestIndex = static_cast<int>(i);
        }
    }
    currentPoint = bestIndex;
    // With an empty list or only empty references the camera stays where it was.
    if (bestIndex < 0) return;
    cam->transform().setPosition(cameraPoints[bestIndex]->transform().position());
    cam->transform().lookAt(at);
}

KICKSTAND_COMPONENT(CarFixedCameraSystem) {
    c.field("player", &CarFixedCameraSystem::player)
        .field("canTrackNow", &CarFixedCameraSystem::canTrackNow)
        .field("cameraPoints", &CarFixedCameraSystem::cameraPoints)
        .field("viewCamera", &CarFixedCameraSystem::viewCamera)
        .field("currentPoint", &CarFixedCameraSystem::currentPoint);
}
